/*
 * Ties a menu action to one window: choosing the action restores, shows and raises the window, and
 * the window's destruction deletes the action.
 */
#include "menus/widgets/WindowsOpenItem.h"

#include "app/AppCore.h"
#include "base/Guard.h"

WindowsOpenItem::WindowsOpenItem(QWidget* window, QObject* parent) : QAction(parent) {
    if (!window)
        throw NilObjectError("no window for a Windows-menu entry");
    mWindow = window;
    setText(window->windowTitle());
    setMenuRole(QAction::NoRole);
    Guard::connect(this, &QAction::triggered, this, [this] { Event_Action(); });
    Guard::connect(window, &QObject::destroyed, this, [this] { delete this; });
}

WindowsOpenItem::~WindowsOpenItem() = default;

bool WindowsOpenItem::IsWindow(const QWidget* window) const {
    return window && mWindow == window;
}

bool WindowsOpenItem::Event_Action() {
    if (mWindow) {
        // Clearing only the minimised bit keeps the others, so a window that was maximised before
        // it was minimised comes back maximised.
        if (mWindow->isMinimized())
            mWindow->setWindowState(mWindow->windowState() & ~Qt::WindowMinimized);
        mWindow->show();
        mWindow->raise();
        mWindow->activateWindow();
    }
    return false;
}
