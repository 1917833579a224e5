#pragma once

// What the update tests share: a publisher's key pair made for the test, signed
// update information, the loopback HTTP server that answers from a table of
// canned responses, and a helper that runs one check to its end.

#include "LoopbackServer.h"

#include "app/UpdateChecker.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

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

// The tests' loopback server (tests/support/LoopbackServer.h), asked for the
// update information's path unless told another.
class CannedServer : public Loopback::CannedServer {
public:
    QUrl url(const QString& path = kPath) const { return Loopback::CannedServer::url(path); }
};

// A port on 127.0.0.1 where nothing listens.
inline QUrl closedPortUrl() {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Loopback::closedPort()).arg(kPath));
}

struct Outcome {
    UpdateChecker::Result result = UpdateChecker::Result::Refused;
    QList<UpdateOffer> offers; // every updateAvailable()
    int finishedCount = 0;
};

// Runs one check to its end (the caller tests QTest::currentTestFailed()).
inline void runCheck(UpdateChecker& checker, Outcome& outcome) {
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    QSignalSpy available(&checker, &UpdateChecker::updateAvailable);
    checker.ExecuteAsync();
    QVERIFY2(finished.isEmpty(), "the check ended before ExecuteAsync returned");
    QVERIFY(finished.wait(20000));
    // Whatever is already queued (a second ending) comes now.
    QCoreApplication::processEvents();
    outcome.finishedCount = int(finished.size());
    outcome.result = finished.first().first().value<UpdateChecker::Result>();
    for (const QList<QVariant>& arguments : available)
        outcome.offers.append(arguments.first().value<UpdateOffer>());
}

} // namespace UpdateTest

Q_DECLARE_METATYPE(UpdateVersion)
Q_DECLARE_METATYPE(QList<UpdateTest::Entry>)
