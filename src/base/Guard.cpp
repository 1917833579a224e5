/*
 * Keeps one error handler for the whole process and brings reported errors to it, on the
 * application's thread; without a handler, or when it throws, the error goes to the log.
 */
#include "base/Guard.h"

#include "base/TracedError.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace Guard {

namespace {

Handler& installed() {
    static Handler handler;
    return handler;
}

void logUnreported(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCritical("An error was not reported: %s: %s", qUtf8Printable(demangledTypeName(typeid(e))),
                  e.what());
    } catch (...) {
        // Asked inside the catch block, where the exception is still current; null is possible for
        // a foreign exception, hence the "?".
        const std::type_info* type = abi::__cxa_current_exception_type();
        qCritical("An error was not reported: %s",
                  qUtf8Printable(type ? demangledTypeName(*type) : QStringLiteral("?")));
    }
}

} // namespace

void setHandler(Handler handler) {
    installed() = std::move(handler);
}

void report(const std::exception_ptr& error) noexcept {
    try {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() != application->thread()) {
            // The queued call enters report() again on the application's thread, where this test
            // fails; the captured pointer keeps the error alive.
            QMetaObject::invokeMethod(
                application, [error] { report(error); }, Qt::QueuedConnection);
            return;
        }
        if (installed()) {
            installed()(error);
            return;
        }
    } catch (...) {
        // The handler failed in turn: the log keeps a trace of the first error.
    }
    logUnreported(error);
}

} // namespace Guard
