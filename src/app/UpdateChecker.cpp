/*
 * Fetches a signed list of releases, verifies it and announces the newest one that suits the
 * running release and was not skipped. ExecuteAsync() starts a single request, readSome() collects
 * the body up to a size limit, and replyFinished() works out why the request ended. A complete
 * body goes to readAnswer(), which checks the signature before it parses any JSON. Skipped
 * versions live in a JSON file that UpdatePreferences reads afresh for each query. A started check
 * ends in finish(), unless the checker is destroyed first.
 */
#include "app/UpdateChecker.h"

#include "app/AppCore.h"
#include "base/Guard.h"
#include "base/InstallSettings.h"
#include "base/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cctype>
#include <memory>
#include <utility>

// Only the outcome and Qt's error number are logged: never the address, the
// key or the answer.
Q_LOGGING_CATEGORY(lcUpdate, "pawtrail.update", QtInfoMsg)

namespace {

// The space belongs to the marker, so the signature's digits start right after these five bytes.
const QByteArray kMarker = QByteArrayLiteral("KAJU ");
constexpr int kMinimumKeyBits = 2048;

// Hexadecimal text as bytes; nothing for an odd length or any other character
// (QByteArray::fromHex would skip them silently).
std::optional<QByteArray> fromHex(QByteArrayView text) {
    if (text.isEmpty() || text.size() % 2 != 0)
        return std::nullopt;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    // With the length even and every character a hex digit, nothing is left for Qt to skip: "0a1f"
    // gives two bytes, while "0a1" was turned away above.
    return QByteArray::fromHex(text.toByteArray());
}

// These deleters let unique_ptr release the OpenSSL objects on every return path.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The publisher's RSA key from its hexadecimal DER form, or null.
Pkey publicKey(const QString& hex) {
    const auto der = fromHex(hex.trimmed().toLatin1());
    if (!der)
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(der->constData());
    // d2i_PUBKEY moves `data` past what it has parsed, so the pointer has to be a separate
    // variable and not the start of the buffer.
    Pkey key(d2i_PUBKEY(nullptr, &data, long(der->size())));
    // The key must fill the buffer exactly; bytes left over after a well-formed key make it
    // unusable.
    const bool whole =
        data == reinterpret_cast<const unsigned char*>(der->constData()) + der->size();
    if (!key || !whole || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA ||
        EVP_PKEY_bits(key.get()) < kMinimumKeyBits) {
        // OpenSSL keeps failures in a queue for each thread. Emptying it here stops a bad key from
        // showing up as an error in some later, unrelated call.
        ERR_clear_error();
        return {};
    }
    return key;
}

// Checks an RSA signature with PKCS #1 v1.5 padding over the SHA-256 digest of `data`. The steps
// are chained, so a failed set-up counts as an invalid signature.
bool signatureValid(EVP_PKEY* key, const QByteArray& signature, const QByteArray& data) {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
    // Set by EVP_DigestVerifyInit and owned by the digest context, so it must not be freed here.
    EVP_PKEY_CTX* keyContext = nullptr;
    const bool valid =
        context &&
        EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha256(), nullptr, key) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         size_t(signature.size()),
                         reinterpret_cast<const unsigned char*>(data.data()),
                         size_t(data.size())) == 1;
    ERR_clear_error();
    return valid;
}

// A whole number in 0..max from a JSON value, or nothing.
std::optional<int> wholeNumber(const QJsonValue& value, int max) {
    if (!value.isDouble())
        return std::nullopt;
    // The range is tested before the conversion, because casting a double that does not fit into
    // an int is undefined. A fraction fails the last test: 2.5 becomes 2, and 2.0 differs from
    // 2.5.
    const double number = value.toDouble();
    if (number < 0 || number > max || number != double(int(number)))
        return std::nullopt;
    return int(number);
}

std::optional<UpdateVersion> versionFrom(const QJsonObject& entry) {
    const auto stage = wholeNumber(entry.value(QLatin1String("stage")), UpdateVersion::Final);
    // A missing key gives an undefined value, which is no number, so stage and build are both
    // mandatory. The upper limit for the build still fits into a 32-bit int.
    const auto build = wholeNumber(entry.value(QLatin1String("build")), 999999999);
    const QJsonValue text = entry.value(QLatin1String("version"));
    if (!stage || !build || !text.isString())
        return std::nullopt;
    return UpdateVersion::fromText(text.toString(), *stage, *build);
}

// The offers of a signed JSON text, or nothing when it is not in the format.
std::optional<QList<UpdateOffer>> offersFrom(const QByteArray& json) {
    // One malformed entry discards the whole list, unlike skippedVersions(), which passes over the
    // entries it cannot read. An empty "versions" array is valid and leads to UpToDate.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue versions = document.object().value(QLatin1String("versions"));
    if (!versions.isArray())
        return std::nullopt;
    QList<UpdateOffer> offers;
    for (const QJsonValue& value : versions.toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject entry = value.toObject();
        const auto version = versionFrom(entry);
        const QJsonValue notes = entry.value(QLatin1String("notes"));
        const QJsonValue download = entry.value(QLatin1String("download"));
        // Notes may be left out and then become an empty text, but notes of another type are an
        // error.
        if (!version || !(notes.isUndefined() || notes.isString()) || !download.isString())
            return std::nullopt;
        offers.append({*version, notes.toString(), QUrl(download.toString(), QUrl::StrictMode)});
    }
    return offers;
}

// The skip file is a few hundred bytes; anything else there is read as empty.
constexpr qint64 kMaxSkipFileSize = 1024 * 1024;

// A missing, unreadable or oversized file and text that is no JSON object all give an empty
// object, so the caller simply sees no skipped versions.
QJsonObject readObject(const QString& path) {
    const SafeFiles::ReadResult read = SafeFiles::readSmallFile(path, kMaxSkipFileSize);
    if (read.status != SafeFiles::ReadStatus::Ok)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(read.data);
    return document.isObject() ? document.object() : QJsonObject();
}

const QLatin1String kSkippedKey("skippedVersions");

} // namespace

// ---------------------------------------------------------------- versions

UpdateVersion UpdateVersion::current() {
    return {AppCore::kMajorVersion, AppCore::kMinorVersion, AppCore::kBugVersion,
            AppCore::kStageCode, AppCore::kNonReleaseVersion};
}

std::optional<UpdateVersion> UpdateVersion::fromText(const QString& text, int stage, int build) {
    // Parts left out count as zero: "3.1" becomes 3, 1, 0, since an unmatched group is empty and
    // toInt() answers 0 for it. At most six digits a part keeps toInt() from overflowing.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,6})(?:\\.([0-9]{1,6}))?(?:\\.([0-9]{1,6}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || stage < Development || stage > Final || build < 0)
        return std::nullopt;
    return UpdateVersion{match.captured(1).toInt(), match.captured(2).toInt(),
                         match.captured(3).toInt(), stage, build};
}

QString UpdateVersion::numberText() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(bugFix);
}

QString UpdateVersion::text() const {
    static const char* const letters[] = {"d", "a", "b"};
    // Stages outside the pre-release range show the bare number, which also keeps the index below
    // within the array. Version 1.2.3 with stage 2 and build 4 reads "1.2.3b4" when 2 is below
    // Final.
    if (stage >= Final || stage < Development)
        return numberText();
    return numberText() + QLatin1String(letters[stage]) + QString::number(build);
}

// ---------------------------------------------------------------- skipped versions

UpdatePreferences::UpdatePreferences(QString folder, QString fileName)
    : mFolder(std::move(folder)), mFileName(std::move(fileName)) {}

QString UpdatePreferences::filePath() const {
    return mFolder + QLatin1Char('/') + mFileName;
}

QList<UpdateVersion> UpdatePreferences::skippedVersions() const {
    QList<UpdateVersion> skipped;
    for (const QJsonValue& value : readObject(filePath()).value(kSkippedKey).toArray()) {
        // An array element that is no object turns into an empty one, from which versionFrom()
        // gets nothing.
        if (const auto version = versionFrom(value.toObject()))
            skipped.append(*version);
    }
    return skipped;
}

bool UpdatePreferences::isSkipped(const UpdateVersion& version) const {
    return skippedVersions().contains(version);
}

bool UpdatePreferences::skip(const UpdateVersion& version) const {
    // A version already on the list counts as success and the file is not touched.
    if (isSkipped(version))
        return true;
    // The raw JSON is extended, not the parsed list, so other settings and entries that
    // versionFrom() cannot read survive the rewrite.
    QJsonObject settings = readObject(filePath());
    QJsonArray skipped = settings.value(kSkippedKey).toArray();
    // The same three keys as in the server's list, so versionFrom() reads both. The stage and
    // build are stored apart because numberText() leaves them out.
    skipped.append(QJsonObject{{QStringLiteral("version"), version.numberText()},
                               {QStringLiteral("stage"), version.stage},
                               {QStringLiteral("build"), version.build}});
    settings.insert(kSkippedKey, skipped);

    if (!QDir().mkpath(mFolder))
        return false;
    // A link at the path is replaced, never written through.
    return bool(SafeFiles::writeFile(filePath(), QJsonDocument(settings).toJson(),
                                     SafeFiles::Access::Private));
}

// ---------------------------------------------------------------- the check

UpdateChecker::UpdateChecker(const QString& folder, const QString& fileName, QObject* parent)
    : QObject(parent), mPreferences(folder, fileName) {
    // Registered so that signals carrying these types also work over queued connections.
    qRegisterMetaType<UpdateOffer>();
    qRegisterMetaType<UpdateChecker::Result>();
}

UpdateChecker::~UpdateChecker() {
    // A check cut short by its owner ends without a word.
    if (mReply) {
        // Disconnected first, because abort() makes the reply emit finished(), which would
        // otherwise run replyFinished() on an object being destroyed.
        mReply->disconnect(this);
        mReply->abort();
    }
}

UpdateChecker* UpdateChecker::fromSettings(const QString& folder, QObject* parent) {
    const QString address =
        InstallSettings::value(QString::fromLatin1(InstallSettings::kUpdateURL)).trimmed();
    const QString key =
        InstallSettings::value(QString::fromLatin1(InstallSettings::kUpdatePublicKey)).trimmed();
    // Without both an address and a key there is no checker, so callers must expect null. An
    // address that is present but not allowed is found only by ExecuteAsync(), which then ends
    // with Refused.
    if (address.isEmpty() || key.isEmpty())
        return nullptr;
    auto* checker = new UpdateChecker(folder, kPreferencesFileName, parent);
    checker->UpdateURL = QUrl(address, QUrl::StrictMode);
    checker->ServerPublicRSAKey = key;
    return checker;
}

bool UpdateChecker::addressAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http only to this computer itself (a local test server).
    return scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

bool UpdateChecker::keyUsable(const QString& publicKeyHex) {
    return publicKey(publicKeyHex) != nullptr;
}

// Expects a first line of the marker and the signature in hexadecimal, then the JSON. The order of
// the checks decides the result: an unusable key is Refused, a malformed first line Unreadable, a
// wrong signature BadSignature. `offer` may be null and is written only for UpdateAvailable.
UpdateChecker::Result UpdateChecker::readAnswer(const QByteArray& answer,
                                                const QString& publicKeyHex,
                                                const UpdateVersion& current,
                                                const QList<UpdateVersion>& skipped,
                                                UpdateOffer* offer) {
    const Pkey key = publicKey(publicKeyHex);
    if (!key)
        return Result::Refused;

    const qsizetype lineEnd = answer.indexOf('\n');
    if (!answer.startsWith(kMarker) || lineEnd < 0)
        return Result::Unreadable;
    // The marker holds no line break, so the length cannot be negative. In "KAJU 0a1f" the line
    // ends at index 9, and 9 - 5 leaves the four digits. The view points into `answer` and copies
    // nothing.
    QByteArrayView hex(answer.constData() + kMarker.size(), lineEnd - kMarker.size());
    if (hex.endsWith('\r'))
        hex.chop(1);
    const auto signature = fromHex(hex.trimmed());
    if (!signature)
        return Result::Unreadable;
    // The signature covers every byte after the first line break, so even a changed blank or final
    // newline in the JSON makes it invalid.
    const QByteArray signedText = answer.mid(lineEnd + 1);
    if (!signatureValid(key.get(), *signature, signedText))
        return Result::BadSignature;

    // Parsed only now, so the JSON parser sees nothing the publisher's key has not signed.
    const auto offers = offersFrom(signedText);
    if (!offers)
        return Result::Unreadable;
    // Newer, not skipped, and at least as far along as the running release: a
    // final release is offered final releases, a beta betas and finals.
    const UpdateOffer* newest = nullptr;
    for (const UpdateOffer& candidate : *offers) {
        if (candidate.version > current && candidate.version.stage >= current.stage &&
            !skipped.contains(candidate.version) &&
            (!newest || candidate.version > newest->version))
            newest = &candidate;
    }
    if (!newest)
        return Result::UpToDate;
    // `newest` points into the local list, so the offer is copied out before the list goes away.
    if (offer)
        *offer = *newest;
    return Result::UpdateAvailable;
}

void UpdateChecker::ExecuteAsync() {
    // A call during a running check is ignored; finish() opens the way for the next one.
    if (mRunning)
        return;
    mRunning = true;
    // These flags record why the checker itself aborted a request. The reply's error code alone
    // cannot tell those cases apart, so they must be cleared before each run.
    mRedirectRefused = false;
    mTooLarge = false;
    mDeadlinePassed = false;
    mAnswer.clear();
    if (!addressAllowed(UpdateURL) || !keyUsable(ServerPublicRSAKey)) {
        // Still after ExecuteAsync has returned, like every other ending.
        QTimer::singleShot(0, this, Guard::guarded([this] { finish(Result::Refused); }));
        return;
    }

    if (!mNetwork)
        mNetwork = new QNetworkAccessManager(this);
    QNetworkRequest request(UpdateURL);
    // This time-out concerns a transfer that stalls and starts over as data arrives; the deadline
    // timer further down limits the request as a whole.
    request.setTransferTimeout(int(Timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // A redirection must keep to the same rule as the address itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Pawtrail/%1").arg(CurrentVersion.text()));
    mReply = mNetwork->get(request);
    // The handlers capture this local pointer, since replyFinished() sets mReply back to null.
    QNetworkReply* reply = mReply;
    // The network layer reads no further ahead than the answer may be long.
    reply->setReadBufferSize(kMaxAnswerSize + 1);
    Guard::connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (addressAllowed(target)) {
            // Under the user-verified policy the request follows a redirection only after this
            // signal.
            Q_EMIT reply->redirectAllowed();
        } else {
            mRedirectRefused = true;
            reply->abort();
        }
    });
    // An announced length beyond the limit is refused before a byte is read.
    Guard::connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An answer that announces no length passes here, and readSome() counts its bytes instead.
        if (length.isValid() && length.toLongLong() > kMaxAnswerSize) {
            // The flag is set before abort(), because abort() can run replyFinished() before it
            // returns, and that is where the flag is read.
            mTooLarge = true;
            reply->abort();
        }
    });
    Guard::connect(reply, &QNetworkReply::readyRead, this, &UpdateChecker::readSome);
    Guard::connect(reply, &QNetworkReply::finished, this, &UpdateChecker::replyFinished);

    // Created once and reused; start() sets the full time again for each check.
    if (!mDeadline) {
        mDeadline = new QTimer(this);
        mDeadline->setSingleShot(true);
        Guard::connect(mDeadline, &QTimer::timeout, this, [this] {
            if (mReply) {
                mDeadlinePassed = true;
                mReply->abort();
            }
        });
    }
    mDeadline->start(int(Deadline.count()));
}

void UpdateChecker::readSome() {
    if (!mReply || mTooLarge)
        return;
    // Asks for one byte more than the limit allows, which is enough to notice an overrun. With a
    // limit of 1000 and 990 bytes held, up to 11 are read, and a total of 1001 is too large.
    mAnswer += mReply->read(kMaxAnswerSize + 1 - mAnswer.size());
    if (mAnswer.size() > kMaxAnswerSize) {
        // Nothing of an answer this large is kept.
        mTooLarge = true;
        mAnswer.clear();
        mReply->abort();
    }
}

void UpdateChecker::replyFinished() {
    QNetworkReply* reply = mReply;
    if (!reply)
        return;
    if (mDeadline)
        mDeadline->stop();
    // This must come before mReply is cleared, because readSome() reads through it. It may still
    // find the answer too large, so mTooLarge is tested again below.
    if (!mTooLarge && reply->error() == QNetworkReply::NoError)
        readSome(); // what came with the end
    // Cleared before finish() emits anything, so that a slot can start a new check without its
    // reply being overwritten here. The old reply stays usable in this method, as deleteLater()
    // waits for the event loop.
    mReply = nullptr;
    reply->deleteLater();

    const QByteArray answer = std::exchange(mAnswer, QByteArray());
    // The checker's own reasons come before the error code, since its aborts also show up there as
    // a cancelled operation.
    if (mTooLarge) {
        qCDebug(lcUpdate) << "answer larger than" << kMaxAnswerSize << "bytes";
        finish(Result::Unreadable);
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (mDeadlinePassed) {
        finish(Result::TimedOut);
        return;
    }
    if (error != QNetworkReply::NoError) {
        qCDebug(lcUpdate) << "network error" << int(error);
        // The transfer time-out aborts the request.
        const bool timedOut =
            !mRedirectRefused && (error == QNetworkReply::OperationCanceledError ||
                                  error == QNetworkReply::TimeoutError);
        // A refused redirection is cancelled too, but by the checker, so it is reported as
        // NetworkError and not as a time-out.
        finish(timedOut ? Result::TimedOut : Result::NetworkError);
        return;
    }

    UpdateOffer offer;
    // The skipped versions are read at this point, so one skipped while the request was running is
    // already left out.
    const Result result = readAnswer(answer, ServerPublicRSAKey, CurrentVersion,
                                     mPreferences.skippedVersions(), &offer);
    finish(result, result == Result::UpdateAvailable ? std::optional(offer) : std::nullopt);
}

void UpdateChecker::finish(Result result, const std::optional<UpdateOffer>& offer) {
    qCDebug(lcUpdate) << "update check ended:" << result;
    // Cleared before the signals, so that a slot connected to finished() may call ExecuteAsync()
    // again at once. When there is an offer, updateAvailable() comes before finished().
    mRunning = false;
    if (offer)
        Q_EMIT updateAvailable(*offer);
    Q_EMIT finished(result);
}
