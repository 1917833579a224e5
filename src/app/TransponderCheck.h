#pragma once

// The pet registry's online look-up of a chip (transponder) number: is this
// number registered there? One HTTPS GET of a fixed path on the registry's
// host with two query parameters, TransponderNr (the number) and ref (the
// shelter's referral tag); the answer's body is "Yes", "No" or "Invalid"
// (letter case aside).
//
// - The host and the referral tag are installation settings
//   (TransponderCheckHost, "host" or "host:port", and TransponderCheckRef).
//   Without a host the look-up is not set up and asks nobody.
// - The number is the field's text with every blank removed; it must have 15
//   characters, else nobody is asked. Both values are percent-encoded.
// - The caller waits (check() returns with the outcome), but the event loop
//   keeps running, without user input, so that the window is drawn.
// - Certificates are checked; no connection, a time-out, an untrusted
//   certificate, an HTTP error status or an answer of another form are all a
//   failed request, never an error that escapes.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

class TransponderCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TransponderCheck)

public:
    enum class Outcome {
        NotSetUp,      // no usable host in the installation settings
        WrongLength,   // the number has not 15 characters
        Invalid,       // the registry calls the number invalid
        NotRegistered, // "No"
        Registered,    // "Yes"
        Problem,       // the request failed, or the answer is none of the three
    };

    static inline const QString kPath = QStringLiteral("/online-abfrage-epn.aspx");
    // Longer answers are no answer of the registry's.
    static constexpr qint64 kMaxAnswerSize = 1024;

    explicit TransponderCheck(QObject* parent = nullptr);
    ~TransponderCheck() override;

    // The number as it is asked for: `fieldText` with every blank (U+0020)
    // removed; tabs and other spaces stay and count.
    static QString chipNumber(const QString& fieldText);
    // The request's address for `host` ("host" or "host:port"): https, the
    // fixed path, the two parameters percent-encoded. An invalid address
    // when `host` is empty or more than a host and port.
    static QUrl address(const QString& host, const QString& chip, const QString& ref);
    // What an answer's body says: the whole body compared, nothing trimmed.
    static Outcome outcomeOf(const QByteArray& body);

    // Asks the registry about the number in `fieldText`, with the host and
    // referral tag of the installation settings; returns when the answer
    // has come or the time-out has passed.
    Outcome check(const QString& fieldText);
    // The same against `host` and `ref` given here.
    Outcome check(const QString& fieldText, const QString& host, const QString& ref);

    // How long a request may take as a whole.
    std::chrono::milliseconds Timeout{30000};
    // Certificate authorities trusted besides the system's (a test's own).
    void setExtraAuthorities(const QList<QSslCertificate>& authorities);

private:
    Outcome ask(const QUrl& url);

    QNetworkAccessManager* mNetwork = nullptr;
    QList<QSslCertificate> mExtraAuthorities;
};
