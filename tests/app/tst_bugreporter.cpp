// Unhandled errors: an error escaping an event handler reaches the bug
// reporter through App::notify, the first alert, and the bug-report dialog
// with its description check, mail link and saved file.

#include "app/widgets/App.h"
#include "app/widgets/QRV_clsBugReporter.h"
#include "app/widgets/QRV_winBugReporter.h"
#include "base/TracedError.h"
#include "db/Database.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FakeServices.h"
#include "TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

// A handler of the program that fails, as MainWindow::Pet_Save would on a
// database error.
[[gnu::noipa]] void pawtrailTestSaveHandler() {
    // The attribute keeps the compiler from inlining or cloning this function, so it has a stack
    // frame of its own. With no namespace around it, the frame reads plainly
    // "pawtrailTestSaveHandler()", which the report tests expect as location and first stack line.
    // The message must not turn up in a report.
    throw DatabaseError(1, QStringLiteral("no such table: pet"));
}

namespace {

// Has to equal the SupportEmail that init() writes: tests going through App get the address from
// the settings, while presentDialog() sets it directly.
const QString kSupport = QStringLiteral("help@shelter.example");

// A file that cannot be opened reads as empty text, so a comparison with expected content fails
// instead of stopping the run.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString mailBody(const QUrl& link) {
    // The query goes in encoded and the value comes out decoded, so an ampersand or percent sign
    // typed by the user cannot split the body.
    return QUrlQuery(link.query(QUrl::FullyEncoded))
        .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

// Finds a child at any depth by object name and type. The result is null if either does not match,
// so the object names are part of what these tests rely on.
template <typename T> T* child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Answers the dialog each time askToSend() shows it, for as long as it lives.
class DialogScript {
public:
    // The hook is static and keeps this object's address, so the script object must stay in scope
    // until the last dialog it should answer has closed.
    explicit DialogScript(std::function<void(QRV_winBugReporter&)> script) {
        QRV_winBugReporter::setShownHook([this, script](QRV_winBugReporter& dialog) {
            // Counted before the script runs, so a dialog whose script throws is counted too.
            ++shown;
            script(dialog);
        });
    }
    // Puts back an empty hook; otherwise the dialog of a later test would call into a destroyed
    // object.
    ~DialogScript() { QRV_winBugReporter::setShownHook({}); }
    int shown = 0;
};

} // namespace

// Tests at three depths: a button click whose handler throws and is dealt with in App::notify, the
// reporter called directly, and the dialog on its own. FakeServices stands between them and the
// desktop: it takes scripted answers and save paths, and records alerts, messages, opened links
// and file dialogs. Each test starts with fresh members from init().
class TestBugReporter : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the dialog goes before the services and the
    // services before the home folder. cleanup() keeps the same order.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;
    // Empty until presentDialog() is called; type() and click() work on this dialog and so need
    // that call first.
    std::unique_ptr<QRV_winBugReporter> m_dialog;

    // A dialog shown without waiting, as the reporter would show it.
    QRV_winBugReporter& presentDialog(const QString& otherMessages = {}) {
        // The services object asked for here is the fake one, so init() must have created it
        // already.
        m_dialog = std::make_unique<QRV_winBugReporter>(Services::get());
        m_dialog->sCompanyName = QStringLiteral("Quillmoor Software");
        m_dialog->sProductName = QStringLiteral("Pawtrail 3");
        m_dialog->sEmailAddress = kSupport;
        // Differs on purpose from the fixed clock in init(). The report must show when the error
        // happened, 09:07:03, while the suggested file name carries the time of saving, 14-07-09.
        m_dialog->dtOccured = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
        m_dialog->present(QStringLiteral("RuntimeException: DatabaseError"),
                          QStringLiteral("MainWindow::Pet_Save()"), otherMessages,
                          QStringLiteral("MainWindow::Pet_Save()\nQAbstractButton::click()"));
        return *m_dialog;
    }

    // Replaces the whole text at once instead of sending keys, so tabs and line ends arrive
    // exactly as given.
    void type(const QString& text) {
        child<QPlainTextEdit>(m_dialog.get(), "userDescription")->setPlainText(text);
    }
    // The button's handler has run by the time the click returns, so callers can check the outcome
    // on the next line.
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(m_dialog.get(), button), Qt::LeftButton);
    }

private Q_SLOTS:
    // Runs before each test. The home folder comes first because the settings path is taken from
    // it, and the settings are written before anything reads them.
    void init() {
        m_home = std::make_unique<TestHome>();
        QFile settings(m_home->settingsFile());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The password is there to be searched for: its middle part must not appear in a report.
        settings.write("[General]\nSupportEmail=help@shelter.example\n"
                       "DatabasePassword=Pw-SECRET-5f1e\n");
        // Closing writes the buffered text out; reload() would otherwise find an incomplete file.
        settings.close();
        InstallSettings::reload();
        m_services = std::make_unique<FakeServices>();
        m_services->fixedNow = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        // The language is shared by the whole process, and the German alert test leaves it
        // changed, so it is set anew each time.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
    // Goes from user to used: the dialog was built on the services, and the settings lie in the
    // home folder.
    void cleanup() {
        m_dialog.reset();
        m_services.reset();
        m_home.reset();
    }

    // ---- from the event handler to the reporter

    void errorInClickedHandlerAsksAndRunsOn() {
        QPushButton button(QStringLiteral("Save"));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&clicks] {
            // Counts before the throw, so the number tells how often the handler was entered, not
            // how often it succeeded.
            ++clicks;
            pawtrailTestSaveHandler();
        });
        button.show();
        // Does nothing with the dialog; it is here for its counter, which must stay 0 when the
        // user answers "OK".
        DialogScript script([](QRV_winBugReporter&) {});

        QTest::mouseClick(&button, Qt::LeftButton); // "OK" by default
        QCOMPARE(clicks, 1);
        QCOMPARE(m_services->alerts.size(), 1);
        const FakeServices::Alert& alert = m_services->alerts.first();
        QCOMPARE(alert.icon, Services::Icon::Caution);
        QCOMPARE(alert.text, QStringLiteral("An Error Occurred"));
        QCOMPARE(alert.explanation,
                 QStringLiteral("An error occurred that may cause the application to be "
                                "unstable.  You may want to restart the application.\n\n"
                                "Please help us fix this bug by reporting it."));
        // The three captions stand for the answers Action, Cancel and Alternate in that order. The
        // empty middle one means that this alert has no such button, and "Report Error" is what
        // Alternate picks.
        QCOMPARE(alert.buttons, (QStringList{"OK", "", "Report Error"}));
        QCOMPARE(script.shown, 0);
        QVERIFY(m_services->launched.isEmpty());
        QVERIFY(m_services->fileDialogs.isEmpty());

        // The program runs on: the same button works and fails again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(m_services->alerts.size(), 2);
    }

    void firstAlertInGerman() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        // Calls the handler directly, without an event. True means that the error was dealt with,
        // even though the user was only shown the alert.
        QVERIFY(app()->Event_UnhandledException(std::make_exception_ptr(std::runtime_error("x"))));
        QCOMPARE(m_services->alerts.size(), 1);
        QCOMPARE(m_services->alerts.first().text, QStringLiteral("Ein Fehler ist aufgetreten"));
        QCOMPARE(m_services->alerts.first().buttons.at(2), QStringLiteral("Fehler melden"));
    }

    void reportErrorOpensTheDialogWithTheErrorsDetails() {
        QPushButton button(QStringLiteral("Save"));
        QObject::connect(&button, &QPushButton::clicked, [] { pawtrailTestSaveHandler(); });
        button.show();
        // Picks the third button, "Report Error", for the first alert.
        m_services->answers = {Services::Alternate};
        // Runs while the outer click is still in progress, so the script has to answer the dialog
        // itself by pressing a button.
        DialogScript script([](QRV_winBugReporter& dialog) {
            // A failed check in this lambda leaves just the lambda, not the test. The e-mail
            // button is then not pressed, and the checks after the click fail as well.
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Report this Error"));
            QVERIFY(dialog.isVisible());
            QVERIFY(child<QLabel>(&dialog, "stMessage")
                        ->text()
                        .startsWith(QLatin1String("Pawtrail 3 has encountered a serious error.  "
                                                  "Please e-mail Quillmoor Software with")));
            // The ampersand, equals sign, percent sign and question mark all have a meaning in a
            // link, so this text comes back whole only if it was encoded.
            child<QPlainTextEdit>(&dialog, "userDescription")
                ->setPlainText(QStringLiteral("Saved a cat & its owner = 100%?"));
            QTest::mouseClick(child<QPushButton>(&dialog, "btnEmail"), Qt::LeftButton);
        });

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(script.shown, 1);
        QCOMPARE(m_services->launched.size(), 1);
        const QUrl link = m_services->launched.first();
        QCOMPARE(link.scheme(), QStringLiteral("mailto"));
        QCOMPARE(link.path(), kSupport);
        const QUrlQuery query(link.query(QUrl::FullyEncoded));
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Pawtrail 3:v3.2.2Bug_Report"));
        const QStringList lines = mailBody(link).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("RuntimeException: DatabaseError"));
        // The time is that of the fake clock, since here the reporter itself notes when the error
        // occurred.
        QCOMPARE(lines.at(1), QStringLiteral("DateTime: 2024-03-05 14:07:09"));
        // The location is the first stack line, so the trace has to begin in the function that
        // threw, not in the code that recorded it.
        QCOMPARE(lines.at(2), QStringLiteral("Location: pawtrailTestSaveHandler()"));
        QVERIFY(lines.at(4).startsWith(QLatin1String("Linux 64-bit Version: ")));
        QCOMPARE(lines.at(6), QStringLiteral("User description: Saved a cat & its owner = 100%?"));
        QCOMPARE(lines.at(8), QStringLiteral("Stack: "));
        QCOMPARE(lines.at(9), QStringLiteral("pawtrailTestSaveHandler()"));
        // Neither the password from the settings nor the error's own message may reach the mail.
        QVERIFY(!mailBody(link).contains(QLatin1String("SECRET")));
        QVERIFY(!mailBody(link).contains(QLatin1String("no such table")));
    }

    void errorThatIsNoStdException() {
        QPushButton button(QStringLiteral("Save"));
        QObject::connect(&button, &QPushButton::clicked, [] { throw 42; });
        button.show();
        m_services->answers = {Services::Alternate};
        DialogScript script([](QRV_winBugReporter& dialog) {
            // Any text that is not blank will do; without it the dialog would first ask about the
            // missing description.
            child<QPlainTextEdit>(&dialog, "userDescription")->setPlainText(QStringLiteral("x"));
            QTest::mouseClick(child<QPushButton>(&dialog, "btnEmail"), Qt::LeftButton);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(m_services->launched.size(), 1);
        const QStringList lines = mailBody(m_services->launched.first()).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("RuntimeException: int"));
        // A thrown int brings no stack trace along, so there is no first line to take a location
        // from. The label stays, with nothing after it.
        QCOMPARE(lines.at(2), QStringLiteral("Location: "));
    }

    void failedAssertionBringsOtherMessages() {
        m_services->answers = {Services::Alternate};
        DialogScript script([](QRV_winBugReporter& dialog) {
            child<QPlainTextEdit>(&dialog, "userDescription")->setPlainText(QStringLiteral("x"));
            QTest::mouseClick(child<QPushButton>(&dialog, "btnEmail"), Qt::LeftButton);
        });
        QVERIFY(app()->Event_UnhandledException(
            std::make_exception_ptr(QRV_AssertFailedException("mNumbering is empty"))));
        // value(0) gives an empty link if none was opened, so a missing mail fails the check
        // instead of reading past the end. The message closes the body with no line end after it.
        QVERIFY(mailBody(m_services->launched.value(0))
                    .endsWith(QLatin1String("\n\nOther Messages: mNumbering is empty")));
    }

    void failureWhileReportingAnswersFalse() {
        m_services->answers = {Services::Alternate};
        // Stands for a fault in the reporting itself. The exception must be turned into the answer
        // false and not travel on to the caller.
        DialogScript script([](QRV_winBugReporter&) { throw std::runtime_error("mail broken"); });
        QVERIFY(!app()->Event_UnhandledException(
            std::make_exception_ptr(DatabaseError(1, QStringLiteral("x")))));

        // Through notify the program still runs on; the log keeps a line.
        QPushButton button(QStringLiteral("Save"));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&clicks] {
            ++clicks;
            pawtrailTestSaveHandler();
        });
        button.show();
        m_services->answers = {Services::Alternate};
        // Has to be announced before the click; the test fails if the line does not come. The line
        // names the class of the original error, not its message and not the second error.
        QTest::ignoreMessage(QtCriticalMsg, "An error could not be reported: DatabaseError");
        QTest::mouseClick(&button, Qt::LeftButton);
        // Reaching this line at all shows that neither error escaped from the click.
        QCOMPARE(clicks, 1);
    }

    void headingAndLocationForm() {
        m_services->answers = {Services::Alternate};
        DialogScript script([](QRV_winBugReporter& dialog) {
            child<QPlainTextEdit>(&dialog, "userDescription")->setPlainText(QStringLiteral("x"));
            QTest::mouseClick(child<QPushButton>(&dialog, "btnEmail"), Qt::LeftButton);
        });
        // Uses the reporter without App, so the names, address and time that App would supply are
        // set by hand.
        QRV_clsBugReporter reporter(Services::get());
        reporter.sCompanyName = QStringLiteral("Quillmoor Software");
        reporter.sProductName = QStringLiteral("Pawtrail 3");
        reporter.sEmailAddress = kSupport;
        reporter.dtOccurred = m_services->fixedNow;
        reporter.Report(QStringLiteral("Import failed"), QStringLiteral("ImportWindow::Run()"),
                        QStringLiteral("ImportWindow::Run()"));
        QCOMPARE(m_services->alerts.first().text, QStringLiteral("Import failed"));
        QCOMPARE(m_services->alerts.first().explanation, QStringLiteral("ImportWindow::Run()"));
        const QStringList lines = mailBody(m_services->launched.value(0)).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("Import failed"));
        QCOMPARE(lines.at(2), QStringLiteral("Location: ImportWindow::Run()"));
    }

    // ---- the dialog

    void dialogLayout() {
        QRV_winBugReporter& dialog = presentDialog();
        QCOMPARE(dialog.windowTitle(), Strings::kBug_Title());
        QCOMPARE(dialog.size(), QSize(480, 288));
        QVERIFY(dialog.isModal());
        struct Expected {
            const char* name;
            QRect geometry;
        };
        // Geometry is x, y, width, height. The margins are 20 all round: the e-mail button ends at
        // 320 + 140 = 460 in a window 480 wide, and at 248 + 20 = 268 in one 288 high.
        const Expected controls[] = {
            {"iconCanvas", {20, 20, 64, 64}},  {"stMessage", {96, 20, 364, 71}},
            {"stNote", {20, 90, 303, 32}},     {"userDescription", {20, 122, 440, 114}},
            {"btnCancel", {220, 248, 88, 20}}, {"btnEmail", {320, 248, 140, 20}},
            {"btnSave", {20, 248, 112, 20}},
        };
        for (const Expected& control : controls) {
            QWidget* widget = child<QWidget>(&dialog, control.name);
            // Checked before use, with the name as message, so a renamed control is reported
            // instead of crashing the test.
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->geometry(), control.geometry);
        }
        QCOMPARE(child<QLabel>(&dialog, "stMessage")->text(),
                 QStringLiteral("Pawtrail 3 has encountered a serious error.  Please e-mail "
                                "Quillmoor Software with details of how and where this problem "
                                "occurred, so that it can be fixed in a future release."));
        QCOMPARE(child<QLabel>(&dialog, "stNote")->text(), Strings::kBug_Note());
        QCOMPARE(child<QPushButton>(&dialog, "btnCancel")->text(), Strings::kCancel());
        QCOMPARE(child<QPushButton>(&dialog, "btnEmail")->text(), Strings::kBug_eMail());
        QCOMPARE(child<QPushButton>(&dialog, "btnSave")->text(), Strings::kBug_SaveText());
        // As the default button it answers the Enter key when no other button has the focus.
        QVERIFY(child<QPushButton>(&dialog, "btnEmail")->isDefault());
        // The picture must not become a stop when the user moves through the controls with Tab.
        QCOMPARE(child<QWidget>(&dialog, "iconCanvas")->focusPolicy(), Qt::NoFocus);
        QVERIFY(child<QPlainTextEdit>(&dialog, "userDescription")->toPlainText().isEmpty());

        // Anchors: the description grows, the buttons keep to their corners.
        dialog.resize(600, 400);
        // The window grew by 600 - 480 = 120 across and 400 - 288 = 112 down. The description
        // takes up both: 440 + 120 = 560 and 114 + 112 = 226.
        QCOMPARE(child<QWidget>(&dialog, "userDescription")->geometry(), QRect(20, 122, 560, 226));
        // The right-hand buttons move by the same amounts, 220 + 120 = 340 and 248 + 112 = 360,
        // and keep their size. The save button moves down only, and the message does not move at
        // all.
        QCOMPARE(child<QWidget>(&dialog, "btnCancel")->geometry(), QRect(340, 360, 88, 20));
        QCOMPARE(child<QWidget>(&dialog, "btnEmail")->geometry(), QRect(440, 360, 140, 20));
        QCOMPARE(child<QWidget>(&dialog, "btnSave")->geometry(), QRect(20, 360, 112, 20));
        QCOMPARE(child<QWidget>(&dialog, "stMessage")->geometry(), QRect(96, 20, 364, 71));
    }

    // Longer captions widen their buttons, away from the side they keep to.
    void germanCaptionsFit() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        // The dialog must be built while German is set, since the button widths under test follow
        // from the captions.
        QRV_winBugReporter& dialog = presentDialog();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QPushButton* cancel = child<QPushButton>(&dialog, "btnCancel");
        QPushButton* email = child<QPushButton>(&dialog, "btnEmail");
        QPushButton* save = child<QPushButton>(&dialog, "btnSave");
        for (QPushButton* button : {cancel, email, save})
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        QCOMPARE(save->x(), 20);
        // QRect::right() is x + width - 1, hence the extra 1: the last pixel column of the button
        // is 459.
        QCOMPARE(email->geometry().right(), 480 - 20 - 1);
        // Both right-hand buttons grow to the left, so the gaps between the three are checked too.
        QVERIFY(cancel->geometry().right() < email->x());
        QVERIFY(save->geometry().right() < cancel->x());
    }

    // Two buttons, two kinds of blank description and three answers make twelve rows.
    void blankDescriptionAsksFirst_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("goOnCaption");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        // Spaces, tabs and line ends alone must count as no description.
        const QString blanks = QStringLiteral("  \n\t \n ");
        for (const auto& [button, caption] :
             {std::pair{QByteArray("btnEmail"), Strings::kBug_SendEmail()},
              std::pair{QByteArray("btnSave"), Strings::kBug_SaveReport()}}) {
            for (const QString& description : {QString(), blanks}) {
                const QByteArray row = button + (description.isEmpty() ? ", empty" : ", blanks");
                // The answers name button positions, not captions. In this alert the first button,
                // Action, is captioned Cancel, and the second, Services::Cancel, is the one that
                // goes on.
                QTest::newRow(row + ", Cancel")
                    << description << button << caption << int(Services::Action) << false;
                QTest::newRow(row + ", go on")
                    << description << button << caption << int(Services::Cancel) << true;
                // An alert that ends without a button lets the report go on, just like the second
                // button.
                QTest::newRow(row + ", no button")
                    << description << button << caption << int(Services::None) << true;
            }
        }
    }

    void blankDescriptionAsksFirst() {
        QFETCH(QString, description);
        QFETCH(QByteArray, button);
        QFETCH(QString, goOnCaption);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QRV_winBugReporter& dialog = presentDialog();
        type(description);
        m_services->answers = {answer};
        // Set for the e-mail rows as well, where no file dialog opens and the path stays unused.
        m_services->savePaths = {m_home->path() + QStringLiteral("/report.txt")};
        click(button.constData());

        QCOMPARE(m_services->alerts.size(), 1);
        const FakeServices::Alert& alert = m_services->alerts.first();
        QCOMPARE(alert.icon, Services::Icon::Caution);
        QCOMPARE(alert.text, QStringLiteral("No Description."));
        QCOMPARE(alert.explanation, Strings::kBug_NoDescriptionText());
        QCOMPARE(alert.buttons, (QStringList{Strings::kCancel(), goOnCaption, QString()}));

        // Going back leaves the dialog open with its text untouched, so the user can fill it in;
        // going on finishes and hides it.
        QCOMPARE(dialog.isReportFinished(), goesOn);
        QCOMPARE(dialog.isVisible(), !goesOn);
        QCOMPARE(child<QPlainTextEdit>(&dialog, "userDescription")->toPlainText(), description);
        const int sent = m_services->launched.size() + m_services->fileDialogs.size();
        // Exactly one way out is taken, a mail link or a file dialog, and none after Cancel.
        QCOMPARE(sent, goesOn ? 1 : 0);
        // The blanks are written as typed: they are trimmed, if at all, only for the check and not
        // in the report.
        if (goesOn && button == "btnSave")
            QVERIFY(readFile(m_home->path() + QStringLiteral("/report.txt"))
                        .contains(QStringLiteral("\nUser description: ") + description + "\n"));
    }

    void descriptionGivenAsksNothing() {
        presentDialog();
        type(QStringLiteral("Clicked Save on a new cat."));
        click("btnEmail");
        // With a real description the mail opens straight away, without the alert of the test
        // above.
        QVERIFY(m_services->alerts.isEmpty());
        QCOMPARE(m_services->launched.size(), 1);
    }

    void cancelOrCloseDropsTheReport_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("close button") << "close";
        QTest::newRow("Escape") << "escape";
    }

    void cancelOrCloseDropsTheReport() {
        QFETCH(QString, way);
        QRV_winBugReporter& dialog = presentDialog();
        type(QStringLiteral("Something"));
        // Set up before the dialog closes, so that it sees the signal. One signal is expected
        // whichever way was taken; a second would report the same dialog as finished twice.
        QSignalSpy finished(&dialog, &QRV_winBugReporter::reportFinished);
        if (way == QLatin1String("cancel"))
            click("btnCancel");
        else if (way == QLatin1String("close"))
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!dialog.isVisible());
        // Both flags staying false is how a dropped report differs from one that was sent or
        // saved.
        QVERIFY(!dialog.bokayToSend);
        QVERIFY(!dialog.bSaveToFile);
        QVERIFY(m_services->alerts.isEmpty());
        QVERIFY(m_services->launched.isEmpty());
        QVERIFY(m_services->fileDialogs.isEmpty());
        QVERIFY(m_services->messages.isEmpty());
    }

    void emailOpensTheMailProgram() {
        QRV_winBugReporter& dialog = presentDialog(QStringLiteral("mNumbering is empty"));
        type(QStringLiteral("Line one\nLine & two"));
        click("btnEmail");
        QVERIFY(dialog.bokayToSend);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_services->launched.size(), 1);
        const QUrl link = m_services->launched.first();
        QCOMPARE(link.path(), kSupport);
        const QString body = mailBody(link);
        QCOMPARE(body, QStringLiteral("RuntimeException: DatabaseError\n"
                                      "DateTime: 2024-03-05 09:07:03\n"
                                      "Location: MainWindow::Pet_Save()\n\n") +
                           QStringLiteral("%1\n\n").arg(body.section(QLatin1Char('\n'), 4, 4)) +
                           QStringLiteral("User description: Line one\nLine & two\n\n"
                                          "Stack: \nMainWindow::Pet_Save()\n"
                                          "QAbstractButton::click()\n\n\n"
                                          "Other Messages: mNumbering is empty"));
        QVERIFY(!body.contains(QLatin1String("Please email this file")));
    }

    void saveWritesTheReportFile() {
        QRV_winBugReporter& dialog = presentDialog();
        type(QStringLiteral("Clicked Save."));
        const QString path = m_home->path() + QStringLiteral("/chosen.txt");
        {
            QFile old(path); // an earlier file of that name is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        m_services->savePaths = {path};
        click("btnSave");
        QVERIFY(dialog.bSaveToFile);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_services->fileDialogs.size(), 1);
        // The fake keeps each file dialog as one text with bars between its arguments; part 1 is
        // the suggested path and part 2 the file type.
        const QStringList dialogArgs = m_services->fileDialogs.first().split(QLatin1Char('|'));
        QVERIFY2(dialogArgs.at(1).endsWith(QLatin1String("/Error Report 2024-03-05 14-07-09.txt")),
                 qPrintable(dialogArgs.at(1)));
        QCOMPARE(dialogArgs.at(2), QStringLiteral("Log File (*.txt)"));

        const QStringList lines = readFile(path).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0),
                 QStringLiteral("Please email this file to help@shelter.example.  Thanks!"));
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(2), QStringLiteral("RuntimeException: DatabaseError"));
        QCOMPARE(lines.at(3), QStringLiteral("DateTime: 2024-03-05 09:07:03"));
        QCOMPARE(lines.at(8), QStringLiteral("User description: Clicked Save."));
        // The report is the user's alone, whatever the umask.
        QCOMPARE(QFileInfo(path).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
        // The suggested folder is the Documents folder, made when missing.
        QVERIFY(QFileInfo(m_home->path() + QStringLiteral("/Documents")).isDir());
        QVERIFY(m_services->messages.isEmpty());
        QVERIFY(m_services->launched.isEmpty());
    }

    void cancelledSaveDialogWritesNothing() {
        QRV_winBugReporter& dialog = presentDialog();
        type(QStringLiteral("x"));
        click("btnSave"); // no save path scripted: the user cancels
        QCOMPARE(m_services->fileDialogs.size(), 1);
        // Cancelling the file dialog ends the report as well; the user is not taken back to the
        // description.
        QVERIFY(dialog.isReportFinished());
        QVERIFY(!dialog.isVisible());
        QVERIFY(m_services->messages.isEmpty());
        QCOMPARE(QDir(m_home->path()).entryList({QStringLiteral("*.txt")}), QStringList());
    }

    void failedWriteSaysSo() {
        QRV_winBugReporter& dialog = presentDialog();
        type(QStringLiteral("x"));
        // The folder does not exist, so the file cannot be opened for writing, whatever rights the
        // test runs with.
        m_services->savePaths = {m_home->path() + QStringLiteral("/no such folder/report.txt")};
        click("btnSave");
        QCOMPARE(m_services->messages, QStringList{QStringLiteral("Error")});
        // The fixed text first, then why.
        QCOMPARE(m_services->explanations.size(), 1);
        // The reason has to be the one for a missing folder, not a general text about writing.
        QVERIFY(m_services->explanations.first().startsWith(
            QStringLiteral("Error saving Error report\n\n") + Strings::kError_WriteNoFolder()));
        // A failed write still closes the dialog, so the message is the user's one sign that
        // nothing was saved.
        QVERIFY(dialog.isReportFinished());
        QVERIFY(!dialog.isVisible());
    }
};

int main(int argc, char** argv) {
    // The tests need App itself, not a plain QApplication, because its notify() is what catches
    // errors from handlers. It must exist before any widget is created and outlive the test
    // object, so it comes first.
    App application(argc, argv);
    TestBugReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bugreporter.moc"
