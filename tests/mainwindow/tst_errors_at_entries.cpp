// Commands given to the pages, a dialog and the menu bar while the database
// refuses a statement: the error ends where Qt handed the command to the
// program. A read that nothing catches brings up the bug reporter's alert, a
// refused write or a failed find the command's own message; the shown record
// keeps its edits, no error reaches App::notify, and the same command works
// once the database answers again.

#include "FailingStatements.h"
#include "Patience.h"
#include "PetPageFixture.h"

#include "app/widgets/App.h"
#include "app/widgets/QRV_clsBugReporter.h"
#include "controls/SearchControl.h"
#include "controls/TQSourceList.h"
#include "dialogs/DiaryWindow.h"
#include "mainwindow/pages/PetListPage.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/PagesStrings.h"

#include <QApplication>
#include <QTabBar>

#include <sqlite3.h>

namespace {

// A click on the side-bar row of `page`.
void clickItem(MainWindow& window, int page) {
    TQSourceList* list = window.NavigationList;
    // The row is looked up from the item, so the click still lands when the side bar's order
    // changes. A negative row means the item is not listed and stops the helper before any click.
    const int row = list->RowNumberOfItem(window.navigationItem(page));
    QVERIFY2(row >= 0, "the item has no row");
    // The point is in viewport coordinates and counts rows from the top, so it holds for an
    // unscrolled list whose rows all have the default height. Row 3 at a height of 20 gives y = 3
    // * 20 + 10 = 70, the middle of that row.
    const QPoint at(60, row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    // The pointer comes to the row first, as a person's would.
    QTest::mouseMove(list->viewport(), at + QPoint(1, 1));
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each data row builds its own fixture and gives one command twice: first with a statement
// refused, then with the database answering. The first run proves where the error ends, the second
// that it left nothing behind that blocks the command.
class TestErrorsAtEntries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandsEndTheirErrors_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refused"); // a part of the statement that fails
        QTest::addColumn<bool>("onRecord");   // given on the edited animal record
        // This is only the beginning of the message expected. The database's own reason follows it
        // and is checked separately.
        QTest::addColumn<QString>("message"); // the command's own; empty: the bug alert

        struct Case {
            const char* name;
            const char* command;
            const char* refused;
            bool onRecord;
            QString message;
        };
        // The fragment decides which statement fails, so it has to occur in one that the command
        // itself runs. With "UPDATE pet", for example, Save fails at its write and not at a read.
        const Case cases[] = {
            {"a keystroke in the animal search", "search", "FROM pet WHERE", false, {}},
            {"a page chosen in the side bar", "side bar", "FROM people", false, {}},
            {"an animal opened with Return", "open", "FROM pet WHERE GUID", false, {}},
            {"the list reloaded as the window becomes active", "activate", "FROM pet", false, {}},
            {"menu: Help > Preferences", "prefs", "FROM prefs", false, {}},
            {"menu: Pets > Find", "find", "FROM pet WHERE", false, Strings::kError_Select()},
            {"a tab of the edited record", "tab", "FROM vaccination", true, {}},
            {"the edited record's Save", "save", "UPDATE pet", true,
             QStringLiteral("Error updating pet: ")},
            {"a diary dialog's Save over the edited record", "diary", "INSERT INTO diary", true,
             QStringLiteral("Error inserting into diary: ")},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QString::fromLatin1(c.command)
                                  << QString::fromLatin1(c.refused) << c.onRecord << c.message;
    }

    void commandsEndTheirErrors() {
        QFETCH(QString, command);
        QFETCH(QString, refused);
        QFETCH(bool, onRecord);
        QFETCH(QString, message);

        PetPageFixture f;
        MainWindow& window = f.window;
        window.show();
        WAIT_EXPOSED(&window);
        QVariantMap animal = PetFixture::fullAnimal();
        animal.insert(QStringLiteral("name"), QStringLiteral("Bello"));
        const QString bello = f.add(animal);
        f.add(QStringLiteral("Rex"));
        if (onRecord) {
            f.open(bello);
            // The typed x turns "Bello" into "Bellox", an unsaved edit that must outlast the
            // refused command.
            QTest::keyClicks(f.data().tf_pet_Name, QStringLiteral("x"));
            QVERIFY(f.unsaved());
        } else {
            window.DoPanel_PetList();
        }
        // Declared outside the branch because both runs and the checks between them use the
        // dialog. Being declared after the fixture, it is destroyed before it.
        std::unique_ptr<DiaryWindow> diary;
        if (command == QLatin1String("diary")) {
            diary = std::make_unique<DiaryWindow>(*app(), Services::get());
            diary->NewDiary(bello);
            diary->show();
            QTest::keyClicks(diary->ta_Entry, QStringLiteral("Ate well"));
        }
        FakeServices& services = f.services();
        MainMenuBar& bar = MainMenuBar::instance();
        // Done once the page and any dialog are up, since the find and preferences commands need
        // their menu items enabled.
        bar.EnableMenuItems();

        // Runs the command as the user gives it: keys, clicks, the menu.
        const auto give = [&] {
            PetListPage& list = *window.petList();
            if (command == QLatin1String("search")) {
                QTest::keyClicks(list.sc_Pet, QStringLiteral("B"));
            } else if (command == QLatin1String("side bar")) {
                clickItem(window, MainWindow::PagePeopleList);
            } else if (command == QLatin1String("open")) {
                list.lb_Pet->setListIndex(rowOf(*list.lb_Pet, 0, QStringLiteral("Bello")));
                QTest::keyClick(list.lb_Pet, Qt::Key_Return);
            } else if (command == QLatin1String("activate")) {
                // Set again for each run, so that the second activation asks for a reload too. The
                // event is sent directly, and sendEvent returns only after the window has handled
                // it.
                window.reload_LB_Pet = true;
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(&window, &activate);
            } else if (command == QLatin1String("prefs") || command == QLatin1String("find")) {
                // The answer has to be there before the trigger, which runs the command before it
                // returns. It is laid in anew for each run.
                f.dialogs().searchAnswers = {QStringLiteral("Bel")};
                QAction* item =
                    bar.item(command == QLatin1String("find") ? QStringLiteral("PetFind")
                                                              : QStringLiteral("HelpPrefs"));
                // Triggering a disabled action does nothing, so without this check the command
                // might never have run.
                QVERIFY(item && item->isEnabled());
                item->trigger();
            } else if (command == QLatin1String("tab")) {
                QTabBar* tabs = f.page().tp_Pet->tabBar();
                // After the first run the medical tab is already current, and clicking it again
                // would change no tab. Going to the data tab first makes the second run a real
                // change.
                if (tabs->currentIndex() == PetPage::TabMedical)
                    QTest::mouseClick(tabs, Qt::LeftButton, {},
                                      tabs->tabRect(PetPage::TabData).center());
                QTest::mouseClick(tabs, Qt::LeftButton, {},
                                  tabs->tabRect(PetPage::TabMedical).center());
                // The tab is changed even when the read behind it is refused.
                QCOMPARE(f.page().tp_Pet->currentIndex(), int(PetPage::TabMedical));
            } else if (command == QLatin1String("save")) {
                QTest::mouseClick(f.page().pb_SavePet, Qt::LeftButton);
            } else if (command == QLatin1String("diary")) {
                QTest::mouseClick(diary->pb_Save, Qt::LeftButton);
            } else {
                QFAIL("no such command");
            }
        };

        // Taken before the command, so that only an error arriving during the runs makes a
        // difference.
        const int lastResorts = app()->lastResorts();
        // Refusal starts only here, after the records, the page and the dialog are set up, so the
        // set-up's own statements are not hit.
        refuseStatements(refused, SQLITE_FULL, QStringLiteral("database or disk is full"));
        give();
        // Lifted before any check can leave the function, so the refusal cannot reach the next
        // data row.
        Database::setTracer({});
        // A failed check inside the lambda returns only from the lambda, so the failure has to be
        // asked for here.
        if (QTest::currentTestFailed())
            return;

        if (message.isEmpty()) {
            QCOMPARE(services.messages, QStringList());
            QCOMPARE(bugAlerts(services), 1);
        } else {
            QCOMPARE(bugAlerts(services), 0);
            QVERIFY(!services.messages.isEmpty());
            // For the refused Save the whole text runs "Error updating pet: " to "database or disk
            // is full": the command's words first, the database's reason last.
            QVERIFY2(services.messages.last().startsWith(message),
                     qPrintable(services.messages.last()));
            QVERIFY(services.messages.last().endsWith(QStringLiteral("database or disk is full")));
        }
        QCOMPARE(app()->lastResorts(), lastResorts);
        if (onRecord) {
            QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
            QCOMPARE(window.mCurrentPetGUID, bello);
            QCOMPARE(f.data().tf_pet_Name->text(), QStringLiteral("Bellox"));
            QVERIFY(f.unsaved());
        }
        // A refused save leaves the dialog open with its text, so the entry can be saved again.
        if (diary) {
            QVERIFY(diary->isVisible());
            QCOMPARE(diary->ta_Entry->Text(), QStringLiteral("Ate well"));
        }

        // The program runs on: the same command, now answered, shows nothing.
        const int alerts = int(services.alerts.size());
        // Counts are compared because the refused run has already left its alert or message in
        // these lists.
        const int messages = int(services.messages.size());
        give();
        QCOMPARE(int(services.alerts.size()), alerts);
        QCOMPARE(int(services.messages.size()), messages);
        QCOMPARE(app()->lastResorts(), lastResorts);
        // The dialog closes only when its entry has been stored, which shows that the second Save
        // went through.
        if (diary)
            QVERIFY(!diary->isVisible());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestErrorsAtEntries test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errors_at_entries.moc"
