// The account picker: every named account listed at open with nothing
// selected, the search as typed, SearchText following the selection, Choose,
// Return, a double-click, Cancel and the close box, a row without a GUID, no
// key of its own in the list; and the factory's entry for it.

#include "DialogFixture.h"
#include "DoubleClick.h"
#include "Patience.h"

#include "app/widgets/myListBox.h"
#include "controls/SearchControl.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/UserSearchWindow.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>

// Each test builds its own window on the accounts that init() has stored, so no selection or
// search text passes from one test to the next.
class TestUserSearchWindow : public QObject {
    Q_OBJECT

private:
    // Made anew for each test. The windows are locals of the tests and so are gone before
    // cleanup() takes the fixture away.
    std::unique_ptr<DialogFixture> m_fixture;
    FakeServices& services() { return m_fixture->services; }

    // The first column from top to bottom, so a comparison with it checks the order as well as the
    // names. An account without a name gives an empty text.
    QStringList names(const UserSearchWindow& window) {
        QStringList all;
        for (int row = 0; row < window.lb_User->RowCount(); ++row)
            all.append(window.lb_User->Cell(row, 0));
        return all;
    }
    // Tests look a row up by name instead of counting on its place. A name that is not listed
    // gives -1, which as a list index means no selection.
    int rowOf(const UserSearchWindow& window, const QString& name) {
        return int(names(window).indexOf(name));
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        // One plain account (Anna), one without an e-mail address (Bruno), one whose GUID is
        // empty, and one without a name.
        m_fixture->db().execute(
            "INSERT INTO user (GUID, name, email, hash, salt) VALUES "
            "('GA', 'Anna', 'a@x.example', 'H', 'S'), ('GB', 'Bruno', NULL, 'H', 'S'), "
            "('', 'No Guid', 'n@x.example', 'H', 'S'), ('GN', NULL, 'nameless@x.example', 'H', "
            "'S')");
    }
    void cleanup() { m_fixture.reset(); }

    void opensWithEveryAccount() {
        UserSearchWindow window(*app(), Services::get());
        QCOMPARE(window.windowTitle(), Strings::kSearch());
        QCOMPARE(window.minimumSize(), QSize(480, 320));
        // Administrator is not one of the rows stored by init(). The nameless account is listed
        // too, as an empty text after the others.
        QCOMPARE(names(window), (QStringList{"Administrator", "Anna", "Bruno", "No Guid", ""}));
        // A NULL address shows as an empty cell.
        QCOMPARE(window.lb_User->Cell(rowOf(window, "Bruno"), 1), QString());
        QCOMPARE(window.lb_User->ListIndex(), -1);
        QVERIFY(!window.pb_Choose->isEnabled());
        QCOMPARE(window.SearchText, QString());
    }

    void searchAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("case ignored") << "anN" << QStringList{"Anna"};
        QTest::newRow("nothing") << "zz" << QStringList{};
        QTest::newRow("emptied again")
            << "" << QStringList{"Administrator", "Anna", "Bruno", "No Guid", ""};
    }
    void searchAsTyped() {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        UserSearchWindow window(*app(), Services::get());
        // The "x" comes first so that the text set next is a change in each row: an empty text set
        // into a field that is empty already would start no new search.
        window.sc_User->setText(QStringLiteral("x"));
        window.sc_User->setText(text);
        QCOMPARE(names(window), listed);
    }

    // The selection, SearchText and the Choose button have to go together. If SearchText kept "GA"
    // after the list was filled again, the opener could get an account that no longer looks
    // chosen.
    void typingAfterASelectionDropsIt() {
        UserSearchWindow window(*app(), Services::get());
        window.lb_User->setListIndex(rowOf(window, "Anna"));
        QCOMPARE(window.SearchText, QStringLiteral("GA"));
        QVERIFY(window.pb_Choose->isEnabled());
        QTest::keyClicks(window.sc_User, QStringLiteral("An"));
        QCOMPARE(names(window), QStringList{"Anna"}); // listed again, not selected
        QCOMPARE(window.lb_User->ListIndex(), -1);
        QCOMPARE(window.SearchText, QString());
        QVERIFY(!window.pb_Choose->isEnabled());
    }

    // How the window closes and what the opener gets.
    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Choose") << "choose"
                                << "GA" << true;
        QTest::newRow("Return") << "return"
                                << "GA" << true;
        QTest::newRow("double-click") << "double-click"
                                      << "GA" << true;
        QTest::newRow("Cancel") << "cancel"
                                << "" << true;
        QTest::newRow("Escape") << "escape"
                                << "" << true;
        QTest::newRow("close box") << "close"
                                   << "" << true;
        QTest::newRow("Space opens nothing") << "space"
                                             << "GA" << false;
    }
    // Anna is selected before each way of closing, so SearchText holds "GA" by then. The ways that
    // give up have to empty it again, and those that choose have to leave it.
    void closing() {
        QFETCH(QString, how);
        QFETCH(QString, result);
        QFETCH(bool, closed);
        UserSearchWindow window(*app(), Services::get());
        window.show();
        WAIT_EXPOSED(&window);
        window.lb_User->setListIndex(rowOf(window, "Anna"));
        window.lb_User->setFocus();
        if (how == QLatin1String("choose")) {
            window.pb_Choose->click();
        } else if (how == QLatin1String("return")) {
            QTest::keyClick(window.lb_User, Qt::Key_Return);
        } else if (how == QLatin1String("double-click")) {
            // Bruno is selected first, so the "GA" expected afterwards shows that the double-click
            // took the row under the pointer and not the earlier selection.
            window.lb_User->setListIndex(rowOf(window, "Bruno"));
            // visualRect() answers in the viewport's coordinates, which is why the click goes to
            // the viewport and not to the list itself.
            const QRect cell = window.lb_User->visualRect(
                window.lb_User->model()->index(rowOf(window, "Anna"), 0));
            doubleClick(window.lb_User->viewport(), cell.center());
        } else if (how == QLatin1String("cancel")) {
            window.pb_Cancel->click();
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else if (how == QLatin1String("close")) {
            window.close();
        } else {
            QTest::keyClick(window.lb_User, Qt::Key_Space);
        }
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(window.SearchText, QString(result));
        // The result code is compared for a closed window alone; after Space the window is still
        // open and has no outcome yet.
        if (closed)
            QCOMPARE(window.result(),
                     int(result.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
    }

    // The selection alone enables Choose, even for a row with an empty GUID. The refusal comes
    // with the action: one beep, and the window stays open.
    void aRowWithoutGuidCannotBeChosen() {
        UserSearchWindow window(*app(), Services::get());
        window.show();
        window.lb_User->setListIndex(rowOf(window, "No Guid"));
        QVERIFY(window.pb_Choose->isEnabled());
        window.pb_Choose_Action();
        QCOMPARE(services().beeps, 1);
        QVERIFY(window.isVisible());
    }

    void doubleClickWithoutSelectionDoesNothing() {
        UserSearchWindow window(*app(), Services::get());
        window.show();
        // The handler is called directly, since a real double-click on a row would select it
        // first.
        window.lb_User_DoubleClick();
        QVERIFY(window.isVisible());
        QCOMPARE(window.SearchText, QString());
    }

    // The reminder dialog's recipient pick goes through the factory.
    void pickedThroughTheFactory() {
        // pickUser() returns when the picker has closed, so the choice has to be queued
        // beforehand; the timer fires inside the picker's own event loop.
        QTimer::singleShot(0, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // Hidden pickers are passed over, as a window once closed may still be among the
                // top-level widgets.
                if (auto* window = qobject_cast<UserSearchWindow*>(widget);
                    window && window->isVisible()) {
                    window->lb_User->setListIndex(1); // Anna
                    window->pb_Choose_Action();
                }
            }
        });
        QCOMPARE(DialogFactory::get().pickUser(), QStringLiteral("GA"));
    }
};

// The application object comes first because the tests' widgets cannot exist without one.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestUserSearchWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_usersearchwindow.moc"
