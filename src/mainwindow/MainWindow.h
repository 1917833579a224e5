#pragma once

#include <QMainWindow>

// The program's one main window.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};
