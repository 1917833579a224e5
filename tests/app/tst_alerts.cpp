// The alert dialogs: what modAlerts asks of the services (captions, icon and
// the answer handed back), and how the desktop's real message box behaves under
// the keyboard: Return takes the action button, Escape the cancel button; in a
// risky question both take Cancel. Once unattended the desktop's services
// start no program.

#include "app/modAlerts.h"
#include "app/widgets/DesktopServices.h"

#include "FakeServices.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using modAlerts::AlertTypes;

namespace {

// Stands in for the system's handler of web links and files while it lives.
class LaunchRecorder : public QObject {
    Q_OBJECT
public:
    LaunchRecorder() {
        for (const char* scheme : {"https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~LaunchRecorder() override {
        for (const char* scheme : {"https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// What the box looked like while it was open.
struct Seen {
    bool found = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString informativeText;
    QStringList buttons; // captions of the visible buttons
    QString defaultButton;
    QList<Qt::TextFormat> formats; // of the message and the explanation
};

QMessageBox* openBox() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return box;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Once the box is open (the zero-delay timer fires inside its event loop),
// notes what it shows and lets `act` answer it.
void whenOpen(Seen& seen, std::function<void(QMessageBox*)> act) {
    QTimer::singleShot(0, qApp, [&seen, act = std::move(act)] {
        QMessageBox* box = openBox();
        if (!box)
            return;
        seen.found = true;
        seen.icon = box->icon();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* button : buttons) {
            if (button->isVisible())
                seen.buttons.append(button->text());
        }
        if (QPushButton* button = box->defaultButton())
            seen.defaultButton = button->text();
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            if (auto* label = box->findChild<QLabel*>(QLatin1String(name)))
                seen.formats.append(label->textFormat());
        }
        act(box);
    });
}

// Presses keys where a person's keys would go: the box's focus widget.
void pressKeys(QMessageBox* box, const QList<Qt::Key>& keys) {
    for (Qt::Key key : keys) {
        if (!box->isVisible())
            return;
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key);
    }
    // A box that ignored every key would keep the test waiting: close it
    // without an answer, which the test then sees as 0.
    if (box->isVisible())
        box->done(-1);
}

void clickButton(QMessageBox* box, const QString& caption) {
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* button : buttons) {
        if (button->text() == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    box->done(-1);
}

// Answers the box once it is open: with `keys`, or without keys by a click
// on the button captioned `click`.
void answerWith(Seen& seen, const QList<Qt::Key>& keys, const QString& click) {
    whenOpen(seen, [keys, click](QMessageBox* box) {
        if (keys.isEmpty())
            clickButton(box, click);
        else
            pressKeys(box, keys);
    });
}

} // namespace

class TestAlerts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // modAlerts through the services: every argument reaches the question, the
    // type chooses the icon, and the answer comes back unless it names a button
    // that was not shown.
    void alertAsksTheServices_data() {
        QTest::addColumn<AlertTypes>("type");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("answer");

        QTest::newRow("caution, action") << AlertTypes::Caution << "Cancel"
                                         << "Continue" << QString() << 1 << 1;
        QTest::newRow("caution, cancel") << AlertTypes::Caution << "Cancel"
                                         << "Continue" << QString() << 2 << 2;
        QTest::newRow("stop, alternate") << AlertTypes::Stop << "Save"
                                         << "Cancel"
                                         << "Don't save" << 3 << 3;
        QTest::newRow("question, closed otherwise") << AlertTypes::Question << "Yes"
                                                    << "No" << QString() << 0 << 0;
        QTest::newRow("note, action only")
            << AlertTypes::Note << "OK" << QString() << QString() << 1 << 1;
        QTest::newRow("plain, empty action")
            << AlertTypes::Plain << QString() << QString() << QString() << 1 << 1;
        QTest::newRow("hidden cancel cannot answer")
            << AlertTypes::Note << "OK" << QString() << QString() << 2 << 0;
        QTest::newRow("hidden alternate cannot answer") << AlertTypes::Caution << "OK"
                                                        << "Cancel" << QString() << 3 << 0;
    }

    void alertAsksTheServices() {
        QFETCH(AlertTypes, type);
        QFETCH(QString, action);
        QFETCH(QString, cancel);
        QFETCH(QString, alternate);
        QFETCH(int, scripted);
        QFETCH(int, answer);

        FakeServices services;
        services.answers = {scripted};
        const QString message = QStringLiteral("Do you really want to send the report?");
        const QString explanation = QStringLiteral("The description is empty.");
        QCOMPARE(modAlerts::Alert(Services::get(), type, message, explanation, action, cancel,
                                  alternate),
                 answer);

        QCOMPARE(services.alerts.size(), 1);
        const FakeServices::Alert& asked = services.alerts.first();
        QCOMPARE(int(asked.icon), int(type));
        QCOMPARE(asked.text, message);
        QCOMPARE(asked.explanation, explanation);
        QCOMPARE(asked.buttons, QStringList({action, cancel, alternate}));
        QVERIFY(services.messages.isEmpty());
    }

    void alertTypesKeepTheirValues() {
        QCOMPARE(int(AlertTypes::Stop), 0);
        QCOMPARE(int(AlertTypes::Note), 1);
        QCOMPARE(int(AlertTypes::Caution), 2);
        QCOMPARE(int(AlertTypes::Plain), 3);
        QCOMPARE(int(AlertTypes::Question), 4);
    }

    void messageBoxIsANote() {
        FakeServices services;
        modAlerts::MessageBox(Services::get(), QStringLiteral("Error"),
                              QStringLiteral("Error saving Error report"));
        QCOMPARE(services.messages, QStringList{QStringLiteral("Error")});
        QCOMPARE(services.explanations, QStringList{QStringLiteral("Error saving Error report")});
        QCOMPARE(services.messageIcons, QList<Services::Icon>{Services::Icon::Note});
        QVERIFY(services.alerts.isEmpty());
    }

    // The desktop's own message box, opened for real (offscreen) and answered
    // with the keyboard or a click.
    void desktopAlert_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<QList<Qt::Key>>("keys"); // empty: click `click`
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<int>("answer");

        using K = QList<Qt::Key>;
        const QStringList one{QStringLiteral("OK")};
        const QStringList two{QStringLiteral("Cancel"), QStringLiteral("Continue")};
        const QStringList three{QStringLiteral("Save"), QStringLiteral("Cancel"),
                                QStringLiteral("Don't save")};

        QTest::newRow("one button, Return")
            << 1 << "OK" << QString() << QString() << K{Qt::Key_Return} << QString() << one << 1;
        QTest::newRow("one button, Escape takes the only button")
            << 1 << "OK" << QString() << QString() << K{Qt::Key_Escape} << QString() << one << 1;
        QTest::newRow("empty action caption still shown")
            << 3 << QString() << QString() << QString() << K{Qt::Key_Return} << QString()
            << QStringList{QString()} << 1;
        QTest::newRow("two buttons, Return")
            << 2 << "Cancel"
            << "Continue" << QString() << K{Qt::Key_Return} << QString() << two << 1;
        QTest::newRow("two buttons, Escape")
            << 2 << "Cancel"
            << "Continue" << QString() << K{Qt::Key_Escape} << QString() << two << 2;
        QTest::newRow("keypad Enter")
            << 2 << "Cancel"
            << "Continue" << QString() << K{Qt::Key_Enter} << QString() << two << 1;
        QTest::newRow("three buttons, Escape")
            << 4 << "Save"
            << "Cancel"
            << "Don't save" << K{Qt::Key_Escape} << QString() << three << 2;
        QTest::newRow("three buttons, alternate clicked")
            << 4 << "Save"
            << "Cancel"
            << "Don't save" << K{} << "Don't save" << three << 3;
        QTest::newRow("three buttons, cancel clicked")
            << 0 << "Save"
            << "Cancel"
            << "Don't save" << K{} << "Cancel" << three << 2;
        QTest::newRow("no cancel button: Escape does nothing")
            << 2 << "Save" << QString() << "Don't save" << K{Qt::Key_Escape, Qt::Key_Return}
            << QString() << QStringList{QStringLiteral("Save"), QStringLiteral("Don't save")} << 1;
    }

    void desktopAlert() {
        QFETCH(int, icon);
        QFETCH(QString, action);
        QFETCH(QString, cancel);
        QFETCH(QString, alternate);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QString, click);
        QFETCH(QStringList, visible);
        QFETCH(int, answer);

        DesktopServices desktop;
        Seen seen;
        answerWith(seen, keys, click);
        const int pressed = desktop.alert(Services::Icon(icon), QStringLiteral("Message"),
                                          QStringLiteral("Explanation"), action, cancel, alternate);
        QVERIFY(seen.found);
        QCOMPARE(pressed, answer);

        const QMessageBox::Icon expectedIcon[] = {QMessageBox::Critical, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::NoIcon,
                                                  QMessageBox::Question};
        QCOMPARE(seen.icon, expectedIcon[icon]);
        QCOMPARE(seen.text, QStringLiteral("Message"));
        QCOMPARE(seen.informativeText, QStringLiteral("Explanation"));
        QCOMPARE(seen.defaultButton, action);
        // The platform orders the buttons by role; which ones show is ours.
        QStringList shown = seen.buttons;
        QStringList expected = visible;
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
    }

    // A risky question: Cancel is the default and the escape button, so
    // only a press of the other button goes ahead.
    void desktopRiskyQuestion_data() {
        QTest::addColumn<QList<Qt::Key>>("keys"); // empty: click `click`
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("proceed");
        using K = QList<Qt::Key>;
        QTest::newRow("Return") << K{Qt::Key_Return} << QString() << false;
        QTest::newRow("keypad Enter") << K{Qt::Key_Enter} << QString() << false;
        QTest::newRow("Escape") << K{Qt::Key_Escape} << QString() << false;
        QTest::newRow("Cancel clicked") << K{} << "Cancel" << false;
        QTest::newRow("Restore anyway clicked") << K{} << "Restore anyway" << true;
    }

    void desktopRiskyQuestion() {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QString, click);
        QFETCH(bool, proceed);
        DesktopServices desktop;
        Seen seen;
        answerWith(seen, keys, click);
        const bool answer = desktop.riskyQuestion(
            Services::Icon::Caution, QStringLiteral("Message"), QStringLiteral("Explanation"),
            QStringLiteral("Restore anyway"), QStringLiteral("Cancel"));
        QVERIFY(seen.found);
        QCOMPARE(answer, proceed);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.defaultButton, QStringLiteral("Cancel"));
        QStringList shown = seen.buttons;
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Restore anyway")}));
        QCOMPARE(seen.formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
    }

    // The services' own form of it, for doubles that answer alert() only:
    // the buttons turned round, so that the default answer cancels.
    void riskyQuestionThroughAlert() {
        FakeServices services;
        QVERIFY(!services.riskyQuestion(
            Services::Icon::Caution, QStringLiteral("Message"), QStringLiteral("Explanation"),
            QStringLiteral("Restore anyway"), QStringLiteral("Cancel")));
        QCOMPARE(services.alerts.size(), 1);
        QCOMPARE(services.alerts.first().buttons, (QStringList{QStringLiteral("Cancel"), QString(),
                                                               QStringLiteral("Restore anyway")}));
        services.answers = {Services::Alternate, Services::Cancel};
        QVERIFY(services.riskyQuestion(Services::Icon::Caution, {}, {}, QStringLiteral("Go"),
                                       QStringLiteral("Cancel")));
        QVERIFY(!services.riskyQuestion(Services::Icon::Caution, {}, {}, QStringLiteral("Go"),
                                        QStringLiteral("Cancel")));
    }

    // What the desktop's services hand to the system: a link or a file with
    // somebody there; once unattended (after a quit signal) nothing, and
    // both answer false. The system's handlers of these links are replaced
    // by a recorder, which sees every call that would start a program.
    void desktopStartsNothingUnattended() {
        LaunchRecorder recorder;
        const QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Pet list.pdf"));
        QVERIFY(writeFile(file, "%PDF-1.4"));
        const QUrl link(QStringLiteral("https://example.org/"));
        DesktopServices desktop;
        QVERIFY(desktop.openUrl(link));
        QVERIFY(desktop.openFile(file));
        QCOMPARE(recorder.opened, (QList<QUrl>{link, QUrl::fromLocalFile(file)}));

        desktop.endUnattended();
        QVERIFY(!desktop.openUrl(link));
        QVERIFY(!desktop.openFile(file));
        QCOMPARE(recorder.opened.size(), 2);
    }

    void desktopMessageHasOneOkAndTheNoteIcon() {
        DesktopServices desktop;
        Seen seen;
        whenOpen(seen, [](QMessageBox* box) { pressKeys(box, {Qt::Key_Return}); });
        desktop.message(QStringLiteral("Error"), QStringLiteral("Error saving Error report"),
                        Services::Icon::Note);
        QVERIFY(seen.found);
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
        QCOMPARE(seen.text, QStringLiteral("Error"));
        QCOMPARE(seen.informativeText, QStringLiteral("Error saving Error report"));
    }

    // Texts built from data (a name, a database message) are shown as they are,
    // never read as markup with live links.
    void desktopTextsArePlain() {
        const QString text = QStringLiteral("<b>Rex</b> & <i>Bello</i>");
        const QString explanation = QStringLiteral("<a href=\"file:///etc\">details</a>");
        DesktopServices desktop;
        for (bool question : {false, true}) {
            Seen seen;
            whenOpen(seen, [](QMessageBox* box) { pressKeys(box, {Qt::Key_Return}); });
            if (question)
                desktop.alert(Services::Icon::Note, text, explanation, QStringLiteral("OK"), {},
                              {});
            else
                desktop.message(text, explanation, Services::Icon::Stop);
            QVERIFY(seen.found);
            QCOMPARE(seen.formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
        }
    }
};

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
