// The Windows menu: its fixed items, the entries of the open windows (by
// window, never by title), choosing an entry, and the main window's Minimize,
// Zoom and Standard size.

#include "mainwindow/MainWindow.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/strings/GeneralStrings.h"

#include "MenuFixture.h"
#include "Patience.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

QAction* windowsMenu() {
    return MainMenuBar::instance().Child(QStringLiteral("WindowsMenu"));
}

// The entries below the fixed items, as (caption, window).
QList<QPair<QString, QWidget*>> entries() {
    QList<QPair<QString, QWidget*>> list;
    for (QAction* item : MainMenuBar::instance().children(windowsMenu())) {
        if (auto* entry = qobject_cast<WindowsOpenItem*>(item))
            list.append({entry->text(), entry->window()});
    }
    return list;
}

WindowsOpenItem* entryOf(const QWidget* window) {
    for (QAction* item : MainMenuBar::instance().children(windowsMenu())) {
        if (auto* entry = qobject_cast<WindowsOpenItem*>(item); entry && entry->IsWindow(window))
            return entry;
    }
    return nullptr;
}

// The captions of a built Windows menu's entries (after the separator).
QStringList shownEntries(const QMenuBar& bar) {
    const auto* menu = bar.findChild<QMenu*>(QStringLiteral("WindowsMenu"));
    QStringList captions;
    bool below = false;
    for (const QAction* action : menu->actions()) {
        if (below)
            captions << action->text();
        below = below || action->isSeparator();
    }
    return captions;
}

} // namespace

class TestWindowsMenu : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MenuFixture> m;

private Q_SLOTS:
    void init() { m = std::make_unique<MenuFixture>(); }
    void cleanup() { m.reset(); }

    // Right after the main window opens: the fixed items, then its entry.
    void theMainWindowsEntry() {
        MainWindow window{app()->windowServices()};
        QStringList names;
        for (QAction* item : MainMenuBar::instance().children(windowsMenu()))
            names << item->objectName();
        QCOMPARE(names, (QStringList{QStringLiteral("WindowMinimize"), QStringLiteral("WindowZoom"),
                                     QStringLiteral("WindowSize"),
                                     QStringLiteral("UntitledSeparator5"), QString()}));
        QCOMPARE(entries(),
                 (QList<QPair<QString, QWidget*>>{{Strings::kSoftware_Version(), &window}}));
        QCOMPARE(shownEntries(*window.menuBar()), QStringList{Strings::kSoftware_Version()});
        window.close();
        QVERIFY(entries().isEmpty());
    }

    // Two windows with one title have two entries; each entry brings its own
    // window to the front, and closing one window removes its own entry. Every
    // window's menu bar shows the same entries.
    void twoWindowsWithOneTitle() {
        QMainWindow host;
        host.setMenuBar(MainMenuBar::instance().createMenuBar(&host));
        ListedWindow first(QStringLiteral("Diary"));
        ListedWindow second(QStringLiteral("Diary"));
        ListedWindow third(QStringLiteral("Medication"));
        QCOMPARE(entries(),
                 (QList<QPair<QString, QWidget*>>{{QStringLiteral("Diary"), &first},
                                                  {QStringLiteral("Diary"), &second},
                                                  {QStringLiteral("Medication"), &third}}));
        QCOMPARE(app()->openWindows(), (QList<QWidget*>{&first, &second, &third}));
        QCOMPARE(shownEntries(*host.menuBar()),
                 (QStringList{QStringLiteral("Diary"), QStringLiteral("Diary"),
                              QStringLiteral("Medication")}));

        for (ListedWindow* window : {&first, &second, &first}) {
            QVERIFY(bringToFront(third));
            WindowsOpenItem* entry = entryOf(window);
            MainMenuBar::instance().EnableMenuItems();
            QVERIFY(entry->isEnabled());
            entry->trigger();
            WAIT_ACTIVE(window);
        }

        // The later of the two closes: its own entry goes, not the first
        // one of that title.
        second.close();
        QCOMPARE(entries(),
                 (QList<QPair<QString, QWidget*>>{{QStringLiteral("Diary"), &first},
                                                  {QStringLiteral("Medication"), &third}}));
        QCOMPARE(shownEntries(*host.menuBar()),
                 (QStringList{QStringLiteral("Diary"), QStringLiteral("Medication")}));
        QVERIFY(bringToFront(third)); // the first was in front already
        entryOf(&first)->trigger();
        WAIT_ACTIVE(&first);

        // A window that opens again is entered at the end.
        app()->WindowOpen(&second);
        QCOMPARE(app()->openWindows(), (QList<QWidget*>{&first, &third, &second}));
    }

    // An entry keeps the title the window had when it was entered.
    void theCaptionIsTheTitleAtOpening() {
        ListedWindow window(QStringLiteral("Import"));
        window.setWindowTitle(QStringLiteral("Import: animals.xlsx"));
        QCOMPARE(entryOf(&window)->text(), QStringLiteral("Import"));
    }

    void closingAWindowWithoutAnEntryChangesNothing() {
        ListedWindow listed(QStringLiteral("About"));
        QWidget unlisted;
        app()->WindowClose(&unlisted);
        QCOMPARE(app()->openWindows(), QList<QWidget*>{&listed});
        QVERIFY_THROWS_EXCEPTION(NilObjectError, app()->WindowOpen(nullptr));
    }

    // Choosing the entry of a hidden or minimised window shows it again.
    void anEntryShowsAHiddenOrMinimisedWindow() {
        ListedWindow window(QStringLiteral("PDF viewer"));
        QVERIFY(!window.isVisible());
        entryOf(&window)->trigger();
        WAIT_ACTIVE(&window);
        window.showMinimized();
        QVERIFY(window.isMinimized());
        // Another window in front, so that only the entry can make this one
        // active again: on the suite's platform (offscreen, no window
        // manager) a minimised window stays the active one.
        ListedWindow other(QStringLiteral("Diary"));
        QVERIFY(bringToFront(other));
        entryOf(&window)->trigger();
        QVERIFY(!window.isMinimized());
        WAIT_ACTIVE(&window);
    }

    // A window that goes away without closing takes its entry with it.
    void aDestroyedWindowLeavesTheMenu() {
        auto window = std::make_unique<QWidget>();
        app()->WindowOpen(window.get());
        QCOMPARE(entries().size(), 1);
        window.reset();
        QVERIFY(entries().isEmpty());
    }

    // Standard size: the content area back to 1024 x 768, centred; Zoom
    // maximises and restores; Minimize minimises. Each acts on the main
    // window while it is in front.
    void theMainWindowsWindowCommands() {
        MainWindow window{app()->windowServices()};
        QVERIFY(bringToFront(window));
        window.setContentFrame(QRect(30, 40, 1300, 900));
        const QRect screen = window.screen()->availableGeometry();

        QVERIFY(choose("WindowSize"));
        QCOMPARE(window.contentFrame().size(), QSize(1024, 768));
        QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(window.frameGeometry().top() >= screen.top());

        QVERIFY(choose("WindowZoom"));
        QVERIFY(window.isMaximized());
        QCoreApplication::processEvents(); // the new frame arrives from the window system
        QCOMPARE(window.frameGeometry(), screen);
        QVERIFY(choose("WindowZoom"));
        QVERIFY(!window.isMaximized());

        QVERIFY(choose("WindowZoom"));
        QVERIFY(choose("WindowSize")); // also from the zoomed state
        QVERIFY(!window.isMaximized());
        QCoreApplication::processEvents();
        QCOMPARE(window.contentFrame().size(), QSize(1024, 768));

        QVERIFY(choose("WindowMinimize"));
        QVERIFY(window.isMinimized());
    }
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    useLargeOffscreenScreen(folder);
    App application(argc, argv);
    TestWindowsMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsmenu.moc"
