// The animal registration without a window: the registry's codes for the
// shelter's texts in both languages (letter case, umlauts composed and
// decomposed, plurals, nothing chosen), the date of birth, the request's
// body to the byte for a new registration and both kinds of change, the
// address (only a whole-number reference reaches a change's path), the
// success message's placeholders, and the exchange against the fake
// registry: every kind of answer and failure with the animal's row, the
// messages and beeps as expected.

#include "ListData.h"
#include "Patience.h"
#include "RegistryFixture.h"

#include "base/Guid.h"
#include "db/PetStore.h"
#include "registry/AnimalRegistration.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RegistryStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Registry;

namespace {

// The values are chosen for the body test: an umlaut and a sharp s for UTF-8, quotes and a line
// break for JSON escaping, and one consent that differs from the other two. The animal and the
// holder are filled by position, so the order of the values has to follow the order of their
// fields.
AnimalRequest sampleRequest() {
    AnimalRequest r;
    r.task = NewRegistration;
    r.accountEmail = "account@shelter.example";
    r.registrationKey = "KEY-123";
    r.confirmationEmail = "holder@x.example";
    r.consentUser = false;
    r.consentHolder = true;
    r.consentInfo = true;
    r.animal = {"Katze",           "Weiblich", "Kastriert",        "Europäisch Kurzhaar",
                QDate(2015, 3, 5), "Mia",      "schwarz \"weiß\"", "Narbe\nlinks",
                "276098106543210"};
    r.holder = {
        "Tierheim Nord", "Frau", "Dr.", "Adler",  "Ada", "Hafen 2", "DE", "20457",
        "Hamburg",       "+49",  "40",  "123456", "",    "",        "",   "holder@x.example"};
    r.registrationForOrg = true;
    r.postalConfirmation = false;
    return r;
}

Settings sampleSettings() {
    return {QStringLiteral("https://registry.example"), QStringLiteral("Quillmoor"),
            QStringLiteral("secret&pw")};
}

// The holder's block as it must appear in the body, with the values of sampleRequest() in the same
// order. Empty phone fields stay in as empty strings. A change carries this block twice, so both
// body tests use it.
const char* const kHolder =
    R"({"CompanyOrganization":"Tierheim Nord","Salutation":"Frau","Title":"Dr.",)"
    R"("Lastname":"Adler","Firstname":"Ada","Street":"Hafen 2","Country":"DE",)"
    R"("PostalCode":"20457","City":"Hamburg","Fon1IntAreaCode":"+49","Fon1AreaCode":"40",)"
    R"("Fon1":"123456","FonMobileIntAreaCode":"","FonMobileAreaCode":"","FonMobile":"",)"
    R"("Email":"holder@x.example"})";

// The column name is put into the SQL text because a placeholder can only stand for a value; pass
// only fixed column names here. IFNULL turns NULL into a visible word, so a column never written
// can be told from one holding an empty text.
QString petRow(Database& db, const QString& guid, const QString& column) {
    return db
        .select(
            QStringLiteral("SELECT IFNULL(%1, '<null>') AS v FROM pet WHERE GUID = ?").arg(column),
            {guid})
        .text(QStringLiteral("v"));
}

} // namespace

// The servers are started once and shared by all tests, so answers and recorded requests of one
// row are still there in the next. A test that counts requests has to clear them first.
class TestAnimalRegistration : public QObject {
    Q_OBJECT

    RegistryServers servers;

private Q_SLOTS:
    // Has to succeed before anything else: when it fails, Qt Test skips the other tests. It also
    // comes before the data functions, which is why noAnswer_data() can already ask the servers
    // for their addresses.
    void initTestCase() {
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }
    // Runs after every row, a failed one too, so that the short deadline set by noAnswer() does
    // not reach the next exchange.
    void cleanup() { Registry::setTestTimeouts(0, 0, 0); }

    // ---- codes

    void species_data() {
        // The whole text has to match a known species in German or English, in any letter case. A
        // text without a code gives no value at all, which the test shows as "-", and the body
        // then leaves the member out.
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("code"); // "-": no Species member
        QTest::newRow("Hund") << "Hund"
                              << "H";
        QTest::newRow("Katze") << "Katze"
                               << "K";
        QTest::newRow("Vogel") << "Vogel"
                               << "3";
        QTest::newRow("Nager") << "Nager"
                               << "1";
        QTest::newRow("Reptil") << "Reptil"
                                << "-";
        QTest::newRow("Insekt") << "Insekt"
                                << "-";
        QTest::newRow("Exot") << "Exot"
                              << "-";
        QTest::newRow("Dog") << "Dog"
                             << "H";
        QTest::newRow("Cat") << "Cat"
                             << "K";
        QTest::newRow("Bird") << "Bird"
                              << "3";
        QTest::newRow("Rodent") << "Rodent"
                                << "1";
        QTest::newRow("Insect") << "Insect"
                                << "-";
        QTest::newRow("FRETTCHEN") << "FRETTCHEN"
                                   << "J";
        QTest::newRow("FERRET") << "FERRET"
                                << "J";
        QTest::newRow("katze small") << "katze"
                                     << "K";
        // A plural is another text, not a longer form of the same one: matching by the beginning
        // would wrongly give K.
        QTest::newRow("plural") << "Katzen"
                                << "-";
        // The text is compared as it stands, without trimming.
        QTest::newRow("trailing blank") << "Hund "
                                        << "-";
        // Letter case has to be ignored for umlauts too, so a comparison that folds only ASCII
        // letters would miss this row.
        QTest::newRow("BÄR") << "BÄR"
                             << "F";
        // The umlaut is written as a plain a followed by the combining diaeresis U+0308, in UTF-8
        // the bytes cc 88. It has to match the composed letter. In such literals a hex escape
        // takes in every hex digit after it, so the next character must not be 0 to 9 or a to f;
        // the r here ends it.
        QTest::newRow("Bär decomposed") << QString::fromUtf8("Ba\xcc\x88r") << "F";
        QTest::newRow("Schildkröte decomposed") << QString::fromUtf8("Schildkro\xcc\x88te") << "2";
        // The digit 0 and the letter O in the next row are different codes that look alike; keep
        // them apart when editing.
        QTest::newRow("sheep: digit zero") << "Schaf"
                                           << "0";
        QTest::newRow("donkey: letter O") << "Donkey"
                                          << "O";
        QTest::newRow("Echse") << "Echse"
                               << "I";
        QTest::newRow("Tenrek") << "TENREK"
                                << "L";
        QTest::newRow("nothing chosen") << ""
                                        << "-";
    }
    // The code is optional: value_or() turns a missing one into the table's "-", so a species
    // without a code and one with an empty code would not be confused.
    void species() {
        QFETCH(QString, genre);
        QFETCH(QString, code);
        QCOMPARE(speciesCode(genre).value_or(QStringLiteral("-")), code);
    }

    // Each text goes through both functions, and a text that one of them does not know gives 0
    // there. So a word for the sex must not count as neutered, nor the other way round.
    void sexAndNeutering_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("neutered");
        QTest::newRow("Männlich") << "Männlich" << 1 << 0;
        QTest::newRow("Männlich decomposed") << QString::fromUtf8("Ma\xcc\x88nnlich") << 1 << 0;
        QTest::newRow("MÄNNLICH") << "MÄNNLICH" << 1 << 0;
        QTest::newRow("Male") << "Male" << 1 << 0;
        QTest::newRow("Weiblich") << "Weiblich" << 2 << 0;
        QTest::newRow("female") << "female" << 2 << 0;
        QTest::newRow("Unknown") << "Unknown" << 0 << 0;
        QTest::newRow("Kastriert") << "Kastriert" << 0 << 1;
        QTest::newRow("Neutered") << "Neutered" << 0 << 1;
        // Contains the word of the row above, so a search within the text would give 1; only the
        // whole text may decide.
        QTest::newRow("Not Neutered") << "Not Neutered" << 0 << 0;
        QTest::newRow("nothing chosen") << "" << 0 << 0;
    }
    void sexAndNeutering() {
        QFETCH(QString, text);
        QFETCH(int, gender);
        QFETCH(int, neutered);
        QCOMPARE(genderCode(text), gender);
        QCOMPARE(neuteredCode(text), neutered);
    }

    // Day and month go without a leading zero, so 5 March is "5.3.", not "05.03.". An invalid date
    // gives an empty text.
    void dateOfBirth_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("5.3.2015") << QDate(2015, 3, 5) << "5.3.2015";
        QTest::newRow("24.12.2019") << QDate(2019, 12, 24) << "24.12.2019";
        QTest::newRow("none") << QDate() << "";
    }
    // Checks the text twice, once from the function itself and once as read back from the finished
    // body, so the body cannot use a format of its own.
    void dateOfBirth() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(dateOfBirthText(date), text);
        AnimalRequest r = sampleRequest();
        r.animal.dateOfBirth = date;
        const QJsonObject body =
            QJsonDocument::fromJson(animalRegistrationBody(r, sampleSettings()))
                .object()
                .value("Animal")
                .toObject();
        QCOMPARE(body.value("DateOfBirth").toString(), text);
    }

    // ---- the body

    void newRegistrationBody() {
        // Compared byte by byte, so the order of the members counts as well. A QJsonObject would
        // sort them by name, with Animal before Task. The raw strings keep the backslash and n of
        // the line break as the two characters JSON wants; the umlaut and the sharp s stand in
        // ordinary strings as their UTF-8 bytes, c3 a4 and c3 9f.
        const QByteArray expected =
            QByteArray(R"({"Task":1,"UserAuthentication":{"Email":"account@shelter.example",)"
                       R"("RegistrationKey":"KEY-123"},"Test":false,)"
                       R"("ConfirmationEmailAddress":"holder@x.example","Consents":[)"
                       R"({"Name":"UserAuthenticationDataProcessing","Checked":false},)"
                       R"({"Name":"PetHolderDataProcessing","Checked":true},)"
                       R"({"Name":"PetHolderOption1","Checked":true}],)"
                       R"("Animal":{"Species":"K","Gender":2,"Neutered":1,)") +
            QByteArray("\"Breed\":\"Europ\xc3\xa4isch Kurzhaar\",") +
            QByteArray(R"("DateOfBirth":"5.3.2015","AnimalName":"Mia",)") +
            QByteArray("\"Color\":\"schwarz \\\"wei\xc3\x9f\\\"\",") +
            QByteArray(R"("DistinguishingMarks":"Narbe\nlinks","TransponderNo":"276098106543210"},)"
                       R"("AnimalHolder":)") +
            kHolder +
            R"(,"IsRegistrationForOrg":true,"OptionPostalConfirmation":false,)"
            R"("Vendor":{"Username":"Quillmoor","Password":"secret&pw"}})";
        QCOMPARE(animalRegistrationBody(sampleRequest(), sampleSettings()), expected);
    }

    void changeBodies_data() {
        QTest::addColumn<int>("changeTask");
        QTest::newRow("holder data") << int(HolderChange);
        QTest::newRow("pet data") << int(PetChange);
    }
    // The beginning and the end are compared as bytes and the part between through the parsed
    // object. That way the test fixes where the members of a change stand without repeating the
    // whole body.
    void changeBodies() {
        QFETCH(int, changeTask);
        AnimalRequest r = sampleRequest();
        r.task = ChangeRegistration;
        r.changeTask = changeTask;
        r.animal.genre = "Reptil"; // no code: no Species member
        const QByteArray text = animalRegistrationBody(r, sampleSettings());
        QVERIFY(text.startsWith(QByteArray(R"({"Task":7,"ChangeTask":)") +
                                QByteArray::number(changeTask) +
                                R"(,"OptionTassoPetPassport":false,"OptionTassoBadge":false,)"
                                R"("AnimalHolderAuthorization":)" +
                                kHolder + R"(,"UserAuthentication":)"));
        const QJsonObject body = QJsonDocument::fromJson(text).object();
        // A new registration has 10 members; a change adds ChangeTask, the two options and
        // AnimalHolderAuthorization, which makes 14.
        QCOMPARE(body.keys().size(), 14);
        QCOMPARE(body.value("AnimalHolderAuthorization"), body.value("AnimalHolder"));
        const QJsonObject animal = body.value("Animal").toObject();
        QVERIFY(!animal.contains("Species"));
        QCOMPARE(animal.value("Gender"), QJsonValue(2));
        // The animal has 9 members with a species. Without a code that one is missing altogether,
        // neither empty nor null, and 8 remain.
        QCOMPARE(animal.size(), 8);
        QVERIFY(text.endsWith(R"("Vendor":{"Username":"Quillmoor","Password":"secret&pw"}})"));
    }

    // ---- the address

    void target_data() {
        // Task 1 is a new registration and 7 a change. The reference becomes the last part of a
        // change's path, so anything but a whole number gives no target: a slash would lead to
        // another path and a question mark would begin a query.
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected"); // "" for nothing sent
        QTest::newRow("new") << 1 << ""
                             << "POST https://registry.example/v3/Animals";
        // A new registration has no reference in its path, so a leftover one must neither appear
        // there nor stop the request.
        QTest::newRow("new ignores a reference") << 1 << "55"
                                                 << "POST https://registry.example/v3/Animals";
        QTest::newRow("change") << 7 << "4711"
                                << "PUT https://registry.example/v3/Animals/4711";
        // A minus sign is still part of a whole number.
        QTest::newRow("negative") << 7 << "-12"
                                  << "PUT https://registry.example/v3/Animals/-12";
        QTest::newRow("a path") << 7 << "1/../../v3/Users"
                                << "";
        QTest::newRow("a query") << 7 << "12?Test=true"
                                 << "";
        QTest::newRow("letters") << 7 << "12a"
                                 << "";
        // A number parser that skips blanks would let this through, so the text itself has to be
        // checked and not only the number read from it.
        QTest::newRow("blank") << 7 << " 12"
                               << "";
        QTest::newRow("empty") << 7 << ""
                               << "";
        QTest::newRow("no task") << 0 << ""
                                 << "";
    }
    void target() {
        QFETCH(int, task);
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        // No target becomes a null QString, which equals the table's empty text. The fully encoded
        // form shows the address as it would be sent.
        const std::optional<AnimalTarget> t = animalTarget(sampleSettings(), task, reference);
        QCOMPARE(t ? QString::fromLatin1(t->method) + ' ' + t->url.toString(QUrl::FullyEncoded)
                   : QString(),
                 expected);
    }

    // ---- the answer's helpers

    void storedReferenceNumber_data() {
        // More lenient than the address: the leading number is taken and 0 stands for none.
        // "12abc" gives 12 here, while animalTarget() refuses a text like "12a".
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("digits") << "815" << qint64(815);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("number then text") << "12abc" << qint64(12);
        QTest::newRow("no number") << "abc" << qint64(0);
        QTest::newRow("negative") << "-7" << qint64(-7);
        // 2^53 + 1 is the first whole number a double cannot hold; read through one it would come
        // out as 9007199254740992.
        QTest::newRow("beyond 2^53") << "9007199254740993" << qint64(9007199254740993LL);
    }
    void storedReferenceNumber() {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(storedReference(text), number);
    }

    void successText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "$petname$ has $refkey$."
                              << "Mia"
                              << "Mia has 4711.";
        QTest::newRow("other case") << "$PetName$/$REFKEY$"
                                    << "Mia"
                                    << "Mia/4711";
        // The inserted name is not searched again. Replacing the name first and the number in a
        // second pass would give "Bo 4711 = 4711".
        QTest::newRow("a name holding a placeholder") << "$petname$ = $refkey$"
                                                      << "Bo $refkey$"
                                                      << "Bo $refkey$ = 4711";
        QTest::newRow("no name") << "[$petname$]"
                                 << ""
                                 << "[]";
    }
    void successText() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(fillSuccess(text, name, 4711), expected);
    }

    // ---- the exchange against the fake registry

    void answers_data() {
        // Three ways to tell the user, told apart by the columns: a message box for success,
        // refusal and unreadable answers, a caution dialog for the message of a JSON answer with
        // another status than 200, and a beep for what the registry refused or garbled.
        QTest::addColumn<QString>("refID"); // stored for the animal at the press
        QTest::addColumn<bool>("rowThere"); // the animal's row exists
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("stored");  // tasso_refid afterwards ("<null>": untouched)
        QTest::addColumn<QString>("message"); // the one message box ("": none)
        QTest::addColumn<QString>("alert");   // the caution dialog's text ("": none)
        QTest::addColumn<int>("beeps");
        const QString success = fillSuccess(Strings::kTasso_Success(), "Mia", 4711);
        const QString unreadable200 = Strings::kTasso_Unreadable().arg(200);
        QTest::newRow("a new id") << "" << true << 200
                                  << R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711})"
                                  << "4711" << success << "" << 0;
        // A 0 in the answer to a change stands for no new reference, so the stored one is kept and
        // also shown in the success message.
        QTest::newRow("a change answered with 0")
            << "4711" << true << 200 << R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":0})"
            << "4711" << success << "" << 0;
        // The same answer without a stored reference leaves nothing to keep, so it counts as
        // unreadable although its ReturnCode is 0.
        QTest::newRow("0 and none stored")
            << "" << true << 200 << R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":0})"
            << "<null>" << unreadable200 << "" << 1;
        QTest::newRow("no id") << "" << true << 200 << R"({"ReturnCode":0,"Message":"ok"})"
                               << "<null>" << unreadable200 << "" << 1;
        // Only a JSON number is taken as the reference; digits in quotes are not converted.
        QTest::newRow("id given as text")
            << "" << true << 200 << R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":"5"})"
            << "<null>" << unreadable200 << "" << 1;
        // Must stay exact from the answer to the database and into the message. On the way through
        // a double the last digit would change from 3 to 2.
        QTest::newRow("2^53+1 exact")
            << "" << true << 200
            << R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":9007199254740993})"
            << "9007199254740993"
            << fillSuccess(Strings::kTasso_Success(), "Mia", 9007199254740993LL) << "" << 0;
        // The ReturnCode decides before the reference does: the 9 that comes with a refusal must
        // not be stored.
        QTest::newRow("refused") << "" << true << 200
                                 << R"({"ReturnCode":3,"Message":"No.","InternalReferenceId":9})"
                                 << "<null>"
                                 << "No."
                                 << "" << 1;
        // Status 200 is the only success. A 201 goes to the caution dialog even with ReturnCode 0
        // and a reference.
        QTest::newRow("201") << "" << true << 201
                             << R"({"ReturnCode":0,"Message":"Created?","InternalReferenceId":9})"
                             << "<null>"
                             << ""
                             << "Created?" << 1;
        QTest::newRow("400 JSON") << "" << true << 400 << R"({"Message":"Bad animal."})"
                                  << "<null>"
                                  << ""
                                  << "Bad animal." << 1;
        QTest::newRow("500 HTML") << "" << true << 500 << "<html>oops</html>"
                                  << "<null>" << Strings::kTasso_Unreadable().arg(500) << "" << 1;
        // The registry has accepted, but the animal's row is gone, so the update fails. This is
        // the program's own error and not the registry's, hence no beep; the exchange still ends
        // as failed.
        QTest::newRow("no pet row")
            << "" << false << 200 << R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711})"
            << "<null>"
            << "Error updating pet: " + Strings::kError_RowGone() << "" << 0;
    }
    void answers() {
        QFETCH(QString, refID);
        QFETCH(bool, rowThere);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, alert);
        QFETCH(int, beeps);
        ListHome home;
        // Writes the address and reloads the settings, so it has to come before
        // Settings::fromInstallation() below reads them.
        QVERIFY(writeRegistrySettings(home.home, servers.registry->address()));
        // One minute before midnight, local time: a day of registration taken in UTC would be the
        // next day in a zone west of Greenwich.
        home.services.fixedNow = QDateTime(QDate(2026, 3, 5), QTime(23, 59));
        // A second animal that has to stay untouched, to catch an update that is not limited to
        // the one row.
        const QString other = ListData::pet(home.db(), {{"name", "Other"}});
        // Without a row the exchange gets a fresh GUID that no animal has.
        const QString pet = rowThere ? ListData::pet(home.db(), {{"name", "Mia"}}) : Guid::make();
        servers.registry->clearRequests();
        // Has to agree with the address the exchange builds, because the answer is set up for this
        // one path.
        const QString path = refID.isEmpty() ? "/v3/Animals" : "/v3/Animals/" + refID;
        servers.registry->answer(path, status, body,
                                 body.startsWith('{') ? "application/json" : "text/html");

        AnimalRequest request = sampleRequest();
        if (!refID.isEmpty()) {
            request.task = ChangeRegistration;
            request.changeTask = PetChange;
        }
        // The reference goes to the exchange only, not into the animal's row, whose tasso_refid
        // starts as NULL. So a 4711 found there afterwards was written by the exchange, also for
        // the change answered with 0.
        auto* exchange = new AnimalRegistration(Settings::fromInstallation(), request,
                                                {pet, refID, "Mia"}, home.core, home.services);
        // Both spies are connected before start(), so no signal can be missed.
        QSignalSpy finished(exchange, &AnimalRegistration::finished);
        QSignalSpy storedSpy(exchange, &AnimalRegistration::stored);
        QVERIFY(exchange->start());
        // The one registration of the program until its answer is handled.
        QCOMPARE(AnimalRegistration::running(), exchange);
        WAIT_VERIFY(!finished.isEmpty());
        QVERIFY(!AnimalRegistration::running());

        const QList<QJsonObject> requests = servers.registry->requests();
        // One request for one registration: a repeated one could register the animal twice.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().value("method").toString(),
                 refID.isEmpty() ? QStringLiteral("POST") : QStringLiteral("PUT"));
        QCOMPARE(requests.first().value("path").toString(), path);
        QCOMPARE(requests.first().value("contentType").toString(),
                 QStringLiteral("application/json"));

        // The expected column also decides the rest: success means a stored reference, one stored
        // signal and finished with true; otherwise none of these.
        const bool ok = stored != "<null>";
        QCOMPARE(finished.first().first().toBool(), ok);
        QCOMPARE(storedSpy.size(), ok ? 1 : 0);
        if (rowThere) {
            QCOMPARE(petRow(home.db(), pet, "tasso_refid"), stored);
            // The three columns change together or not at all, so a failed exchange must not leave
            // a registration day without a reference.
            QCOMPARE(petRow(home.db(), pet, "register"), ok ? "Tasso" : "<null>");
            QCOMPARE(petRow(home.db(), pet, "day_of_registration"), ok ? "2026-03-05" : "<null>");
        }
        QCOMPARE(petRow(home.db(), other, "register"), QStringLiteral("<null>"));
        QCOMPARE(home.services.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(home.services.alerts.size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty()) {
            const FakeServices::Alert& a = home.services.alerts.first();
            QCOMPARE(a.icon, Services::Icon::Caution);
            QCOMPARE(a.text, alert);
            QCOMPARE(a.explanation, Strings::kTasso_RegisterError());
            // Cancel is the only button with a text; the other two stay empty.
            QCOMPARE(a.buttons, (QStringList{Strings::kCancel(), QString(), QString()}));
        }
        QCOMPARE(home.services.beeps, beeps);
    }

    // No answer, none before the deadline (also one that trickles in), or
    // one too large to read: the program's words, nothing stored.
    void noAnswer_data() {
        // In the rows where the exchange ends without a readable answer the message begins with
        // "Error: " and there is no beep. An answer that is too large did arrive, so it is treated
        // like any other unreadable one, with its status and a beep.
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("delay");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        const QString timeout = "Error: " + Strings::kTasso_ErrorTimeout();
        const QString registry = servers.registry->address();
        QTest::newRow("time-out") << registry << 3.0 << "" << timeout << 0;
        QTest::newRow("trickling answer") << registry << 0.0 << "trickle" << timeout << 0;
        QTest::newRow("endless answer")
            << registry << 0.0 << "endless" << Strings::kTasso_Unreadable().arg(200) << 1;
        QTest::newRow("huge answer")
            << registry << 0.0 << "huge" << Strings::kTasso_Unreadable().arg(200) << 1;
        // The stranger's certificate comes from the authority that was not made known to the
        // client, so the exchange has to end before the prepared answer counts.
        QTest::newRow("bad certificate") << servers.stranger->address() << 0.0 << ""
                                         << "Error: " + Strings::kTasso_ErrorCertificate() << 0;
        QTest::newRow("closed port") << RegistryServers::closedAddress() << 0.0 << ""
                                     << "Error: " + Strings::kTasso_ErrorRefused() << 0;
    }
    void noAnswer() {
        QFETCH(QString, address);
        QFETCH(double, delay);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        ListHome home;
        QVERIFY(writeRegistrySettings(home.home, address));
        // Long enough for the cap to end an answer that grows too large.
        Registry::setTestTimeouts(0, 0, mode == "endless" || mode == "huge" ? 60000 : 1000);
        const QString pet = ListData::pet(home.db(), {{"name", "Mia"}});
        // A perfectly good answer, set up on both servers: if the deadline, the size limit or the
        // certificate check did not work, 4711 would be stored and the checks below would fail.
        const QString accepted = R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711})";
        for (FakeRegistry* server : {servers.registry.get(), servers.stranger.get()}) {
            if (mode.isEmpty())
                server->answer("/v3/Animals", 200, accepted, "application/json", delay);
            else
                server->answerBadly("/v3/Animals", mode, 200, accepted, 50.0 * 1024 * 1024, 0.3);
        }
        auto* exchange = new AnimalRegistration(Settings::fromInstallation(), sampleRequest(),
                                                {pet, "", "Mia"}, home.core, home.services);
        QSignalSpy finished(exchange, &AnimalRegistration::finished);
        QVERIFY(exchange->start());
        WAIT_VERIFY(!finished.isEmpty());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(home.services.messages, QStringList{message});
        QCOMPARE(home.services.beeps, beeps);
        // The user is not shown the registry's address. The expected text equals the shown one by
        // the check above, so testing either is enough.
        QVERIFY(!message.contains(address));
        QCOMPARE(petRow(home.db(), pet, "tasso_refid"), QStringLiteral("<null>"));
    }

    // A change whose stored reference is no number sends nothing.
    void noAddressNoRequest() {
        ListHome home;
        auto* exchange = new AnimalRegistration(
            sampleSettings(),
            [] {
                AnimalRequest r = sampleRequest();
                r.task = ChangeRegistration;
                return r;
            }(),
            {"x", "12/..", "Mia"}, home.core, home.services);
        QVERIFY(!exchange->start());
        // After a refused start the exchange still belongs to the caller, so the test deletes it.
        delete exchange;
    }
};

// No window is needed: the messages, alerts and beeps are recorded by the fake services, and a
// core application's event loop is enough for the network.
QTEST_GUILESS_MAIN(TestAnimalRegistration)
#include "tst_animal_registration.moc"
