#pragma once

// A web service stood in for on 127.0.0.1: an HTTPS server on an ephemeral
// port that answers each path from a table (everything else 404) and keeps
// every request it received, with a certificate authority and a server
// certificate made for the test by openssl. The program reaches it through
// the installation settings; the test trusts its authority where the client
// looks for trust (for Qt WebEngine: an NSS database in the test's HOME,
// see trustInNssDatabase).
//
//   TestCertificates certificates;          // in a temporary folder
//   QVERIFY2(certificates.make(), ...);
//   LoopbackHttps server(certificates);
//   server.routes["/maps/api/js"] = {"text/javascript", script};
//   QVERIFY(server.start());
//   ... server.url("/maps/api/js") ...

#include "Patience.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

class TestCertificates {
public:
    // Makes the authority and the server certificate (127.0.0.1 and
    // localhost, valid two days). False, with error() saying why, when
    // openssl is missing or fails.
    bool make() {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString ext = path(QStringLiteral("server.ext"));
        QFile extensions(ext);
        if (!extensions.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write ") + ext);
        extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                         "basicConstraints=CA:FALSE\n"
                         "keyUsage=critical,digitalSignature,keyEncipherment\n"
                         "extendedKeyUsage=serverAuth\n");
        extensions.close();
        return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key",
                        "-out", "ca.pem", "-days", "2", "-subj", "/CN=Pawtrail Test Authority",
                        "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                        "keyUsage=critical,keyCertSign,cRLSign"}) &&
               openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                        "server.csr", "-subj", "/CN=127.0.0.1"}) &&
               openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile",
                        "server.ext"});
    }

    // One more server certificate from the same authority, for `names` (a
    // subjectAltName list such as "DNS:registry.example") instead of this
    // computer: "<file>.pem" and "<file>.key" beside the others.
    bool makeServer(const QString& file, const QString& names) {
        const QString ext = path(file + QStringLiteral(".ext"));
        QFile extensions(ext);
        if (!extensions.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write ") + ext);
        extensions.write("subjectAltName=" + names.toUtf8() +
                         "\nbasicConstraints=CA:FALSE\n"
                         "keyUsage=critical,digitalSignature,keyEncipherment\n"
                         "extendedKeyUsage=serverAuth\n");
        extensions.close();
        return openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", file + ".key", "-out",
                        file + ".csr", "-subj", "/CN=" + file}) &&
               openssl({"x509", "-req", "-in", file + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                        "-CAcreateserial", "-out", file + ".pem", "-days", "2", "-extfile",
                        file + ".ext"});
    }

    // Trusts the authority for web servers in the NSS database of `home`
    // (HOME/.pki/nssdb, made when missing), where Chromium and so Qt
    // WebEngine look. Needs certutil (libnss3-tools).
    bool trustInNssDatabase(const QString& home) {
        const QString certutil = QStandardPaths::findExecutable(QStringLiteral("certutil"));
        if (certutil.isEmpty())
            return fail(QStringLiteral("certutil is missing (Debian package libnss3-tools)"));
        const QString folder = home + QStringLiteral("/.pki/nssdb");
        QDir().mkpath(folder);
        const QString database = QStringLiteral("sql:") + folder;
        if (!QFile::exists(folder + QStringLiteral("/cert9.db")) &&
            !run(certutil, {"-N", "-d", database, "--empty-password"}))
            return false;
        return run(certutil, {"-A", "-d", database, "-n", "Pawtrail Test Authority", "-t", "C,,",
                              "-i", path(QStringLiteral("ca.pem"))});
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QSslCertificate certificate() const { return read<QSslCertificate>("server.pem"); }
    QSslCertificate authority() const { return read<QSslCertificate>("ca.pem"); }
    QSslKey key() const {
        QFile file(path(QStringLiteral("server.key")));
        return file.open(QIODevice::ReadOnly) ? QSslKey(&file, QSsl::Rsa) : QSslKey();
    }
    const QString& error() const { return m_error; }

private:
    template <typename T> T read(const char* name) const {
        QFile file(path(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? T(&file) : T();
    }
    bool fail(const QString& why) {
        m_error = why;
        return false;
    }
    bool openssl(const QStringList& arguments) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (program.isEmpty())
            return fail(QStringLiteral("openssl is missing"));
        return run(program, arguments);
    }
    bool run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!Patience::ended(process, program.toUtf8(), __FILE__, __LINE__) ||
            process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return fail(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                        QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()));
        return true;
    }

    QTemporaryDir m_dir;
    QString m_error;
};

class LoopbackHttps final : public QTcpServer {
public:
    struct Response {
        QByteArray type;
        QByteArray body;
        int status = 200;
        bool silent = false; // reads the request and never answers (a time-out)
    };
    struct Request {
        QByteArray method;
        QByteArray path; // with its query
        QByteArray body;
    };

    explicit LoopbackHttps(const TestCertificates& certificates)
        : m_certificate(certificates.certificate()), m_key(certificates.key()) {}

    // Listens on 127.0.0.1 at a port the system chooses.
    bool start() {
        return !m_certificate.isNull() && !m_key.isNull() && listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
    // The requests for `path` (without the query), oldest first.
    QList<Request> requestsFor(const QByteArray& path) const {
        QList<Request> found;
        for (const Request& request : requests) {
            if (request.path.split('?').first() == path)
                found.append(request);
        }
        return found;
    }

    QHash<QByteArray, Response> routes; // by path, without the query
    QList<Request> requests;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        auto* buffer = new QByteArray;
        connect(socket, &QSslSocket::readyRead, socket,
                [this, socket, buffer] { received(*socket, *buffer); });
        connect(socket, &QSslSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        socket->startServerEncryption();
    }

private:
    void received(QSslSocket& socket, QByteArray& buffer) {
        buffer.append(socket.readAll());
        while (true) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            qsizetype length = 0;
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer.size() < headEnd + 4 + length)
                return;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            Request request{first.value(0), first.value(1), buffer.mid(headEnd + 4, length)};
            buffer.remove(0, headEnd + 4 + length);
            requests.append(request);
            answer(socket, request);
        }
    }

    void answer(QSslSocket& socket, const Request& request) {
        const auto route = routes.constFind(request.path.split('?').first());
        Response response =
            route != routes.constEnd() ? *route : Response{"text/plain", "not found", 404};
        if (response.silent)
            return;
        if (request.method == "POST" && route == routes.constEnd())
            response = {"text/plain", "", 204};
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
        reply += "Content-Type: " + response.type + "\r\n";
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        reply += "Access-Control-Allow-Origin: *\r\nCache-Control: no-store\r\n";
        reply += "Connection: close\r\n\r\n";
        reply += response.body;
        socket.write(reply);
        socket.flush();
        QPointer<QSslSocket> open(&socket);
        connect(&socket, &QSslSocket::encryptedBytesWritten, &socket, [open] {
            if (open && open->encryptedBytesToWrite() == 0 && open->bytesToWrite() == 0)
                open->disconnectFromHost();
        });
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
};
