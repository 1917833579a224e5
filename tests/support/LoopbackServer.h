#pragma once

// A small web server on 127.0.0.1 for the tests of the program's outside
// services (the update check, the registry's chip look-up): one canned
// response per path, plain HTTP or HTTPS. For HTTPS the test makes a
// certificate authority and a certificate for 127.0.0.1 with openssl
// (Loopback::Certificates) and hands the authority to the client under test;
// a client that is not given it must refuse the server.
//
// The server listens on an ephemeral port. A path without a response gets
// "404 Not Found"; a silent response reads the request and never answers.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace Loopback {

// A certificate authority and a server certificate for the address
// 127.0.0.1, signed by it; made by the openssl command in a folder of the
// test's, valid for two days.
struct Certificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey key;
    QString error; // why they could not be made

    bool isValid() const { return error.isEmpty() && !server.isNull() && !key.isNull(); }

    static Certificates make(const QString& folder) {
        Certificates made;
        const QDir dir(folder);
        const auto write = [&dir](const char* name, const QByteArray& text) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        if (!write("ca.cnf", "[req]\ndistinguished_name = dn\nprompt = no\nx509_extensions = v3\n"
                             "[dn]\nCN = Pawtrail Test Authority\n"
                             "[v3]\nbasicConstraints = critical, CA:TRUE\n"
                             "keyUsage = critical, keyCertSign, cRLSign\n"
                             "subjectKeyIdentifier = hash\n") ||
            !write("server.cnf", "[req]\ndistinguished_name = dn\nprompt = no\n"
                                 "[dn]\nCN = 127.0.0.1\n"
                                 "[ext]\nbasicConstraints = critical, CA:FALSE\n"
                                 "keyUsage = critical, digitalSignature, keyEncipherment\n"
                                 "extendedKeyUsage = serverAuth\n"
                                 "subjectAltName = IP:127.0.0.1\n"
                                 "authorityKeyIdentifier = keyid\n")) {
            made.error = QStringLiteral("cannot write the openssl configuration");
            return made;
        }
        const QStringList ec = {
            QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        const QList<QStringList> steps = {
            QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-new")} +
                ec +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                            QStringLiteral("-out"), QStringLiteral("ca.pem"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-config"),
                            QStringLiteral("ca.cnf")},
            QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ec +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                            QStringLiteral("-out"), QStringLiteral("server.csr"),
                            QStringLiteral("-config"), QStringLiteral("server.cnf")},
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
             QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
             QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
             QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.cnf"),
             QStringLiteral("-extensions"), QStringLiteral("ext")},
        };
        for (const QStringList& arguments : steps) {
            QProcess openssl;
            openssl.setWorkingDirectory(folder);
            openssl.start(QStringLiteral("openssl"), arguments);
            if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
                openssl.exitCode() != 0) {
                made.error = QStringLiteral("openssl %1: %2")
                                 .arg(arguments.first(),
                                      QString::fromLocal8Bit(openssl.readAllStandardError()));
                return made;
            }
        }
        const auto read = [&dir](const char* name) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        made.authority = QSslCertificate(read("ca.pem"), QSsl::Pem);
        made.server = QSslCertificate(read("server.pem"), QSsl::Pem);
        made.key = QSslKey(read("server.key"), QSsl::Ec, QSsl::Pem);
        if (made.authority.isNull() || made.server.isNull() || made.key.isNull())
            made.error = QStringLiteral("openssl made files that do not read back");
        return made;
    }
};

// The listening socket: plain, or handing every connection to TLS with the
// server certificate.
class Listener : public QTcpServer {
public:
    void useTls(const Certificates& certificates) { m_tls = certificates; }
    bool tls() const { return !m_tls.server.isNull(); }

protected:
    void incomingConnection(qintptr handle) override {
        if (!tls()) {
            QTcpServer::incomingConnection(handle);
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_tls.server);
        socket->setPrivateKey(m_tls.key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    Certificates m_tls;
};

// An HTTP server on 127.0.0.1 with one canned response per path.
class CannedServer : public QObject {
public:
    struct Response {
        Response(QByteArray body = {}, QByteArray status = QByteArrayLiteral("200 OK"),
                 QByteArray headers = {})
            : body(std::move(body)), status(std::move(status)), headers(std::move(headers)) {}
        QByteArray body;
        QByteArray status;
        QByteArray headers; // further header lines, each ending in "\r\n"
        bool silent = false;
        // After the body, this many more bytes, made as they are sent (-1: no
        // end, and no length announced); with trickle, one byte at a time,
        // this many milliseconds apart.
        qint64 stream = 0;
        int trickleMs = 0;
    };

    // Plain HTTP.
    CannedServer() { start(); }
    // HTTPS with the server certificate of `certificates`.
    explicit CannedServer(const Certificates& certificates) {
        m_server.useTls(certificates);
        start();
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:<port>", as a host setting names the server.
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QUrl url(const QString& path = QStringLiteral("/")) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(m_server.tls() ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(port())
                        .arg(path));
    }

    QHash<QString, Response> responses; // by path, without the query
    QStringList requested;              // the paths asked for
    QStringList targets;                // the request targets as sent, query included

private:
    void start() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    void serve(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString target =
            requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        targets.append(target);
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        requested.append(path);
        const Response response = responses.value(
            path, Response{QByteArrayLiteral("not here"), QByteArrayLiteral("404 Not Found")});
        if (response.silent)
            return;
        if (response.stream != 0) {
            startStream(socket, response);
            return;
        }
        socket->write("HTTP/1.1 " + response.status + "\r\nContent-Type: text/html\r\n" +
                      "Content-Length: " + QByteArray::number(response.body.size()) +
                      "\r\nConnection: close\r\n" + response.headers + "\r\n" + response.body);
        socket->disconnectFromHost();
    }

    // An answer that goes on: made in blocks as the client takes them, so the
    // server itself holds little, or trickled a byte at a time.
    void startStream(QTcpSocket* socket, const Response& response) {
        QByteArray head = "HTTP/1.1 " + response.status + "\r\nContent-Type: text/html\r\n";
        if (response.stream > 0)
            head +=
                "Content-Length: " + QByteArray::number(response.body.size() + response.stream) +
                "\r\n";
        socket->write(head + "Connection: close\r\n" + response.headers + "\r\n" + response.body);
        auto left = std::make_shared<qint64>(response.stream);
        if (response.trickleMs > 0) {
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, left] {
                if (*left == 0)
                    return;
                socket->write("x");
                if (*left > 0)
                    --*left;
            });
            timer->start(response.trickleMs);
            return;
        }
        const QByteArray block(64 * 1024, 'x');
        auto feed = [socket, left, block] {
            while (*left != 0 && socket->bytesToWrite() < 4 * block.size() &&
                   socket->state() == QAbstractSocket::ConnectedState) {
                const qint64 size = *left < 0 ? block.size() : qMin<qint64>(*left, block.size());
                socket->write(block.constData(), size);
                if (*left > 0)
                    *left -= size;
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        feed();
    }

    Listener m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// A port on 127.0.0.1 where nothing listens.
inline quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace Loopback
