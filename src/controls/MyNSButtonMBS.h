#pragma once

// The small help button "?" that the main window places in its frame.
// Pressing it opens the program's help at its first page, the anchor "Page0",
// as the Help menu does.

#include <QToolButton>

class Services;

class MyNSButtonMBS : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kSize = 20;

    // The help window it opens hands its links to `services`.
    explicit MyNSButtonMBS(Services& services, QWidget* parent = nullptr);
};
