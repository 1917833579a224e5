// bench_start_window: one start of the program to its main window, or of a
// bare Qt Widgets program showing an empty window, for bench_bootstrap to
// time from outside (one process per start).
//
//   bench_start_window [--bare] [--timeline]
//
// Without --bare it starts as the program's main() does (the shared GL
// contexts the web engine needs, the application object, Event_Open over the
// data folder of $HOME, the main window shown); with --bare it sets the same
// attribute, makes a QApplication and shows an empty QMainWindow. Both are
// this one executable, so both load exactly the same libraries. When the
// window has painted for the first time and, on an X server, the server shows
// the painted pixels (a pixel of the window read back from the server equals
// the one the window flushed), it prints "screen painted" ("screen
// unconfirmed" when the server did not show it within 10 s, "screen none"
// without an X server) and "shown", each on its own line. The program's
// window then runs the rest of its opening (the control centre filled) and
// prints "filled" when that has ended; the bare one prints "filled" right
// after "shown". Then it ends. --timeline prints, on the error output, the
// milliseconds since the process started at each step of the start.

#include "XScreen.h"

#include "app/widgets/App.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPaintDevice>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

bool gTimeline = false;

// Milliseconds since the process started (its start time from /proc, on
// the same clock as CLOCK_BOOTTIME).
double sinceProcessStart() {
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

void mark(const char* step) {
    if (gTimeline)
        std::fprintf(stderr, "%8.1f ms  %s\n", sinceProcessStart(), step);
}

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The colour the window flushed at `point`: the pixel of its backing store
// (a raster image on X), else the window drawn again there.
QRgb paintedPixel(QWidget& window, QPoint point) {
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
// "filled", and ends the event loop.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& window, std::function<bool()> filled)
        : m_window(window), m_filled(std::move(filled)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued: it runs once this paint has ended and the window's
            // backing store has been flushed to the screen.
            QTimer::singleShot(0, qApp, [this] {
                mark("main window painted");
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
        mark("control centre filled");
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
    Bench::XScreen m_screen;
    bool m_seen = false;
    bool m_shown = false;
    bool m_done = false;
};

int bare(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    mark("application made");
    QMainWindow window;
    window.resize(1024, 768);
    FirstPaint painted(window, [] { return true; });
    window.installEventFilter(&painted);
    window.show();
    mark("window shown");
    return application.exec();
}

int program(int argc, char** argv) {
    App::PrepareProcess();
    App application(argc, argv);
    mark("application made");
    if (!application.Event_Open())
        return 1;
    mark("preferences and database open");
    // Made as main() makes it.
    MainWindow window{app()->windowServices(), MainWindow::Opening::AfterFirstPaint};
    mark("main window made");
    FirstPaint painted(window, [&window] { return window.isOpened(); });
    QObject::connect(&window, &MainWindow::opened, &painted, [&painted] { painted.filledNow(); });
    window.installEventFilter(&painted);
    window.show();
    mark("window shown");
    const int result = application.exec();
    application.Event_Close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare") == 0)
            plain = true;
        else if (std::strcmp(argv[i], "--timeline") == 0)
            gTimeline = true;
    }
    mark("main");
    return plain ? bare(argc, argv) : program(argc, argv);
}
