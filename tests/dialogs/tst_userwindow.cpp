// The user dialog: new and stored accounts (Save disabled after loading, the
// test button only with a stored SMTP password), the rights rows kept
// cumulative, the input check (marks cleared per run, one warning, one
// closing message), the save (the hash of a new password, hash and salt kept
// without one, the rights levels, the port, an update whose row is gone), the
// SMTP password in the keychain double (an older Base64 account moved at
// save, a refusing keychain keeping the older form and saying so, a keychain
// that cannot be read keeping the stored password across an edit and saying
// so once), the shared menu bar (its Edit items on the dialog's fields,
// File > Close cancelling, File > Save saving nothing), and the test mail
// against python3-aiosmtpd (incomplete or unsafe fields, the status line from
// greeting to the end, a press while one runs, the dialog closed mid-send).

#include "DialogFixture.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "SmtpTestServer.h"

#include "app/MailSocket.h"
#include "app/PasswordHash.h"
#include "app/SmtpSecrets.h"
#include "app/TableChanges.h"
#include "controls/ErrorProvider.h"
#include "db/UserStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/UserWindow.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/UsersStrings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// A keychain held in memory. Its two switches give two kinds of trouble: one that refuses each
// call, and one that refuses reads while writes and removals still work. Tests look into `items`
// directly, which neither switch hinders.
class FakeSecrets final : public SecretStore {
public:
    // Takes the place of the current store for as long as the object lives; the destructor puts
    // the earlier one back.
    FakeSecrets() : m_previous(SmtpSecrets::install(this)) {}
    ~FakeSecrets() override { SmtpSecrets::install(m_previous); }

    // While false, get(), set() and remove() each throw before they touch `items`.
    bool answering = true;
    bool readable = true; // false: reads fail (a locked keyring), writes work
    // The passwords by account, the account being the user's GUID. Tests fill it directly to stand
    // for what an earlier save had stored.
    QHash<QString, QString> items;

    // An account without an item reads as an empty text and not as an error. Tests that must tell
    // a missing item from an empty one ask `items` with contains().
    QString get(const QString& account) override {
        refuse();
        if (!readable)
            throw KeychainError("the keyring is locked");
        return items.value(account);
    }
    void set(const QString& account, const QString& password) override {
        refuse();
        items.insert(account, password);
    }
    void remove(const QString& account) override {
        refuse();
        items.remove(account);
    }

private:
    // Called first in each operation, so a refusal leaves the items as they were.
    void refuse() const {
        if (!answering)
            throw KeychainError("no keychain");
    }
    // Not owned; it is kept to be installed again.
    SecretStore* m_previous;
};

using Area = UserWindow::Area;
// The stored value of a rights row by its highest checked box, indexed by UserWindow::Level. Each
// value includes the lower ones (7 is 4 + 2 + 1), so a cumulative row can be told from its highest
// box alone.
const int kLevelValue[] = {1, 3, 7, 15};

// The boxes of a row as "VENd" letters: upper case checked.
QString rowState(const UserWindow& dialog, Area area) {
    // One letter for each level, lowest first, so a cumulative row reads as capitals followed by
    // small letters; a gap such as "VeNd" shows at once.
    QString state;
    const char letters[] = "vend";
    for (int level = 0; level < UserWindow::kLevels; ++level) {
        const QChar c = QLatin1Char(letters[level]);
        state += dialog.rightsBox(area, UserWindow::Level(level))->isChecked() ? c.toUpper() : c;
    }
    return state;
}

// Sets a row to `value` (0, 1, 3, 7, 15) without running the handlers.
void setLevel(UserWindow& dialog, Area area, int value) {
    // A box is checked when the value reaches its level: 7 checks the boxes for 1, 3 and 7 and
    // clears the one for 15. The values are expected to be cumulative; 5 would end as 3.
    for (int level = 0; level < UserWindow::kLevels; ++level) {
        QCheckBox* box = dialog.rightsBox(area, UserWindow::Level(level));
        // Blocks the box's signals until the end of this turn of the loop. With them the dialog
        // would adjust the row by itself and enable Save.
        const QSignalBlocker quiet(box);
        box->setChecked(value >= kLevelValue[level]);
    }
}

} // namespace

// The tests drive a real UserWindow through its fields and its action methods, then look at the
// table, the keychain double and the messages and beeps recorded by the fake services. init()
// builds all of that anew for each test.
class TestUserWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    // Made after the fixture and released before it, so the real store is in place again when the
    // fixture goes.
    std::unique_ptr<FakeSecrets> m_secrets;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // Gives back the GUID of the new row, by which the tests open the account and read it again.
    // Columns left out keep what the table gives them.
    QString insertUser(const QVariantMap& columns) {
        return ListData::insert(db(), QStringLiteral("user"), columns);
    }
    // Reads one column fresh from the table, as text, so a number compares as "587". The column's
    // name goes into the statement itself, since a placeholder can stand for a value but not for a
    // name; the GUID is bound.
    QString column(const QString& guid, const QString& name) {
        return db()
            .select(QStringLiteral("SELECT %1 AS v FROM user WHERE GUID = ?").arg(name), {guid})
            .text(QStringLiteral("v"));
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        m_secrets = std::make_unique<FakeSecrets>();
        // The hooks are shared by the whole program, so they are emptied before and after each
        // test.
        MailSocket::testHooks() = {};
    }
    void cleanup() {
        // The tracer goes first: a test that failed halfway may have left one that throws, and it
        // would outlive the test.
        Database::setTracer({});
        MailSocket::testHooks() = {};
        m_secrets.reset();
        m_fixture.reset();
    }

    // ------------------------------------------------------------ opening

    void aNewAccount() {
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QCOMPARE(dialog.windowTitle(), Strings::kUser());
        dialog.show();
        WAIT_EXPOSED(&dialog);
        // The designed area below the menu bar, and not resizable.
        QCOMPARE(dialog.content()->size(), QSize(600, 608));
        // The menu bar takes its height on top of the designed area, so the window is taller than
        // 608 by just that much.
        QCOMPARE(dialog.size(), QSize(600, 608 + dialog.layout()->menuBar()->height()));
        // Equal smallest and largest sizes are what keeps the window from being resized.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        dialog.hide();
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        dialog.NewUser();
        QVERIFY(dialog.mNew);
        // Both the GUID and the salt are 32 upper-case hexadecimal digits. Their like form is why
        // the next checks also make sure that one is not a copy of the other.
        static const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
        QVERIFY(guid.match(dialog.mCurrentUserGUID).hasMatch());
        QVERIFY(guid.match(dialog.salt()).hasMatch());
        QVERIFY(dialog.salt() != dialog.mCurrentUserGUID);
        // There is no hash before a save, as no password has been typed yet.
        QCOMPARE(dialog.hash(), QString());
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
            QCOMPARE(field->text(), QString());
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());
        QVERIFY(!dialog.pb_Save->isEnabled());
        // isHidden() is asked because the dialog itself is not shown here: isVisible() would be
        // false for each of its children, whether the dialog had hidden them or not.
        QVERIFY(dialog.pb_SMTPTest->isHidden());
        // A second New keeps what was typed, with a new identity.
        dialog.tf_Name->setText(QStringLiteral("Anna"));
        const QString first = dialog.mCurrentUserGUID;
        dialog.NewUser();
        QVERIFY(dialog.mCurrentUserGUID != first);
        QCOMPARE(dialog.tf_Name->text(), QStringLiteral("Anna"));
        // The name typed before would have enabled Save; the second NewUser() has to disable it
        // again.
        QVERIFY(!dialog.pb_Save->isEnabled());
    }

    // The smtp_password column is empty and the keychain has the item, so the password shown can
    // have come from the keychain alone. The other columns hold values that differ from a new
    // account's.
    void aStoredAccount() {
        const QString guid = insertUser({{"name", "Bea"},
                                         {"email", "bea@x.example"},
                                         {"hash", "ABCDEF"},
                                         {"salt", "SALT"},
                                         {"smtp_password", ""},
                                         {"smtp_port", 465},
                                         {"smtp_server", "smtp.x.example"},
                                         {"smtp_user", "bea"},
                                         {"active", 1},
                                         {"admin", 2},
                                         {"ux_people", 7}});
        m_secrets->items.insert(guid, QString::fromUtf8("Gehe\u00efm"));
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        QVERIFY(!dialog.mNew);
        QCOMPARE(dialog.mCurrentUserGUID, guid);
        QCOMPARE(dialog.tf_Name->text(), QStringLiteral("Bea"));
        QCOMPARE(dialog.tf_eMail->text(), QStringLiteral("bea@x.example"));
        // The password field opens empty although a hash is stored, since the password cannot be
        // had back from its hash. Left empty, it means that the password stays as it is.
        QCOMPARE(dialog.tf_Password->text(), QString());
        QCOMPARE(dialog.tf_SMTPPassword->text(), QString::fromUtf8("Gehe\u00efm"));
        QCOMPARE(dialog.tf_Port->text(), QStringLiteral("465"));
        QCOMPARE(dialog.tf_Server->text(), QStringLiteral("smtp.x.example"));
        QCOMPARE(dialog.tf_User->text(), QStringLiteral("bea"));
        QCOMPARE(dialog.hash(), QStringLiteral("ABCDEF"));
        QCOMPARE(dialog.salt(), QStringLiteral("SALT"));
        QVERIFY(dialog.cb_Active->isChecked());
        QVERIFY(!dialog.cb_Admin->isChecked()); // 2 is not 1
        // The stored 7 checks View, Edit and New and leaves Delete clear.
        QCOMPARE(rowState(dialog, Area::People), QStringLiteral("VENd"));
        QVERIFY(!dialog.pb_Save->isEnabled()); // although loading ran the handlers
        QVERIFY(!dialog.pb_SMTPTest->isHidden());
    }

    // Typing an SMTP password brings the test button out, and emptying the field does not hide it
    // again. An account opened without one starts with the button hidden.
    void withoutSmtpPasswordNoTestButton() {
        const QString guid = insertUser({{"name", "Cleo"}, {"email", "c@x.example"}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        // A port that was not stored shows as an empty field and not as 0.
        QCOMPARE(dialog.tf_Port->text(), QString());
        QVERIFY(dialog.pb_SMTPTest->isHidden());
        dialog.tf_SMTPPassword->setText(QStringLiteral("x"));
        QVERIFY(!dialog.pb_SMTPTest->isHidden());
        dialog.tf_SMTPPassword->clear();
        QVERIFY(!dialog.pb_SMTPTest->isHidden()); // stays
    }

    // EditUser() answers false for a GUID that has no row, and the caller has to heed that before
    // it shows the dialog.
    void aGoneAccountOpensNothing() {
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(!dialog.EditUser(QStringLiteral("NOSUCHACCOUNT")));
        QVERIFY(!dialog.pb_Save->isEnabled());
    }

    // A stored value has to equal one of the levels. 5 would be View and New without Edit, and 31
    // lies above the highest level; both open as a row without rights, as 0 and NULL do.
    void storedLevels_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("row");
        QTest::newRow("15") << QVariant(15) << "VEND";
        QTest::newRow("7") << QVariant(7) << "VENd";
        QTest::newRow("3") << QVariant(3) << "VEnd";
        QTest::newRow("1") << QVariant(1) << "Vend";
        QTest::newRow("0") << QVariant(0) << "vend";
        QTest::newRow("5 matches no level") << QVariant(5) << "vend";
        QTest::newRow("31 matches no level") << QVariant(31) << "vend";
        QTest::newRow("NULL") << QVariant() << "vend";
    }
    void storedLevels() {
        QFETCH(QVariant, stored);
        QFETCH(QString, row);
        // Two neighbours as a control: Pet is stored as 15 and Foster not at all, so a value
        // loaded into the wrong row would show.
        const QString guid = insertUser({{"name", "Dora"}, {"ux_medic", stored}, {"ux_pet", 15}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        QCOMPARE(rowState(dialog, Area::Medic), row);
        QCOMPARE(rowState(dialog, Area::Pet), QStringLiteral("VEND"));
        QCOMPARE(rowState(dialog, Area::Foster), QStringLiteral("vend"));
    }

    // The users page's New: the one shared dialog, not waited for; a second
    // New reuses it with a new identity and the typed texts kept.
    void newThroughTheFactoryIsShared() {
        MainWindow window{app()->windowServices()};
        DialogFactory::get().newUser();
        // Collects the visible dialogs alone, since the shared one may go on existing after it has
        // been closed. Being a function, it can be asked again after each step.
        const auto open = [] {
            QList<UserWindow*> shown;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<UserWindow*>(widget); dialog && dialog->isVisible())
                    shown.append(dialog);
            }
            return shown;
        };
        QCOMPARE(open().size(), 1);
        UserWindow* dialog = open().first();
        QVERIFY(dialog->mNew);
        dialog->tf_Name->setText(QStringLiteral("Typed"));
        const QString first = dialog->mCurrentUserGUID;
        DialogFactory::get().newUser();
        // The same pointer as before, and no second one: the dialog was used again and not
        // replaced.
        QCOMPARE(open(), QList<UserWindow*>{dialog});
        QVERIFY(dialog->mCurrentUserGUID != first);
        QCOMPARE(dialog->tf_Name->text(), QStringLiteral("Typed"));
        QVERIFY(!dialog->pb_Save->isEnabled());
        // The dialog belongs to the factory and not to this test, so it is closed here and does
        // not stay open for the tests that follow.
        dialog->pb_Cancel_Action();
        QVERIFY(open().isEmpty());
    }

    // A stored account is opened modally; one that is gone beeps and opens
    // nothing (the page then refills its list).
    void editThroughTheFactory() {
        const QString guid = insertUser({{"name", "Bea"}, {"email", "b@x.example"}});
        QString shown;
        // Queued before editUser(), which returns when the modal dialog has closed. The timer
        // fires within the dialog's event loop, notes the name and cancels; without it the test
        // would wait for a user.
        QTimer::singleShot(0, [&shown] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<UserWindow*>(widget);
                    dialog && dialog->isVisible()) {
                    shown = dialog->tf_Name->text();
                    QVERIFY(dialog->isModal());
                    dialog->pb_Cancel_Action();
                }
            }
        });
        DialogFactory::get().editUser(guid);
        // A name here also shows that the timer found the dialog open; `shown` would be empty
        // otherwise.
        QCOMPARE(shown, QStringLiteral("Bea"));
        QCOMPARE(services().beeps, 0);
        // No timer is set for this call: an account that is gone opens no dialog, so there is
        // nothing to wait for or to cancel.
        DialogFactory::get().editUser(QStringLiteral("GONE"));
        QCOMPARE(services().beeps, 1);
    }

    // ------------------------------------------------------------ rights

    // Every box of every row clicked at each of the five levels: a checked
    // box brings the row to its level, a cleared one to the level below it.
    void rightsRule_data() {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // The names serve the row titles alone. The tests turn the index itself into an Area or a
        // Level, so the order here has to match those enumerations.
        const char* const areas[] = {"Medic", "Foster", "People", "Pet", "Prefs"};
        const char* const boxes[] = {"View", "Edit", "New", "Delete"};
        for (int area = 0; area < UserWindow::kAreas; ++area) {
            for (int box = 0; box < UserWindow::kLevels; ++box) {
                for (const int start : {0, 1, 3, 7, 15}) {
                    const bool checked = start >= kLevelValue[box];
                    // At 7 the Edit box is checked, so a click clears it and the row falls to 1,
                    // the level below Edit. At 1 the New box is clear, so a click raises the row
                    // to 7. View has no level below it and falls to 0.
                    const int expected =
                        checked ? (box == 0 ? 0 : kLevelValue[box - 1]) : kLevelValue[box];
                    QTest::addRow("%s %s at %d", areas[area], boxes[box], start)
                        << area << box << start << expected;
                }
            }
        }
    }
    void rightsRule() {
        QFETCH(int, area);
        QFETCH(int, box);
        QFETCH(int, start);
        QFETCH(int, expected);
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        // The other rows start at 3, neither empty nor full, so a click that spilled over into one
        // of them would show whether it added or removed rights.
        for (int other = 0; other < UserWindow::kAreas; ++other)
            setLevel(dialog, Area(other), other == area ? start : 3);
        // Shows that setLevel() ran no handlers; the Save button enabled at the end is then the
        // work of the click alone.
        QVERIFY(!dialog.pb_Save->isEnabled());
        QTest::mouseClick(dialog.rightsBox(Area(area), UserWindow::Level(box)), Qt::LeftButton);
        QCOMPARE(dialog.level(Area(area)), expected);
        // Still cumulative: the checked boxes are the lowest ones.
        const QString state = rowState(dialog, Area(area));
        // Capitals first and small letters after them: no checked box may stand above a cleared
        // one. The level alone might not show such a gap.
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]*[a-z]*$")).match(state).hasMatch(),
                 qPrintable(state));
        for (int other = 0; other < UserWindow::kAreas; ++other) {
            if (other != area)
                QCOMPARE(dialog.level(Area(other)), 3);
        }
        QVERIFY(dialog.pb_Save->isEnabled());
    }

    // Admin is a right of its own: a click on it is a change to be saved, but it fills in none of
    // the rows.
    void adminBoxLeavesRights() {
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.cb_Admin->click();
        QVERIFY(dialog.pb_Save->isEnabled());
        for (int area = 0; area < UserWindow::kAreas; ++area)
            QCOMPARE(dialog.level(Area(area)), 0);
    }

    // ------------------------------------------------------------ checks

    void validate_data() {
        // `marked` lists the fields in the order name, password, e-mail. A warning about a new
        // password and the closing message each beep once, so `beeps` is the sum of `warnings` and
        // `closing`: a password of two letters has 1 + 1 = 2.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<int>("closing");
        QTest::addColumn<int>("beeps");
        QTest::newRow("all fine, no password") << "Ann"
                                               << ""
                                               << "a@b" << QStringList{} << 0 << 0 << 0;
        QTest::newRow("name of 2") << "An"
                                   << ""
                                   << "a@b" << QStringList{"tf_Name"} << 0 << 1 << 1;
        // The length is counted without trimming, so three blanks are long enough for a name.
        QTest::newRow("three blanks pass") << "   "
                                           << ""
                                           << "a@b" << QStringList{} << 0 << 0 << 0;
        // Three letters are enough for the password itself. The warning comes with any new
        // password here, short or not, and marks nothing, so a save could go on.
        QTest::newRow("password of 3: a warning") << "Ann"
                                                  << "abc"
                                                  << "a@b" << QStringList{} << 1 << 0 << 1;
        QTest::newRow("password of 2") << "Ann"
                                       << "ab"
                                       << "a@b" << QStringList{"tf_Password"} << 1 << 1 << 2;
        // The password passes and its warning still comes; the closing message is for the address.
        QTest::newRow("e-mail of 2 after a good password")
            << "Ann"
            << "abcd"
            << "ab" << QStringList{"tf_eMail"} << 1 << 1 << 2;
        // Three marks, yet one warning and one closing message: the message sums the check up and
        // is not given field by field.
        QTest::newRow("everything too short")
            << "A"
            << "a"
            << "a" << QStringList{"tf_Name", "tf_Password", "tf_eMail"} << 1 << 1 << 2;
    }
    void validate() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(QStringList, marked);
        QFETCH(int, warnings);
        QFETCH(int, closing);
        QFETCH(int, beeps);
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_Name->setText(name);
        dialog.tf_Password->setText(password);
        dialog.tf_eMail->setText(email);
        dialog.Validate();
        QStringList found;
        // Goes through the fields in a fixed order, so the comparison does not depend on the order
        // in which Validate() set the marks.
        for (QLineEdit* field : {dialog.tf_Name, dialog.tf_Password, dialog.tf_eMail}) {
            if (!dialog.ErrorProvider1->GetMessage(field).isEmpty())
                found.append(field->objectName());
        }
        QCOMPARE(found, marked);
        // The result says whether something was marked and not how much: three marks give 1 as
        // well.
        QCOMPARE(dialog.validateResult(), marked.isEmpty() ? 0 : 1);
        QCOMPARE(services().alerts.size(), warnings);
        if (warnings) {
            QCOMPARE(services().alerts.first().text, Strings::kWarning_NewPassword());
            QCOMPARE(services().alerts.first().buttons,
                     (QStringList{Strings::kOkay(), QString(), QString()}));
        }
        QCOMPARE(services().messages.count(Strings::kError_NoSave()), closing);
        QCOMPARE(services().beeps, beeps);
    }

    // Two checks in a row with the name put right between them. Its mark has to go while the
    // address, still too short, keeps one; the closing message comes once for each check, so
    // twice.
    void marksOfAnEarlierCheckGo() {
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_Name->setText(QStringLiteral("A"));
        dialog.tf_eMail->setText(QStringLiteral("a"));
        dialog.Validate();
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_Name), Strings::kError_UserName());
        dialog.tf_Name->setText(QStringLiteral("Anna"));
        dialog.Validate();
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_Name), QString());
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_eMail), Strings::kError_UserEmail());
        QCOMPARE(services().messages.count(Strings::kError_NoSave()), 2);
        // A press on a mark shows its message.
        dialog.ErrorProvider1_MouseDown(dialog.tf_eMail, 0, 0);
        QCOMPARE(services().messages.last(), Strings::kError_UserEmail());
    }

    void tabSkipsThePassword() {
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.show();
        WAIT_EXPOSED(&dialog);
        // The application has a focus widget only while one of its windows is active, so the test
        // waits for that before it reads the focus.
        dialog.activateWindow();
        WAIT_ACTIVE(&dialog);
        dialog.tf_Name->setFocus();
        QTest::keyClick(dialog.tf_Name, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.tf_eMail);
        // Back again from the address: the password is passed over in both directions.
        QTest::keyClick(dialog.tf_eMail, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), dialog.tf_Name);
        // A click still reaches the field. Tab passes it over, so moving through the form does not
        // end in it by accident.
        QCOMPARE(dialog.tf_Password->focusPolicy(), Qt::ClickFocus);
    }

    // ------------------------------------------------------------ saving

    void saveANewAccount() {
        // Takes one new account through the whole save: hash and salt, the check boxes, the port,
        // the rights rows and the SMTP password, each compared with what the table or the keychain
        // holds afterwards.
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_Name->setText(QStringLiteral("Anna"));
        // A letter outside ASCII, so that the hash made at the save and the check below have to
        // agree on how the text becomes bytes.
        dialog.tf_Password->setText(QString::fromUtf8("gr\u00fcn-42"));
        dialog.tf_eMail->setText(QStringLiteral("anna@x.example"));
        // The port is taken from the digits at the start of the text: 587 is stored and the words
        // after it are dropped.
        dialog.tf_Port->setText(QStringLiteral("587 (submission)"));
        dialog.tf_SMTPPassword->setText(QStringLiteral("mailpw"));
        dialog.cb_Active->click();
        dialog.cb_UXPetNew->click();
        // Delete alone (a row no click makes) counts as 15.
        {
            // Without the blocker the dialog would check the lower boxes too, and the row would no
            // longer be the odd one wanted here.
            const QSignalBlocker quiet(dialog.cb_UXPrefsDelete);
            dialog.cb_UXPrefsDelete->setChecked(true);
        }
        MainWindow window{app()->windowServices()};
        // Set to false so that the true found at the end can have come from the save alone: it is
        // how the main window learns that its list of users is out of date.
        window.reload_LB_User = false;
        dialog.pb_Save_Action();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString guid = dialog.mCurrentUserGUID;
        const QString hash = column(guid, "hash");
        QVERIFY(hash.startsWith(QLatin1String("pbkdf2-sha256$600000$")));
        // The 21 characters are the prefix compared above, up to and including its second dollar
        // sign; the 64 after it are the 32 bytes of the derived key in hexadecimal.
        QCOMPARE(hash.size(), 21 + 64);
        QCOMPARE(column(guid, "salt"), dialog.salt());
        // The salt is not part of the hash text, so a check needs the salt column as well; the two
        // have to be saved together.
        QVERIFY(PasswordHash::check(QString::fromUtf8("gr\u00fcn-42"), dialog.salt(), hash));
        QCOMPARE(column(guid, "active"), QStringLiteral("1"));
        QCOMPARE(column(guid, "admin"), QStringLiteral("0"));
        QCOMPARE(column(guid, "smtp_port"), QStringLiteral("587"));
        QCOMPARE(column(guid, "ux_pet"), QStringLiteral("7"));
        QCOMPARE(column(guid, "ux_prefs"), QStringLiteral("15"));
        // A row that nobody touched is stored as 0.
        QCOMPARE(column(guid, "ux_medic"), QStringLiteral("0"));
        // The SMTP password went into the keychain, not the table.
        QCOMPARE(column(guid, "smtp_password"), QString());
        QCOMPARE(m_secrets->items.value(guid), QStringLiteral("mailpw"));
        QVERIFY(window.reload_LB_User);
    }

    // An empty password field has to leave both columns alone. A new salt beside the old hash
    // would lock the user out, as the hash was made with the old one.
    void saveWithoutNewPasswordKeepsHashAndSalt() {
        const QString guid = insertUser({{"name", "Bea"},
                                         {"email", "b@x.example"},
                                         {"hash", "0123456789ABCDEF0123456789ABCDEF0123456789"
                                                  "ABCDEF0123456789ABCDEF"},
                                         {"salt", "OLDSALT"}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        dialog.tf_Name->setText(QStringLiteral("Beatrix"));
        dialog.pb_Save_Action();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(column(guid, "name"), QStringLiteral("Beatrix"));
        QCOMPARE(
            column(guid, "hash"),
            QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"));
        QCOMPARE(column(guid, "salt"), QStringLiteral("OLDSALT"));
        QCOMPARE(services().alerts.size(), 0); // no new password, no warning
    }

    // A new password keeps the salt the account has. An account whose salt is empty gets a new one
    // at the save, in the form a new account has.
    void aNewPasswordKeepsTheSaltOrMakesOne_data() {
        QTest::addColumn<QString>("salt");
        QTest::newRow("stored salt kept") << "OLDSALT";
        QTest::newRow("empty salt replaced") << "";
    }
    void aNewPasswordKeepsTheSaltOrMakesOne() {
        QFETCH(QString, salt);
        const QString guid =
            insertUser({{"name", "Bea"}, {"email", "b@x.example"}, {"hash", ""}, {"salt", salt}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        dialog.tf_Password->setText(QStringLiteral("new-secret"));
        dialog.pb_Save_Action();
        const QString stored = column(guid, "salt");
        if (salt.isEmpty())
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(stored).hasMatch());
        else
            QCOMPARE(stored, salt);
        // Checked against the salt as stored and not the one in the dialog: the two columns have
        // to fit each other when the user logs in.
        QVERIFY(PasswordHash::check(QStringLiteral("new-secret"), stored, column(guid, "hash")));
    }

    void anUpdateOfAGoneAccountIsReported() {
        const QString guid = insertUser({{"name", "Bea"}, {"email", "b@x.example"}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        // The row goes while the dialog is open, as if the account had been deleted elsewhere in
        // the meantime. The update then meets no row, which has to count as a failure and not as a
        // save.
        db().execute(QStringLiteral("DELETE FROM user WHERE GUID = ?"), {guid});
        MainWindow window{app()->windowServices()};
        window.reload_LB_User = false;
        dialog.tf_Name->setText(QStringLiteral("Beatrix"));
        dialog.pb_Save_Action();
        // Rejected is also what a dialog reports before it has been closed, so this shows that the
        // save did not accept it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // not closed by the save
        QCOMPARE(services().messages.last(),
                 QStringLiteral("Error updating user: ") + Strings::kError_RowGone());
        // Nothing was written, so the list of users is not told to load again.
        QVERIFY(!window.reload_LB_User);
    }

    void aRefusedInsertKeepsTheDialog() {
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_Name->setText(QStringLiteral("Anna"));
        dialog.tf_eMail->setText(QStringLiteral("a@x.example"));
        // The tracer sees the text of each statement, and what it throws reaches the dialog like
        // an error of the database. Just the insert into the user table fails; other statements
        // run on.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO user")))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        dialog.pb_Save_Action();
        QCOMPARE(services().messages.last(),
                 QStringLiteral("Error inserting into user: database or disk is full"));
        // Cleared before the second press, which would fail in the same way otherwise.
        Database::setTracer({});
        dialog.pb_Save_Action(); // the cause gone, a second Save writes
        // Found under the dialog's GUID: after the failed insert the dialog still held the fields
        // and an identity under which the account could be stored.
        QCOMPARE(column(dialog.mCurrentUserGUID, "name"), QStringLiteral("Anna"));
    }

    // The password is in the column as Base64 and the keychain has no item. Opening shows it as
    // plain text; the next save, made for another reason, puts it into the keychain and empties
    // the column.
    void anOlderAccountMovesIntoTheKeychain() {
        const QString guid =
            insertUser({{"name", "Bea"},
                        {"email", "b@x.example"},
                        {"smtp_password", SmtpSecrets::toBase64(QString::fromUtf8("\u00e4lter"))}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        QCOMPARE(dialog.tf_SMTPPassword->text(), QString::fromUtf8("\u00e4lter"));
        QVERIFY(!dialog.pb_SMTPTest->isHidden());
        // A change that has nothing to do with the password, so the move is not the result of an
        // edit of that field.
        dialog.cb_Active->click();
        dialog.pb_Save_Action();
        QCOMPARE(column(guid, "smtp_password"), QString());
        QCOMPARE(m_secrets->items.value(guid), QString::fromUtf8("\u00e4lter"));
    }

    void aRefusingKeychainKeepsTheOlderFormAndSaysSo() {
        // Each keychain call fails from here on, the write at the save among them.
        m_secrets->answering = false;
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_Name->setText(QStringLiteral("Anna"));
        dialog.tf_eMail->setText(QStringLiteral("a@x.example"));
        dialog.tf_SMTPPassword->setText(QStringLiteral("mailpw"));
        dialog.pb_Save_Action();
        // A refusing keychain does not stop the save: the account is stored and the dialog closes.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The password goes into the column as Base64 instead, the form that an older account has,
        // so it is not lost.
        QCOMPARE(column(dialog.mCurrentUserGUID, "smtp_password"),
                 SmtpSecrets::toBase64(QStringLiteral("mailpw")));
        QVERIFY(services().messages.contains(Strings::kUser_KeychainRefused()));
        // The user is told of the refusal, but neither a message nor an explanation may repeat the
        // password.
        for (const QString& text : services().messages + services().explanations)
            QVERIFY(!text.contains(QLatin1String("mailpw")));
    }

    // An empty field at the save, where the dialog had opened with a password, takes the item out
    // of the keychain; an empty item would not do, as contains() would still find it.
    void anEmptiedSmtpPasswordLeavesTheKeychain() {
        const QString guid = insertUser({{"name", "Bea"}, {"email", "b@x.example"}});
        m_secrets->items.insert(guid, QStringLiteral("old"));
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        dialog.tf_SMTPPassword->clear();
        dialog.pb_Save_Action();
        QVERIFY(!m_secrets->items.contains(guid));
    }

    // A keychain that cannot be read (a locked keyring, its unlock refused)
    // but takes writes: the dialog says so once; an edit that leaves the
    // SMTP password field as it opened neither removes nor overwrites the
    // stored password (keychain item and column as they were); a password
    // typed, or the field cleared, is the user's and is saved as always.
    void anUnreadableKeychainKeepsTheStoredPassword_data() {
        QTest::addColumn<QString>("column"); // smtp_password as stored
        QTest::addColumn<QString>("edit");   // "name", "typed" or "cleared"
        QTest::addColumn<QString>("shown");  // the field after opening
        QTest::addColumn<QString>("item");   // the keychain's item after the save
        QTest::addColumn<QString>("stored"); // smtp_password after the save
        const QString older = SmtpSecrets::toBase64(QStringLiteral("older"));
        // Here the password is in the keychain alone, so the field opens empty. Empty and
        // untouched has to be told from emptied by the user, or the save of a new name would
        // remove the item.
        QTest::newRow("in the keychain, name edited")
            << QString() << "name" << QString() << "in-keychain" << QString();
        // The older column can still be read, so "older" is shown while the keychain holds another
        // password. An edit of the name has to leave both as they are: "older" must not be written
        // over "in-keychain".
        QTest::newRow("older column too, name edited") << older << "name"
                                                       << "older"
                                                       << "in-keychain" << older;
        QTest::newRow("in the keychain, a new one typed")
            << QString() << "typed" << QString() << "typed" << QString();
        // The typed password replaces the item, and the older column is emptied so that it does
        // not keep a password that is out of date.
        QTest::newRow("older column too, a new one typed") << older << "typed"
                                                           << "older"
                                                           << "typed" << QString();
        // Reads fail but removals work, so clearing the field takes away both the item and the
        // column.
        QTest::newRow("older column too, the field cleared") << older << "cleared"
                                                             << "older" << QString() << QString();
    }
    void anUnreadableKeychainKeepsTheStoredPassword() {
        QFETCH(QString, column);
        QFETCH(QString, edit);
        QFETCH(QString, shown);
        QFETCH(QString, item);
        QFETCH(QString, stored);
        const QString guid =
            insertUser({{"name", "Bea"}, {"email", "b@x.example"}, {"smtp_password", column}});
        // Put in directly and before the switch below, as a save made earlier would have left it.
        m_secrets->items.insert(guid, QStringLiteral("in-keychain"));
        m_secrets->readable = false;

        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        QCOMPARE(services().messages, QStringList{Strings::kUser_KeychainUnreadable()});
        QCOMPARE(dialog.tf_SMTPPassword->text(), shown);
        // The failed read is no change by the user, so Save is still disabled after opening.
        QVERIFY(!dialog.pb_Save->isEnabled());

        if (edit == QLatin1String("name"))
            dialog.tf_Name->setText(QStringLiteral("Beatrix"));
        else if (edit == QLatin1String("typed"))
            dialog.tf_SMTPPassword->setText(QStringLiteral("typed"));
        else
            dialog.tf_SMTPPassword->clear();
        dialog.pb_Save_Action();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Reached through `this` because the test's own value named column hides the method here.
        if (edit == QLatin1String("name"))
            QCOMPARE(this->column(guid, "name"), QStringLiteral("Beatrix"));
        QCOMPARE(m_secrets->items.value(guid), item);
        // value() gives an empty text for a missing item and for an empty one alike; this tells
        // them apart, and after clearing there must be no item at all.
        QCOMPARE(m_secrets->items.contains(guid), !item.isEmpty());
        QCOMPARE(this->column(guid, "smtp_password"), stored);
        // Said once, at the opening; the save has nothing to add.
        QCOMPARE(services().messages, QStringList{Strings::kUser_KeychainUnreadable()});
    }

    void cancelWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("closed by the window manager") << "close";
    }
    // Three ways out of the dialog with the same end: no question, nothing written to the table or
    // the keychain, and no reload of the list.
    void cancelWritesNothing() {
        QFETCH(QString, how);
        const QString guid = insertUser({{"name", "Bea"}, {"email", "b@x.example"}});
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        dialog.show();
        // Both a column and the SMTP password are changed, so a save made by mistake would show in
        // the table and in the keychain.
        dialog.tf_Name->setText(QStringLiteral("Changed"));
        dialog.tf_SMTPPassword->setText(QStringLiteral("typed"));
        MainWindow window{app()->windowServices()};
        window.reload_LB_User = false;
        if (how == QLatin1String("cancel"))
            dialog.pb_Cancel->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog.tf_Name, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(column(guid, "name"), QStringLiteral("Bea"));
        QVERIFY(!window.reload_LB_User);
        QVERIFY(m_secrets->items.isEmpty());
        QCOMPARE(services().alerts.size(), 0);
    }

    // ------------------------------------------------------------ menu bar

    // The dialog carries the program's menu bar. In front of it the Edit
    // items edit its focused field (but copy nothing out of a masked one),
    // Save saves nothing, the Windows items have nothing to run, and Close
    // cancels it.
    void theMenuBar() {
        // One walk through the menus in which each step builds on the field and clipboard left by
        // the one before, so the order matters.
        const QString guid = insertUser({{"name", "Bea"}, {"email", "b@x.example"}});
        m_secrets->items.insert(guid, QStringLiteral("mailpw"));
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditUser(guid));
        // The menu items work on the window in front and its focused field, so the dialog has to
        // be active before the first of them is chosen.
        QVERIFY(bringToFront(dialog));

        auto* bar = qobject_cast<QMenuBar*>(dialog.layout()->menuBar());
        QVERIFY(bar);
        QStringList titles;
        for (QAction* menu : bar->actions())
            titles.append(menu->text());
        QStringList shared;
        for (QAction* menu : MainMenuBar::instance().menus())
            shared.append(menu->text());
        // The titles are compared with the shared bar's own and not with a fixed list, so they
        // hold in whichever language the program runs.
        QCOMPARE(titles, shared);
        QVERIFY(bar->geometry().bottom() < dialog.content()->geometry().top());

        dialog.tf_Name->setFocus();
        QVERIFY(choose("EditSelectAll"));
        QCOMPARE(dialog.tf_Name->selectedText(), QStringLiteral("Bea"));
        // Works on the selection made by the step before; the text has to leave the field and
        // reach the clipboard.
        QVERIFY(choose("EditCut"));
        QCOMPARE(dialog.tf_Name->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bea"));
        QVERIFY(dialog.pb_Save->isEnabled()); // an edit like any other
        // Pasted twice so that the undo has something to tell apart: "BeaBea" goes back to "Bea"
        // by one paste and not to the empty field.
        QVERIFY(choose("EditPaste"));
        QVERIFY(choose("EditPaste"));
        QCOMPARE(dialog.tf_Name->text(), QStringLiteral("BeaBea"));
        QVERIFY(choose("EditUndo"));
        QCOMPARE(dialog.tf_Name->text(), QStringLiteral("Bea"));

        dialog.tf_SMTPPassword->setFocus();
        QVERIFY(choose("EditSelectAll"));
        // A false from choose() means that the item could not be chosen. With the masked text
        // selected it is the mask that forbids Copy and Cut, not a missing selection.
        QVERIFY(!choose("EditCopy"));
        QVERIFY(!choose("EditCut"));
        // Still the name cut earlier: nothing of the password has reached the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bea"));

        for (const char* name : {"FileSave", "WindowMinimize", "WindowZoom", "WindowSize"})
            QVERIFY2(!choose(name), name);
        QVERIFY(app()->_FileSave_Action()); // run anyway: nothing to save
        QCOMPARE(column(guid, "name"), QStringLiteral("Bea"));

        // A change not yet saved, so the stored name shows below whether Close cancelled the
        // dialog or saved it.
        dialog.tf_Name->setText(QStringLiteral("Changed"));
        QVERIFY(choose("FileClose"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(column(guid, "name"), QStringLiteral("Bea"));
        // The item is as it was at the start, so the copying refused and the closing have not
        // touched the keychain.
        QCOMPARE(m_secrets->items.value(guid), QStringLiteral("mailpw"));
    }

    // ------------------------------------------------------------ test mail

    void incompleteSmtpFieldsMarkAllFive_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("password");
        // Each row has one field that is too short and four that are long enough. A port needs two
        // characters; server and address need more than two; the password must not be empty.
        QTest::newRow("port of one character") << "a@b"
                                               << "srv"
                                               << "usr"
                                               << "9"
                                               << "p";
        QTest::newRow("server of 2") << "a@b"
                                     << "sr"
                                     << "usr"
                                     << "25"
                                     << "p";
        QTest::newRow("empty password") << "a@b"
                                        << "srv"
                                        << "usr"
                                        << "25"
                                        << "";
        QTest::newRow("e-mail of 2") << "ab"
                                     << "srv"
                                     << "usr"
                                     << "25"
                                     << "p";
    }
    void incompleteSmtpFieldsMarkAllFive() {
        QFETCH(QString, email);
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, port);
        QFETCH(QString, password);
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        // The short name gives a mark from an earlier check, which the test button has to clear
        // even though it does not look at the name itself.
        dialog.tf_Name->setText(QStringLiteral("A")); // a failed save's mark goes too
        dialog.Validate();
        // Taken after Validate(), which has beeped on its own, so the comparison below counts the
        // button's beep alone.
        const int beeps = services().beeps;
        dialog.tf_eMail->setText(email);
        dialog.tf_Server->setText(server);
        dialog.tf_User->setText(user);
        dialog.tf_Port->setText(port);
        dialog.tf_SMTPPassword->setText(password);
        dialog.pb_SMTPTest_Action();
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_Name), QString());
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_eMail), Strings::kError_UserEmail());
        // One short field marks them all: the four carry the same SMTP message, and the address
        // has its own.
        for (QLineEdit* field :
             {dialog.tf_Server, dialog.tf_User, dialog.tf_Port, dialog.tf_SMTPPassword})
            QCOMPARE(dialog.ErrorProvider1->GetMessage(field), Strings::kError_UserSMTP());
        QCOMPARE(services().beeps, beeps + 1);
        // The refusal comes before the connection: nothing was started and the status line is
        // still empty.
        QVERIFY(!dialog.MailSocket->isBusy());
        QCOMPARE(dialog.lbl_Status->text(), QString());
    }

    void unsafeSmtpFieldsAreMarked_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // Each row puts one value in place of a good one. A line break would end the SMTP command
        // that carries the address and start another, and a closing bracket would end the address
        // early.
        QTest::newRow("CR LF in the address") << "tf_eMail"
                                              << "a@b.example\r\nRCPT TO:<x@y>";
        QTest::newRow("bracket in the address") << "tf_eMail"
                                                << "a@b.example>";
        QTest::newRow("path in the server") << "tf_Server"
                                            << "smtp.example.org/x";
        // A port is a number of 16 bits, so 65535 is the highest; 70000 is long enough to pass as
        // complete but lies above that.
        QTest::newRow("port out of range") << "tf_Port"
                                           << "70000";
        QTest::newRow("port not a number") << "tf_Port"
                                           << "smtp";
    }
    void unsafeSmtpFieldsAreMarked() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_eMail->setText(QStringLiteral("a@b.example"));
        dialog.tf_Server->setText(QStringLiteral("127.0.0.1"));
        dialog.tf_User->setText(QStringLiteral("mailer"));
        dialog.tf_Port->setText(QStringLiteral("9"));
        dialog.tf_Port->setText(QStringLiteral("99"));
        dialog.tf_SMTPPassword->setText(QStringLiteral("pw"));
        // Looked up by object name, which is the same as the member's name, so a row of the table
        // can say which field it spoils.
        auto* target = dialog.findChild<QLineEdit*>(field);
        target->setText(value);
        dialog.pb_SMTPTest_Action();
        QVERIFY(!dialog.ErrorProvider1->GetMessage(target).isEmpty());
        QVERIFY(!dialog.MailSocket->isBusy());
        // One beep for the refused press; no check of the account ran here, which would have
        // beeped for the empty name.
        QCOMPARE(services().beeps, 1);
    }

    // Sends a real message to a local server and notes what the status line shows at each signal.
    // The beeps are part of the record, so the order of sound and text is checked as well.
    void testMailStatusLine() {
        SmtpTestServer server(QStringLiteral("implicit"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_eMail->setText(QStringLiteral("staff@x.example"));
        dialog.tf_Server->setText(QStringLiteral("127.0.0.1"));
        dialog.tf_User->setText(QStringLiteral("mailer"));
        dialog.tf_Port->setText(QString::number(server.port()));
        dialog.tf_SMTPPassword->setText(QStringLiteral("s3cret"));
        QVERIFY(!dialog.pb_Save->isHidden());
        // Remembered and not assumed, as typing into the fields has its own effect on Save; the
        // point is that sending does not alter it.
        const bool saveEnabled = dialog.pb_Save->isEnabled();

        // The status line after each event, the beep where it came.
        QStringList seen;
        // The count in "Sent: 1234" depends on the message and on how it is split up, so it
        // becomes "Sent: n", and equal entries in a row are noted once. Any number of progress
        // signals thus leaves a single entry.
        const auto note = [&] {
            const QString status = dialog.lbl_Status->text();
            const QString entry = status.startsWith(QLatin1String("Sent: ")) ? "Sent: n" : status;
            if (seen.isEmpty() || seen.last() != entry)
                seen.append(entry);
        };
        // Qt calls the slots of a signal in the order they were connected. The note reads the
        // label, so it relies on the dialog's own handler having been connected earlier.
        connect(dialog.MailSocket, &MailSocket::ConnectionEstablished, &dialog, note);
        connect(dialog.MailSocket, &MailSocket::SendProgress, &dialog, note);
        // Notes the number of beeps in place of the label, which places the sound between the
        // progress and the closing text.
        connect(dialog.MailSocket, &MailSocket::MailSent, &dialog,
                [&] { seen.append(QStringLiteral("beeps %1").arg(services().beeps)); });
        connect(dialog.MailSocket, &MailSocket::Error, &dialog, note);

        dialog.pb_SMTPTest_Action();
        QVERIFY(dialog.MailSocket->isBusy());
        // The second press beeps and leaves the running send alone. It accounts for the first
        // beep; the second comes when the mail has been sent, hence "beeps 2" below.
        dialog.pb_SMTPTest_Action(); // a second press while it runs
        QCOMPARE(services().beeps, 1);
        // Waits for the closing text and not for MailSent, which comes before it.
        WAIT_VERIFY(!seen.isEmpty() && seen.last().startsWith("eMail"));
        QCOMPARE(seen.size(), 4);
        // The first entry is the server's greeting. A greeting begins with the reply code 220,
        // which the status line leaves out.
        QVERIFY(!seen.at(0).isEmpty() && !seen.at(0).startsWith(QLatin1String("220")));
        QCOMPARE(seen.mid(1), (QStringList{"Sent: n", "beeps 2", "eMail send and disconnected"}));
        QCOMPARE(server.mails().size(), 1);
        // With the line breaks on both sides the subject has to be a complete header line and not
        // a part of some other text.
        QVERIFY(server.mails().first().contains("\r\nSubject: SMTP Test Pawtrail 3\r\n"));
        QCOMPARE(services().messages, QStringList());
        QCOMPARE(dialog.pb_Save->isEnabled(), saveEnabled); // the test saves nothing
    }

    // The wrong password makes the server refuse the login. The user sees the refusal as a message
    // beginning with "Error: ", and the password typed must not appear in it.
    void refusedTestMailShowsTheServersText() {
        SmtpTestServer server(QStringLiteral("implicit"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        UserWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewUser();
        dialog.tf_eMail->setText(QStringLiteral("staff@x.example"));
        dialog.tf_Server->setText(QStringLiteral("127.0.0.1"));
        dialog.tf_User->setText(QStringLiteral("mailer"));
        dialog.tf_Port->setText(QString::number(server.port()));
        dialog.tf_SMTPPassword->setText(QStringLiteral("wrong-one"));
        dialog.pb_SMTPTest_Action();
        WAIT_VERIFY(!services().messages.isEmpty());
        QVERIFY(services().messages.first().startsWith(QLatin1String("Error: ")));
        // "Error: " is seven characters long, so a longer message has some text after it.
        QVERIFY(services().messages.first().size() > 7);
        QVERIFY(!services().messages.first().contains(QLatin1String("wrong-one")));
    }

    // The server's silent mode leaves the send unfinished, so the dialog is closed while it still
    // runs. After that neither the status line nor a message may appear.
    void closedMidSendHearsNothing() {
        SmtpTestServer server(QStringLiteral("silent"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        // Held by pointer so that the dialog can be destroyed at a chosen moment, while the server
        // is still there to be asked about its mails.
        auto dialog = std::make_unique<UserWindow>(*app(), Services::get(), TableChanges::get());
        dialog->NewUser();
        dialog->tf_eMail->setText(QStringLiteral("staff@x.example"));
        dialog->tf_Server->setText(QStringLiteral("127.0.0.1"));
        dialog->tf_User->setText(QStringLiteral("mailer"));
        dialog->tf_Port->setText(QString::number(server.port()));
        dialog->tf_SMTPPassword->setText(QStringLiteral("s3cret"));
        dialog->show();
        dialog->pb_SMTPTest_Action();
        QVERIFY(dialog->MailSocket->isBusy());
        dialog->pb_Cancel_Action(); // closes: the send ends
        // Waited for, since the end of the send need not be complete when the cancel returns.
        WAIT_VERIFY(!dialog->MailSocket->isBusy());
        // Delivers what is still queued, so that a late signal would reach the label or the
        // messages before they are compared.
        QCoreApplication::processEvents();
        QCOMPARE(dialog->lbl_Status->text(), QString());
        QCOMPARE(services().messages, QStringList());
        // The dialog and its socket go first; the server has to have received no mail even then.
        dialog.reset();
        QCOMPARE(server.mails().size(), 0);
    }
};

// The application object is made before the test object and outlives it, as the widgets and the
// clipboard need it.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestUserWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_userwindow.moc"
