// bench_start_qt: one start of a plain Qt Widgets program to an empty
// window on the screen, the reference of the program's start for
// bench_bootstrap (one process per start).
//
//   bench_start_qt [--timeline]
//
// It links Qt Widgets alone, nothing of the program and none of the
// libraries the program brings (the web engine, the PDF and print modules,
// SQLCipher …), and shows an empty 1024 × 768 QMainWindow with Qt's
// defaults: what a user's start of any small Qt program costs on the same
// machine. It ends as bench_start_window does (StartWindow.h): "screen
// painted" and "shown" once the X server shows the window painted, then
// "filled"; --timeline prints the steps on the error output.

#include "StartWindow.h"

int main(int argc, char** argv) {
    Bench::StartWindow::readOptions(argc, argv);
    Bench::StartWindow::mark("main entered");
    return Bench::StartWindow::emptyWindow(argc, argv);
}
