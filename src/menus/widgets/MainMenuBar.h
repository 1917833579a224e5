#pragma once

// The program's menu bar: File, Edit, People, Pets, Windows and Help.
//
// One shared set of items serves every window. Each item is a QAction owned by
// the shared bar and named after its menu and command (`FileSave`,
// `PetPDFData`; separators and menu titles have names too). A window that
// carries the menu bar gets its own QMenuBar built from these same actions
// (createMenuBar), so an item's state, its shortcut and the Windows menu's
// entries are the same wherever the bar is shown, and the shortcuts work in
// every program window.
//
// Commands are bound by item name. Choosing `<Name>` runs the method
// `bool _<Name>_Action()` (declared Q_INVOKABLE) of the front window, or else
// of the application object; the Edit items work on the focused text field,
// and Quit is Qt's own quit. An item whose name has nothing to run it is
// disabled, so a command becomes available the moment its handler is added.
//
// Enabling pass (EnableMenuItems): before a menu opens and before a shortcut
// is matched, each item is enabled when something serves it; then the front
// window's and the application's `Event_EnableMenuItems()` (Q_INVOKABLE, when
// they have one) may disable items.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MainMenuBar final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(MainMenuBar)

public:
    // Builds a complete bar with the texts of the interface language of this
    // moment. The program uses the shared one; tests may build their own.
    explicit MainMenuBar(QObject* parent = nullptr);
    ~MainMenuBar() override;

    // The shared bar, built on first use and kept for the rest of the run.
    static MainMenuBar& instance();
    // The shared bar when it has been built, else nullptr.
    static MainMenuBar* existing();

    // A new menu bar widget for `window`, showing the shared items. It follows
    // every later change (Windows-menu entries) for as long as it lives.
    QMenuBar* createMenuBar(QWidget* window);

    // ---- the tree of items
    // The six menu titles in bar order.
    QList<QAction*> menus() const { return mMenus; }
    // The item of that name at any depth, or nullptr.
    QAction* item(const QString& name) const;
    // A menu among the bar's menus by name (`WindowsMenu`), or nullptr.
    QAction* Child(const QString& name) const;
    // The ordered items of a menu or submenu (empty for a plain item).
    QList<QAction*> children(const QAction* menu) const;
    // The menu or submenu that holds `item`; nullptr for a menu title.
    QAction* parentOf(const QAction* item) const;
    // Whether `item` is a menu or submenu title.
    bool isMenu(const QAction* item) const;
    // Every item below the bar, depth first in menu order.
    QList<QAction*> allItems() const;

    // Appends `item` at the end of the menu or submenu `menu`, in every menu
    // bar built from this one; the bar owns it from now on. Deleting the item
    // takes it out again.
    void append(QAction* menu, QAction* item);

    // The enabling pass (see the top of this file).
    void EnableMenuItems();

    // Whether `target` (a window, the application) has a handler for the item
    // of that name.
    static bool hasHandler(const QObject* target, const QString& itemName);

private:
    // The building operations, one per menu in bar order.
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // People
    void Untitled3(); // Pets
    void Untitled4(); // Windows
    void Untitled5(); // Help

    // Makes one item (a separator for the text "-") and appends it to the
    // menu or submenu `parentName`; an empty parent makes a menu.
    QAction* add(const QString& parentName, const QString& name, const QString& text,
                 const char* shortcut = nullptr);
    // Makes a menu or submenu title.
    QAction* addMenu(const QString& parentName, const QString& name, const QString& text);

    QMenu* buildMenu(QAction* menu, QWidget* parent);
    void forget(QObject* item);
    void dispatch(QAction* item);

    QList<QAction*> mMenus;
    QHash<const QObject*, QList<QAction*>> mChildren; // menus and submenus only
    QHash<const QObject*, QAction*> mParents;
    QHash<const QObject*, QList<QPointer<QMenu>>> mViews; // the built menus of each
};

// The shortcut of the bar's notation ("Cmd+S", "Cmd+Shift+N", "Cmd++"): Cmd is
// the command key, Ctrl here (Qt turns it into Command on macOS).
QKeySequence menuShortcut(const char* text);
