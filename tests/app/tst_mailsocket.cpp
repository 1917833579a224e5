// The SMTP client against python3-aiosmtpd on 127.0.0.1: a mail arrives with
// its subject, body, headers and one recipient over implicit TLS and over
// STARTTLS; a refused login is the server's refusal; an untrusted
// certificate, a closed port, a silent server and a server without STARTTLS
// send nothing and say why; unsafe fields and a refused thread start
// nothing; an aborted send reports nothing.

#include "Patience.h"
#include "RefusedThreads.h"
#include "SmtpTestServer.h"

#include "app/MailSocket.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sender and recipient are one address, and the tests look for these texts literally: mailArrives
// for the address, subject, X-Mailer line and body, composedMail for the domain. A change here
// needs the same change there. Date, Message-ID and MIME headers are left out because composing
// the mail adds them.
MailSocket::Message testMail() {
    MailSocket::Message message;
    message.from = QStringLiteral("staff@127.0.0.1.example");
    message.to = message.from;
    message.subject = QStringLiteral("SMTP Test Pawtrail 3");
    message.body = QStringLiteral(
        "Die Nachricht konnte erfolgreich versendet werden. / The message was sent successfully.");
    message.headers.append({QStringLiteral("X-Mailer"), QStringLiteral("Pawtrail 3")});
    return message;
}

// The default password is the one the successful sends use; refusedLogin passes another to be
// turned away. The port is asked of the running server, so the server must have started before
// this is called.
MailSocket::Settings settingsFor(const SmtpTestServer& server, MailSocket::Mode mode,
                                 const QString& password = QStringLiteral("s3cret")) {
    MailSocket::Settings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.mode = mode;
    settings.user = QStringLiteral("mailer");
    settings.password = password;
    return settings;
}

// Every signal of a socket, in order, as "Name(args)".
class Events : public QObject {
public:
    // Each connection has this object as its context, so it ends with whichever of the two, socket
    // or recorder, goes first.
    explicit Events(MailSocket& socket) {
        connect(&socket, &MailSocket::ConnectionEstablished, this,
                [this](const QString& g) { add(QStringLiteral("Connected(%1)").arg(g)); });
        // The byte counts are dropped because they would differ from run to run; only the fact of
        // progress is recorded.
        connect(&socket, &MailSocket::SendProgress, this,
                [this](qint64, qint64) { add(QStringLiteral("Progress")); });
        connect(&socket, &MailSocket::MessageSent, this,
                [this] { add(QStringLiteral("MessageSent")); });
        // MailSent does not set done: a good send still reports Error(102) afterwards, and a wait
        // that ended here would miss that last entry.
        connect(&socket, &MailSocket::MailSent, this, [this] { add(QStringLiteral("MailSent")); });
        connect(&socket, &MailSocket::ServerError, this, [this](int code, const QString& text) {
            add(QStringLiteral("ServerError(%1)").arg(code));
            serverText = text;
            done = true;
        });
        // Besides failures, this also ends a good send, with code 102. So done means that the send
        // is over, not that it failed; the tests tell the two apart by the recorded code.
        connect(&socket, &MailSocket::Error, this, [this](int code, const QString& reason) {
            add(QStringLiteral("Error(%1)").arg(code));
            errorReason = reason;
            done = true;
        });
    }
    void add(const QString& event) {
        // Progress repeats; one entry stands for a run of them.
        if (event == QLatin1String("Progress") && !list.isEmpty() && list.last() == event)
            return;
        list.append(event);
    }
    // Waits for ServerError or Error. Nothing sets done back to false, so one recorder can wait
    // for one finished send; a send that is refused at the start emits nothing and does not use it
    // up.
    bool wait() { return WAITED_FOR(done); }

    QStringList list;
    QString serverText;
    QString errorReason;
    bool done = false;
};

} // namespace

// A sending test starts a server, trusts it, attaches Events to a socket, sends and waits for the
// closing report. It then checks both sides: the order of the signals, and the mails the server
// holds.
class TestMailSocket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The hooks are shared by all sockets, and failures() changes the CA file and the time limits
    // in them. They are cleared before and after each data row, because a failing QVERIFY leaves
    // the test function early and could not restore them itself.
    void init() { MailSocket::testHooks() = {}; }
    void cleanup() { MailSocket::testHooks() = {}; }

    // Ports 587 and 25 start in plain text and upgrade with STARTTLS. The last row shows that an
    // unlisted port such as 2525 is not treated as a STARTTLS port.
    void modeByPort_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("startTls");
        QTest::newRow("465") << 465 << false;
        QTest::newRow("587") << 587 << true;
        QTest::newRow("25") << 25 << true;
        QTest::newRow("2525") << 2525 << false;
    }
    void modeByPort() {
        QFETCH(int, port);
        QFETCH(bool, startTls);
        QCOMPARE(MailSocket::modeForPort(port) == MailSocket::Mode::StartTls, startTls);
    }

    void mailArrives_data() {
        QTest::addColumn<QString>("serverMode");
        QTest::addColumn<int>("mode");
        // The mode travels as an int, so the enum needs no registration as a Qt metatype; the test
        // casts it back.
        QTest::newRow("implicit TLS") << "implicit" << int(MailSocket::Mode::ImplicitTls);
        QTest::newRow("STARTTLS") << "starttls" << int(MailSocket::Mode::StartTls);
    }
    void mailArrives() {
        QFETCH(QString, serverMode);
        QFETCH(int, mode);
        SmtpTestServer server(serverMode);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        MailSocket socket;
        Events events(socket);
        QVERIFY(socket.send(settingsFor(server, MailSocket::Mode(mode)), testMail()));
        // send() returns while the mail is still under way. Its true result only says that the
        // send has started; the outcome comes through the signals.
        QVERIFY(socket.isBusy());
        QVERIFY(events.wait());
        QCOMPARE(events.list.last(), QStringLiteral("Error(102)"));
        // The greeting is checked apart from the other events because its text is the server's
        // own. It must come first and must not begin with the reply code 220.
        QVERIFY2(events.list.first().startsWith(QLatin1String("Connected(")) &&
                     !events.list.first().startsWith(QLatin1String("Connected(220")),
                 qPrintable(events.list.join(' ')));
        // The exact comparison works because add() folds a run of progress reports into one entry.
        // Progress after MessageSent would show up as an extra entry and fail the test.
        QCOMPARE(events.list.mid(1),
                 (QStringList{"Progress", "MessageSent", "MailSent", "Error(102)"}));

        const QList<QByteArray> mails = server.mails();
        QCOMPARE(mails.size(), 1);
        const QByteArray mail = mails.first();
        QVERIFY(mail.contains("X-Envelope-To: staff@127.0.0.1.example\r\n")); // one recipient
        // The CRLF in front proves that the name starts a header line and is not just text inside
        // another one.
        QVERIFY(mail.contains("\r\nSubject: SMTP Test Pawtrail 3\r\n"));
        QVERIFY(mail.contains("\r\nX-Mailer: Pawtrail 3\r\n"));
        QVERIFY(mail.contains("\r\nMIME-Version: 1.0\r\n"));
        QVERIFY(mail.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
        QVERIFY(mail.contains("\r\nDate: "));
        QVERIFY(mail.contains("\r\nMessage-ID: <"));
        // The empty line before the text ends the headers. The body of testMail() has no line end,
        // so the closing CRLF must come from the sending side.
        QVERIFY(mail.contains("\r\n\r\nDie Nachricht konnte erfolgreich versendet werden. / The "
                              "message was sent successfully.\r\n"));
    }

    void refusedLogin() {
        SmtpTestServer server(QStringLiteral("implicit"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        MailSocket socket;
        Events events(socket);
        QVERIFY(
            socket.send(settingsFor(server, MailSocket::Mode::ImplicitTls, QStringLiteral("wrong")),
                        testMail()));
        QVERIFY(events.wait());
        // 535 is SMTP's reply for failed authentication. It has to arrive as ServerError with the
        // server's own text, not as Error, which carries curl's code and reason.
        QCOMPARE(events.list.last(), QStringLiteral("ServerError(535)"));
        QVERIFY(!events.serverText.isEmpty());
        QVERIFY(!events.list.contains(QStringLiteral("MailSent")));
        QVERIFY(server.mails().isEmpty());
    }

    // What ends without a mail, with curl's code and reason.
    void failures_data() {
        // "closed" is no mode of the server but a case that failures() handles itself. In the
        // trust column, "own" trusts the server's certificate and "other" a different one.
        QTest::addColumn<QString>("serverMode");
        QTest::addColumn<QString>("trust");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::newRow("untrusted certificate")
            << "implicit"
            << "other" << int(MailSocket::Mode::ImplicitTls) << 60;
        QTest::newRow("closed port") << "closed"
                                     << "own" << int(MailSocket::Mode::ImplicitTls) << 7;
        QTest::newRow("silent server")
            << "silent"
            << "own" << int(MailSocket::Mode::ImplicitTls) << int(MailSocket::kTimedOut);
        QTest::newRow("server without STARTTLS") << "plain"
                                                 << "own" << int(MailSocket::Mode::StartTls) << 64;
    }
    void failures() {
        QFETCH(QString, serverMode);
        QFETCH(QString, trust);
        QFETCH(int, mode);
        QFETCH(int, code);
        const bool closed = serverMode == QLatin1String("closed");
        // The closed row also starts a silent server, to get a port that was just in use. It is
        // held by a pointer so that it can be ended before the send.
        auto server =
            std::make_unique<SmtpTestServer>(closed ? QStringLiteral("silent") : serverMode);
        QVERIFY2(server->ok(), qPrintable(server->error()));
        // Taken now because the closed row destroys the server before the settings are filled.
        const int port = server->port();
        if (trust == QLatin1String("own")) {
            server->trust();
        } else {
            // A certificate of another server: this one is not trusted.
            QTemporaryDir other;
            QVERIFY(SmtpTestServer::makeCertificate(other.filePath("cert.pem"),
                                                    other.filePath("key.pem")));
            // The temporary folder vanishes at the end of this block, before the send reads the
            // certificate, so a copy goes next to the server's mail folder.
            QFile::copy(other.filePath("cert.pem"), server->mailFolder() + "/../other.pem");
            MailSocket::testHooks().caFile = server->mailFolder() + "/../other.pem";
        }
        if (closed)
            server.reset(); // nothing listens there any more
        // Short limits let the silent row end soon with kTimedOut. They are set before the socket
        // is made, and cleanup() removes them for the next row.
        MailSocket::testHooks().connectTimeoutMs = 1500;
        MailSocket::testHooks().stallSeconds = 1;
        MailSocket socket;
        Events events(socket);
        MailSocket::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.mode = MailSocket::Mode(mode);
        settings.user = QStringLiteral("mailer");
        settings.password = QStringLiteral("s3cret");
        QVERIFY(socket.send(settings, testMail()));
        QVERIFY(events.wait());
        QCOMPARE(events.list.last(), QStringLiteral("Error(%1)").arg(code));
        QVERIFY(!events.errorReason.isEmpty());
        // The reason is text meant for people, so it must not carry the password of the attempt.
        QVERIFY(!events.errorReason.contains(QLatin1String("s3cret")));
        QVERIFY(!events.list.contains(QStringLiteral("MailSent")));
        if (server)
            QVERIFY(server->mails().isEmpty());
    }

    void unsafeFieldsSendNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // SMTP commands end at a line end. Put into a command as it stands, this value would
        // become two, the second naming a further recipient.
        QTest::newRow("CR LF in the address") << "address"
                                              << "a@b.example\r\nRCPT TO:<x@y.example>";
        QTest::newRow("LF in the address") << "address"
                                           << "a@b.example\nBcc: x@y.example";
        // The bracket would close the address early, and the rest would read as a parameter of the
        // command.
        QTest::newRow("angle bracket in the address") << "address"
                                                      << "a@b.example> SIZE=1";
        // The NUL is appended as a QChar because a plain C string would end at it and the row
        // would test a good address.
        QTest::newRow("NUL in the address")
            << "address" << QStringLiteral("a@b.example") + QChar(0);
        QTest::newRow("path after the host") << "host"
                                             << "smtp.example.org/x";
        QTest::newRow("user in the host") << "host"
                                          << "me@smtp.example.org";
        QTest::newRow("blank in the host") << "host"
                                           << "smtp example.org";
        QTest::newRow("scheme as host") << "host"
                                        << "smtp://smtp.example.org";
        QTest::newRow("LF in the user") << "user"
                                        << "me\nQUIT";
        QTest::newRow("CR in the password") << "password"
                                            << "pw\rQUIT";
        // In the composed mail, the text after the line end would become a header line of its own,
        // here a Bcc.
        QTest::newRow("LF in the subject") << "subject"
                                           << "Test\nBcc: x@y.example";
    }
    void unsafeFieldsSendNothing() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        MailSocket::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        // No server is started: send() must turn the values down before it connects, so the port
        // does not matter.
        settings.port = 9;
        settings.user = QStringLiteral("mailer");
        settings.password = QStringLiteral("s3cret");
        MailSocket::Message message = testMail();
        // One field is replaced while the others keep ordinary values, so a refusal can be put
        // down to that field. An address goes into both sender and recipient.
        if (field == QLatin1String("address"))
            message.from = message.to = value;
        else if (field == QLatin1String("host"))
            settings.host = value;
        else if (field == QLatin1String("user"))
            settings.user = value;
        else if (field == QLatin1String("password"))
            settings.password = value;
        else
            message.subject = value;
        MailSocket socket;
        QVERIFY(!socket.send(settings, message));
        QVERIFY(!socket.isBusy());
    }

    // A thread the system refuses: nothing starts, and the socket is free
    // for the next send.
    void aRefusedThreadSendsNothing() {
        SmtpTestServer server(QStringLiteral("implicit"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        MailSocket socket;
        Events events(socket);
        {
            // The refusal lasts until the end of this block; the second send, on the same socket,
            // runs outside it and must deliver.
            const RefusedThreads refused(0);
            QVERIFY(!socket.send(settingsFor(server, MailSocket::Mode::ImplicitTls), testMail()));
            QVERIFY(!socket.isBusy());
        }
        // Lets queued signals arrive first; otherwise an unwanted report could still be waiting
        // when the list is found empty.
        QCoreApplication::processEvents();
        QCOMPARE(events.list, QStringList());
        QVERIFY(socket.send(settingsFor(server, MailSocket::Mode::ImplicitTls), testMail()));
        QVERIFY(events.wait());
        QCOMPARE(events.list.last(), QStringLiteral("Error(102)"));
        QCOMPARE(server.mails().size(), 1);
    }

    void abortedSendIsSilent() {
        SmtpTestServer server(QStringLiteral("silent"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        server.trust();
        auto socket = std::make_unique<MailSocket>();
        Events events(*socket);
        QVERIFY(socket->send(settingsFor(server, MailSocket::Mode::ImplicitTls), testMail()));
        // The silent server keeps the first send running, so this one meets a busy socket and must
        // be turned down.
        QVERIFY(!socket->send(settingsFor(server, MailSocket::Mode::ImplicitTls), testMail()));
        socket->abort();
        // abort() need not have finished when it returns, so the test waits until the socket is
        // free, then delivers queued events before it checks for silence.
        WAIT_VERIFY(!socket->isBusy());
        QCoreApplication::processEvents();
        QCOMPARE(events.list, QStringList());
        socket.reset(); // ends at once: nothing left to wait for
    }

    void composedMail() {
        MailSocket::Message message = testMail();
        message.subject = QString::fromUtf8("Pr\u00fcfung");
        message.body = QStringLiteral("one\ntwo");
        // A fixed UTC time makes the Date line predictable: day 5 and 9:04:07 become "05" and
        // "09:04:07", with the offset +0000.
        const QByteArray mail =
            MailSocket::compose(message, QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7), Qt::UTC));
        QVERIFY(mail.startsWith("Date: Thu, 05 Mar 2026 09:04:07 +0000\r\n"));
        // The u umlaut is not ASCII, so the subject becomes an encoded word: the UTF-8 bytes 50 72
        // C3 BC 66 75 6E 67 give UHLDvGZ1bmc= in Base64.
        QVERIFY(mail.contains("\r\nSubject: =?UTF-8?B?UHLDvGZ1bmc=?=\r\n"));
        QVERIFY(mail.contains("@127.0.0.1.example>\r\n"));
        // Each bare LF becomes CRLF, and a last line without an end gets one: "one\ntwo" leaves as
        // "one", CRLF, "two", CRLF.
        QVERIFY(mail.endsWith("\r\n\r\none\r\ntwo\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestMailSocket)
#include "tst_mailsocket.moc"
