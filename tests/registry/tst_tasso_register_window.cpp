// The registry account dialog against the fake registry: a new dialog before
// its opening, the openings (no account, one with and without a key, two
// rows, stored choices the popups lack, the key question), the registry's
// texts fetched while the dialog is already open and usable (a silent
// registry keeps nobody waiting, and Cancel ends the fetch) and their
// notices, the input check as a table, what enables Register, one shared
// instance, the standard size, the country's dialling code, and the
// exchanges: every kind of answer and failure (answers that never end or
// trickle in too) with the row, App's values, messages, beeps and the log as
// expected, the values of the press stored, an answer after Cancel, one
// account request at a time in the whole program, a refused write and its
// Retry, the guard against the registered address, missing settings named
// before anything else, and no password or key where it could be seen.

#include "DialogFixture.h"
#include "Patience.h"
#include "RegistryFixture.h"
#include "RegistryWaiting.h"
#include "TabWalk.h"

#include "controls/ErrorProvider.h"
#include "controls/TextArea.h"
#include "db/TassoStore.h"
#include "dialogs/DialogFactory.h"
#include "registry/TextsLoader.h"
#include "registry/widgets/TASSORegisterWindow.h"
#include "registry/widgets/TASSOWindow.h"
#include "text/Strings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/RegistryStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The two items arrive under the names the dialog looks for: registryTextsOrTheirNotice() expects
// Text_CreateKey in lbl_Static1 and Consent_UserDataProcessing in lbl_Static2. A changed name here
// would leave its label without the text the tests compare.
const QString kTexts =
    QStringLiteral(R"({"Items":[{"Name":"Text_CreateKey","Text":"Create your account here."},)"
                   R"({"Name":"Consent_UserDataProcessing","Text":"We process your data."}]})");

// The defaults describe an Austrian shelter. The address mixes upper and lower case on purpose:
// openings() expects it back letter for letter, while registeredAddressGuard() expects another
// spelling of it to count as the same address.
TassoStore::Account storedAccount(const QString& key, const QString& salutation = "Mrs.",
                                  const QString& country = "AT") {
    // The values fill Account by position, so a member added or moved there shifts them without a
    // compile error as long as the types still fit. The key stands third from the end, between the
    // street and the title.
    return {"Wien",          country, "Ada",  "Adler", "Shelter@X.example", "+43",    "555", "660",
            "Tierheim Wien", "+43",   "1234", "1",     salutation,          "Ring 1", key,   "Dr.",
            "1010"};
}

// Fills the form so that the check passes.
void fillValid(TASSORegisterWindow& d) {
    // The setters count as edits, so on a dialog whose texts have arrived this also enables
    // Register. The country, the salutation, the title and the international codes are left as the
    // opening set them; a test that depends on one of these sets it itself.
    d.tf_Mail->setText("new@x.example");
    d.tf_Name->setText("Tierheim");
    d.tf_FirstName->setText("Ada");
    d.tf_Lastname->setText("Adler");
    d.tf_Street->setText("Weg 1");
    d.tf_ZIP->setText("12345");
    d.tf_City->setText("Berlin");
    d.tf_PhonePrefix->setText("30");
    d.tf_Phone->setText("1234567");
    d.tf_Mobile->setText("0170 1");
    // The consent is part of the input check: unticked, the box alone is enough to be marked and
    // to stop the sending.
    d.cb_Tasso->setChecked(true);
}

// Names the controls that carry a mark, by asking the error provider about each widget of the
// content. The search follows the widget tree, so the names are sorted; expected lists must
// therefore be alphabetical, such as cb_Tasso before tf_City.
QStringList marked(TASSORegisterWindow& d) {
    QStringList names;
    for (QWidget* control : d.content()->findChildren<QWidget*>()) {
        if (d.ErrorProvider1->Mark(control))
            names.append(control->objectName());
    }
    names.sort();
    return names;
}

// Counted in SQL and not through TassoStore, because two rows read as no account there: a surplus
// row would look the same as an empty table.
int tassoRows(Database& db) {
    return int(db.select(QStringLiteral("SELECT COUNT(*) AS n FROM tasso")).integer("n"));
}

// A second row, as an earlier run could leave it beside the stored one.
void addRow(Database& db) {
    // Written past the store, since an account saved in the regular way ends as a single row (see
    // twoStoredRowsMendedByTheNextAccount). The columns not named keep their defaults.
    db.execute(QStringLiteral("INSERT INTO tasso (mail, tasso_key) VALUES (?, ?)"),
               {"second@x.example", "KEY-X"});
}

} // namespace

// Drives the real dialog through the shared factory, or builds one directly where the opening must
// not run. The fake servers live for the whole run, whereas the fixture with its database,
// settings folder and recorded messages, alerts and beeps is new for each test. What a test leaves
// on the servers or in global settings is therefore taken back by init() and cleanup().
class TestTassoRegisterWindow : public QObject {
    Q_OBJECT

    RegistryServers servers;
    // Made in init() and destroyed in cleanup(), so counts such as f->services.beeps start afresh
    // with each test function and each data row.
    std::unique_ptr<DialogFixture> f;

    // Opens the shared dialog with the registry answering `texts`, and waits
    // until they are shown.
    TASSORegisterWindow* open(const QString& texts = kTexts) {
        // The answer has to be in place before the dialog is shown, because showing it starts the
        // fetch.
        servers.registry->answer("/v3/StaticTexts", 200, texts);
        TASSORegisterWindow* d = DialogFactory::get().showTassoRegister();
        if (d)
            waitForTexts(*d);
        // Null when the question about an existing key was cancelled and no dialog came up. Tests
        // that use the result unchecked have no stored key, or have the question answered with
        // Okay.
        return d;
    }

    static void waitForTexts(TASSORegisterWindow& d) { WAIT_VERIFY(!d.isLoadingTexts()); }

    // Presses Register and waits until the answer has been acted on (every
    // ending shows a message or a dialog).
    void registerAndWait(TASSORegisterWindow& d) {
        // Counted before the press, because a refusal by the input check shows its message while
        // click() is still running. Both lists count, as an ending may use either. After a key
        // question, for example, there is 1 alert and no message, so the wait ends once the sum
        // reaches 2.
        const int before = f->services.messages.size() + f->services.alerts.size();
        d.pb_Register->click();
        WAIT_VERIFY(f->services.messages.size() + f->services.alerts.size() > before);
    }

private Q_SLOTS:
    // Messages are captured before the servers start, so that logWithoutSecrets() can search what
    // Qt printed from the beginning of the run. The servers are started once, and each test
    // replaces only their answers.
    void initTestCase() {
        captureQtMessages();
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }

    void init() {
        // The fixture comes first: the settings are written into its home folder and the shelter's
        // data into its database, and both have to be there before a dialog opens. The country GB
        // is what gives the +44 that openings() expects.
        f = std::make_unique<DialogFixture>();
        QVERIFY(writeRegistrySettings(f->home, servers.registry->address()));
        f->db().execute(QStringLiteral("UPDATE prefs SET email = ?, name = ?, street = ?, country "
                                       "= ?, zip = ?, city = ?, phone = ?, mobile = ?"),
                        {"info@shelter.example", "Tierheim Nord", "Hafen 2", "GB", "E1 6AN",
                         "London", "020 7946", "07700 900"});
        // The servers outlive the single test, so their record must be emptied before tests count
        // requests.
        servers.registry->clearRequests();
        // A refusal is the answer unless a test sets its own, so a registration that goes out
        // unplanned stores nothing. validate() and registeredAddressGuard() wait for its text "no"
        // as the sign that a request was answered.
        servers.registry->answer("/v3/Users", 200, R"({"ReturnCode":3,"Message":"no"})");
    }

    // The order matters. An answer is acted on even after its dialog has closed, and then writes
    // to the database, so the running request must have ended before the fixture is destroyed. A
    // failed check leaves a test function early, which is why all of this is done here and not at
    // the end of each test.
    void cleanup() {
        if (TASSORegisterWindow* d = DialogFactory::get().shownTassoRegister())
            d->close();
        // The animal dialog is opened by silentRegistryKeepsNobodyWaiting() and nothing there
        // closes it.
        if (TASSOWindow* pet = DialogFactory::get().shownTassoPet())
            pet->close();
        // A request a failed test left waiting ends before the next test.
        servers.registry->release();
        WAIT_VERIFY(!AccountRegistration::running());
        // A turn of the event loop lets the closed dialogs be deleted while the fixture they
        // worked with still exists.
        QTest::qWait(0);
        Registry::setTestTimeouts(0, 0, 0);
        // The tracer of refusedWriteOffersRetry() refers to a local variable of that test. Left in
        // place after an early return, it would write to a variable that is gone at the next
        // INSERT into tasso.
        Database::setTracer({});
        f.reset();
    }

    // Built directly and not by the factory, so neither the prefill nor the stored account has
    // touched it. This pins the state the opening starts from: DE selected, yet no dialling code,
    // and no salutation or title chosen.
    void newDialogBeforeItsOpening() {
        TASSORegisterWindow d(*app(), Services::get());
        QCOMPARE(d.windowTitle(), Strings::kTasso_Register());
        QVERIFY(!d.pb_Register->isEnabled());
        QVERIFY(d.pb_Register->isDefault());
        QVERIFY(d.pb_Cancel->isEnabled());
        QCOMPARE(d.pm_Country->Text(), QStringLiteral("DE"));
        QVERIFY(d.tf_PhoneInt->text().isEmpty()); // no handler ran while it was built
        QCOMPARE(d.pm_Salutation->ListIndex(), -1);
        QCOMPARE(d.pm_Title->ListIndex(), -1);
        QCOMPARE(rowsOf(*d.pm_Salutation), Strings::listRows(Strings::kList_Salutation()));
        // The last row of the salutations is an empty one, so a choice can be taken back. It is a
        // row of its own and differs from the index -1 of a popup in which nothing was chosen yet.
        QCOMPARE(d.pm_Salutation->List(d.pm_Salutation->RowCount() - 1), QString());
        // The row counts are pinned, so an entry lost from or added to either popup shows up here.
        QCOMPARE(d.pm_Title->RowCount(), 31);
        QCOMPARE(d.pm_Country->RowCount(), 246);
        QVERIFY(!d.cb_Tasso->isChecked());
        QVERIFY(d.cb_Tasso->font().bold());
        QCOMPARE(d.tf_Mobile->toolTip(), Strings::kTasso_MobileHelp());
        QCOMPARE(d.pb_Register->toolTip(), Strings::kTasso_UserRegisterHelp());
        d.show();
        WAIT_EXPOSED(&d);
        QCOMPARE(d.content()->size(), QSize(456, 696));
        // Equal limits mean that the window cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        // The log lies wholly left of what can be seen.
        QVERIFY(d.ta_Response->geometry().right() < 0);
        // The keyboard order.
        const QStringList order{"tf_Mail",      "tf_Name",      "pm_Salutation",   "pm_Title",
                                "tf_FirstName", "tf_Lastname",  "tf_Street",       "pm_Country",
                                "tf_ZIP",       "tf_City",      "tf_PhoneInt",     "tf_PhonePrefix",
                                "tf_Phone",     "tf_MobileInt", "tf_MobilePrefix", "tf_Mobile",
                                "cb_Tasso",     "pb_Cancel"};
        // Keyboard focus needs an active window; without the wait the walk could begin before the
        // fields can take it. Register is absent from the order because it is still disabled, and
        // Qt's Tab chain passes over disabled controls, so the 18 stops end at Cancel.
        d.activateWindow();
        WAIT_ACTIVE(&d);
        d.tf_Mail->setFocus(Qt::TabFocusReason);
        const QStringList seen = tabWalk(int(order.size()));
        QCOMPARE(seen, order);
    }

    // Each row tells how many accounts are stored and how the key question would be answered, then
    // what must follow: whether a dialog opens, whether the question came, whether it counts as a
    // new account, and two fields that show where the prefill came from.
    void openings_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("salutation");
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("newTasso");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("phoneInt");
        // Plain int copies, because QtTest requires the type of a streamed value to match that of
        // its column.
        const int okay = Services::Action;
        const int cancel = Services::Cancel;
        QTest::newRow("no account: the shelter's data")
            << 0 << ""
            << ""
            << "" << okay << true << false << true << "info@shelter.example"
            << "+44";
        QTest::newRow("one row with a key, Okay")
            << 1 << "KEY-1"
            << "Mrs."
            << "AT" << okay << true << true << false << "Shelter@X.example"
            << "+43";
        QTest::newRow("one row with a key, Cancel")
            << 1 << "KEY-1"
            << "Mrs."
            << "AT" << cancel << false << true << false << "Shelter@X.example"
            << "+43";
        // Without a key there is nothing to ask about, so the stored row is loaded at once and the
        // prepared Okay is not used.
        QTest::newRow("one row without a key")
            << 1 << ""
            << "Mrs."
            << "AT" << okay << true << false << false << "Shelter@X.example"
            << "+43";
        // Two rows are no account at all: although the first one has a key, no question is asked
        // and the form takes the shelter's data with +44.
        QTest::newRow("two rows: no account")
            << 2 << "KEY-1"
            << "Mrs."
            << "AT" << okay << true << false << true << "info@shelter.example"
            << "+44";
        // Neither "Herr" nor "ME" is a row of its popup. The stored dialling code +43 must survive
        // as well: selecting the country while loading may not replace it.
        QTest::newRow("stored choices the popups lack are kept")
            << 1 << ""
            << "Herr"
            << "ME" << okay << true << false << false << "Shelter@X.example"
            << "+43";
    }
    void openings() {
        QFETCH(int, rows);
        QFETCH(QString, key);
        QFETCH(QString, salutation);
        QFETCH(QString, country);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(bool, asked);
        QFETCH(bool, newTasso);
        QFETCH(QString, mail);
        QFETCH(QString, phoneInt);
        // The database must hold its rows before open(), because the dialog decides during its
        // opening whether there is an account.
        if (rows > 0)
            TassoStore(f->db()).store(storedAccount(key, salutation, country));
        if (rows > 1)
            addRow(f->db());
        // The question is put while the dialog is being opened, so its answer has to be waiting
        // beforehand.
        f->services.answers = {answer};
        QPointer<TASSORegisterWindow> d = open();
        QCOMPARE(bool(d), opened);
        QCOMPARE(f->services.alerts.size(), asked ? 1 : 0);
        QCOMPARE(f->services.beeps, asked ? 1 : 0);
        if (asked) {
            QCOMPARE(f->services.alerts[0].text, Strings::kTasso_KeyExists());
            QCOMPARE(f->services.alerts[0].buttons,
                     (QStringList{Strings::kOkay(), Strings::kCancel(), QString()}));
            // The key and the address are expected in App also where the question was cancelled;
            // these checks stand before the early return for that reason.
            QCOMPARE(app()->tasso_key, key);
            QCOMPARE(app()->tasso_email, mail);
        }
        if (!opened) {
            QVERIFY(!DialogFactory::get().shownTassoRegister());
            return;
        }
        QCOMPARE(d->mNewTasso, newTasso);
        // A new account has no current address, even though the mail field is already filled from
        // the shelter's data.
        QCOMPARE(d->mCurrentMail, newTasso ? QString() : mail);
        QCOMPARE(d->tf_Mail->text(), mail);
        QCOMPARE(d->tf_PhoneInt->text(), phoneInt);
        QVERIFY(d->pb_Register->isEnabled()); // the prefill counts as edits
        if (newTasso) {
            QCOMPARE(d->tf_Name->text(), QStringLiteral("Tierheim Nord"));
            QCOMPARE(d->pm_Country->Text(), QStringLiteral("GB"));
            QCOMPARE(d->tf_Phone->text(), QStringLiteral("020 7946"));
            QCOMPARE(d->tf_Mobile->text(), QStringLiteral("07700 900"));
            QCOMPARE(d->pm_Salutation->ListIndex(), -1);
            QVERIFY(d->tf_FirstName->text().isEmpty());
            QVERIFY(app()->tasso_key.isEmpty());
        } else {
            // The whole form is compared in one go, so a field loaded into the wrong control fails
            // too. The key is cleared in the expected value because the form does not show it:
            // formValues() leaves it empty, and App holds it instead.
            QCOMPARE(d->formValues(), [&] {
                TassoStore::Account a = storedAccount(key, salutation, country);
                a.tassoKey.clear();
                return a;
            }());
            QCOMPARE(app()->tasso_key, key);
            QCOMPARE(app()->tasso_email, mail);
        }
    }

    void shelterInGermanyGetsItsDiallingCode() {
        // "DE" is selected from the start: choosing it again changes nothing.
        f->db().execute(QStringLiteral("UPDATE prefs SET country = ?"), {"DE"});
        TASSORegisterWindow* d = open();
        QCOMPARE(d->pm_Country->Text(), QStringLiteral("DE"));
        // A dialog just built has DE selected and an empty code (see newDialogBeforeItsOpening),
        // so the +49 must come from the opening itself and cannot rest on a change of the
        // selection.
        QCOMPARE(d->tf_PhoneInt->text(), QStringLiteral("+49"));
    }

    void registryTextsOrTheirNotice() {
        TASSORegisterWindow* d = open();
        QCOMPARE(d->lbl_Static1->text(), QStringLiteral("Create your account here."));
        QCOMPARE(d->lbl_Static2->text(), QStringLiteral("We process your data."));
        // The wording comes from outside the program; as plain text, tags in it are shown as
        // characters and are not rendered.
        QCOMPARE(d->lbl_Static1->textFormat(), Qt::PlainText);
        // The dialog is shared, so it must be closed and deleted before the next call can build
        // one that reads the changed settings. Otherwise the same dialog would come back with the
        // texts it already has.
        d->close();
        QTest::qWait(0);

        // The registry out of reach: a beep, a notice instead of the texts,
        // and Register stays disabled whatever is edited.
        QVERIFY(writeRegistrySettings(f->home, RegistryServers::closedAddress()));
        f->services.beeps = 0;
        d = DialogFactory::get().showTassoRegister();
        waitForTexts(*d);
        QCOMPARE(f->services.beeps, 1);
        QCOMPARE(d->lbl_Static1->text(), Strings::kTasso_TextsMissing());
        QCOMPARE(d->lbl_Static2->text(), Strings::kTasso_TextsMissing());
        // With the texts present, these edits would enable Register; without them they must not,
        // since nobody could have read what the consent box agrees to.
        fillValid(*d);
        QVERIFY(!d->pb_Register->isEnabled());
        // Checked all the same, a ticked box is not what is missing: the
        // texts are.
        f->services.beeps = 0;
        // Called directly, because a disabled button ignores click(). The value 1 in mValidate
        // stands for a failed check, here without a single mark.
        d->Validate();
        QCOMPARE(d->mValidate, 1);
        QCOMPARE(marked(*d), QStringList());
        QCOMPARE(f->services.messages, QStringList{Strings::kTasso_TextsMissing()});
        QCOMPARE(f->services.beeps, 1);
        // An unticked box is marked as ever.
        d->cb_Tasso->setChecked(false);
        d->Validate();
        QCOMPARE(marked(*d), QStringList{"cb_Tasso"});
    }

    // A registry that never answers: the dialog is open and filled at once,
    // this thread's timers keep running while the texts are awaited, also
    // after the animal dialog beside it was painted with Qt's pool held to
    // one thread as on one processor (a loading line in their place,
    // Register disabled whatever is edited), and Cancel ends the fetch.
    void silentRegistryKeepsNobodyWaiting() {
        const QtPoolOfOne pool;
        SilentRegistry silent;
        QVERIFY(writeRegistrySettings(f->home, silent.address()));
        int ticks = 0;
        QTimer timer;
        // The timer is declared after the counter it raises and is therefore destroyed before it.
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        QPointer<TASSORegisterWindow> d = DialogFactory::get().showTassoRegister();
        QVERIFY(d && d->isVisible());
        QVERIFY(d->isLoadingTexts());
        QCOMPARE(d->tf_Mail->text(), QStringLiteral("info@shelter.example"));
        // Counted from after the opening, so only ticks during the wait matter: from 3, say, it
        // must reach 8. The one connection taken shows that the fetch has really reached the
        // silent registry and is not merely about to start.
        const int before = ticks;
        WAIT_VERIFY(ticks >= before + 5 && silent.taken() == 1);
        // The animal dialog painted beside it while the fetch waits for the
        // registry: Qt paints its group boxes through its pool, where a
        // fetch would hold the paint until the fetch gave up.
        DialogFactory::get().showTassoPet()->grab();
        // A second count after the painting. Had grab() waited for the fetch, the dialog would no
        // longer be loading by the time of the check below.
        const int painted = ticks;
        WAIT_VERIFY(ticks >= painted + 5);
        QVERIFY(d->isLoadingTexts());
        QCOMPARE(d->lbl_Static1->text(), Strings::kTasso_TextsLoading());
        QCOMPARE(d->lbl_Static2->text(), Strings::kTasso_TextsLoading());
        fillValid(*d);
        QVERIFY(!d->pb_Register->isEnabled());
        QCOMPARE(f->services.beeps, 0);
        d->pb_Cancel->click();
        // The pointer turns null when the closed dialog is deleted. The fetch and its connection
        // are awaited separately, as they end on their own after that and must be gone before the
        // silent registry leaves its scope.
        WAIT_VERIFY(!d);
        WAIT_COMPARE(Registry::textFetchesRunning(), 0);
        WAIT_COMPARE(silent.open(), 0);
        QCOMPARE(f->services.beeps, 0); // stopped, not failed
        QVERIFY(f->services.messages.isEmpty());
    }

    void validate_data() {
        QTest::addColumn<QStringList>("values"); // mail, name, first, last, street, zip, city
        QTest::addColumn<bool>("consent");
        QTest::addColumn<QStringList>("marks");
        // Each value has exactly the shortest length that passes: 2 characters for the mail and
        // the three names, 4 for the street and the postcode, 3 for the city. The rows below
        // shorten one of them by a single character and expect a mark on that field alone.
        const QStringList valid{"ab", "Tx", "Al", "Bo", "Weg1", "1234", "Ulm"};
        // Copies the valid values and replaces one; the index follows the order given at the
        // values column, so 5 is the postcode.
        auto with = [&](int field, const QString& value) {
            QStringList values = valid;
            values[field] = value;
            return values;
        };
        QTest::newRow("all at their minimum") << valid << true << QStringList();
        QTest::newRow("mail 1") << with(0, "a") << true << QStringList{"tf_Mail"};
        QTest::newRow("name 1") << with(1, "T") << true << QStringList{"tf_Name"};
        QTest::newRow("first name 1") << with(2, "A") << true << QStringList{"tf_FirstName"};
        QTest::newRow("last name 1") << with(3, "B") << true << QStringList{"tf_Lastname"};
        QTest::newRow("street 3") << with(4, "Weg") << true << QStringList{"tf_Street"};
        // Blanks count as characters: the check takes the plain length, and four of them reach the
        // street's minimum.
        QTest::newRow("street four blanks") << with(4, "    ") << true << QStringList();
        QTest::newRow("zip 3") << with(5, "123") << true << QStringList{"tf_ZIP"};
        QTest::newRow("city 2") << with(6, "Ul") << true << QStringList{"tf_City"};
        QTest::newRow("only the consent missing") << valid << false << QStringList{"cb_Tasso"};
        QTest::newRow("all empty")
            << QStringList{"", "", "", "", "", "", ""} << false
            << QStringList{"cb_Tasso", "tf_City", "tf_FirstName", "tf_Lastname",
                           "tf_Mail",  "tf_Name", "tf_Street",    "tf_ZIP"};
    }
    void validate() {
        QFETCH(QStringList, values);
        QFETCH(bool, consent);
        QFETCH(QStringList, marks);
        TASSORegisterWindow* d = open();
        // A mark of an earlier check goes once its field is right.
        d->tf_Phone->setText("x");
        // None of the expected lists names tf_Phone, so each row also proves that the check
        // removes this old mark.
        d->ErrorProvider1->ShowError(d->tf_Phone, "earlier");
        // The same order as the values column and the indices used by validate_data().
        QLineEdit* fields[] = {d->tf_Mail,   d->tf_Name, d->tf_FirstName, d->tf_Lastname,
                               d->tf_Street, d->tf_ZIP,  d->tf_City};
        for (int i = 0; i < 7; ++i)
            fields[i]->setText(values[i]);
        d->cb_Tasso->setChecked(consent);
        // click() does nothing on a disabled button, so Register is enabled by hand, whatever the
        // edits above did.
        d->pb_Register->setEnabled(true);
        f->services.beeps = 0;
        d->pb_Register->click();
        QCOMPARE(marked(*d), marks);
        // 0 stands for a passed check and 1 for a failed one; only after 0 does the press go on to
        // send.
        QCOMPARE(d->mValidate, marks.isEmpty() ? 0 : 1);
        if (marks.isEmpty()) {
            // Sent: the test's registry refuses it.
            WAIT_VERIFY(f->services.messages.contains("no"));
            return;
        }
        // The check's beep and message, then Register's own beep; nothing sent.
        QCOMPARE(f->services.beeps, 2);
        QCOMPARE(f->services.messages, QStringList{Strings::kError_NoSave()});
        QVERIFY(d->pb_Register->isEnabled());
        QVERIFY(servers.registry->requests("/v3/Users").isEmpty());
        // A click on a mark shows its own text.
        d->ErrorProvider1_MouseDown(fields[0], 1, 1);
        // The expected names are sorted, so this is the alphabetically first marked control:
        // cb_Tasso in the row without consent, tf_Mail in the row "mail 1". The last message must
        // be the one stored for that control and not the check's general one.
        QWidget* first = d->findChild<QWidget*>(marks.first());
        d->ErrorProvider1_MouseDown(first, 1, 1);
        QCOMPARE(f->services.messages.last(), d->ErrorProvider1->GetMessage(first));
    }

    void whatEnablesRegister() {
        // Built without an opening, so no prefill has enabled Register. After each success the
        // button is disabled by hand, so that the next edit has to enable it anew.
        TASSORegisterWindow d(*app(), Services::get());
        d.cb_Tasso->click();
        QVERIFY(!d.pb_Register->isEnabled()); // the consent box does not
        QTest::keyClicks(d.tf_Name, "x");
        QVERIFY(d.pb_Register->isEnabled());
        d.pb_Register->setEnabled(false);
        QTest::keyClick(d.tf_Name, Qt::Key_Backspace); // deleting counts too
        QVERIFY(d.pb_Register->isEnabled());
        d.pb_Register->setEnabled(false);
        // A change of a disabled field does not count as an edit; the same field counts again once
        // it is enabled.
        d.tf_Mobile->setEnabled(false);
        d.tf_Mobile->setText("1");
        QVERIFY(!d.pb_Register->isEnabled());
        d.tf_Mobile->setEnabled(true);
        d.tf_Mobile->setText("2");
        QVERIFY(d.pb_Register->isEnabled());
        d.pb_Register->setEnabled(false);
        // The popup starts at -1, so choosing row 0 is a real change.
        d.pm_Title->setListIndex(0);
        QVERIFY(d.pb_Register->isEnabled());
    }

    void countryFillsThePhoneCodeOnly() {
        TASSORegisterWindow d(*app(), Services::get());
        // Both fields start with values no choice below would give them: the phone code must be
        // overwritten by each country, the mobile code must still be +1 at the end.
        d.tf_PhoneInt->setText("0049");
        d.tf_MobileInt->setText("+1");
        QVERIFY(choose(*d.pm_Country, "GR"));
        QCOMPARE(d.tf_PhoneInt->text(), QStringLiteral("+30"));
        QVERIFY(d.pb_Register->isEnabled());
        // CH of the alphabetical group: the first row's code.
        int second = -1;
        // CH stands in the list more than once. The loop does not stop at a match and so ends with
        // the last one, which must lie beyond the first rows to be the alphabetical entry.
        for (int row = 0; row < d.pm_Country->RowCount(); ++row) {
            if (d.pm_Country->List(row) == QLatin1String("CH"))
                second = row;
        }
        QVERIFY(second > 3);
        d.pm_Country->setListIndex(second);
        QCOMPARE(d.tf_PhoneInt->text(), QStringLiteral("+41"));
        // For US the field shows a bare plus and not the code of the country chosen before, which
        // would be wrong without anyone noticing.
        QVERIFY(choose(*d.pm_Country, "US"));
        QCOMPARE(d.tf_PhoneInt->text(), QStringLiteral("+"));
        QCOMPARE(d.tf_MobileInt->text(), QStringLiteral("+1"));
    }

    void oneSharedInstance() {
        TASSORegisterWindow* d = open();
        d->tf_City->setText("typed");
        // An unchanged count after the second call shows that the open dialog is only brought
        // back: it neither fetches the texts again nor fills the form over what was typed.
        const int fetches = servers.registry->requests("/v3/StaticTexts").size();
        QCOMPARE(DialogFactory::get().showTassoRegister(), d);
        QCOMPARE(d->tf_City->text(), QStringLiteral("typed"));
        QCOMPARE(servers.registry->requests("/v3/StaticTexts").size(), fetches);
        d->close();
        QTest::qWait(0);
        TASSORegisterWindow* again = open();
        QVERIFY(again);
        // The typed city was not kept anywhere: a new dialog begins with the shelter's data again.
        QCOMPARE(again->tf_City->text(), QStringLiteral("London"));
    }

    void openedThroughTheProgramsFactory() {
        servers.registry->answer("/v3/StaticTexts", 200, kTexts);
        // This entry returns nothing, so the dialog has to be asked for afterwards. The second
        // call below must find the same one and not put another beside it.
        DialogFactory::get().tassoRegister();
        TASSORegisterWindow* d = DialogFactory::get().shownTassoRegister();
        QVERIFY(d && d->isVisible());
        QVERIFY(!d->isModal());
        DialogFactory::get().tassoRegister();
        QCOMPARE(DialogFactory::get().shownTassoRegister(), d);
    }

    void standardSize() {
        TASSORegisterWindow* d = open();
        d->move(0, 0);
        QVERIFY(d->_WindowSize_Action());
        QCOMPARE(d->content()->size(), QSize(456, 696));
        QVERIFY(d->_WindowMinimize_Action());
        QVERIFY(d->_WindowZoom_Action());
    }

    // The rows fall into three groups. An acceptance is stored and does not beep. An answer that
    // refuses or cannot be read shows its text with one beep. A failure of the connection itself
    // shows "Error: " and the cause, without a beep of its own. The last two store nothing.
    void exchanges_data() {
        QTest::addColumn<QString>("server"); // registry, stranger, otherHost, closed
        QTest::addColumn<QString>("mode");   // of an answer that never ends well
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("delay");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("shown"); // the message or the dialog's text
        QTest::addColumn<int>("beeps");
        const QString unreadable200 = Strings::kTasso_Unreadable().arg(200);
        QTest::newRow("accepted")
            << "registry"
            << "" << 200 << R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"KEY-NEW-1"})"
            << 0.0 << true << "Welcome" << 0;
        QTest::newRow("refused") << "registry"
                                 << "" << 200 << R"({"ReturnCode":3,"Message":"Known"})" << 0.0
                                 << false << "Known" << 1;
        // Only status 200 counts as an acceptance. Although this answer has ReturnCode 0 and a
        // key, it is treated like a refusal: its message is shown and no row is written.
        QTest::newRow("201 with ReturnCode 0")
            << "registry"
            << "" << 201 << R"({"ReturnCode":0,"Message":"Created","RegistrationKey":"KEY-NEW-1"})"
            << 0.0 << false << "Created" << 1;
        QTest::newRow("400 JSON") << "registry"
                                  << "" << 400 << R"({"Message":"Bad data"})" << 0.0 << false
                                  << "Bad data" << 1;
        QTest::newRow("500 HTML") << "registry"
                                  << "" << 500 << "<html>Internal error</html>" << 0.0 << false
                                  << Strings::kTasso_Unreadable().arg(500) << 1;
        QTest::newRow("empty body") << "registry"
                                    << "" << 200 << "" << 0.0 << false << unreadable200 << 1;
        QTest::newRow("garbage") << "registry"
                                 << "" << 200 << "}{ nonsense" << 0.0 << false << unreadable200
                                 << 1;
        // ReturnCode has to be a JSON number. The text "0" makes the whole answer unreadable, even
        // with a key beside it.
        QTest::newRow("ReturnCode as text")
            << "registry"
            << "" << 200 << R"({"ReturnCode":"0","Message":"x","RegistrationKey":"K"})" << 0.0
            << false << unreadable200 << 1;
        // An acceptance is worth nothing without its key, so a missing one, like the empty one in
        // the next row, counts as unreadable and the message "x" is not shown.
        QTest::newRow("key missing") << "registry"
                                     << "" << 200 << R"({"ReturnCode":0,"Message":"x"})" << 0.0
                                     << false << unreadable200 << 1;
        QTest::newRow("key empty")
            << "registry"
            << "" << 200 << R"({"ReturnCode":0,"Message":"x","RegistrationKey":""})" << 0.0 << false
            << unreadable200 << 1;
        // The delay of 4.0 outlasts the limit of 1500 that exchanges() sets, so the acceptance
        // comes too late and its key is not stored.
        QTest::newRow("slower than the time-out")
            << "registry"
            << "" << 200 << R"({"ReturnCode":0,"Message":"late","RegistrationKey":"KEY-NEW-1"})"
            << 4.0 << false << "Error: " + Strings::kTasso_ErrorTimeout() << 0;
        QTest::newRow("untrusted certificate")
            << "stranger"
            << "" << 200 << "" << 0.0 << false << "Error: " + Strings::kTasso_ErrorCertificate()
            << 0;
        QTest::newRow("certificate for another host")
            << "otherHost"
            << "" << 200 << "" << 0.0 << false << "Error: " + Strings::kTasso_ErrorCertificate()
            << 0;
        // Ends as unreadable and not as a time-out, because the limit on the answer's size stops
        // it first; exchanges() allows these two modes 60000 for that. The trickling answer stays
        // small and runs into the time limit instead.
        QTest::newRow("endless answer")
            << "registry"
            << "endless" << 200 << "" << 0.0 << false << unreadable200 << 1;
        QTest::newRow("huge answer") << "registry"
                                     << "huge" << 200 << "" << 0.0 << false << unreadable200 << 1;
        QTest::newRow("trickling answer")
            << "registry"
            << "trickle" << 200 << R"({"ReturnCode":0,"Message":"late","RegistrationKey":"K"})"
            << 0.0 << false << "Error: " + Strings::kTasso_ErrorTimeout() << 0;
        QTest::newRow("closed port")
            << "closed"
            << "" << 200 << "" << 0.0 << false << "Error: " + Strings::kTasso_ErrorRefused() << 0;
    }
    void exchanges() {
        QFETCH(QString, server);
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(double, delay);
        QFETCH(bool, stored);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        // The dialog opens against the working registry, so that its texts arrive and Register can
        // be pressed. Only then is the address changed, and only the registration meets the server
        // of the row.
        QPointer<TASSORegisterWindow> d = open();
        fillValid(*d);
        const QString address = server == "stranger"    ? servers.stranger->address()
                                : server == "otherHost" ? servers.otherHost->address()
                                : server == "closed"    ? RegistryServers::closedAddress()
                                                        : servers.registry->address();
        QVERIFY(writeRegistrySettings(f->home, address));
        if (mode.isEmpty())
            servers.registry->answer("/v3/Users", status, body, "application/json", delay);
        else
            servers.registry->answerBadly("/v3/Users", mode, status, body, 50.0 * 1024 * 1024, 0.3);
        // init() empties the record of the main registry only; these two are checked for requests
        // below.
        servers.stranger->clearRequests();
        servers.otherHost->clearRequests();
        // Long enough for the cap to end an answer that grows too large.
        Registry::setTestTimeouts(0, 0, mode == "endless" || mode == "huge" ? 60000 : 1500);
        f->services.beeps = 0;
        // Taken before the press, because an acceptance closes the dialog and the form can no
        // longer be asked.
        const TassoStore::Account sent = d->formValues();
        registerAndWait(*d);

        // Messages and alerts are put together, since the column holds only the text. Comparing
        // the whole list also proves that nothing else was shown.
        QStringList seen = f->services.messages;
        for (const FakeServices::Alert& alert : f->services.alerts)
            seen.append(alert.text);
        QCOMPARE(seen, QStringList{shown});
        QCOMPARE(f->services.beeps, beeps);
        QCOMPARE(tassoRows(f->db()), stored ? 1 : 0);
        if (stored) {
            // The row must equal the form at the press plus the key from the answer, which is the
            // one part the form does not supply.
            const std::optional<TassoStore::Account> row = TassoStore(f->db()).account();
            TassoStore::Account expected = sent;
            expected.tassoKey = QStringLiteral("KEY-NEW-1");
            QCOMPARE(row, std::optional(expected));
            QCOMPARE(app()->tasso_key, QStringLiteral("KEY-NEW-1"));
            QCOMPARE(app()->tasso_email, QStringLiteral("new@x.example"));
            WAIT_VERIFY(!d || !d->isVisible());
            return;
        }
        QVERIFY(app()->tasso_key.isEmpty());
        QVERIFY(d && d->isVisible());
        // After a failed exchange Register stays disabled until something is edited, so the same
        // data are not sent again by a mere second press.
        QVERIFY(!d->pb_Register->isEnabled());
        if (status == 400 && server == "registry") {
            const FakeServices::Alert& alert = f->services.alerts.first();
            QCOMPARE(alert.icon, Services::Icon::Caution);
            QCOMPARE(alert.explanation, Strings::kTasso_RegisterError());
            QCOMPARE(alert.buttons, (QStringList{Strings::kCancel(), QString(), QString()}));
        }
        // The certificate has to be judged before the request goes out: the body carries the
        // vendor's password, so these servers may not have received a request at all, not just an
        // unanswered one.
        if (server != "registry") {
            QVERIFY(servers.stranger->requests().isEmpty());
            QVERIFY(servers.otherHost->requests().isEmpty());
        }
        // An edit enables Register again.
        d->tf_City->setText("Bonn");
        QVERIFY(d->pb_Register->isEnabled());
    }

    void requestAndLog() {
        TASSORegisterWindow* d = open();
        fillValid(*d);
        // The shelter's country would give +44. With +49, the prefix 30 and the number 1234567,
        // the request must join the parts with blanks to "+49 30 1234567".
        d->tf_PhoneInt->setText("+49");
        servers.registry->answer(
            "/v3/Users", 200,
            R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"KEY-NEW-1"})");
        f->services.answers = {};
        QPointer<TASSORegisterWindow> guard = d;
        const QString before = d->ta_Response->Text();
        registerAndWait(*d);
        const QList<QJsonObject> requests = servers.registry->requests("/v3/Users");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(requests[0].value("contentType").toString(), QStringLiteral("application/json"));
        const QString sent = requests[0].value("body").toString();
        // The body is compared as text and not as parsed JSON, so the order of its members is
        // fixed by this test as well.
        QVERIFY(sent.startsWith(R"({"UserRegistration":{"Email":"new@x.example",)"));
        QVERIFY(sent.contains(R"("Fon":"+49 30 1234567","ConsentDataProcessing":true},)"));
        QVERIFY(sent.endsWith(R"("Vendor":{"Username":"Quillmoor","Password":")" + kVendorPassword +
                              R"("}})"));
        QVERIFY(!sent.contains("0170")); // the mobile number is not sent
        Q_UNUSED(before);
    }

    // The answer is a refusal that carries a key all the same, so the key must be kept out of the
    // log for answers that store nothing, too.
    void logWithoutSecrets() {
        TASSORegisterWindow* d = open();
        fillValid(*d);
        servers.registry->answer(
            "/v3/Users", 200, R"({"ReturnCode":3,"Message":"Known","RegistrationKey":"KEY-SEEN"})");
        registerAndWait(*d);
        const QString log = d->ta_Response->Text();
        const QString sent =
            servers.registry->requests("/v3/Users").value(0).value("body").toString();
        QString logged = sent;
        // The log must begin with the body exactly as sent, except that the password's member is
        // cut out together with its leading comma. After it come the address and the status,
        // separated by empty lines.
        logged.replace(",\"Password\":\"" + kVendorPassword + "\"", "");
        QCOMPARE(log.left(logged.size()), logged);
        QVERIFY(log.mid(logged.size())
                    .startsWith("\n\n" + servers.registry->address() + "/v3/Users\n\n200\n\n"));
        QVERIFY(!log.contains(kVendorPassword));
        QVERIFY(!log.contains("KEY-SEEN"));
        QVERIFY(log.contains("Known"));
        // A second request replaces the log.
        d->tf_City->setText("Bonn");
        // The edit of the city just before is needed: after the refusal Register is disabled, and
        // the press would do nothing without it.
        servers.registry->answer("/v3/Users", 200, R"({"ReturnCode":4,"Message":"Again"})");
        registerAndWait(*d);
        QVERIFY(!d->ta_Response->Text().contains("Known"));
        QVERIFY(d->ta_Response->Text().contains("Bonn"));
        QCOMPARE(d->ta_Response->Text().count("/v3/Users"), 1);
        for (const QString& text : f->services.messages)
            QVERIFY(!text.contains(kVendorPassword));
        // Covers what Qt and the program printed since the start of the run, as the capture is not
        // limited to this test.
        for (const QString& message : capturedMessages())
            QVERIFY2(!message.contains(kVendorPassword), qPrintable(message));
    }

    void updateOfTheStoredRow() {
        // Stored without a key, so that neither the key question nor the guard for a registered
        // address comes between. The acceptance must then change this row, with the count still at
        // 1 afterwards.
        TassoStore(f->db()).store(storedAccount(""));
        TASSORegisterWindow* d = open();
        QVERIFY(!d->mNewTasso);
        fillValid(*d);
        servers.registry->answer(
            "/v3/Users", 200, R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"KEY-2"})");
        const TassoStore::Account sent = d->formValues();
        registerAndWait(*d);
        QCOMPARE(tassoRows(f->db()), 1);
        TassoStore::Account expected = sent;
        expected.tassoKey = "KEY-2";
        QCOMPARE(TassoStore(f->db()).account(), std::optional(expected));
    }

    // The values of the press are sent and stored, whatever is typed while
    // the answer is awaited; an answer after Cancel is still stored.
    void valuesOfThePressAndAnswerAfterCancel_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("edited meanwhile") << false;
        QTest::newRow("cancelled meanwhile") << true;
    }
    void valuesOfThePressAndAnswerAfterCancel() {
        QFETCH(bool, cancel);
        QPointer<TASSORegisterWindow> d = open();
        fillValid(*d);
        // The expected values are fixed before the press. The delay of 1.0 in the answer leaves
        // time to edit or to close the dialog while the request is under way.
        const TassoStore::Account sent = d->formValues();
        servers.registry->answer(
            "/v3/Users", 200, R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"KEY-3"})",
            "application/json", 1.0);
        d->pb_Register->click();
        if (cancel) {
            // Escape acts like Cancel: the dialog goes, the request does not. Its message, its row
            // and App's values must still arrive below, with no dialog left to handle them.
            QTest::keyClick(d, Qt::Key_Escape);
            WAIT_VERIFY(!d);
        } else {
            d->tf_Mail->setText("changed@x.example");
            d->tf_City->setText("Changed");
        }
        WAIT_VERIFY(f->services.messages.contains("Welcome"));
        TassoStore::Account expected = sent;
        expected.tassoKey = "KEY-3";
        QCOMPARE(TassoStore(f->db()).account(), std::optional(expected));
        QCOMPARE(app()->tasso_email, QStringLiteral("new@x.example"));
        QCOMPARE(app()->tasso_key, QStringLiteral("KEY-3"));
    }

    void refusedWriteOffersRetry_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Retry stores it") << int(Services::Action) << true;
        QTest::newRow("given up") << int(Services::Cancel) << false;
    }
    void refusedWriteOffersRetry() {
        QFETCH(int, answer);
        QFETCH(bool, stored);
        QPointer<TASSORegisterWindow> d = open();
        fillValid(*d);
        servers.registry->answer(
            "/v3/Users", 200, R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"KEY-4"})");
        int refusals = 1;
        // Refuses just the first INSERT into tasso: the counter is 1, so the statement throws and
        // leaves 0; the retry compares 0 > 0 and passes. Other statements fail the first condition
        // and do not lower the counter.
        Database::setTracer([&refusals](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO tasso")) && refusals-- > 0)
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        f->services.answers = {answer};
        registerAndWait(*d);
        // Removed before the checks, since it refers to the local counter and the database is used
        // again below.
        Database::setTracer({});
        QCOMPARE(f->services.alerts.size(), 1);
        QCOMPARE(f->services.alerts[0].text,
                 "Error inserting into tasso: database or disk is full");
        QCOMPARE(f->services.alerts[0].buttons[0], Strings::kTasso_Retry());
        // The row first, then the registry's message.
        QCOMPARE(f->services.messages, QStringList{"Welcome"});
        QCOMPARE(tassoRows(f->db()), stored ? 1 : 0);
        // The key is in App in both rows. The registry has already created the account, so giving
        // up on the write must not lose the key for this run; the dialog stays open in that case.
        QCOMPARE(app()->tasso_key, QStringLiteral("KEY-4"));
        if (stored)
            WAIT_VERIFY(!d || !d->isVisible());
        else
            QVERIFY(d && d->isVisible());
    }

    void registeredAddressGuard_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("same address, Okay")
            << "Shelter@X.example" << int(Services::Action) << false;
        QTest::newRow("letter case differs, Escape")
            << "shelter@x.EXAMPLE" << int(Services::Cancel) << false;
        QTest::newRow("another address") << "other@x.example" << int(Services::Action) << true;
    }
    void registeredAddressGuard() {
        QFETCH(QString, mail);
        QFETCH(int, answer);
        QFETCH(bool, sent);
        TassoStore(f->db()).store(storedAccount("KEY-1"));
        TASSORegisterWindow* d = open(); // the key question: Okay
        // The stored account fills the other fields with valid values, so the consent is all that
        // is missing. Without it the input check would stop the press before the guard is reached.
        d->cb_Tasso->setChecked(true);
        d->tf_Mail->setText(mail);
        f->services.answers = {answer};
        f->services.beeps = 0;
        // The key question has already raised one alert during open(), so the guard's is counted
        // from here.
        const int alerts = f->services.alerts.size();
        d->pb_Register->click();
        if (!sent) {
            QCOMPARE(f->services.beeps, 1);
            QCOMPARE(f->services.alerts.size(), alerts + 1);
            QCOMPARE(f->services.alerts.last().buttons,
                     (QStringList{Strings::kOkay(), QString(), QString()}));
            // Unlike after a failed exchange, Register stays enabled: nothing was sent, and the
            // address only has to be changed.
            QVERIFY(d->pb_Register->isEnabled());
            QVERIFY(!d->isSending());
            QCOMPARE(busyConnections({d}), 0);
            QVERIFY(servers.registry->requests("/v3/Users").isEmpty());
        } else {
            // Sending disables Register at once, before the answer comes, so a second press cannot
            // start another request.
            QVERIFY(!d->pb_Register->isEnabled());
            WAIT_VERIFY(f->services.messages.contains("no"));
            QCOMPARE(servers.registry->requests("/v3/Users").size(), 1);
        }
    }

    // Without the registry's address or the vendor's account: the texts'
    // place names the missing setting when the dialog opens, and Register
    // names it before it checks anything else.
    void missingSettingsNamed_data() {
        QTest::addColumn<bool>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("no address") << false << "tasso_RegistryAddress";
        QTest::newRow("no password") << true << "tasso_VendorPassword";
    }
    void missingSettingsNamed() {
        QFETCH(bool, address);
        QFETCH(QString, key);
        const QString notSetUp = Strings::kTasso_SettingMissing().arg(key);
        // Exactly one setting is left empty: with address false it is the address, with address
        // true the vendor's password. The other is written, so the message can only name the
        // missing one.
        QVERIFY(writeRegistrySettings(f->home, address ? servers.registry->address() : QString(),
                                      address ? QString() : kVendorPassword));
        TASSORegisterWindow* d = DialogFactory::get().showTassoRegister();
        QVERIFY(!d->isLoadingTexts());
        QCOMPARE(d->lbl_Static1->text(), notSetUp);
        QVERIFY(!d->pb_Register->isEnabled());
        d->close();
        QTest::qWait(0);

        // The settings are complete while the dialog opens, so that Register becomes enabled, and
        // are taken away again just before the press. The press must therefore read them anew and
        // not rely on what held at the opening.
        QVERIFY(writeRegistrySettings(f->home, servers.registry->address()));
        d = open();
        d->tf_Mail->clear(); // a field the check would mark
        d->cb_Tasso->setChecked(true);
        QVERIFY(writeRegistrySettings(f->home, address ? servers.registry->address() : QString(),
                                      address ? QString() : kVendorPassword));
        f->services.beeps = 0;
        d->pb_Register->click();
        QCOMPARE(f->services.messages, QStringList{notSetUp});
        QCOMPARE(f->services.beeps, 1);
        // The cleared mail field would have been marked by the input check; no mark shows that the
        // settings were looked at first. The empty log and the idle connections below show that no
        // request was begun.
        QCOMPARE(marked(*d), QStringList());
        QVERIFY(d->pb_Register->isEnabled());
        QVERIFY(d->ta_Response->Text().isEmpty());
        QVERIFY(!d->isSending());
        QCOMPARE(busyConnections({d}), 0);
        QVERIFY(servers.registry->requests("/v3/Users").isEmpty());
    }

    // Register, Cancel, open again: the dialog waits for the request under
    // way (Register disabled, also after an edit) and sends no second one;
    // when that request stored the account the waiting dialog closes too,
    // otherwise it may send its own.
    void oneAccountRequestInTheWholeProgram_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void oneAccountRequestInTheWholeProgram() {
        QFETCH(bool, accepted);
        QPointer<TASSORegisterWindow> d = open();
        fillValid(*d);
        const QString answer = accepted
                                   ? R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"K"})"
                                   : R"({"ReturnCode":3,"Message":"Known"})";
        // The answer is held until release(), so the first dialog can be closed and the second
        // opened while the request is certainly still under way.
        servers.registry->answerHeld("/v3/Users", 200, answer);
        d->pb_Register->click();
        QVERIFY(d->isSending());
        QVERIFY(d->lbl_Waiting->isVisible());
        d->pb_Cancel->click();
        WAIT_VERIFY(!d);

        d = open();
        QVERIFY(waitsForTheRegistry(*d, [&] {
            fillValid(*d);
            d->tf_City->setText("Bonn");
        }));
        d->pb_Register->click();
        // The click is ignored by the disabled button, so the handler is also called directly. It
        // has to refuse by itself while another request runs; the single request counted below
        // proves both.
        d->pb_Register_Action();
        servers.registry->release();
        WAIT_VERIFY(!d || !d->isSending());
        QCOMPARE(servers.registry->requests("/v3/Users").size(), 1);
        if (accepted) {
            // The second dialog has sent nothing, but the account it was meant to create now
            // exists, so it closes with the first one's success.
            WAIT_VERIFY(!d);
            QCOMPARE(tassoRows(f->db()), 1);
            QCOMPARE(app()->tasso_key, QStringLiteral("K"));
            return;
        }
        QVERIFY(d->isVisible());
        QVERIFY(d->lbl_Waiting->isHidden());
        QVERIFY(d->pb_Register->isEnabled());
        // Replaces the held answer by one given at once. The second request proves that the
        // refusal of the first has freed the way, and it is refused as well, so the table stays
        // empty.
        servers.registry->answer("/v3/Users", 200, answer);
        d->pb_Register->click();
        WAIT_COMPARE(servers.registry->requests("/v3/Users").size(), 2);
        QCOMPARE(tassoRows(f->db()), 0);
    }

    // A database that an earlier run left with two account rows: the
    // dialog finds no account, and the acceptance leaves one row, which is
    // the account from then on.
    void twoStoredRowsMendedByTheNextAccount() {
        TassoStore(f->db()).store(storedAccount("KEY-1"));
        addRow(f->db());
        TASSORegisterWindow* d = open();
        // No key question came although the first row holds KEY-1: with two rows it is not decided
        // which one is valid, and the dialog starts a new account.
        QVERIFY(d->mNewTasso);
        fillValid(*d);
        servers.registry->answer(
            "/v3/Users", 200, R"({"ReturnCode":0,"Message":"Welcome","RegistrationKey":"KEY-5"})");
        const TassoStore::Account sent = d->formValues();
        registerAndWait(*d);
        QCOMPARE(tassoRows(f->db()), 1);
        TassoStore::Account expected = sent;
        expected.tassoKey = "KEY-5";
        QCOMPARE(TassoStore(f->db()).account(), std::optional(expected));
        // App already holds KEY-5 from the acceptance. Clearing it and loading again proves that
        // the key now comes from the one row in the database and not from memory.
        app()->tasso_key.clear();
        app()->LoadRegistryAccount();
        QCOMPARE(app()->tasso_key, QStringLiteral("KEY-5"));
    }
};

int main(int argc, char** argv) {
    // The application object must exist before widgets are created. Declared first, it is also
    // destroyed last, after the test with its servers. The result of qExec() becomes the exit
    // status, which is not zero when a test has failed.
    App application(argc, argv);
    TestTassoRegisterWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tasso_register_window.moc"
