#pragma once

// The pet registry stood in for by tests/support/fake_registry.py: python3's
// http.server in an ssl context, in a process of its own (the static texts
// are fetched with a blocking transfer on the test's thread, which a server
// in the same thread could not answer). It records every request and answers
// each path from a script that the test sets before each step.
//
//   TestCertificates certificates;                 // made by openssl
//   QVERIFY2(certificates.make(), qPrintable(certificates.error()));
//   FakeRegistry registry(certificates);
//   QVERIFY2(registry.start(), qPrintable(registry.error()));
//   registry.answer("/v3/Users", 200, R"({"ReturnCode": 0, ...})");
//   ... registry.address() ... registry.requests("/v3/Users") ...

#include "EndsWithSuite.h"
#include "LoopbackHttps.h"
#include "Patience.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class FakeRegistry {
public:
    // Serves with the certificate "<file>.pem" (and its key) of
    // `certificates`: "server" is the one for this computer.
    explicit FakeRegistry(const TestCertificates& certificates,
                          const QString& file = QStringLiteral("server"))
        : m_certificate(certificates.path(file + QStringLiteral(".pem"))),
          m_key(certificates.path(file + QStringLiteral(".key"))) {}
    ~FakeRegistry() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            // Clean-up: a server that does not end at its input's end is
            // killed after a while; nothing is checked here.
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(-1); // killed, it ends: no bound needed
            }
        }
    }
    FakeRegistry(const FakeRegistry&) = delete;
    FakeRegistry& operator=(const FakeRegistry&) = delete;

    bool start() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return fail(QStringLiteral("python3 is missing"));
        writeScript();
        m_process.setProgram(python);
        m_process.setArguments(
            {QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/support/fake_registry.py"), m_certificate,
             m_key, m_dir.path()});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        EndsWithSuite::arrange(m_process); // killed alone, the suite closes no input
        m_process.start();
        if (!m_process.waitForStarted(-1))
            return fail(QStringLiteral("the fake registry did not start"));
        // Its port, however long its start takes while it runs.
        const QByteArray line =
            Patience::nextLine(m_process, "the fake registry's port", __FILE__, __LINE__);
        if (line.isEmpty())
            return fail(QStringLiteral("no port from the fake registry: ") +
                        QString::fromLocal8Bit(m_process.readAllStandardError()));
        m_port = line.trimmed().split(' ').value(1).toInt();
        return m_port > 0 || fail(QStringLiteral("no port in ") + QString::fromLatin1(line));
    }

    QString address() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    int port() const { return m_port; }
    const QString& error() const { return m_error; }

    // The answer for `path` from now on. `delay` holds it back (seconds).
    void answer(const QString& path, int status, const QString& body,
                const QString& type = QStringLiteral("application/json"), double delay = 0) {
        m_script.insert(
            path,
            QJsonObject{{"status", status}, {"body", body}, {"type", type}, {"delay", delay}});
        writeScript();
    }
    // The answer for `path`, held back until release().
    void answerHeld(const QString& path, int status, const QString& body) {
        QFile::remove(m_dir.filePath(QStringLiteral("release")));
        m_script.insert(path, QJsonObject{{"status", status},
                                          {"body", body},
                                          {"type", "application/json"},
                                          {"held", true}});
        writeScript();
    }
    void release() {
        QFile file(m_dir.filePath(QStringLiteral("release")));
        file.open(QIODevice::WriteOnly);
    }
    // An answer that never ends well (see fake_registry.py): "endless", a
    // "huge" body of `size` bytes, or `body` "trickle"d one byte every
    // `interval` seconds.
    void answerBadly(const QString& path, const QString& mode, int status = 200,
                     const QString& body = {}, double size = 0, double interval = 0) {
        m_script.insert(path, QJsonObject{{"status", status},
                                          {"body", body},
                                          {"mode", mode},
                                          {"size", size},
                                          {"interval", interval}});
        writeScript();
    }
    // The same with a body in ISO 8859-1 bytes.
    void answerLatin1(const QString& path, int status, const QString& body) {
        m_script.insert(
            path, QJsonObject{{"status", status}, {"bodyLatin1", body}, {"type", "text/plain"}});
        writeScript();
    }

    // The requests received for `path` (every path when empty), oldest first:
    // method, path, rawQuery, query ([[key, value], ...]), body, contentType.
    QList<QJsonObject> requests(const QString& path = {}) const {
        QList<QJsonObject> found;
        QFile file(m_dir.filePath(QStringLiteral("requests.jsonl")));
        if (!file.open(QIODevice::ReadOnly))
            return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject request = QJsonDocument::fromJson(line).object();
            if (!request.isEmpty() && (path.isEmpty() || request.value("path").toString() == path))
                found.append(request);
        }
        return found;
    }
    // Forgets the requests received until now.
    void clearRequests() { QFile::remove(m_dir.filePath(QStringLiteral("requests.jsonl"))); }

private:
    bool fail(const QString& why) {
        m_error = why;
        return false;
    }
    void writeScript() {
        QFile file(m_dir.filePath(QStringLiteral("script.json.new")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(m_script).toJson());
        file.close();
        QFile::remove(m_dir.filePath(QStringLiteral("script.json")));
        QFile::rename(file.fileName(), m_dir.filePath(QStringLiteral("script.json")));
    }

    QString m_certificate;
    QString m_key;
    QTemporaryDir m_dir;
    QProcess m_process;
    QJsonObject m_script;
    int m_port = 0;
    QString m_error;
};
