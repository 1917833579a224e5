#pragma once

// One start of a program to its first window on the screen, for
// bench_bootstrap to time from outside (one process per start). Once the
// window has painted for the first time and, on an X server, the server
// shows the painted pixels (a pixel of the window read back from the server
// equals the one the window flushed), it prints "screen painted" ("screen
// unconfirmed" when the server did not show it within 10 s, "screen none"
// without an X server) and "shown", each on its own line; once the window's
// opening has ended, "filled"; then the event loop ends. With --timeline the
// steps of the start go to the error output, in milliseconds since the
// process was started.
//
// bench_start_window (the program, or --bare an empty window with all of the
// program's libraries) and bench_start_qt (an empty window, linking Qt
// Widgets alone) share it: the three starts end by the same criterion.
// Header only; it needs Qt Widgets and libxcb (XScreen.h), nothing of the
// program.

#include "LaunchClock.h"
#include "XScreen.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPaintDevice>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace Bench::StartWindow {

inline bool gTimeline = false;

// Whether `argv` holds `option`; --timeline sets gTimeline.
inline bool hasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

inline void readOptions(int argc, char** argv) {
    gTimeline = hasOption(argc, argv, "--timeline");
}

// Milliseconds since the process was started: since the moment its starter
// handed over (LaunchClock.h), else since the start time the kernel keeps
// (in clock ticks of 10 ms, on the clock of CLOCK_BOOTTIME).
inline double sinceProcessStart() {
    const double sinceLaunch = msSinceLaunch();
    if (sinceLaunch >= 0)
        return sinceLaunch;
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return -1;
    char buffer[1024] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[read] = '\0';
    // Field 22 (starttime, in clock ticks) counts from the closing ")".
    const char* at = std::strrchr(buffer, ')');
    if (!at)
        return -1;
    unsigned long long start = 0;
    int field = 2;
    for (const char* p = at + 1; *p; ++p) {
        if (*p == ' ' && ++field == 22) {
            start = std::strtoull(p + 1, nullptr, 10);
            break;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    return nowMs - double(start) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// A step of the start, with --timeline: "<ms> ms  <step>".
inline void mark(const char* step) {
    if (gTimeline)
        std::fprintf(stderr, "%8.1f ms  %s\n", sinceProcessStart(), step);
}

inline void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The colour the window flushed at `point`: the pixel of its backing store
// (a raster image on X), else the window drawn again there.
inline QRgb paintedPixel(QWidget& window, QPoint point) {
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) {
        const QImage& image = *static_cast<QImage*>(device);
        const QPoint at = (QPointF(point) * image.devicePixelRatio()).toPoint();
        if (image.rect().contains(at))
            return image.pixel(at);
    }
    return window.grab(QRect(point, QSize(1, 1))).toImage().pixel(0, 0);
}

// Says "shown" once the window has painted and the X server shows it; then,
// once `filled` answers true (at once, or when filledNow() is called),
// "filled" (a step named `filledStep`, where given), and ends the event loop.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& window, std::function<bool()> filled, const char* filledStep = nullptr)
        : m_window(window), m_filled(std::move(filled)), m_filledStep(filledStep) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued: it runs once this paint has ended and the window's
            // backing store has been flushed to the screen.
            QTimer::singleShot(0, qApp, [this] {
                mark("window painted and flushed");
                say(onScreen());
                mark("the X server shows it");
                say("shown");
                m_shown = true;
                if (m_filled())
                    filledNow();
            });
        }
        return QObject::eventFilter(watched, event);
    }

    void filledNow() {
        if (!m_shown || m_done)
            return;
        m_done = true;
        if (m_filledStep)
            mark(m_filledStep);
        say("filled");
        QCoreApplication::quit();
    }

private:
    // Waits until the X server shows the window's centre as it was painted.
    const char* onScreen() {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_screen.isOpen())
            return "screen none";
        const QPoint centre = m_window.rect().center();
        return m_screen.waitFor(quint32(m_window.winId()), centre.x(), centre.y(),
                                paintedPixel(m_window, centre), 10000)
                   ? "screen painted"
                   : "screen unconfirmed";
    }

    QWidget& m_window;
    std::function<bool()> m_filled;
    const char* m_filledStep;
    Bench::XScreen m_screen;
    bool m_seen = false;
    bool m_shown = false;
    bool m_done = false;
};

// An application showing an empty 1024 × 768 QMainWindow until the X server
// shows it painted. The caller sets the application's attributes first.
inline int emptyWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    mark("application made");
    QMainWindow window;
    window.resize(1024, 768);
    FirstPaint painted(window, [] { return true; });
    window.installEventFilter(&painted);
    window.show();
    mark("show() called");
    return application.exec();
}

} // namespace Bench::StartWindow
