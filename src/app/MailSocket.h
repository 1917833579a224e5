#pragma once

// Sends one e-mail through an SMTP server on a worker thread (libcurl) and
// reports its progress as signals on the thread that owns the socket (the
// user interface's):
//
//   ConnectionEstablished(greeting)  the server's first 220 reply, without code
//   SendProgress(sent, left)         bytes of the mail handed to the server
//   MessageSent(), MailSent()        the mail was accepted
//   Error(kClosedByPeer, "")         ... and the connection is closed: the end
//   ServerError(code, text)          the server refused (a login, an address)
//   Error(curlCode, reason)          anything else (no connection, TLS, time)
//
// Credentials never cross unencrypted: port 465 (and every port but the two
// below) speaks TLS from the first byte; 587 and 25, where submission servers
// offer nothing else, must upgrade with STARTTLS or nothing is sent. The
// server's certificate is always checked. The server names only a host: the
// URL is built with curl's URL API, so no path, user or scheme slips in.
// Nothing here logs; the password lives only in the running transfer.
//
// abort() ends a running transfer; no signal of it arrives afterwards, and the
// destructor aborts and waits for the worker.

#include <QAtomicInt>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class JoinedThread;

class MailSocket final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(MailSocket)

public:
    // The code of Error when the exchange has ended normally.
    static constexpr int kClosedByPeer = 102;
    // Curl's code for a stalled transfer (CURLE_OPERATION_TIMEDOUT).
    static constexpr int kTimedOut = 28;

    enum class Mode { ImplicitTls, StartTls };
    static Mode modeForPort(int port);

    struct Settings {
        QString host;
        int port = 0;
        Mode mode = Mode::ImplicitTls;
        QString user;
        QString password;
    };

    struct Message {
        QString from;
        QString to;
        QString subject;
        QString body;
        QList<QPair<QString, QString>> headers; // extra ones, e.g. X-Mailer
    };

    // Only tests change these: a certificate authority to trust instead of the
    // system's, and shorter waits.
    struct TestHooks {
        QString caFile;
        int connectTimeoutMs = 15000;
        int stallSeconds = 30;
    };
    static TestHooks& testHooks();

    // Checks made before anything is sent. A text that would end a line of
    // the SMTP dialogue or of a header (CR, LF, NUL) is unsafe; an address
    // may hold no "<" or ">" either. A host is what curl accepts as one.
    static bool isSafeText(const QString& text);
    static bool isSafeAddress(const QString& address);
    static bool isValidHost(const QString& host);

    // The mail as it goes to the server: headers (Date, From, To, Subject,
    // Message-ID, MIME-Version, a UTF-8 text/plain type, the extra ones), a
    // blank line and the body, lines ended by CR LF.
    static QByteArray compose(const Message& message, const QDateTime& now);

    explicit MailSocket(QObject* parent = nullptr);
    ~MailSocket() override;

    bool isBusy() const;
    // Starts sending `message`; false when a send is still running, the
    // settings or the message fail the checks above, or the system refuses a
    // thread (nothing is started).
    bool send(const Settings& settings, const Message& message);
    void abort();

Q_SIGNALS:
    void ConnectionEstablished(const QString& greeting);
    void SendProgress(qint64 sent, qint64 left);
    void MessageSent();
    void MailSent();
    void ServerError(int code, const QString& text);
    void Error(int code, const QString& reason);

private:
    struct Job;
    // Runs `emitter` on the owner's thread, unless the send `generation` was
    // aborted meanwhile.
    template <typename F> void post(int generation, F emitter);
    static void run(MailSocket* socket, std::shared_ptr<Job> job);

    std::unique_ptr<JoinedThread> m_thread;
    std::shared_ptr<Job> m_job;
    QAtomicInt m_generation;
};
