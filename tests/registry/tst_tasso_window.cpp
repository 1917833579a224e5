// The animal registration dialog against the fake registry: a new dialog
// (its first rows, no handler run, the transponder field's typing), resizing
// and the keyboard order, LoadData as a table (the shelter's account row:
// one, none or two; a person with and without a row and entries; the change
// question's two answers; stored texts the popups lack; no date of birth; a
// genre not in the list), a clean dialog on every load, the consent texts
// fetched while the dialog is already filled and usable (a silent registry
// keeps nobody waiting, and Cancel ends the fetch) and their notices, a
// missing setting named, the input check and the field handlers with enabled and
// disabled controls, the country's dialling codes, and Register: the body
// sent, an answer stored and the dialog closed, a refused day of birth that
// sends nothing, a reference that is no number, a second animal loaded while
// the first one's answer is out, and one animal registration at a time in
// the whole program, also after Cancel.

#include "DateTyping.h"
#include "DialogFixture.h"
#include "Patience.h"
#include "RegistryFixture.h"
#include "RegistryWaiting.h"
#include "TabWalk.h"

#include "base/Guid.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/TextArea.h"
#include "db/TassoStore.h"
#include "dialogs/DialogFactory.h"
#include "registry/AnimalRegistration.h"
#include "registry/TextsLoader.h"
#include "registry/widgets/TASSOWindow.h"
#include "text/strings/RegistryStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kTexts = QStringLiteral(
    R"({"Items":[{"Name":"Consent_UserAuthentication","Text":"Use of the account."},)"
    R"({"Name":"Consent_PetHolderDataProcessing","Text":"Processing the holder data."},)"
    R"({"Name":"Consent_PetHolderOption1","Text":"Return transfer."}]})");
const QString kNoHolderText = QStringLiteral(
    R"({"Items":[{"Name":"Consent_UserAuthentication","Text":"Use of the account."}]})");

TassoStore::Account account(const QString& city = "Wien") {
    TassoStore::Account a;
    a.city = city;
    a.country = "AT";
    a.firstname = "Ada";
    a.lastname = "Adler";
    a.mail = "shelter@x.example";
    a.mobileInternational = "";
    a.mobileNumber = "555";
    a.mobilePrefix = "660";
    a.name = "Tierheim Wien";
    a.phoneInternational = "+43";
    a.phoneNumber = "1234";
    a.phonePrefix = "1";
    a.salutation = "Mrs.";
    a.street = "Ring 1";
    a.tassoKey = "KEY-9";
    a.title = "Dr.";
    a.zip = "1010";
    return a;
}

QString petText(Database& db, const QString& guid, const QString& column) {
    return db
        .select(
            QStringLiteral("SELECT IFNULL(%1, '<null>') AS v FROM pet WHERE GUID = ?").arg(column),
            {guid})
        .text(QStringLiteral("v"));
}

QStringList disabledNames(const QList<QWidget*>& fields) {
    QStringList names;
    for (QWidget* field : fields) {
        if (!field->isEnabled())
            names << field->objectName();
    }
    return names;
}

QStringList marked(TASSOWindow& d) {
    QStringList names;
    for (QWidget* control : d.content()->findChildren<QWidget*>()) {
        if (d.ErrorProvider1->Mark(control))
            names.append(control->objectName());
    }
    names.sort();
    return names;
}

void fillValid(TASSOWindow& d) {
    d.tf_Mail->setText("holder@x.example");
    d.tf_FirstName->setText("Ada");
    d.tf_Lastname->setText("Adler");
    d.tf_Street->setText("Weg 1");
    d.tf_ZIP->setText("12345");
    d.tf_City->setText("Ulm");
    d.cb_Tasso->setChecked(true);
}

} // namespace

class TestTassoWindow : public QObject {
    Q_OBJECT

    RegistryServers servers;
    std::unique_ptr<DialogFixture> f;

    TASSOWindow* load(const QString& people, const QString& pet, const QString& refID,
                      const QString& texts = kTexts) {
        servers.registry->answer("/v3/StaticTexts", 200, texts);
        TASSOWindow* d = DialogFactory::get().showTassoPet();
        d->LoadData(people, pet, refID);
        waitForTexts(*d);
        return d;
    }

    static void waitForTexts(TASSOWindow& d) { WAIT_VERIFY(!d.isLoadingTexts()); }

    QString mia() {
        return ListData::pet(f->db(), {{"name", "Mia"},
                                       {"genre", "Dog"},
                                       {"breed", "Beagle"},
                                       {"colour", "brown"},
                                       {"sex", "female"},
                                       {"neutered", "Neutered"},
                                       {"marks", "scar"},
                                       {"day_of_birth", "2019-12-24"},
                                       {"transponder", "276098106543210"}});
    }

private Q_SLOTS:
    void initTestCase() {
        captureQtMessages();
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }

    void init() {
        f = std::make_unique<DialogFixture>();
        QVERIFY(writeRegistrySettings(f->home, servers.registry->address()));
        AppCore::instance().tasso_key = "KEY-9";
        AppCore::instance().tasso_email = "shelter@x.example";
        servers.registry->clearRequests();
        servers.registry->answer("/v3/Animals", 200, R"({"ReturnCode":3,"Message":"no"})");
    }

    void cleanup() {
        if (TASSOWindow* d = DialogFactory::get().shownTassoPet())
            d->close();
        // A request a failed test left waiting ends before the next test.
        servers.registry->release();
        WAIT_VERIFY(!AnimalRegistration::running());
        QTest::qWait(0);
        Registry::setTestTimeouts(0, 0, 0);
        f.reset();
    }

    // ---- the window as built

    void newDialog() {
        TASSOWindow d(*app(), Services::get());
        QCOMPARE(d.windowTitle(), Strings::kTasso_Register());
        QVERIFY(!d.pb_Register->isEnabled());
        QVERIFY(d.pb_Register->isDefault());
        QVERIFY(d.cb_TassoHolder->isHidden());
        QCOMPARE(d.pm_Genre->Text(), QStringLiteral("Dog"));
        QCOMPARE(d.pm_Breed->Text(), QStringLiteral("Affenpinscher"));
        QCOMPARE(d.pm_Sex->Text(), QStringLiteral("Male"));
        QCOMPARE(d.pm_Neutered->Text(), QStringLiteral("Neutered"));
        QCOMPARE(d.pm_Country->Text(), QStringLiteral("DE"));
        QCOMPARE(d.pm_Salutation->ListIndex(), -1);
        QCOMPARE(d.pm_Title->ListIndex(), -1);
        QVERIFY(d.tf_PhoneInt->text().isEmpty()); // no handler ran while it was built
        QVERIFY(!d.dc_DOB->Checked());
        QCOMPARE(d.dc_DOB->DateFormat(), QStringLiteral("dd.MM.yyyy"));
        for (QCheckBox* box : {d.cb_TassoUser, d.cb_Tasso, d.cb_TassoInfo, d.cb_TassoHolder}) {
            QVERIFY(!box->isChecked());
            QVERIFY(box->font().bold());
        }
        // The notice in the interface's language stands until the texts come.
        for (QLabel* label : {d.lbl_Static1, d.lbl_Static2, d.lbl_Static3})
            QCOMPARE(label->text(), Strings::kTasso_TextsMissing());
        QCOMPARE(d.tf_PetName->placeholderText(), Strings::kTasso_Hint());
        QCOMPARE(d.gb_Pet->title(), Strings::kTasso_DataPet());
    }

    // Typing gives at most 15 digits; a stored number of another form is
    // shown and sent as it is.
    void transponderTyping() {
        TASSOWindow d(*app(), Services::get());
        d.show();
        WAIT_EXPOSED(&d);
        d.activateWindow();
        WAIT_ACTIVE(&d);
        d.tf_Transponder->setFocus();
        QVERIFY(d.tf_Transponder->hasFocus());
        QTest::keyClicks(d.tf_Transponder, "12ab34567890123456789");
        QCOMPARE(d.tf_Transponder->text(), QStringLiteral("123456789012345"));
        d.tf_Transponder->clearFocus();
        d.tf_Transponder->setText("DE 276-0981 0654 3210 77");
        QCOMPARE(d.tf_Transponder->text(), QStringLiteral("DE 276-0981 0654 3210 77"));
        QCOMPARE(d.request().animal.transponder, QStringLiteral("DE 276-0981 0654 3210 77"));
        d.tf_Transponder->setFocus();
        d.tf_Transponder->end(false);
        QTest::keyClick(d.tf_Transponder, Qt::Key_Backspace);
        QCOMPARE(d.tf_Transponder->text(), QStringLiteral("DE 276-0981 0654 3210 7"));
        QTest::keyClick(d.tf_Transponder, Qt::Key_5);
        QCOMPARE(d.tf_Transponder->text(), QStringLiteral("DE 276-0981 0654 3210 7"));
    }

    void resizing() {
        TASSOWindow d(*app(), Services::get());
        d.show();
        WAIT_EXPOSED(&d);
        QCOMPARE(d.content()->size(), QSize(960, 680));
        QCOMPARE(d.pb_Register->geometry(), QRect(792, 640, 148, 20));
        QCOMPARE(d.pb_Cancel->geometry(), QRect(692, 640, 88, 20));
        const QSize standard = d.size();
        d.resize(standard + QSize(100, 0));
        WAIT_COMPARE(d.content()->width(), 1060);
        QCOMPARE(d.gb_Pet->width(), 536);
        QCOMPARE(d.ta_Marks->width(), 384);
        QCOMPARE(d.cb_Tasso->width(), 1020);
        QCOMPARE(d.gb_Owner->width(), 472);
        QCOMPARE(d.pb_Register->x(), 892);
        QCOMPARE(d.tf_PetName->width(), 384);
        d.resize(standard + QSize(0, 100));
        WAIT_COMPARE(d.content()->height(), 780);
        QCOMPARE(d.gb_Owner->height(), 496);
        QCOMPARE(d.gb_Pet->height(), 496);
        QCOMPARE(d.ta_Marks->height(), 184);
        QCOMPARE(d.cb_Tasso->y(), 609);
        QCOMPARE(d.pb_Register->y(), 740);
        QCOMPARE(d.pb_Cancel->y(), 740);
        QCOMPARE(d.lbl_Static1->y(), 41);
        // Never smaller than its design; Standard size returns to it.
        d.resize(300, 200);
        WAIT_VERIFY(d.content()->width() >= 960 && d.content()->height() >= 680);
        d.resize(standard + QSize(250, 120));
        QVERIFY(d._WindowSize_Action());
        WAIT_COMPARE(d.content()->size(), QSize(960, 680));
    }

    void tabOrder() {
        TASSOWindow d(*app(), Services::get());
        d.show();
        WAIT_EXPOSED(&d);
        d.activateWindow();
        WAIT_ACTIVE(&d);
        d.cb_TassoUser->setFocus(Qt::TabFocusReason);
        // cb_TassoHolder is hidden and pb_Register disabled: neither is reached.
        const QStringList order{
            "cb_TassoUser",    "tf_Mail",     "tf_Name",        "pm_Salutation",  "pm_Title",
            "tf_FirstName",    "tf_Lastname", "tf_Street",      "pm_Country",     "tf_ZIP",
            "tf_City",         "tf_PhoneInt", "tf_PhonePrefix", "tf_Phone",       "tf_MobileInt",
            "tf_MobilePrefix", "tf_Mobile",   "tf_PetName",     "tf_Transponder", "pm_Genre",
            "pm_Breed",        "tf_Colour",   "pm_Sex",         "pm_Neutered",    "dc_DOB",
            "ta_Marks",        "cb_Tasso",    "cb_TassoInfo",   "pb_Cancel"};
        QCOMPARE(tabWalk(int(order.size()) + 4).mid(0, order.size()), order);
    }

    // ---- loading

    void loadShelterAccount_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("one tasso row") << 1;
        QTest::newRow("no tasso row") << 0;
        QTest::newRow("two tasso rows") << 2;
    }
    void loadShelterAccount() {
        QFETCH(int, rows);
        if (rows > 0)
            TassoStore(f->db()).store(account());
        if (rows > 1) // as an earlier run could leave it
            f->db().execute(QStringLiteral("INSERT INTO tasso (mail, tasso_key) VALUES (?, ?)"),
                            {"second@x.example", "KEY-X"});
        const QString pet = mia();
        TASSOWindow* d = load("", pet, "");
        QVERIFY(d->mRegistrationForOrg);
        QVERIFY(d->cb_TassoHolder->isHidden());
        QCOMPARE(d->mCurrentTask, 1);
        QCOMPARE(d->mCurrentChangeTask, 0);
        QCOMPARE(d->mCurrentPetGUID, pet);
        QVERIFY(f->services.alerts.isEmpty()); // no question for a new registration
        QCOMPARE(d->lbl_Static2->text(), QStringLiteral("Processing the holder data."));
        if (rows == 1) {
            QCOMPARE(d->tf_Mail->text(), QStringLiteral("shelter@x.example"));
            QCOMPARE(d->pm_Country->Text(), QStringLiteral("AT"));
            QCOMPARE(d->pm_Title->Text(), QStringLiteral("Dr."));
            // The stored codes stand, an empty one too.
            QCOMPARE(d->tf_PhoneInt->text(), QStringLiteral("+43"));
            QCOMPARE(d->tf_MobileInt->text(), QString());
            QCOMPARE(d->tf_MobilePrefix->text(), QStringLiteral("660"));
        } else {
            QCOMPARE(d->tf_Mail->text(), QString());
            QCOMPARE(d->tf_City->text(), QString());
        }
        // The animal, whatever the holder.
        QCOMPARE(d->tf_PetName->text(), QStringLiteral("Mia"));
        QCOMPARE(d->pm_Genre->Text(), QStringLiteral("Dog"));
        QCOMPARE(d->pm_Breed->Text(), QStringLiteral("Beagle"));
        QCOMPARE(d->pm_Sex->Text(), QStringLiteral("Female")); // letter case ignored
        QCOMPARE(d->dc_DOB->Date(), QDate(2019, 12, 24));
        QCOMPARE(d->ta_Marks->Text(), QStringLiteral("scar"));
        QCOMPARE(d->tf_Transponder->text(), QStringLiteral("276098106543210"));
        QVERIFY(disabledNames(d->holderFields() + d->petFields()).isEmpty());
        // The genre popup's handler ran: Register is enabled.
        QVERIFY(d->pb_Register->isEnabled());
    }

    // The private holder's way (the animal page never takes it).
    void loadPerson_data() {
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("entries");
        QTest::newRow("row and entries") << true << true;
        QTest::newRow("row, no entries") << true << false;
        QTest::newRow("no row, entries") << false << true;
    }
    void loadPerson() {
        QFETCH(bool, row);
        QFETCH(bool, entries);
        const QString person = row ? ListData::person(f->db(), {{"salutation", "Mr."},
                                                                {"firstname", "Bo"},
                                                                {"lastname", "Berg"},
                                                                {"street", "Weg 2"},
                                                                {"country", "SK"},
                                                                {"zip", "81101"},
                                                                {"city", "Bratislava"}})
                                   : Guid::make();
        if (entries) {
            ListData::com(f->db(), person, "Phone", "02 1234 567");
            ListData::com(f->db(), person, "Phone", "second");
            ListData::com(f->db(), person, "Mobile", "0905 111");
            ListData::com(f->db(), person, "eMail", "bo@x.example");
        }
        TassoStore(f->db()).store(account());
        TASSOWindow* d = load("", mia(), ""); // first the shelter, then the person
        d->LoadData(person, "", "");
        QVERIFY(!d->mRegistrationForOrg);
        QVERIFY(d->cb_TassoHolder->isVisible());
        QVERIFY(d->cb_TassoHolder->isChecked());
        QCOMPARE(d->mCurrentPeopleGUID, person);
        QCOMPARE(d->tf_Phone->text(), entries ? QStringLiteral("02 1234 567") : QString());
        QCOMPARE(d->tf_Mobile->text(), entries ? QStringLiteral("0905 111") : QString());
        QCOMPARE(d->tf_Mail->text(), entries ? QStringLiteral("bo@x.example") : QString());
        // Not written from a person: the organisation and the area codes.
        QCOMPARE(d->tf_Name->text(), QStringLiteral("Tierheim Wien"));
        QCOMPARE(d->tf_PhonePrefix->text(), QStringLiteral("1"));
        if (row) {
            QCOMPARE(d->tf_Lastname->text(), QStringLiteral("Berg"));
            QCOMPARE(d->pm_Country->Text(), QStringLiteral("SK"));
            // The country's handler wrote its code into both fields.
            QCOMPARE(d->tf_PhoneInt->text(), QStringLiteral("+421"));
            QCOMPARE(d->tf_MobileInt->text(), QStringLiteral("+421"));
        } else {
            QCOMPARE(d->tf_Lastname->text(), QStringLiteral("Adler"));
        }
        // The animal group was not filled again.
        QCOMPARE(d->tf_PetName->text(), QStringLiteral("Mia"));
    }

    void changeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("changeTask");
        QTest::addColumn<bool>("holderDisabled");
        QTest::newRow("holder data") << int(Services::Action) << 100 << false;
        QTest::newRow("pet data") << int(Services::Cancel) << 110 << true;
    }
    void changeQuestion() {
        QFETCH(int, answer);
        QFETCH(int, changeTask);
        QFETCH(bool, holderDisabled);
        TassoStore(f->db()).store(account());
        f->services.answers = {answer};
        TASSOWindow* d = load("", mia(), "4711");
        QCOMPARE(f->services.alerts.size(), 1);
        QCOMPARE(f->services.alerts.first().text, Strings::kTasso_RegChange());
        QCOMPARE(f->services.alerts.first().buttons,
                 (QStringList{Strings::kTasso_Owner(), Strings::kTasso_Pet(), QString()}));
        QCOMPARE(d->mCurrentTask, 7);
        QCOMPARE(d->mCurrentChangeTask, changeTask);
        QCOMPARE(d->mCurrentRefID, QStringLiteral("4711"));
        QCOMPARE(disabledNames(d->holderFields()).size(), holderDisabled ? 16 : 0);
        QCOMPARE(disabledNames(d->petFields()).size(), holderDisabled ? 0 : 9);
        // The texts for changes were asked for.
        const QList<QJsonObject> asked = servers.registry->requests("/v3/StaticTexts");
        QVERIFY(!asked.isEmpty());
        QVERIFY(asked.last().value("rawQuery").toString().contains("staticTextForChanges=true"));

        // The next animal starts from a clean dialog.
        d->cb_Tasso->setChecked(true);
        d->ErrorProvider1->ShowError(d->tf_City, "x");
        d->LoadData("", mia(), "");
        QVERIFY(disabledNames(d->holderFields() + d->petFields()).isEmpty());
        QVERIFY(!d->cb_Tasso->isChecked());
        QVERIFY(marked(*d).isEmpty());
        QCOMPARE(d->mCurrentTask, 1);
        QCOMPARE(d->mCurrentChangeTask, 0);
    }

    // Stored texts the popups lack leave them without a choice; no date of
    // birth leaves the date empty; an unknown genre selects nothing and
    // offers no breeds.
    void storedTextsMissing() {
        const QString pet = ListData::pet(f->db(), {{"name", "Rex"},
                                                    {"genre", "Lizard"},
                                                    {"breed", "Beagle"},
                                                    {"sex", "Zwitter"},
                                                    {"neutered", "maybe"},
                                                    {"day_of_birth", ""}});
        TASSOWindow* d = load("", pet, "");
        QCOMPARE(d->pm_Genre->ListIndex(), -1);
        QCOMPARE(d->pm_Breed->ListIndex(), -1);
        QCOMPARE(d->pm_Breed->RowCount(), 0);
        QCOMPARE(d->pm_Sex->ListIndex(), -1);
        QCOMPARE(d->pm_Neutered->ListIndex(), -1);
        QVERIFY(!d->dc_DOB->Checked());
        QVERIFY(d->pm_Genre->isEnabled());
        // The genre list in the order it was entered.
        QCOMPARE(d->pm_Genre->List(0), QStringLiteral("Dog"));
        const Registry::AnimalRequest r = d->request();
        QCOMPARE(r.animal.genre, QString());
        QVERIFY(!r.animal.dateOfBirth.isValid());
    }

    // ---- the check and the handlers

    void validate_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("disabled"); // the field disabled, as a change leaves it
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("all met") << ""
                                 << "" << false << QStringList();
        QTest::newRow("mail of 1") << "tf_Mail"
                                   << "a" << false << QStringList{"tf_Mail"};
        QTest::newRow("mail of 2 without @") << "tf_Mail"
                                             << "ab" << false << QStringList();
        QTest::newRow("street of 3") << "tf_Street"
                                     << "Weg" << false << QStringList{"tf_Street"};
        QTest::newRow("street of four blanks") << "tf_Street"
                                               << "    " << false << QStringList();
        QTest::newRow("ZIP of 3") << "tf_ZIP"
                                  << "123" << false << QStringList{"tf_ZIP"};
        QTest::newRow("city of 2") << "tf_City"
                                   << "Ul" << false << QStringList{"tf_City"};
        QTest::newRow("city of 2, disabled") << "tf_City"
                                             << "Ul" << true << QStringList();
        QTest::newRow("empty first name") << "tf_FirstName"
                                          << "" << false << QStringList{"tf_FirstName"};
        QTest::newRow("last name of 1, disabled") << "tf_Lastname"
                                                  << "X" << true << QStringList();
    }
    void validate() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, disabled);
        QFETCH(QStringList, marks);
        TASSOWindow* d = load("", mia(), "");
        fillValid(*d);
        if (!field.isEmpty()) {
            auto* edit = d->content()->findChild<QLineEdit*>(field);
            edit->setText(text);
            edit->setEnabled(!disabled);
        }
        f->services.beeps = 0;
        d->Validate();
        QCOMPARE(marked(*d), marks);
        QCOMPARE(d->mValidate, marks.isEmpty() ? 0 : 1);
        QCOMPARE(f->services.beeps, marks.isEmpty() ? 0 : 1);
        QCOMPARE(f->services.messages,
                 marks.isEmpty() ? QStringList() : QStringList{Strings::kError_NoSave()});
    }

    // The consent box: unchecked it is marked; ticked beside a text that
    // never came it is not what is missing, the text is (and Register stays
    // disabled meanwhile).
    void consent_data() {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("message");
        QTest::newRow("checked with its text") << kTexts << true << false << QString();
        QTest::newRow("unchecked") << kTexts << false << true << Strings::kError_NoSave();
        QTest::newRow("checked, no text")
            << kNoHolderText << true << false << Strings::kTasso_TextsMissing();
        QTest::newRow("unchecked, no text")
            << kNoHolderText << false << true << Strings::kError_NoSave();
    }
    void consent() {
        QFETCH(QString, texts);
        QFETCH(bool, checked);
        QFETCH(bool, marked);
        QFETCH(QString, message);
        TASSOWindow* d = load("", mia(), "", texts);
        fillValid(*d);
        d->cb_Tasso->setChecked(checked);
        if (texts == kNoHolderText) {
            QCOMPARE(d->lbl_Static2->text(), Strings::kTasso_TextsMissing());
            QVERIFY(!d->pb_Register->isEnabled());
        } else {
            QVERIFY(d->pb_Register->isEnabled());
        }
        d->Validate();
        QCOMPARE(d->mValidate, message.isEmpty() ? 0 : 1);
        QCOMPARE(f->services.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(bool(d->ErrorProvider1->Mark(d->cb_Tasso)), marked);
        if (marked) {
            QCOMPARE(d->ErrorProvider1->GetMessage(d->cb_Tasso), Strings::kError_TassoConsent());
            // Ticking the box clears its mark, Register stays as it was.
            d->pb_Register->setEnabled(false);
            d->cb_Tasso->toggle();
            QVERIFY(!d->ErrorProvider1->Mark(d->cb_Tasso));
            QVERIFY(!d->pb_Register->isEnabled());
        }
    }

    // A registry that never answers: LoadData fills the dialog and returns,
    // this thread's timers keep running while the texts are awaited, also
    // after a paint with Qt's pool held to one thread as on one processor
    // (a loading line in their place, Register disabled whatever is
    // edited), and Cancel ends the fetch.
    void silentRegistryKeepsNobodyWaiting() {
        const QtPoolOfOne pool;
        SilentRegistry silent;
        QVERIFY(writeRegistrySettings(f->home, silent.address()));
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        QPointer<TASSOWindow> d = DialogFactory::get().showTassoPet();
        d->LoadData("", mia(), "");
        QVERIFY(d->isLoadingTexts());
        QCOMPARE(d->tf_PetName->text(), QStringLiteral("Mia"));
        const int before = ticks;
        WAIT_VERIFY(ticks >= before + 5 && silent.taken() == 1);
        // Painted while the fetch waits for the registry: a fetch in Qt's
        // pool would hold this paint until the fetch gave up.
        d->grab();
        const int painted = ticks;
        WAIT_VERIFY(ticks >= painted + 5);
        QVERIFY(d->isLoadingTexts());
        for (QLabel* label : {d->lbl_Static1, d->lbl_Static2, d->lbl_Static3})
            QCOMPARE(label->text(), Strings::kTasso_TextsLoading());
        fillValid(*d);
        d->tf_Colour->setText("grey");
        QVERIFY(!d->pb_Register->isEnabled());
        d->pb_Cancel->click();
        WAIT_VERIFY(!d);
        WAIT_COMPARE(Registry::textFetchesRunning(), 0);
        WAIT_COMPARE(silent.open(), 0);
        QCOMPARE(f->services.beeps, 0); // stopped, not failed
    }

    // Without the registry's address or the vendor's account the texts'
    // place names the missing setting; Register names it before it checks
    // anything else.
    void missingSettingNamed() {
        QVERIFY(writeRegistrySettings(f->home, QString()));
        const QString notSetUp = Strings::kTasso_SettingMissing().arg("tasso_RegistryAddress");
        TASSOWindow* d = DialogFactory::get().showTassoPet();
        d->LoadData("", mia(), "");
        QVERIFY(!d->isLoadingTexts());
        QCOMPARE(d->lbl_Static1->text(), notSetUp);
        QVERIFY(!d->pb_Register->isEnabled());

        QVERIFY(writeRegistrySettings(f->home, servers.registry->address()));
        d = load("", mia(), "");
        d->tf_Mail->clear();
        d->cb_Tasso->setChecked(true);
        QVERIFY(d->pb_Register->isEnabled());
        QVERIFY(writeRegistrySettings(f->home, servers.registry->address(), QString()));
        f->services.beeps = 0;
        d->pb_Register->click();
        QCOMPARE(f->services.messages,
                 QStringList{Strings::kTasso_SettingMissing().arg("tasso_VendorPassword")});
        QCOMPARE(f->services.beeps, 1);
        QCOMPARE(marked(*d), QStringList());
        QVERIFY(!d->isSending());
    }

    void fieldHandlers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("enabled");
        for (const char* name : {"tf_Mail", "tf_City", "tf_Transponder", "tf_MobilePrefix"}) {
            QTest::newRow(qPrintable(QString(name) + " enabled")) << name << true;
            QTest::newRow(qPrintable(QString(name) + " disabled")) << name << false;
        }
    }
    void fieldHandlers() {
        QFETCH(QString, field);
        QFETCH(bool, enabled);
        TASSOWindow d(*app(), Services::get());
        auto* edit = d.content()->findChild<QLineEdit*>(field);
        d.ErrorProvider1->ShowError(edit, "mark");
        d.ErrorProvider1->ShowError(d.tf_Street, "other");
        edit->setEnabled(enabled);
        edit->setText("12");
        QCOMPARE(bool(d.ErrorProvider1->Mark(edit)), !enabled);
        QVERIFY(d.ErrorProvider1->Mark(d.tf_Street)); // other marks stay
        QCOMPARE(d.pb_Register->isEnabled(), enabled);
    }

    // Popups, the date and the text area behave alike.
    void otherControls() {
        TASSOWindow d(*app(), Services::get());
        d.pm_Sex->setEnabled(false);
        d.pm_Sex->setListIndex(1);
        QVERIFY(!d.pb_Register->isEnabled());
        d.dc_DOB->SetDate(QDate(2020, 1, 1));
        QVERIFY(d.pb_Register->isEnabled());
        d.pb_Register->setEnabled(false);
        d.ta_Marks->SetText("white paw");
        QVERIFY(d.pb_Register->isEnabled());
        // The genre popup acts also while disabled, and loads its breeds.
        d.pb_Register->setEnabled(false);
        d.pm_Genre->setEnabled(false);
        d.pm_Genre->setListIndex(1); // "Cat"
        QVERIFY(d.pb_Register->isEnabled());
        QCOMPARE(d.pm_Breed->ListIndex(), -1);
        QVERIFY(d.pm_Breed->RowCount() > 0);
        QVERIFY(!rowsOf(*d.pm_Breed).contains(QStringLiteral("Beagle")));
    }

    void countryCodes_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        TASSOWindow d(*app(), Services::get());
        const QStringList rows = rowsOf(*d.pm_Country);
        QTest::newRow("SK") << int(rows.indexOf("SK")) << "+421";
        QTest::newRow("AD") << int(rows.indexOf("AD")) << "+";
        QTest::newRow("second CH row") << int(rows.lastIndexOf("CH")) << "+41";
        QTest::newRow("separator") << int(rows.indexOf("-")) << "typed";
    }
    void countryCodes() {
        QFETCH(int, row);
        QFETCH(QString, code);
        TASSOWindow d(*app(), Services::get());
        d.tf_PhoneInt->setText("typed");
        d.tf_MobileInt->setText("typed");
        d.pb_Register->setEnabled(false);
        d.ErrorProvider1->ShowError(d.pm_Country, "mark");
        d.pm_Country->setEnabled(false); // acts whether enabled or not
        d.pm_Country->setListIndex(row);
        QCOMPARE(d.tf_PhoneInt->text(), code);
        QCOMPARE(d.tf_MobileInt->text(), code);
        QVERIFY(!d.ErrorProvider1->Mark(d.pm_Country));
        QVERIFY(d.pb_Register->isEnabled());
    }

    void markClickShowsItsMessage() {
        TASSOWindow d(*app(), Services::get());
        d.ErrorProvider1->ShowError(d.tf_ZIP, Strings::kError_TassoZIP());
        QVERIFY(!d.ErrorProvider1_MouseDown(d.tf_ZIP, 1, 1));
        QCOMPARE(f->services.messages, QStringList{Strings::kError_TassoZIP()});
    }

    // ---- Register

    // The shelter as holder, a new registration: the body the dialog sends,
    // then the answer stored, the page told and the dialog closed.
    void registerNewAnimal() {
        TassoStore(f->db()).store(account());
        const QString pet = mia();
        f->services.fixedNow = QDateTime(QDate(2026, 4, 1), QTime(9, 0));
        QStringList told;
        TASSOWindow* d = load("", pet, "");
        d->setStoredHandler([&](const QString& guid) { told << guid; });
        QPointer<TASSOWindow> open(d);
        d->cb_Tasso->setChecked(true);
        d->cb_TassoUser->setChecked(true);
        servers.registry->answer("/v3/Animals", 200,
                                 R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711})");
        d->pb_Register->click();
        QVERIFY(!d->pb_Register->isEnabled());
        WAIT_VERIFY(open.isNull() || !open->isVisible());
        const QList<QJsonObject> sent = servers.registry->requests("/v3/Animals");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("method").toString(), QStringLiteral("POST"));
        const QJsonObject body =
            QJsonDocument::fromJson(sent.first().value("body").toString().toUtf8()).object();
        QCOMPARE(body.keys().size(), 10);
        QCOMPARE(body.value("IsRegistrationForOrg"), QJsonValue(true));
        QCOMPARE(body.value("OptionPostalConfirmation"), QJsonValue(false));
        QCOMPARE(body.value("ConfirmationEmailAddress").toString(),
                 QStringLiteral("shelter@x.example"));
        const QJsonObject animal = body.value("Animal").toObject();
        QCOMPARE(animal.value("Species").toString(), QStringLiteral("H"));
        QCOMPARE(animal.value("Gender"), QJsonValue(2));
        QCOMPARE(animal.value("Neutered"), QJsonValue(1));
        QCOMPARE(animal.value("DateOfBirth").toString(), QStringLiteral("24.12.2019"));
        QCOMPARE(animal.value("Breed").toString(), QStringLiteral("Beagle"));
        QCOMPARE(body.value("UserAuthentication").toObject().value("RegistrationKey").toString(),
                 QStringLiteral("KEY-9"));
        QCOMPARE(petText(f->db(), pet, "tasso_refid"), QStringLiteral("4711"));
        QCOMPARE(petText(f->db(), pet, "register"), QStringLiteral("Tasso"));
        QCOMPARE(petText(f->db(), pet, "day_of_registration"), QStringLiteral("2026-04-01"));
        QCOMPARE(told, QStringList{pet});
        QCOMPARE(f->services.messages,
                 QStringList{Registry::fillSuccess(Strings::kTasso_Success(), "Mia", 4711)});
    }

    // A failed check sends nothing; a refused answer leaves the dialog open
    // and Register disabled until a change.
    void failedCheckAndRefusal() {
        TASSOWindow* d = load("", mia(), "");
        d->pb_Register->click();
        QVERIFY(servers.registry->requests("/v3/Animals").isEmpty());
        QCOMPARE(f->services.beeps, 2);
        QVERIFY(d->pb_Register->isEnabled());
        fillValid(*d);
        d->pb_Register->click();
        WAIT_VERIFY(!d->isSending());
        QCOMPARE(f->services.messages.last(), QStringLiteral("no"));
        QVERIFY(d->isVisible());
        QVERIFY(!d->pb_Register->isEnabled());
        d->tf_Colour->setText("black");
        QVERIFY(d->pb_Register->isEnabled());
    }

    // A day of birth whose typing the field refused is sent nowhere:
    // Register refuses as the check does, also while the text is still being
    // typed, and the field keeps its own mark; corrected, the date is sent.
    void aRefusedDateSendsNothing() {
        TassoStore(f->db()).store(account());
        TASSOWindow* d = load("", mia(), "");
        d->cb_Tasso->setChecked(true);
        d->cb_TassoUser->setChecked(true);
        DateTyping::typeOver(d->dc_DOB, QStringLiteral("1.1.1850"));
        d->pb_Register->click();
        QCOMPARE(busyConnections(), 0);
        QVERIFY(servers.registry->requests("/v3/Animals").isEmpty());
        QCOMPARE(f->services.messages, QStringList{Strings::kError_NoSave()});
        QVERIFY(d->dc_DOB->Refused());
        QVERIFY(!d->ErrorProvider1->Mark(d->dc_DOB));
        QVERIFY(d->isVisible());
        QVERIFY(d->pb_Register->isEnabled());

        servers.registry->answer("/v3/Animals", 200,
                                 R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711})");
        DateTyping::typeOver(d->dc_DOB, QStringLiteral("24.12.2018"));
        d->pb_Register->click();
        WAIT_COMPARE(servers.registry->requests("/v3/Animals").size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(
                servers.registry->requests("/v3/Animals").first().value("body").toString().toUtf8())
                .object();
        QCOMPARE(body.value("Animal").toObject().value("DateOfBirth").toString(),
                 QStringLiteral("24.12.2018"));
    }

    // A change goes to the animal's own address; a reference that is no
    // number sends nothing.
    void changeAddress_data() {
        QTest::addColumn<QString>("refID");
        QTest::addColumn<bool>("sent");
        QTest::newRow("a number") << "4711" << true;
        QTest::newRow("a path") << "1/../../v3/Users" << false;
    }
    void changeAddress() {
        QFETCH(QString, refID);
        QFETCH(bool, sent);
        TassoStore(f->db()).store(account("Ul")); // two letters, disabled in a pet change
        f->services.answers = {Services::Cancel}; // "Pet data"
        TASSOWindow* d = load("", mia(), refID);
        d->cb_Tasso->setChecked(true);
        d->tf_Colour->setText("grey");
        servers.registry->answer("/v3/Animals/4711", 200,
                                 R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":0})");
        d->pb_Register->click();
        if (!sent) {
            QCOMPARE(f->services.messages.last(), Strings::kTasso_ReferenceInvalid());
            QVERIFY(!d->isSending());
            QCOMPARE(busyConnections({d}), 0);
            QVERIFY(servers.registry->requests().size() ==
                    servers.registry->requests("/v3/StaticTexts").size());
            return;
        }
        WAIT_VERIFY(!servers.registry->requests("/v3/Animals/4711").isEmpty());
        const QJsonObject request = servers.registry->requests("/v3/Animals/4711").first();
        QCOMPARE(request.value("method").toString(), QStringLiteral("PUT"));
        const QJsonObject body =
            QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
        QCOMPARE(body.value("ChangeTask"), QJsonValue(110));
        QCOMPARE(body.value("AnimalHolder").toObject().value("City").toString(),
                 QStringLiteral("Ul"));
        QCOMPARE(body.value("AnimalHolderAuthorization"), body.value("AnimalHolder"));
    }

    // Register for a second animal while the first one's answer is out: the
    // dialog only comes to the front, and the answer lands in the first
    // animal's row.
    void secondLoadWhileSending() {
        TassoStore(f->db()).store(account());
        const QString first = mia();
        const QString second = ListData::pet(f->db(), {{"name", "Bello"}, {"genre", "Dog"}});
        TASSOWindow* d = load("", first, "");
        fillValid(*d);
        servers.registry->answer("/v3/Animals", 200,
                                 R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":99})",
                                 "application/json", 1.5);
        d->pb_Register->click();
        QVERIFY(d->isSending());
        d->LoadData("", second, "");
        QCOMPARE(d->mCurrentPetGUID, first);
        QCOMPARE(d->tf_PetName->text(), QStringLiteral("Mia"));
        d->close(); // the answer is kept after Cancel too
        WAIT_COMPARE(petText(f->db(), first, "tasso_refid"), QStringLiteral("99"));
        QCOMPARE(petText(f->db(), second, "tasso_refid"), QStringLiteral("<null>"));
    }

    // Register, Cancel, open again: the request goes on, and the dialog
    // opened meanwhile waits for it (the waiting line, Register disabled,
    // also after an edit) and sends no second one. What the registry
    // answers after Cancel is still handled: an acceptance is stored once
    // in the animal's row and closes a dialog that shows the same animal,
    // while one that shows another animal stays open and may send its own,
    // as it may after a refusal or when the registry never answered.
    void oneAnimalRequestInTheWholeProgram_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sameAnimal");
        QTest::newRow("accepted, same animal") << "accepted" << true;
        QTest::newRow("accepted, another animal") << "accepted" << false;
        QTest::newRow("refused") << "refused" << true;
        QTest::newRow("no answer in time") << "none" << true;
    }
    void oneAnimalRequestInTheWholeProgram() {
        QFETCH(QString, answer);
        QFETCH(bool, sameAnimal);
        TassoStore(f->db()).store(account());
        const QString first = mia();
        const QString second = ListData::pet(f->db(), {{"name", "Bello"}, {"genre", "Dog"}});
        QPointer<TASSOWindow> d = load("", first, "");
        fillValid(*d);
        servers.registry->answerHeld(
            "/v3/Animals", 200,
            answer == "accepted" ? R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711})"
                                 : R"({"ReturnCode":3,"Message":"Known"})");
        if (answer == "none")
            Registry::setTestTimeouts(0, 0, 5000);
        d->pb_Register->click();
        QVERIFY(d->isSending());
        QVERIFY(d->lbl_Waiting->isVisible());
        QVERIFY(!d->pb_Register->isEnabled());
        d->pb_Cancel->click();
        WAIT_VERIFY(!d);
        QCOMPARE(busyConnections(), 1);

        d = load("", sameAnimal ? first : second, "");
        QVERIFY(waitsForTheRegistry(*d, [&] {
            fillValid(*d);
            d->tf_Colour->setText("black");
        }));
        d->pb_Register->click();
        d->pb_Register_Action();
        if (answer != "none")
            servers.registry->release();
        WAIT_VERIFY(!d || !d->isSending());
        QCOMPARE(servers.registry->requests("/v3/Animals").size(), 1);
        if (answer == "accepted") {
            QCOMPARE(petText(f->db(), first, "tasso_refid"), QStringLiteral("4711"));
            QCOMPARE(f->services.messages,
                     QStringList{Registry::fillSuccess(Strings::kTasso_Success(), "Mia", 4711)});
            if (sameAnimal) {
                WAIT_VERIFY(!d);
                return;
            }
            QCOMPARE(petText(f->db(), second, "tasso_refid"), QStringLiteral("<null>"));
        } else {
            QCOMPARE(f->services.messages,
                     QStringList{answer == "refused" ? QStringLiteral("Known")
                                                     : "Error: " + Strings::kTasso_ErrorTimeout()});
            QCOMPARE(petText(f->db(), first, "tasso_refid"), QStringLiteral("<null>"));
        }
        QVERIFY(d->isVisible());
        QVERIFY(d->lbl_Waiting->isHidden());
        QVERIFY(d->pb_Register->isEnabled());
        servers.registry->answer("/v3/Animals", 200, R"({"ReturnCode":3,"Message":"no"})");
        d->pb_Register->click();
        WAIT_COMPARE(servers.registry->requests("/v3/Animals").size(), 2);
    }

    // The program's factory: the animal dialog is one shared window, loaded for the animal asked
    // for.
    void theFactoryOpensTheSharedDialog() {
        DialogFactory& factory = DialogFactory::get();
        const QString first = mia();
        const QString second = ListData::pet(f->db(), {{"name", "Bello"}});
        servers.registry->answer("/v3/StaticTexts", 200, kTexts);
        QStringList told;
        factory.tassoPet({}, first, {}, [&](const QString& pet) { told << pet; });
        TASSOWindow* d = DialogFactory::get().shownTassoPet();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->tf_PetName->text(), QStringLiteral("Mia"));
        factory.tassoPet({}, second, {}, [&](const QString& pet) { told << pet; });
        QCOMPARE(DialogFactory::get().shownTassoPet(), d);
        waitForTexts(*d);
        QCOMPARE(d->tf_PetName->text(), QStringLiteral("Bello"));
        QCOMPARE(d->findChildren<QDialog*>().size(), 0);
        fillValid(*d);
        servers.registry->answer("/v3/Animals", 200,
                                 R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":12})");
        QPointer<TASSOWindow> open(d);
        d->pb_Register->click();
        WAIT_VERIFY(open.isNull() || !open->isVisible());
        QCOMPARE(told, QStringList{second});
        QCOMPARE(petText(f->db(), second, "tasso_refid"), QStringLiteral("12"));
    }

    void cancelCloses() {
        TASSOWindow* d = load("", mia(), "");
        QPointer<TASSOWindow> open(d);
        d->tf_Colour->setText("x");
        d->pb_Cancel->click();
        QVERIFY(!DialogFactory::get().shownTassoPet());
        QVERIFY(servers.registry->requests("/v3/Animals").isEmpty());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTassoWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tasso_window.moc"
