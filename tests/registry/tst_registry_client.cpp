// The registry client without a window: the account request's body in its
// member order (and its logged form without the password), the answers read
// into accepted, refused, error answer or unreadable, the key left out of the
// logged answer, and the static texts fetched from the fake registry: the
// query and its encoding, the standard and change sets, every way a fetch
// fails (a time-out, certificates that fail the check, a closed port, an
// unreadable answer), and the vendor password in no Qt message.

#include "ListData.h"
#include "Patience.h"
#include "PostedEvents.h"
#include "RegistryFixture.h"

#include "registry/AccountRegistration.h"
#include "registry/RegistryClient.h"
#include "registry/TextsLoader.h"
#include "text/strings/RegistryStrings.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using Registry::Answer;

namespace {

// Has all six names that textsOf() looks at, plus a member beside Items that the fetch must
// tolerate. The transfer tests serve it too, so texts that end up empty there come from the broken
// transfer and not from a bad body.
const QString kStandard = QStringLiteral(R"({"Items": [
 {"Name": "Consent_PetHolderDataProcessing", "Text": "holder data"},
 {"Name": "Consent_PetHolderOption1", "Text": "option one"},
 {"Name": "Consent_UserAuthentication", "Text": "authentication"},
 {"Name": "Consent_UserDataProcessing", "Text": "user data"},
 {"Name": "Text_ActivateKey", "Text": "activate"},
 {"Name": "Text_CreateKey", "Text": "create"}], "Other": 1})");

// One snapshot of the six text fields, compared as a whole. Brace initialisers fill it by
// position, so the member order has to stay the same here, in textsOf(), in kAll and in the rows
// of staticTexts_data(). The last two members are the key texts, which the change set empties. A
// default Texts stands for "all emptied", because Qt compares a null QString equal to an empty
// one.
struct Texts {
    QString holder, option, authentication, userData, activate, create;
    // QCOMPARE needs an equality operator; the defaulted one compares member by member, so a
    // single differing text fails the row.
    bool operator==(const Texts&) const = default;
};

// Copies the fields, so a snapshot does not change with a later fetch. Two fields swapped here
// would still compile, since all are strings, and would show up only as failing rows.
Texts textsOf(const AppCore& core) {
    return {core.tasso_Consent_PetHolderDataProcessing,
            core.tasso_Consent_PetHolderOption1,
            core.tasso_Consent_UserAuthentication,
            core.tasso_Consent_UserDataProcessing,
            core.tasso_Text_ActivateKey,
            core.tasso_Text_CreateKey};
}

// What the standard set leaves behind after kStandard: each field holds the Text of the item
// bearing its name.
const Texts kAll{"holder data", "option one", "authentication", "user data", "activate", "create"};

} // namespace

// Lets Texts be the type of a test data column. It has to stand at global scope, outside the
// unnamed namespace, and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Texts)

class TestRegistryClient : public QObject {
    Q_OBJECT

    RegistryServers servers;

private Q_SLOTS:
    // The capture starts before the servers, so that messages from their start and from every
    // later test are there for passwordInNoQtMessage(). If a server does not start, Qt Test runs
    // none of the other tests.
    void initTestCase() {
        captureQtMessages();
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }

    // The three parts are joined with single blanks and nothing is trimmed: three empty parts give
    // two blanks, and a number alone keeps two blanks in front of it.
    void userRegistrationBodyInMemberOrder_data() {
        QTest::addColumn<QStringList>("phone");
        QTest::addColumn<QString>("fon");
        QTest::newRow("three parts") << QStringList{"+49", "30", "1234567"} << "+49 30 1234567";
        QTest::newRow("all empty") << QStringList{"", "", ""} << "  ";
        QTest::newRow("only the number") << QStringList{"", "", "1234567"} << "  1234567";
    }
    void userRegistrationBodyInMemberOrder() {
        QFETCH(QStringList, phone);
        QFETCH(QString, fon);
        // The values probe the writer: the leading blank of the e-mail must survive, the quotes in
        // the organisation must be escaped, the umlaut stays a plain UTF-8 character, and the
        // empty title is still written as an empty string.
        Registry::UserRegistration user{" a@b.example",
                                        "Tierheim \"Ü\"",
                                        "Mrs.",
                                        "",
                                        "Adler",
                                        "Ada",
                                        "Hauptstr. 1",
                                        "DE",
                                        "12345",
                                        "Berlin",
                                        Registry::fon(phone[0], phone[1], phone[2]),
                                        true};
        const Registry::Settings settings{"https://registry.example", "Quillmoor", kVendorPassword};
        // Ends just after the vendor's user name, so both forms can complete it: the sent body
        // adds the password member and two braces, the logged one only the braces.
        const QString expected =
            QStringLiteral(R"({"UserRegistration":{"Email":" a@b.example",)"
                           "\"CompanyOrganization\":\"Tierheim \\\"Ü\\\"\",\"Salutation\":\"Mrs.\","
                           R"("Title":"","Lastname":"Adler","Firstname":"Ada",)"
                           R"("StreetAndNumber":"Hauptstr. 1","Country":"DE","PostalCode":"12345",)"
                           R"("City":"Berlin","Fon":"%1","ConsentDataProcessing":true},)"
                           R"("Vendor":{"Username":"Quillmoor")")
                .arg(fon);
        // Compared as text and not as parsed JSON, because a parsed object would no longer show
        // the order of the members.
        QCOMPARE(QString::fromUtf8(Registry::userRegistrationBody(user, settings, false)),
                 expected + QStringLiteral(R"(,"Password":"Pa55&word+Key=20 x%2B"}})"));
        const QString logged =
            QString::fromUtf8(Registry::userRegistrationBody(user, settings, true));
        // The password member is gone altogether, with its name and its comma; no mask is left in
        // its place.
        QCOMPARE(logged, expected + QStringLiteral("}}"));
        QVERIFY(!logged.contains(kVendorPassword));
    }

    // The kind is a matter of both status and body. Kinds travel through the table as plain int,
    // and readAnswer() is asked for a RegistrationKey in every row.
    void answersRead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int accepted = int(Answer::Kind::Accepted);
        const int refused = int(Answer::Kind::Refused);
        const int error = int(Answer::Kind::ErrorAnswer);
        const int unreadable = int(Answer::Kind::Unreadable);
        QTest::newRow("accepted") << 200
                                  << R"({"ReturnCode":0,"Message":"ok","RegistrationKey":"K1"})"
                                  << accepted << "ok";
        QTest::newRow("refused") << 200 << R"({"ReturnCode":3,"Message":"known"})" << refused
                                 << "known";
        // The body alone would count as a success. The status decides first: in these rows only
        // 200 leads to Accepted or Refused, and another status with a readable Message is an
        // ErrorAnswer.
        QTest::newRow("201 is an error answer")
            << 201 << R"({"ReturnCode":0,"Message":"created","RegistrationKey":"K"})" << error
            << "created";
        QTest::newRow("400 with a message") << 400 << R"({"Message":"bad"})" << error << "bad";
        // Without a Message there is nothing to report from an error answer, so it is Unreadable
        // although its JSON is well formed.
        QTest::newRow("400 without a message") << 400 << R"({"Error":"bad"})" << unreadable << "";
        QTest::newRow("500 HTML") << 500 << "<html><body>Error</body></html>" << unreadable << "";
        QTest::newRow("empty body") << 200 << "" << unreadable << "";
        QTest::newRow("garbage") << 200 << "\x01\x02{{" << unreadable << "";
        QTest::newRow("an array") << 200 << "[1,2]" << unreadable << "";
        QTest::newRow("ReturnCode as text")
            << 200 << R"({"ReturnCode":"0","Message":"ok","RegistrationKey":"K"})" << unreadable
            << "";
        // Cutting 0.5 down to an integer would give 0, the code for success, so a fractional code
        // makes the answer unreadable instead.
        QTest::newRow("ReturnCode a fraction")
            << 200 << R"({"ReturnCode":0.5,"Message":"ok","RegistrationKey":"K"})" << unreadable
            << "";
        QTest::newRow("no Message") << 200 << R"({"ReturnCode":3})" << unreadable << "";
        // A success without a usable key is no success. The message was already read by then and
        // stays in the answer, which is why this row and the next two expect "ok" where the other
        // unreadable rows expect an empty text.
        QTest::newRow("key missing")
            << 200 << R"({"ReturnCode":0,"Message":"ok"})" << unreadable << "ok";
        QTest::newRow("key empty")
            << 200 << R"({"ReturnCode":0,"Message":"ok","RegistrationKey":""})" << unreadable
            << "ok";
        QTest::newRow("key a number")
            << 200 << R"({"ReturnCode":0,"Message":"ok","RegistrationKey":7})" << unreadable
            << "ok";
    }
    void answersRead() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // The Expect argument names the member that a success must bring; referenceIdKeptWhole()
        // runs the same reader with the other one.
        const Answer answer =
            Registry::readAnswer(status, body.toUtf8(), Registry::Expect::RegistrationKey);
        QCOMPARE(int(answer.kind), kind);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.message, message);
    }

    void referenceIdKeptWhole() {
        // Above 2^53, where a double would lose the last digits.
        const Answer big = Registry::readAnswer(
            200, R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":9007199254740993})",
            Registry::Expect::InternalReferenceId);
        QCOMPARE(int(big.kind), int(Answer::Kind::Accepted));
        // The number is 2^53 + 1. Read by way of a double it would become 9007199254740992, so
        // this fails if the id ever takes that path.
        QCOMPARE(big.internalReferenceId, Q_INT64_C(9007199254740993));
        const Answer fraction = Registry::readAnswer(
            200, R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":4711.9})",
            Registry::Expect::InternalReferenceId);
        // A fraction is cut off, not rounded: 4711.9 gives 4711 and not 4712. The id is more
        // lenient here than ReturnCode, where a fraction is unreadable.
        QCOMPARE(fraction.internalReferenceId, Q_INT64_C(4711));
        const Answer text = Registry::readAnswer(
            200, R"({"ReturnCode":0,"Message":"ok","InternalReferenceId":"4711"})",
            Registry::Expect::InternalReferenceId);
        // Digits in quotes are not converted; the id has to be a JSON number.
        QCOMPARE(int(text.kind), int(Answer::Kind::Unreadable));
    }

    // Only the first row is valid JSON. The other two show that the key must also be found in text
    // that does not parse, and that an escaped quote inside the key does not end it: stopping at
    // that quote would leave the rest of the key in the log.
    void keyLeftOutOfTheLog_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("JSON")
            << R"({"ReturnCode":0,"Message":"ok","RegistrationKey":"SECRET-KEY-1"})";
        QTest::newRow("cut off") << R"({"ReturnCode":0,"RegistrationKey":"SECRET-KEY-1")";
        QTest::newRow("escaped quote") << "{\"RegistrationKey\":\"SECRET-\\\"KEY-1\", \"x\":";
    }
    void keyLeftOutOfTheLog() {
        QFETCH(QString, body);
        const QString logged = Registry::loggedAnswer(body.toUtf8());
        // Looks for the tail of the key, which stands unbroken in all three rows; the whole key
        // would not, because of the escaped quote in the last one.
        QVERIFY2(!logged.contains(QStringLiteral("KEY-1")), qPrintable(logged));
        // The member's name must remain, so that a reader of the log can still tell that a key had
        // come.
        QVERIFY(logged.contains(QStringLiteral("RegistrationKey")));
        const QString entry =
            Registry::answerLogEntry(QUrl("https://r.example/v3/Users"), 200, body.toUtf8());
        // An entry is the address, the status and the body, set apart by blank lines and opened by
        // two line breaks that part it from the entry before.
        QVERIFY(entry.startsWith(QStringLiteral("\n\nhttps://r.example/v3/Users\n\n200\n\n")));
        QVERIFY(!entry.contains(QStringLiteral("KEY-1")));
    }

    void staticTextsQueryInOrderAndEncoded() {
        ListHome home;
        QVERIFY(writeRegistrySettings(home.home, servers.registry->address()));
        // The servers live as long as the test object, so requests recorded by earlier tests have
        // to go before these are counted.
        servers.registry->clearRequests();
        servers.registry->answer("/v3/StaticTexts", 200, kStandard);
        home.core.GetTASSOStaticTextStandard();
        home.core.GetTASSOStaticTextChange();
        // Read without waiting: both calls return only when their fetch is over, so the two
        // requests are already recorded, the standard set first.
        const QList<QJsonObject> requests = servers.registry->requests("/v3/StaticTexts");
        QCOMPARE(requests.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(requests[i].value("method").toString(), QStringLiteral("GET"));
            const QJsonArray query = requests[i].value("query").toArray();
            QStringList pairs;
            for (const QJsonValue& pair : query)
                pairs.append(pair[0].toString() + "=" + pair[1].toString());
            // The fake registry reports name and value after decoding, in the order of arrival.
            // The password holds characters with a meaning in a query, so it comes back whole only
            // if they were encoded: a bare ampersand would split it into two pairs, and a bare
            // plus sign could arrive as a blank.
            QCOMPARE(pairs, (QStringList{"isPortalUsage=false",
                                         i == 0 ? "staticTextForChanges=false"
                                                : "staticTextForChanges=true",
                                         "username=Quillmoor", "password=" + kVendorPassword}));
        }
        QCOMPARE(home.services.beeps, 0);
    }

    // Two outcomes are told apart. A readable answer changes only the fields it names, so the
    // "old" texts of the others stay; an answer that fails empties all six and beeps once.
    void staticTexts_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<Texts>("expected");
        QTest::addColumn<int>("beeps");
        // Must match the values staticTexts() puts into the fields before it fetches.
        const Texts before{"old 1", "old 2", "old 3", "old 4", "old 5", "old 6"};
        const Texts empty;
        QTest::newRow("standard") << false << 200 << kStandard << kAll << 0;
        // The body does carry both key texts, and still they end up empty: the change set takes
        // the consents only.
        QTest::newRow("change: four consents, the key texts emptied")
            << true << 200 << kStandard
            << Texts{"holder data", "option one", "authentication", "user data", "", ""} << 0;
        // Three rules in one row: a null Text counts as an empty one, items are applied in order
        // so "b" replaces "a", and fields not named keep their old text.
        QTest::newRow("null Text empties, later item wins")
            << false << 200
            << R"({"Items":[{"Name":"Text_CreateKey","Text":null},)"
               R"({"Name":"Consent_UserDataProcessing","Text":"a"},)"
               R"({"Name":"Consent_UserDataProcessing","Text":"b"}]})"
            << Texts{"old 1", "old 2", "old 3", "b", "old 5", ""} << 0;
        // Names are matched with their case, so the lower-case one is as unknown as "Something",
        // and neither is an error.
        QTest::newRow("unknown and missing names keep the texts")
            << false << 200
            << R"({"Items":[{"Name":"Something","Text":"x"},)"
               R"({"Name":"consent_userdataprocessing","Text":"y"}]})"
            << before << 0;
        QTest::newRow("empty Items") << false << 200 << R"({"Items":[]})" << before << 0;
        // The key texts are emptied by the change set itself, not by an item, so it happens even
        // when the list is empty.
        QTest::newRow("empty Items, change")
            << true << 200 << R"({"Items":[]})" << Texts{"old 1", "old 2", "old 3", "old 4", "", ""}
            << 0;
        QTest::newRow("HTML 401 is a failed transfer")
            << false << 401 << "<html>Unauthorized</html>" << empty << 1;
        QTest::newRow("JSON without Items")
            << false << 500 << R"({"Message":"down"})" << empty << 1;
        // One malformed item spoils the whole answer, even under a name that no field has.
        QTest::newRow("an item without Text")
            << false << 200 << R"({"Items":[{"Name":"x"}]})" << empty << 1;
        QTest::newRow("Text a number")
            << false << 200 << R"({"Items":[{"Name":"Text_CreateKey","Text":5}]})" << empty << 1;
    }
    void staticTexts() {
        QFETCH(bool, change);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(Texts, expected);
        QFETCH(int, beeps);
        ListHome home;
        QVERIFY(writeRegistrySettings(home.home, servers.registry->address()));
        AppCore& core = home.core;
        // Every field gets its own text, so the comparison can tell kept, replaced and emptied
        // fields apart.
        core.tasso_Consent_PetHolderDataProcessing = "old 1";
        core.tasso_Consent_PetHolderOption1 = "old 2";
        core.tasso_Consent_UserAuthentication = "old 3";
        core.tasso_Consent_UserDataProcessing = "old 4";
        core.tasso_Text_ActivateKey = "old 5";
        core.tasso_Text_CreateKey = "old 6";
        // The content type follows the body's first character, so the HTML row is served as a web
        // server would serve it.
        servers.registry->answer("/v3/StaticTexts", status, body,
                                 body.startsWith('{') ? "application/json" : "text/html");
        if (change)
            core.GetTASSOStaticTextChange();
        else
            core.GetTASSOStaticTextStandard();
        QCOMPARE(textsOf(core), expected);
        QCOMPARE(home.services.beeps, beeps);
        QVERIFY(home.services.messages.isEmpty());
    }

    // Every transfer that does not complete: one beep, all six texts empty,
    // no message, and within the time-out.
    void staticTextsTransferFails_data() {
        // Each row breaks the transfer in one way: by the address asked, by a delay in seconds, or
        // by a mode in which the fake registry answers badly. An empty mode means a proper answer.
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("delay");
        QTest::addColumn<QString>("mode");
        QTest::newRow("closed port") << RegistryServers::closedAddress() << 0.0 << "";
        QTest::newRow("untrusted certificate") << servers.stranger->address() << 0.0 << "";
        QTest::newRow("certificate for another host") << servers.otherHost->address() << 0.0 << "";
        QTest::newRow("slower than the time-out") << servers.registry->address() << 4.0 << "";
        QTest::newRow("no address set") << QString() << 0.0 << "";
        QTest::newRow("endless answer") << servers.registry->address() << 0.0 << "endless";
        QTest::newRow("trickling answer") << servers.registry->address() << 0.0 << "trickle";
    }
    void staticTextsTransferFails() {
        QFETCH(QString, address);
        QFETCH(double, delay);
        QFETCH(QString, mode);
        ListHome home;
        QVERIFY(writeRegistrySettings(home.home, address));
        // The limits have to lie well below the 4 seconds of the slow row, or that answer would
        // arrive in time and the row would see a success. The third value is the one
        // connectionAnswers() uses as its deadline, and it stays 0 here.
        Registry::setTestTimeouts(1000, 1500, 0);
        // All three servers get the same good content, including those whose certificate must be
        // turned down. If a check were skipped, the texts would be filled and the row would fail.
        for (FakeRegistry* server :
             {servers.registry.get(), servers.stranger.get(), servers.otherHost.get()}) {
            server->clearRequests();
            if (mode.isEmpty())
                server->answer("/v3/StaticTexts", 200, kStandard, "application/json", delay);
            else
                server->answerBadly("/v3/StaticTexts", mode, 200, kStandard, 0, 0.3);
        }
        // A text that was there before shows that a failure really empties the fields and does not
        // just leave them untouched.
        home.core.tasso_Consent_UserDataProcessing = "old";
        home.core.tasso_Text_CreateKey = "old";
        home.core.GetTASSOStaticTextStandard();
        // Put back before the first check, because a failing QCOMPARE leaves the function at once
        // and would pass the short limits on to later tests.
        Registry::setTestTimeouts(0, 0, 0);
        QCOMPARE(textsOf(home.core), Texts());
        QCOMPARE(home.services.beeps, 1);
        QVERIFY(home.services.messages.isEmpty());
        // A failed certificate check sends nothing.
        QVERIFY(servers.stranger->requests().isEmpty());
        QVERIFY(servers.otherHost->requests().isEmpty());
    }

    // Bytes that are valid UTF-8 are read as such, others as Latin-1. Both CR LF and a lone CR
    // become one LF.
    void textsDecodedAsUtf8OrLatin1() {
        // The literal is split because a hex escape takes every hex digit that follows it, and the
        // "e" would be read as part of the last byte.
        QCOMPARE(Registry::decodeText("Gr\xc3\xbc\xc3\x9f"
                                      "e\r\nzwei\rdrei"),
                 QStringLiteral("Grüße\nzwei\ndrei"));
        QCOMPARE(Registry::decodeText("Gr\xfc\xdf"
                                      "e"),
                 QStringLiteral("Grüße"));
        ListHome home;
        QVERIFY(writeRegistrySettings(home.home, servers.registry->address()));
        // The same through a whole fetch. The line break is escaped in the JSON and becomes CR LF
        // only when the body is parsed, so line ends must be evened out in the text itself and not
        // just in the raw body.
        servers.registry->answerLatin1(
            "/v3/StaticTexts", 200,
            QStringLiteral(
                "{\"Items\":[{\"Name\":\"Text_CreateKey\",\"Text\":\"Tierärzte\\r\\nBüro\"}]}"));
        home.core.GetTASSOStaticTextStandard();
        QCOMPARE(home.core.tasso_Text_CreateKey, QStringLiteral("Tierärzte\nBüro"));
    }

    // A request through the connection: a status is content, whatever the
    // status; an answer longer than the cap is unreadable, read no further
    // than the cap; no status, or no answer before the deadline counted from
    // the send (also one that trickles in), is an error in the program's
    // words.
    void connectionAnswers_data() {
        // Rows with status 0 expect no status at all. An empty error means that the content must
        // arrive, and any other text is the expected message, save for the word that stands for
        // the Unreadable signal.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mode"); // of the fake registry's answer
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QString>("error"); // "unreadable": the Unreadable signal
        const QString registry = servers.registry->address();
        const QString unreadable = QStringLiteral("unreadable");
        QTest::newRow("200") << registry << "" << 200 << 0.0 << 1000 << QString();
        QTest::newRow("500") << registry << "" << 500 << 0.0 << 1000 << QString();
        QTest::newRow("closed port") << RegistryServers::closedAddress() << "" << 0 << 0.0 << 1000
                                     << Strings::kTasso_ErrorRefused();
        QTest::newRow("untrusted") << servers.stranger->address() << "" << 0 << 0.0 << 1000
                                   << Strings::kTasso_ErrorCertificate();
        QTest::newRow("another host") << servers.otherHost->address() << "" << 0 << 0.0 << 1000
                                      << Strings::kTasso_ErrorCertificate();
        QTest::newRow("time-out") << registry << "" << 0 << 4.0 << 1000
                                  << Strings::kTasso_ErrorTimeout();
        // The cap ends these long before their deadline.
        QTest::newRow("endless answer")
            << registry << "endless" << 200 << 0.0 << 60000 << unreadable;
        // An error status does not lift the cap: a 500 with too long a body ends as unreadable,
        // while the short 500 above is content.
        QTest::newRow("huge answer, 500")
            << registry << "huge" << 500 << 0.0 << 60000 << unreadable;
        // A byte every 0.3 s keeps a per-byte time-out from ever passing.
        QTest::newRow("trickling answer")
            << registry << "trickle" << 200 << 0.0 << 1500 << Strings::kTasso_ErrorTimeout();
    }
    // Sends one request and follows it to its end. The later bound on mostHeld() is half of 50
    // MiB, that is 26,214,400 bytes: above what the network layer was seen to hold, yet far below
    // a whole answer.
    void connectionAnswers() {
        // The length of the fake registry's huge answer, and how far an
        // endless one gets if nothing stops it first.
        constexpr qint64 kLongAnswer = 50 * 1024 * 1024;
        QFETCH(QString, address);
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(double, delay);
        QFETCH(int, deadline);
        QFETCH(QString, error);
        const QByteArray body = R"({"ReturnCode":0,"Message":"This answer takes its time."})";
        // Status 0 is only a mark in the table; the server is then set to answer 200, which these
        // rows must never get to see.
        if (mode.isEmpty())
            servers.registry->answer("/v3/Users", status ? status : 200, body, "application/json",
                                     delay);
        else
            servers.registry->answerBadly("/v3/Users", mode, status, body, double(kLongAnswer),
                                          0.3);
        Registry::setTestTimeouts(0, 0, deadline);
        Registry::RegistryConnection connection;
        // The spies are attached before send(), so that no ending can slip by unseen.
        QSignalSpy content(&connection, &Registry::RegistryConnection::ContentReceived);
        QSignalSpy unreadable(&connection, &Registry::RegistryConnection::Unreadable);
        QSignalSpy failed(&connection, &Registry::RegistryConnection::Error);
        connection.send("POST", QUrl(address + "/v3/Users"), R"({"a":1})");
        // send() returns with the request still under way; even a refused port is reported later,
        // through a signal.
        QVERIFY(connection.isBusy());
        WAIT_VERIFY(content.size() + unreadable.size() + failed.size() > 0);
        Registry::setTestTimeouts(0, 0, 0);
        // Exactly one ending, and the request is over: its deadline stopped
        // and its network reply gone, nothing is left that could end it a
        // second time.
        QVERIFY(!connection.isBusy());
        const auto* timer = connection.findChild<QTimer*>(QStringLiteral("deadline"));
        QVERIFY(timer && !timer->isActive());
        // Waited for, since the reply may be removed only once the event loop runs again. That
        // also gives a second ending the time to show itself before the count below.
        WAIT_VERIFY(connection.findChildren<QNetworkReply*>().isEmpty());
        QCOMPARE(content.size() + unreadable.size() + failed.size(), 1);
        // What one answer held stayed in the cap's order, far below the
        // answer's own length, however long the answer. Beside what the
        // connection read, this counts what the network layer holds for it:
        // Qt's HTTP thread reads on from a fast loopback server until the
        // window's thread takes the data, several megabytes on the way
        // (seen up to 11 MB), whatever read buffer the reply is given.
        QVERIFY2(connection.mostHeld() <= kLongAnswer / 2,
                 qPrintable(QString::number(connection.mostHeld())));
        if (error.isEmpty()) {
            // The signal carries the status as its second argument and the body's bytes as its
            // third. The 500 row passes here too, with its body unchanged.
            QCOMPARE(content.first().at(1).toInt(), status);
            QCOMPARE(content.first().at(2).toByteArray(), body);
        } else if (error == QLatin1String("unreadable")) {
            QCOMPARE(unreadable.first().at(0).toInt(), status);
            // It was read up to the cap, not refused on sight.
            QVERIFY(connection.mostHeld() > Registry::kMaxAnswerSize / 2);
        } else {
            QCOMPARE(failed.first().at(0).toString(), error);
            // The message is meant for the user, so it must not carry the server's address, as the
            // network library's own error texts may.
            QVERIFY(!error.contains(QStringLiteral("127.0.0.1")));
        }
    }

    // The texts fetched on a worker thread: App takes them on this thread
    // and finished() says so; a missing setting is named at once and asks
    // nobody; a fetch from a registry that never answers goes on while this
    // thread runs its timers, and stopping it ends its thread and its
    // connection without an answer.
    void textsLoader() {
        ListHome home;
        QVERIFY(writeRegistrySettings(home.home, servers.registry->address()));
        servers.registry->answer("/v3/StaticTexts", 200, kStandard);
        Registry::TextsLoader loader(home.core);
        QSignalSpy finished(&loader, &Registry::TextsLoader::finished);
        // start() returns at once and the state changes with it; the fetch itself ends later, with
        // finished().
        loader.start(Registry::TextSet::Change);
        QVERIFY(loader.isLoading());
        WAIT_VERIFY(!finished.isEmpty());
        QCOMPARE(loader.state(), Registry::TextsLoader::State::Loaded);
        QCOMPARE(textsOf(home.core),
                 (Texts{"holder data", "option one", "authentication", "user data", "", ""}));
        QCOMPARE(home.services.beeps, 0);

        // The null string leaves the vendor password unset. The settings are written anew while
        // the loader exists, so each start() has to read them afresh.
        QVERIFY(writeRegistrySettings(home.home, servers.registry->address(), QString()));
        servers.registry->clearRequests();
        loader.start(Registry::TextSet::Standard);
        // Known without waiting, since a missing setting ends the start before there is a fetch.
        // The texts are emptied and one beep sounds, as after a failed transfer, but finished() is
        // not sent.
        QCOMPARE(loader.state(), Registry::TextsLoader::State::NotSetUp);
        QCOMPARE(loader.missingSetting(), QStringLiteral("tasso_VendorPassword"));
        QCOMPARE(textsOf(home.core), Texts());
        QCOMPARE(home.services.beeps, 1);

        SilentRegistry silent;
        QVERIFY(writeRegistrySettings(home.home, silent.address()));
        loader.start(Registry::TextSet::Standard);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        // Five ticks of 10 ms need this thread's event loop to be running, and the taken
        // connection shows that the fetch has reached the server. Only both together prove that
        // the wait does not block this thread.
        WAIT_VERIFY(ticks >= 5 && silent.taken() == 1);
        QVERIFY(loader.isLoading());
        QCOMPARE(Registry::textFetchesRunning(), 1);
        loader.stop();
        // The loader is idle as soon as stop() returns, while the worker thread may still be
        // winding down; its end and that of its connection are therefore waited for.
        QCOMPARE(loader.state(), Registry::TextsLoader::State::Idle);
        WAIT_COMPARE(Registry::textFetchesRunning(), 0);
        WAIT_COMPARE(silent.open(), 0);
        // Whatever the stopped fetch sent back was on its way before its
        // thread ended, so it has arrived once a call sent after it has.
        QVERIFY(postedEventsDelivered());
        // Neither the start with a missing setting nor the stopped fetch may add to it.
        QCOMPARE(finished.size(), 1); // the first fetch's only
        // The record was cleared before the start without a password, so this shows that the start
        // asked nobody; the last fetch went to the silent registry.
        QVERIFY(servers.registry->requests().isEmpty());
    }

    // Qt Test runs the slots in the order of their declaration, so a new test has to go above this
    // one to be covered. Besides the whole password it looks for its beginning, which has no
    // special characters and so would also give away an encoded or cut-off copy.
    void passwordInNoQtMessage() {
        // Last: everything above has run with the password.
        for (const QString& message : capturedMessages())
            QVERIFY2(!message.contains(kVendorPassword) && !message.contains("Pa55"),
                     qPrintable(message));
    }
};

// Runs with a QCoreApplication, so no display is needed; the event loop that the network replies,
// timers and waits rely on is still there.
QTEST_GUILESS_MAIN(TestRegistryClient)
#include "tst_registry_client.moc"
