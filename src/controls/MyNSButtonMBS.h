#pragma once

// The small help button "?" that the main window places in its frame.
// Pressing it opens the program's help at its first page, the anchor "Page0",
// as the Help menu does.

#include <QToolButton>

class MyNSButtonMBS : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kSize = 20;

    explicit MyNSButtonMBS(QWidget* parent = nullptr);
};
