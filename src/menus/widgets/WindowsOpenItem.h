#pragma once

// An entry of the Windows menu: it stands for one open window, reads the
// window's title as it was when the entry was made, and brings that window to
// the front when chosen. Entries know their window by identity, so two windows
// with the same title have two entries.

#include <QAction>
#include <QPointer>
#include <QWidget>

class WindowsOpenItem final : public QAction {
    Q_OBJECT
    Q_DISABLE_COPY(WindowsOpenItem)

public:
    // Raises NilObjectError without a window.
    explicit WindowsOpenItem(QWidget* window, QObject* parent = nullptr);
    ~WindowsOpenItem() override;

    // Whether the entry stands for this very window.
    bool IsWindow(const QWidget* window) const;
    QWidget* window() const { return mWindow; }

    // The entry was chosen: shows its window (restored when minimised) and
    // brings it to the front. Answers false: nothing else handles the entry.
    bool Event_Action();

private:
    // Qt windows are not kept alive by the menu: an entry whose window goes
    // away without closing first leaves the menu with it.
    QPointer<QWidget> mWindow;
};
