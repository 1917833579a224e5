#pragma once

// A loopback SMTP server for a test (tests/support/smtp_server.py on
// Debian's python3 with aiosmtpd) with a certificate for 127.0.0.1 made by
// openssl at test time. The program trusts it only through MailSocket's test
// hook (trust()). Mails that arrive are read back whole.

#include "app/MailSocket.h"

#include "EndsWithSuite.h"
#include "Patience.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class SmtpTestServer {
public:
    // "implicit", "starttls", "plain" or "silent".
    explicit SmtpTestServer(const QString& mode, const QString& user = QStringLiteral("mailer"),
                            const QString& password = QStringLiteral("s3cret")) {
        QDir(m_dir.path()).mkpath(QStringLiteral("mail"));
        const bool made = makeCertificate(certFile(), keyFile());
        if (!made) {
            m_error = QStringLiteral("openssl could not make the test certificate");
            return;
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndsWithSuite::arrange(m_process); // killed alone, the suite closes no input
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/support/smtp_server.py"), mode,
                         mailFolder(), certFile(), keyFile(), user, password});
        if (!m_process.waitForStarted(-1)) {
            m_error = QStringLiteral("python3 did not start");
            return;
        }
        // Its port, however long its start takes while it runs.
        const QByteArray line =
            Patience::nextLine(m_process, "the SMTP server's port", __FILE__, __LINE__);
        if (!line.startsWith("PORT ")) {
            m_error = QStringLiteral("the SMTP server did not start (python3-aiosmtpd missing?)");
            return;
        }
        m_port = line.mid(5).toInt();
    }
    ~SmtpTestServer() {
        m_process.closeWriteChannel(); // its end
        // Clean-up: a server that does not end at its input's end is killed
        // after a while; nothing is checked here.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(-1); // killed, it ends: no bound needed
        }
    }

    bool ok() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString certFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("key.pem")); }
    QString mailFolder() const { return m_dir.filePath(QStringLiteral("mail")); }

    // Trusts this server's certificate (and nothing else) in MailSocket.
    void trust() const { MailSocket::testHooks().caFile = certFile(); }

    // The mails received until now, each whole (envelope lines first).
    QList<QByteArray> mails() const {
        QList<QByteArray> all;
        const QDir folder(mailFolder());
        for (const QString& name :
             folder.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all.append(file.readAll());
        }
        return all;
    }

    // A self-signed certificate for 127.0.0.1 and localhost.
    static bool makeCertificate(const QString& cert, const QString& key) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        return Patience::ended(openssl, "openssl", __FILE__, __LINE__) &&
               openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};
