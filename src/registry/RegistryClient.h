#pragma once

// The client of the TASSO pet registry's web interface, without a window:
//
// - the registry's address and the software vendor's account, from the
//   installation settings (never logged or shown; a missing one is named by
//   its key, never by a value);
// - the request bodies, JSON whose members keep their order (the vendor
//   object last), and their logged form without the vendor password;
// - the answers, read into a plain result: accepted (HTTP 200, ReturnCode 0),
//   refused (200, another code), an error answer (any other status with a
//   Message) or unreadable (anything else: not JSON, a member missing or of
//   another type, an acceptance without its key);
// - the static texts (consent and information texts): an HTTPS GET with a
//   connect and a total time-out and a size cap, read completely or not at
//   all; blocking, or stoppable from another thread (TextsLoader runs it on
//   a worker thread so that no window waits for it);
// - RegistryConnection, which sends one JSON request without blocking, with
//   a deadline counted from the send and a cap on what it reads.
//
// Certificates are always checked. Tests may add one certificate authority
// (setTestAuthority); nothing turns a check off. No URL, query, body or
// password reaches a log, a message or an error text: a transport failure is
// described by the program's own words.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class QNetworkAccessManager;
class Services;
class QNetworkReply;

namespace Registry {

// The registry's address and the vendor's account.
struct Settings {
    QString address; // "https://host", no path, no closing slash
    QString username;
    QString password;

    static Settings fromInstallation();
    // The key of the first setting that is missing (address, user name,
    // password), empty when all are there.
    QString missingKey() const;
};

// ---- test hooks: never used by the program itself
// Trusts the certificate authority in the PEM file `path` besides the
// system's (empty: the system's only).
void setTestAuthority(const QString& path);
QString testAuthority();
// Shorter time-outs, in milliseconds (0: the program's own).
void setTestTimeouts(int staticConnect, int staticTotal, int request);

// The program's own limits.
inline constexpr int kStaticConnectTimeout = 10000;
inline constexpr int kStaticTotalTimeout = 20000;
inline constexpr int kRequestTimeout = 60000;
// Larger answers are not read (the registry's are a few KB).
inline constexpr qint64 kMaxAnswerSize = 4 * 1024 * 1024;

// ---- the account registration
struct UserRegistration {
    QString email;
    QString companyOrganization;
    QString salutation;
    QString title;
    QString lastname;
    QString firstname;
    QString streetAndNumber;
    QString country;
    QString postalCode;
    QString city;
    QString fon; // see fon()
    bool consentDataProcessing = false;
};
// The phone number as sent: the three parts with one blank between each,
// also around empty parts.
QString fon(const QString& international, const QString& prefix, const QString& number);

// The body of POST /v3/Users: {"UserRegistration": {...}, "Vendor": {...}}.
// `logged`: the form for the log, whose vendor object holds only Username.
QByteArray userRegistrationBody(const UserRegistration& user, const Settings& settings,
                                bool logged);

// ---- answers
struct Answer {
    enum class Kind { Accepted, Refused, ErrorAnswer, Unreadable };
    Kind kind = Kind::Unreadable;
    int status = 0;
    qint64 returnCode = 0;
    QString message;
    QString registrationKey;        // of an accepted account registration
    qint64 internalReferenceId = 0; // of an accepted animal registration
};
// What an acceptance must carry besides Message.
enum class Expect { RegistrationKey, InternalReferenceId };
// Reads an answer to a JSON request (the body as UTF-8, whatever it
// declares). An acceptance without a non-empty RegistrationKey, or without an
// InternalReferenceId, is unreadable.
Answer readAnswer(int status, const QByteArray& body, Expect expect);
// The body as the log shows it: the value of a RegistrationKey member left
// out.
QString loggedAnswer(const QByteArray& body);
// The log entry of an answer, added behind the logged request: two line
// ends, the address, two line ends, the status, two line ends, the body.
QString answerLogEntry(const QUrl& url, int status, const QByteArray& body);

// ---- static texts
enum class TextSet { Standard, Change };
// GET /v3/StaticTexts?isPortalUsage=false&staticTextForChanges=...&username=
// ...&password=..., every value percent-encoded.
QUrl staticTextsUrl(const Settings& settings, TextSet set);
// A body as the registry's texts are read: UTF-8 when its bytes are valid
// UTF-8, else ISO 8859-1; line ends made "\n".
QString decodeText(const QByteArray& body);
// The texts of an answer by item Name (a null Text is empty; a later item
// overwrites an earlier one); nothing when the body is not that JSON.
std::optional<QHash<QString, QString>> readStaticTexts(const QString& body);
// Ends a fetch that runs on another thread: stop() may be called from any
// thread, at any time, also before the fetch began or after it ended.
class FetchStop {
public:
    void stop();
    bool stopped() const { return mStopped.load(); }

private:
    friend class FetchRun;
    std::atomic<bool> mStopped{false};
    std::mutex mMutex;
    void* mMulti = nullptr; // the transfer to wake while it waits
};
// Fetches and reads the texts, blocking; nothing when the settings lack a
// value, the transfer failed, timed out or was stopped, or the answer is
// unreadable.
std::optional<QHash<QString, QString>> fetchStaticTexts(const Settings& settings, TextSet set,
                                                        FetchStop* stop = nullptr);

// A beep and the caution message that the registry's answer (with HTTP
// `status`) could not be read.
void tellUnreadable(Services& services, int status);

// ---- the URL connection of a registry dialog
// Sends one JSON request and answers with exactly one of its three signals.
// A reply that carries an HTTP status is content, also a 4xx or 5xx one;
// an answer whose body grows past kMaxAnswerSize is unreadable (read no
// further); a reply without a status (no connection, a failed certificate
// check) and a request still unanswered when the deadline passes, counted
// from the send, are errors.
class RegistryConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(RegistryConnection)

public:
    explicit RegistryConnection(QObject* parent = nullptr);
    ~RegistryConnection() override;

    // "POST" or "PUT" of `json` (application/json) to `url`.
    void send(const QByteArray& method, const QUrl& url, const QByteArray& json);
    bool isBusy() const { return mReply != nullptr; }

    // The most bytes of one answer that the connection held at a time (what
    // it read and what waited to be read).
    qint64 mostHeld() const { return mMostHeld; }

    // The program's words for a transport failure (no URL in them).
    static QString transportMessage(int networkError);

Q_SIGNALS:
    void ContentReceived(const QUrl& url, int status, const QByteArray& body);
    void Unreadable(int status);
    void Error(const QString& message);

private:
    void readAvailable();
    void finished();
    void deadlinePassed();
    // Ends the request under way without a further signal of its reply.
    QNetworkReply* drop();

    QNetworkAccessManager* mNetwork = nullptr;
    QNetworkReply* mReply = nullptr; // the request under way
    QUrl mUrl;
    QByteArray mBody;
    qint64 mMostHeld = 0;
    QTimer mDeadline{this}; // a child named "deadline", so that it can be found
};

} // namespace Registry
