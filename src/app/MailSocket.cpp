/*
 * Sends a mail with libcurl on a worker thread and brings the outcome back to the owner's thread.
 * send() checks its input, packs all that the transfer needs into a Job and starts run(), which
 * drives curl in a polling loop. Curl's callbacks read the mail from the Job, note the server's
 * replies and report progress. Whatever the worker has to tell goes through post(), which drops it
 * if abort() has raised m_generation since the send began. One transfer runs at a time, and the
 * Job is shared by the socket and the worker.
 */
#include "app/MailSocket.h"

#include "base/Guard.h"
#include "base/JoinedThread.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>

namespace {

// Curl's global set-up must happen before its other calls; call_once lets several threads arrive
// here first without running it twice.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// RFC 2047 for a header text that is not plain ASCII.
QByteArray headerText(const QString& text) {
    // One character outside 32 to 126 has the whole text encoded: "é" becomes "=?UTF-8?B?w6k=?=".
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() > 126 || c.unicode() < 32) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// The RFC 5322 date of `now` in its own offset.
QByteArray mailDate(const QDateTime& now) {
    const QLocale c = QLocale::c();
    // Minutes from UTC, with the sign written separately because the division would lose it for
    // offsets under an hour. An offset of -12600 seconds gives -210 minutes and "-0330".
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

// CR LF line ends for a text, whatever it came with.
QByteArray crlf(const QString& text) {
    QString lines = text;
    // The pairs go first; otherwise the next step would turn each CR LF into two line ends.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.toUtf8().replace("\n", "\r\n");
}

} // namespace

// The state of one transfer. send() fills it before the thread starts, and from then on the worker
// alone uses the changing fields. Only `aborted` is written by the owner meanwhile, which is why
// it is atomic.
struct MailSocket::Job {
    int generation = 0;
    QByteArray url;
    Mode mode = Mode::ImplicitTls;
    QByteArray user;
    QByteArray password;
    QByteArray from;
    QByteArray to;
    QByteArray payload;
    // How much of `payload` curl has already taken.
    qsizetype offset = 0;
    QByteArray caFile;
    int connectTimeoutMs = 15000;
    int stallSeconds = 30;

    std::atomic_bool aborted{false};
    bool greeted = false;
    int lastCode = 0;
    QString lastText;
    qint64 reportedSent = 0;
    QElapsedTimer sinceActivity;
    bool stalled = false;

    ~Job() {
        // The password does not outlive the transfer in freed memory.
        password.fill('\0');
    }
};

MailSocket::Mode MailSocket::modeForPort(int port) {
    return (port == 587 || port == 25) ? Mode::StartTls : Mode::ImplicitTls;
}

MailSocket::TestHooks& MailSocket::testHooks() {
    static TestHooks hooks;
    return hooks;
}

bool MailSocket::isSafeText(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    }
    return true;
}

// send() puts the address between "<" and ">" for the SMTP envelope, so a bracket inside would end
// it early.
bool MailSocket::isSafeAddress(const QString& address) {
    return isSafeText(address) && !address.contains(QLatin1Char('<')) &&
           !address.contains(QLatin1Char('>'));
}

bool MailSocket::isValidHost(const QString& host) {
    if (host.isEmpty() || !isSafeText(host))
        return false;
    initCurl();
    CURLU* url = curl_url();
    const bool ok = curl_url_set(url, CURLUPART_SCHEME, "smtps", 0) == CURLUE_OK &&
                    curl_url_set(url, CURLUPART_HOST, host.toUtf8().constData(), 0) == CURLUE_OK;
    curl_url_cleanup(url);
    // Curl's own check lets some signs through that no host name holds.
    static const QRegularExpression hostChars(QStringLiteral("^[^\\s/\\\\@?#%]+$"));
    return ok && hostChars.match(host).hasMatch();
}

QByteArray MailSocket::compose(const Message& message, const QDateTime& now) {
    QString domain = message.from.section(QLatin1Char('@'), -1);
    static const QRegularExpression domainChars(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (!message.from.contains(QLatin1Char('@')) || !domainChars.match(domain).hasMatch())
        domain = QStringLiteral("localhost");
    QByteArray mail;
    mail += "Date: " + mailDate(now) + "\r\n";
    mail += "From: " + message.from.toUtf8() + "\r\n";
    mail += "To: " + message.to.toUtf8() + "\r\n";
    mail += "Subject: " + headerText(message.subject) + "\r\n";
    mail += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + "@" +
            domain.toLatin1() + ">\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/plain; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: 8bit\r\n";
    for (const auto& [name, value] : message.headers)
        mail += name.toLatin1() + ": " + headerText(value) + "\r\n";
    mail += "\r\n";
    mail += crlf(message.body);
    // An empty body needs nothing here, since the blank line after the headers already ends in CR
    // LF.
    if (!mail.endsWith("\r\n"))
        mail += "\r\n";
    return mail;
}

MailSocket::MailSocket(QObject* parent) : QObject(parent) {}

// The abort comes first so that the wait for the worker is short. The worker uses this object, so
// it must have ended before the members go.
MailSocket::~MailSocket() {
    abort();
    m_thread.reset();
}

// Asks without waiting. The worker posts its last signals just before it returns, so a slot that
// handles them can still find the socket busy for a moment; the same holds right after abort().
bool MailSocket::isBusy() const {
    return m_thread && !m_thread->waitFor(std::chrono::milliseconds(0));
}

// Raising the count silences signals already queued, and the flag makes the worker stop. If a send
// began at count 4, the count is now 5 and its waiting signals no longer match.
void MailSocket::abort() {
    m_generation.fetchAndAddOrdered(1);
    if (m_job)
        m_job->aborted = true;
}

// Called on the worker. The count is compared when the call is delivered on the owner's thread,
// not when it is queued, so an abort() in between still takes effect.
template <typename F> void MailSocket::post(int generation, F emitter) {
    QMetaObject::invokeMethod(this, Guard::guarded([this, generation, emitter] {
                                  if (m_generation.loadAcquire() == generation)
                                      emitter(this);
                              }),
                              Qt::QueuedConnection);
}

bool MailSocket::send(const Settings& settings, const Message& message) {
    if (isBusy())
        return false;
    if (!isValidHost(settings.host) || settings.port < 1 || settings.port > 65535 ||
        !isSafeText(settings.user) || !isSafeText(settings.password) ||
        !isSafeAddress(message.from) || !isSafeAddress(message.to) || !isSafeText(message.subject))
        return false;
    // A colon ends a header's name, so one inside the name would move the rest into the value.
    for (const auto& [name, value] : message.headers) {
        if (!isSafeText(name) || !isSafeText(value) || name.contains(QLatin1Char(':')))
            return false;
    }

    initCurl();
    CURLU* url = curl_url();
    curl_url_set(url, CURLUPART_SCHEME, settings.mode == Mode::ImplicitTls ? "smtps" : "smtp", 0);
    curl_url_set(url, CURLUPART_HOST, settings.host.toUtf8().constData(), 0);
    curl_url_set(url, CURLUPART_PORT, QByteArray::number(settings.port).constData(), 0);
    char* text = nullptr;
    const bool built = curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK;
    curl_url_cleanup(url);
    if (!built)
        return false;

    auto job = std::make_shared<Job>();
    // Only abort() raises the count, so signals still queued from a send that ended normally are
    // delivered even if the next send has begun.
    job->generation = m_generation.loadAcquire();
    job->url = text;
    curl_free(text);
    job->mode = settings.mode;
    job->user = settings.user.toUtf8();
    job->password = settings.password.toUtf8();
    job->from = "<" + message.from.toUtf8() + ">";
    job->to = "<" + message.to.toUtf8() + ">";
    job->payload = compose(message, QDateTime::currentDateTime());
    // Copied on the calling thread, so the worker never reads the shared hooks.
    const TestHooks& hooks = testHooks();
    job->caFile = hooks.caFile.toLocal8Bit();
    job->connectTimeoutMs = hooks.connectTimeoutMs;
    job->stallSeconds = hooks.stallSeconds;

    m_thread.reset(); // finished: isBusy() said so
    m_job = job;
    // An error of the transfer is reported on the user-interface thread.
    try {
        m_thread = std::make_unique<JoinedThread>(Guard::guarded([this, job] { run(this, job); }));
    } catch (const std::system_error&) {
        return false; // the system refused a thread: nothing started
    }
    return true;
}

// Runs on the worker thread. Its own reference keeps the Job alive until it returns, and curl is
// given pointers into the Job and to locals here, so all of them must outlast the curl handle.
void MailSocket::run(MailSocket* socket, std::shared_ptr<Job> job) {
    const int generation = job->generation;
    CURL* curl = curl_easy_init();
    if (!curl) {
        socket->post(generation, [](MailSocket* s) {
            Q_EMIT s->Error(CURLE_FAILED_INIT,
                            QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
        });
        return;
    }
    char errors[CURL_ERROR_SIZE] = {0};
    curl_slist* recipients = curl_slist_append(nullptr, job->to.constData());

    struct Context {
        MailSocket* socket;
        Job* job;
    } context{socket, job.get()};

    // Only the server's replies are read here (the greeting, the last reply
    // before a failure); what the program sends, the login included, is
    // never looked at or kept.
    const auto onDebug = +[](CURL*, curl_infotype type, char* data, size_t size, void* user) {
        auto* ctx = static_cast<Context*>(user);
        Job* job = ctx->job;
        // Any traffic in either direction counts as a sign of life for the stall check in the loop
        // below.
        job->sinceActivity.restart();
        if (type != CURLINFO_HEADER_IN)
            return 0;
        // One call may bring several lines. "250-SIZE 1000" gives the code 250 and the text "SIZE
        // 1000"; the character after the code, blank or hyphen, is skipped.
        const QList<QByteArray> lines = QByteArray(data, qsizetype(size)).split('\n');
        for (QByteArray line : lines) {
            line = line.trimmed();
            if (line.size() < 3)
                continue;
            bool numeric = false;
            const int code = line.left(3).toInt(&numeric);
            if (!numeric)
                continue;
            const QString text = QString::fromUtf8(line.mid(4)).trimmed();
            job->lastCode = code;
            job->lastText = text;
            // A server also answers STARTTLS with 220, so only the first one is taken as the
            // greeting.
            if (code == 220 && !job->greeted) {
                job->greeted = true;
                ctx->socket->post(job->generation,
                                  [text](MailSocket* s) { Q_EMIT s->ConnectionEstablished(text); });
            }
        }
        return 0;
    };

    const auto readMail = +[](char* buffer, size_t size, size_t count, void* data) -> size_t {
        auto* job = static_cast<Job*>(data);
        const qsizetype room = qsizetype(size * count);
        // With 70000 bytes to send and room for 65536, the calls return 65536, then 4464, then 0,
        // which tells curl that the mail has ended.
        const qsizetype n = qMin(room, job->payload.size() - job->offset);
        memcpy(buffer, job->payload.constData() + job->offset, size_t(n));
        job->offset += n;
        return size_t(n);
    };

    const auto onProgress =
        +[](void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) -> int {
        auto* ctx = static_cast<Context*>(user);
        Job* job = ctx->job;
        // A result other than 0 makes curl break off the transfer.
        if (job->aborted)
            return 1;
        // Curl calls this often, also when nothing has moved; only growth is reported.
        if (ulnow > job->reportedSent) {
            job->reportedSent = ulnow;
            job->sinceActivity.restart();
            const qint64 sent = ulnow;
            const qint64 left = qMax<qint64>(0, qint64(ultotal) - ulnow);
            ctx->socket->post(job->generation,
                              [sent, left](MailSocket* s) { Q_EMIT s->SendProgress(sent, left); });
        }
        return 0;
    };

    // Must run before the transfer begins, because the callbacks restart this timer and the loop
    // reads it.
    job->sinceActivity.start();
    curl_easy_setopt(curl, CURLOPT_URL, job->url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The line above checks who issued the certificate; the value 2 here also demands that it
    // names this host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job->caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, job->caFile.constData());
    // ALL makes the transfer fail when the server offers no STARTTLS, instead of going on
    // unencrypted. In the other mode the "smtps" URL already asks for TLS.
    if (job->mode == Mode::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!job->user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, job->user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, job->password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, job->from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMail);
    curl_easy_setopt(curl, CURLOPT_READDATA, job.get());
    // The size lets curl report a total, from which onProgress works out what is left.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(job->payload.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(job->connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(job->stallSeconds));
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L); // feeds onDebug, prints nothing
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &context);
    // Curl calls the progress function only when this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);

    // The multi interface, polled in short steps, so that an abort or a
    // server gone silent ends the transfer within a fraction of a second,
    // whatever phase it is in.
    CURLcode result = CURLE_OK;
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    int running = 1;
    bool finished = false;
    while (!finished) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0)
            break;
        if (job->aborted)
            break;
        // Covers all phases, in addition to curl's own limits: with 30 stall seconds, 30000 ms
        // without traffic end the transfer as timed out.
        if (job->sinceActivity.hasExpired(qint64(job->stallSeconds) * 1000)) {
            result = CURLE_OPERATION_TIMEDOUT;
            job->stalled = true;
            break;
        }
        // Returns early when the connection has something to do, else after 100 ms, so the abort
        // and stall checks above come round regularly.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // The transfer is detached before either handle is freed. Curl does not copy the recipient
    // list, so it is freed only once the transfer is over.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    if (job->aborted)
        return; // the owner asked for silence

    if (result == CURLE_OK) {
        const qint64 total = job->payload.size();
        // Curl may finish without a last progress call. With 4096 of 5000 bytes reported,
        // SendProgress(5000, 0) is added so that the display reaches its end.
        const bool report = job->reportedSent < total;
        socket->post(generation, [total, report](MailSocket* s) {
            if (report)
                Q_EMIT s->SendProgress(total, 0);
            Q_EMIT s->MessageSent();
            Q_EMIT s->MailSent();
            Q_EMIT s->Error(kClosedByPeer, QString());
        });
        return;
    }
    // SMTP refusals start at 400, so a 535 to the login arrives as ServerError. If the connection
    // breaks after a 250, or time runs out, the failure goes to Error below.
    if (job->lastCode >= 400 && result != CURLE_OPERATION_TIMEDOUT) {
        const int code = job->lastCode;
        const QString text = job->lastText;
        socket->post(generation,
                     [code, text](MailSocket* s) { Q_EMIT s->ServerError(code, text); });
        return;
    }
    QString reason = QString::fromUtf8(curl_easy_strerror(result));
    // Curl's detailed text may be empty or the same as the general one, and is added only when it
    // says more.
    const QString detail = QString::fromUtf8(errors).trimmed();
    if (!detail.isEmpty() && detail != reason)
        reason += QStringLiteral(": ") + detail;
    const int code = int(result);
    socket->post(generation, [code, reason](MailSocket* s) { Q_EMIT s->Error(code, reason); });
}
