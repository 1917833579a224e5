#pragma once

// The driver's side of a run (DriverRun.h is the suite's): a driver plays the
// program as main() runs it to the moment its test names, and speaks on its
// standard output, one flushed line at a time. It sends itself the quit
// signal as the session or a terminal would, once, and says "signalled";
// where the test sends the signal, the driver says "ready". A driver that
// cannot play its part says why on the error output and ends with exit code
// 3, which no run of the program has.
//
// Opened has a Q_OBJECT: a driver that includes this header lists it among
// its sources, for moc.

#include <QDesktopServices>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Driver {

// One line on the standard output, at once.
inline void say(const QString& line) {
    std::puts(qUtf8Printable(line));
    std::fflush(stdout);
}

inline void say(const char* line) {
    say(QString::fromUtf8(line));
}

// Ends the driver: it could not play its part.
[[noreturn]] inline void fail(const QString& why) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qUtf8Printable(why));
    std::exit(3);
}

[[noreturn]] inline void fail(const char* why) {
    fail(QString::fromUtf8(why));
}

namespace Detail {
inline int gSignal = SIGTERM;
inline std::atomic_bool gSignalled{false};
} // namespace Detail

// The quit signal signalOnce() sends (SIGTERM unless the test names another).
inline void setQuitSignal(int signal) {
    Detail::gSignal = signal;
}

// Whether signalOnce() has sent the signal; from any thread.
inline const std::atomic_bool& signalled() {
    return Detail::gSignalled;
}

// Sends the quit signal to this process, the first time only, and says
// "signalled"; from any thread.
inline void signalOnce() {
    if (Detail::gSignalled.exchange(true))
        return;
    ::kill(::getpid(), Detail::gSignal);
    say("signalled");
}

// Quits the program as the end of the session does (SIGTERM: the program's
// own end, its deadline included) once the driver's standard input ends. A
// suite ends a driver so, and the end of a suite, killed alone too, closes
// it. Lines that come on the input are not this driver's and are dropped.
// From the main thread, once the application object is there (App::run's
// `opened`).
inline void quitAtEndOfInput() {
    // No parent: a driver may watch the application's own notifiers.
    static QSocketNotifier* const input = [] {
        auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
            char bytes[256];
            const ssize_t length = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (length > 0 || (length < 0 && (errno == EINTR || errno == EAGAIN)))
                return;
            notifier->setEnabled(false);
            ::kill(::getpid(), SIGTERM);
        });
        return notifier;
    }();
    Q_UNUSED(input);
}

// Stands in for the system's handler of files and links while it lives:
// whatever the program hands to the system to open is said as "opened:
// <url>" instead of being opened.
class Opened final : public QObject {
    Q_OBJECT
public:
    Opened() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~Opened() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
public Q_SLOTS:
    void open(const QUrl& url) { say(QStringLiteral("opened: ") + url.toString()); }

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https", "mailto", "tel"};
};

} // namespace Driver
