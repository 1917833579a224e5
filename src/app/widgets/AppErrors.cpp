// The last resort for errors: whatever escapes an event handler reaches
// App::notify, which hands it to the bug reporter and lets the program run on.

#include "app/widgets/App.h"

#include "app/BugReport.h"
#include "app/widgets/DoubleClickCheck.h"
#include "app/widgets/QRV_clsBugReporter.h"
#include "base/Guard.h"
#include "base/InstallSettings.h"
#include "base/Services.h"
#include "base/TracedError.h"
#include "menus/widgets/MainMenuBar.h"

#include <QDebug>
#include <QKeyEvent>
#include <QThread>

#include <cstdio>
#include <cxxabi.h>

bool App::notify(QObject* receiver, QEvent* event) {
    // Only the deliveries of the application's own thread are counted: Qt
    // delivers the events of every thread through here (a worker's queue,
    // D-Bus), and those neither nest in a handler of ours nor may touch the
    // count.
    struct Depth {
        int* depth;
        explicit Depth(int* counter) : depth(counter) {
            if (depth)
                ++*depth;
        }
        ~Depth() {
            if (depth)
                --*depth;
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } const delivering(QThread::currentThread() == thread() ? &mEventDepth : nullptr);
    try {
        // A key press is offered to the focused control before the shortcuts
        // are matched: the menu items' enabled state is brought up to date
        // first, so that the shortcut of an item that is not available does
        // nothing. Every shortcut of the menu bar uses the command key.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
                if (MainMenuBar* bar = MainMenuBar::existing())
                    Guard::run([bar] { bar->EnableMenuItems(); });
            }
        }
        // A stray click acts on nothing: neither the widget nor the focus
        // sees it (DoubleClickCheck.h).
        if (delivering.depth && mDoubleClicks && mDoubleClicks->withholds(receiver, event)) {
            event->accept();
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const abi::__forced_unwind&) {
        throw; // a thread being cancelled must unwind to its end
    } catch (...) {
        ++mLastResorts;
        if (!Event_UnhandledException(std::current_exception())) {
            // Reporting failed too. Ending the program here would lose the
            // user's unsaved work, so it runs on; the log keeps a trace.
            const std::type_info* type = abi::__cxa_current_exception_type();
            qCritical("An error could not be reported: %s",
                      qUtf8Printable(type ? demangledTypeName(*type) : QStringLiteral("?")));
        }
        // The event counts as handled: it ended where the error arose.
        return true;
    }
}

bool App::Event_UnhandledException(const std::exception_ptr& error) {
    try {
        if (mQuitBySignal) {
            // The program is ending on a quit signal: an alert could wait for
            // ever, so the error output keeps what the report would say.
            const BugReport::ErrorDetails details = BugReport::describe(error);
            std::fprintf(stderr, "Pawtrail: %s\n%s\n", qUtf8Printable(details.heading),
                         qUtf8Printable(details.stackLines.join(QLatin1Char('\n'))));
            return true;
        }
        QRV_clsBugReporter reporter(services());
        reporter.sCompanyName = QStringLiteral("Quillmoor Software");
        reporter.sProductName = QStringLiteral("Pawtrail 3");
        reporter.sEmailAddress =
            InstallSettings::value(QString::fromLatin1(InstallSettings::kSupportEmail));
        reporter.dtOccurred = services().now();
        reporter.Report(error, QString(), QString());
        return true;
    } catch (...) {
        return false;
    }
}
