#pragma once

// What the update tests share: a publisher's key pair made for the test, signed
// update information, a small HTTP server on 127.0.0.1 that answers from a
// table of canned responses, and a helper that runs one check to its end.

#include "app/UpdateChecker.h"

#include "Patience.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace UpdateTest {

inline const QString kPath = QStringLiteral("/updater/ptl3_infos_v1.html");

// An RSA (or other) key pair of the test's own.
class TestKey {
public:
    static TestKey rsa(unsigned bits) { return TestKey(EVP_RSA_gen(bits)); }
    static TestKey ec() { return TestKey(EVP_EC_gen("P-256")); }

    bool isValid() const { return m_key != nullptr; }

    // The public key as the installation setting holds it.
    QString publicHex() const {
        unsigned char* der = nullptr;
        const int length = i2d_PUBKEY(m_key.get(), &der);
        if (length <= 0)
            return {};
        const QByteArray bytes(reinterpret_cast<const char*>(der), length);
        OPENSSL_free(der);
        return QString::fromLatin1(bytes.toHex().toUpper());
    }

    QByteArray privatePem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, int(length));
    }

    // RSA PKCS#1 v1.5 over SHA-256, as the publisher signs.
    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
        size_t length = 0;
        if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(context.get(), nullptr, &length,
                           reinterpret_cast<const unsigned char*>(data.data()),
                           size_t(data.size())) != 1)
            return {};
        QByteArray signature(qsizetype(length), '\0');
        if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()),
                           &length, reinterpret_cast<const unsigned char*>(data.data()),
                           size_t(data.size())) != 1)
            return {};
        signature.truncate(qsizetype(length));
        return signature;
    }

    // The whole update information: marker line, then the signed text.
    QByteArray signedAnswer(const QByteArray& json) const {
        return QByteArrayLiteral("KAJU ") + sign(json).toHex().toUpper() + '\n' + json;
    }

private:
    explicit TestKey(EVP_PKEY* key) : m_key(key, &EVP_PKEY_free) {}
    std::shared_ptr<EVP_PKEY> m_key;
};

// One offered version in the JSON text; notes and download page tell the
// entries apart.
struct Entry {
    QString version;
    int stage = UpdateVersion::Final;
    int build = 50;

    QString notes() const { return QStringLiteral("Notes of ") + version; }
    QString download() const { return QStringLiteral("https://www.example.org/dl/") + version; }
};

inline QByteArray versionsJson(const QList<Entry>& entries) {
    QJsonArray versions;
    for (const Entry& entry : entries)
        versions.append(QJsonObject{{QStringLiteral("version"), entry.version},
                                    {QStringLiteral("stage"), entry.stage},
                                    {QStringLiteral("build"), entry.build},
                                    {QStringLiteral("notes"), entry.notes()},
                                    {QStringLiteral("download"), entry.download()}});
    return QJsonDocument(QJsonObject{{QStringLiteral("versions"), versions}}).toJson();
}

// An HTTP server on 127.0.0.1 with one canned response per path; a path that
// is not in the table gets "404 Not Found". A silent response reads the request
// and never answers.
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

    CannedServer() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString& path = kPath) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    QHash<QString, Response> responses;
    QStringList requested; // the paths asked for

private:
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path =
            requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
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

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// A port on 127.0.0.1 where nothing listens.
inline QUrl closedPortUrl() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kPath));
}

struct Outcome {
    UpdateChecker::Result result = UpdateChecker::Result::Refused;
    QList<UpdateOffer> offers; // every updateAvailable()
    int finishedCount = 0;
    // The check ran as it should: it ended after ExecuteAsync returned, and
    // within the time the test gives it.
    bool ended = false;
};

// Runs one check to its end; false (and `outcome.ended` false) when it ended
// before ExecuteAsync returned or never ended.
[[nodiscard]] inline bool runCheck(UpdateChecker& checker, Outcome& outcome) {
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    QSignalSpy available(&checker, &UpdateChecker::updateAvailable);
    checker.ExecuteAsync();
    if (!finished.isEmpty() || !WAITED_FOR(!finished.isEmpty()))
        return false;
    // Whatever is already queued (a second ending) comes now.
    QCoreApplication::processEvents();
    outcome.finishedCount = int(finished.size());
    outcome.result = finished.first().first().value<UpdateChecker::Result>();
    for (const QList<QVariant>& arguments : available)
        outcome.offers.append(arguments.first().value<UpdateOffer>());
    outcome.ended = true;
    return true;
}

} // namespace UpdateTest

Q_DECLARE_METATYPE(UpdateVersion)
Q_DECLARE_METATYPE(QList<UpdateTest::Entry>)
