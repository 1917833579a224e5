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
// this one executable, so both load exactly the same libraries
// (bench_start_qt shows the same empty window linking Qt Widgets alone). Both
// say "screen painted" and "shown" once the X server shows the window
// painted (StartWindow.h). The program's window then runs the rest of its
// opening (the control centre filled) and says "filled" when that has ended;
// the bare one says "filled" right after "shown". Then it ends. --timeline
// prints, on the error output, the milliseconds since the process started at
// each step of the start.

#include "StartWindow.h"

#include "app/widgets/App.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QObject>

namespace {

using Bench::StartWindow::FirstPaint;
using Bench::StartWindow::mark;

int bare(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return Bench::StartWindow::emptyWindow(argc, argv);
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
    FirstPaint painted(
        window, [&window] { return window.isOpened(); }, "control centre filled");
    QObject::connect(&window, &MainWindow::opened, &painted, [&painted] { painted.filledNow(); });
    window.installEventFilter(&painted);
    window.show();
    mark("show() called");
    const int result = application.exec();
    application.Event_Close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Bench::StartWindow::readOptions(argc, argv);
    mark("main entered");
    return Bench::StartWindow::hasOption(argc, argv, "--bare") ? bare(argc, argv)
                                                               : program(argc, argv);
}
