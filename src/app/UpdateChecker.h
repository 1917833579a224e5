#pragma once

// The check for a newer version of the program, once per start. It only tells:
// it fetches the signed update information, and when a newer version is offered
// that the user has not skipped, it says so (updateAvailable). It never
// downloads, installs or runs anything; the user goes to the download page.
//
// The update information is a text file on the product's web host:
//
//   KAJU <signature: hexadecimal digits, upper or lower case>\n
//   <JSON text>
//
// The signature is RSA PKCS#1 v1.5 over SHA-256, made with the publisher's
// private key, of every byte that follows the first line feed. The JSON text is
// one object:
//
//   {"versions": [{"version": "3.3.0", "stage": 3, "build": 50,
//                  "notes": "What is new, as plain text.",
//                  "download": "https://www.example.org/pawtrail/"}]}
//
// "version" is one to three whole numbers separated by dots; "stage" is
// 0 development, 1 alpha, 2 beta or 3 final; "build" is a whole number, the
// release's build counter; "notes" (plain text) may be left out. An answer with
// a member of the wrong kind counts as unreadable as a whole. Versions are
// ordered by major, minor and bug-fix number, then stage, then build.
// scripts/sign-update makes such a file from a JSON file and a private key.
//
// The versions the user chose to skip are kept in a small JSON file of our own
// in the per-user folder, "Kaju_Preferences":
//
//   {"skippedVersions": [{"version": "3.3.0", "stage": 3, "build": 50}]}

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <compare>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// A version of the program: what the update information offers and what runs.
struct UpdateVersion {
    enum Stage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

    int major = 0;
    int minor = 0;
    int bugFix = 0;
    int stage = Final;
    int build = 0;

    // The running program's version.
    static UpdateVersion current();
    // "3.3.0" with a stage and build; nothing when the text is no version.
    static std::optional<UpdateVersion> fromText(const QString& text, int stage, int build);

    // "3.3.0" for a final release, "3.3.0b50" for a beta, "a" alpha, "d"
    // development.
    QString text() const;
    // "3.3.0" without stage and build.
    QString numberText() const;

    // Member order is the order of versions.
    auto operator<=>(const UpdateVersion&) const = default;
};

// A newer version on offer.
struct UpdateOffer {
    UpdateVersion version;
    QString notes; // plain text
    QUrl download; // as the publisher wrote it; the opener decides whether it opens
};
Q_DECLARE_METATYPE(UpdateOffer)

// The update check's own settings file: the versions the user skipped.
class UpdatePreferences {
public:
    UpdatePreferences(QString folder, QString fileName);

    QString filePath() const;
    // A missing or unreadable file skips nothing.
    QList<UpdateVersion> skippedVersions() const;
    bool isSkipped(const UpdateVersion& version) const;
    // Remembers `version` as skipped, written atomically; false (and the old
    // file kept) when it cannot be written.
    bool skip(const UpdateVersion& version) const;

private:
    QString mFolder;
    QString mFileName;
};

class UpdateChecker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(UpdateChecker)

public:
    // How a check ended.
    enum class Result {
        UpdateAvailable, // updateAvailable() was emitted
        UpToDate,        // nothing newer that the user has not skipped
        Refused,         // no check made: an address that is not https, or no usable key
        NetworkError,    // no answer, or an HTTP error
        TimedOut,        // the server stopped answering, or took longer than the deadline
        BadSignature,    // the answer is not signed with the publisher's key
        Unreadable,      // not update information, not in its format, or too large
    };
    Q_ENUM(Result)

    static inline const QString kPreferencesFileName = QStringLiteral("Kaju_Preferences");
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr std::chrono::milliseconds kDefaultDeadline{60000};
    // The largest answer that is read: the update information is a few KB; a
    // larger answer is refused as unreadable without being kept.
    static constexpr qint64 kMaxAnswerSize = 256 * 1024;

    // `folder` and `fileName` name the file of skipped versions.
    UpdateChecker(const QString& folder, const QString& fileName, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // A checker set up from the installation settings (UpdateURL, UpdatePublicKey),
    // with its settings file "Kaju_Preferences" in `folder`; nullptr when the
    // installation names no update address or no key: then there is no check.
    static UpdateChecker* fromSettings(const QString& folder, QObject* parent = nullptr);

    // The publisher's key: hexadecimal text of the DER SubjectPublicKeyInfo of an
    // RSA key of at least 2048 bits.
    QString ServerPublicRSAKey;
    // Where the update information is: https, or plain http to this computer only.
    QUrl UpdateURL;
    // The version the offers are compared with.
    UpdateVersion CurrentVersion = UpdateVersion::current();
    // A server that sends nothing for this long ends the check.
    std::chrono::milliseconds Timeout = kDefaultTimeout;
    // However the server answers, the check ends after this long: a server that
    // sends a byte now and then cannot keep it alive.
    std::chrono::milliseconds Deadline = kDefaultDeadline;

    // Starts the check and returns at once. finished() follows in every case;
    // updateAvailable() before it when there is something to offer. A check that
    // is already running is not started again.
    void ExecuteAsync();
    bool isRunning() const { return mRunning; }

    // Reads one answer of the server: the signature against `publicKeyHex`, then
    // the offers against `current` and `skipped`. `offer` receives the newest
    // offered version when the result is UpdateAvailable.
    static Result readAnswer(const QByteArray& answer, const QString& publicKeyHex,
                             const UpdateVersion& current, const QList<UpdateVersion>& skipped,
                             UpdateOffer* offer);

    // Whether the update information may be fetched from `url`.
    static bool addressAllowed(const QUrl& url);
    // Whether `publicKeyHex` is a key the check can use.
    static bool keyUsable(const QString& publicKeyHex);

Q_SIGNALS:
    void updateAvailable(const UpdateOffer& offer);
    void finished(UpdateChecker::Result result);

private:
    void readSome();
    void replyFinished();
    void finish(Result result, const std::optional<UpdateOffer>& offer = std::nullopt);

    UpdatePreferences mPreferences;
    QNetworkAccessManager* mNetwork = nullptr;
    QPointer<QNetworkReply> mReply;
    QTimer* mDeadline = nullptr;
    QByteArray mAnswer;
    bool mRunning = false;
    bool mRedirectRefused = false;
    bool mTooLarge = false;
    bool mDeadlinePassed = false;
};
