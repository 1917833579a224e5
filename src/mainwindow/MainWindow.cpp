#include "mainwindow/MainWindow.h"

#include "text/Strings.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(Strings::kSoftware_Version());
    setMinimumSize(1024, 768);
    resize(1024, 768);
}
