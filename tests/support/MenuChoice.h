#pragma once

// What a person does with the windows and the menu bar: brings a window to
// the front, chooses a menu item.

#include "menus/widgets/MainMenuBar.h"

#include "Patience.h"

#include <QAction>
#include <QTest>
#include <QWidget>

// Shows a window and makes it the front window.
inline bool bringToFront(QWidget& window) {
    window.show();
    window.activateWindow();
    return WAITED_FOR_ACTIVE(&window);
}

// Chooses an item as a person would: the enabling pass runs first (as when
// its menu opens), and a disabled item cannot be chosen.
inline bool choose(const char* name) {
    MainMenuBar& bar = MainMenuBar::instance();
    bar.EnableMenuItems();
    QAction* item = bar.item(QString::fromLatin1(name));
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}
