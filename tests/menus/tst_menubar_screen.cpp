// The menus as they open on a real display: the main window's menu bar opens
// its menus and submenus where a person would see them, and the About window
// shows itself. With PAWTRAIL_SCREENSHOTS naming a folder, each open state is
// saved as a picture of the screen, named with the interface language.

#include "mainwindow/MainWindow.h"
#include "menus/widgets/AboutWindow.h"
#include "text/Catalogue.h"

#include "MenuFixture.h"
#include "Patience.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

namespace {

// Whether a part of the screen shows more than a plain area of one colour.
bool showsSomething(const QImage& image) {
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

void closeMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class TestMenuBarScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MenuFixture> m;
    std::unique_ptr<MainWindow> mMain;

    // Opens `menu` from the main window's bar and, when given, its submenu
    // `submenu`; answers the menus that are open, outermost first.
    QList<QMenu*> open(const char* menu, const char* submenu = nullptr) {
        QMenuBar* bar = mMain->menuBar();
        auto* view = bar->findChild<QMenu*>(QString::fromLatin1(menu));
        if (!view)
            return {};
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(view->menuAction()).center());
        if (!WAITED_FOR_EXPOSED(view))
            return {};
        QList<QMenu*> menus{view};
        if (submenu) {
            auto* inner = view->findChild<QMenu*>(QString::fromLatin1(submenu));
            view->setActiveAction(inner->menuAction());
            QTest::keyClick(view, Qt::Key_Right);
            if (!WAITED_FOR_EXPOSED(inner))
                return {};
            menus << inner;
        }
        return menus;
    }

    // The part of the screen that holds the main window's top and the open
    // menus; saved when a screenshot folder is named.
    QImage shoot(const QList<QMenu*>& menus, const QString& file) {
        QRect area(mMain->geometry().topLeft(), QSize(mMain->width(), 360));
        for (const QMenu* menu : menus)
            area |= menu->geometry();
        area.adjust(-8, -8, 8, 8);
        QCoreApplication::processEvents();
        const QImage image = mMain->screen()
                                 ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 .toImage();
        save(image, file);
        return image;
    }

    // <folder>/<file>_<interface language>.png.
    static void save(const QImage& image, const QString& file) {
        const QString folder = qEnvironmentVariable("PAWTRAIL_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        image.save(
            QStringLiteral("%1/%2_%3.png").arg(folder, file, Catalogue::interfaceLanguage()));
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<MenuFixture>();
        mMain = std::make_unique<MainWindow>(app()->windowServices());
        mMain->setContentFrame(QRect(20, 40, 1024, 768));
        QVERIFY(bringToFront(*mMain));
    }
    void cleanup() {
        closeMenus();
        mMain.reset();
        m.reset();
    }

    void theFileMenuWithItsExportSubmenu() {
        const QList<QMenu*> menus = open("FileMenu", "FileExport");
        QCOMPARE(menus.size(), 2);
        // The submenu opens beside its title, to the right of the File menu.
        QVERIFY(menus[1]->geometry().left() >= menus[0]->geometry().right() - 8);
        QVERIFY(menus[0]->geometry().top() >= mMain->geometry().top());
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-file"))));
    }

    // With no animal opened, the Pets menu's reports are shown disabled.
    void thePetsMenuWithItsPrintSubmenu() {
        const QList<QMenu*> menus = open("PetMenu", "PetPrint");
        QCOMPARE(menus.size(), 2);
        QVERIFY(!MenuFixture::item("PetPrintData")->isEnabled());
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-pets-print"))));
    }

    // With an animal current the reports are enabled.
    void thePetsMenuWithItsPDFSubmenu() {
        mMain->mCurrentPetGUID = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F90");
        const QList<QMenu*> menus = open("PetMenu", "PetPDF");
        QCOMPARE(menus.size(), 2);
        QVERIFY(MenuFixture::item("PetPDFData")->isEnabled());
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-pets-pdf"))));
    }

    void thePeopleMenuWithItsPrintSubmenu() {
        const QList<QMenu*> menus = open("PeopleMenu", "PeoplePrint");
        QCOMPARE(menus.size(), 2);
        QVERIFY(MenuFixture::item("PeoplePrintList")->isEnabled());
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-people"))));
    }

    void thePeopleMenuWithItsPDFSubmenu() {
        const QList<QMenu*> menus = open("PeopleMenu", "PeoplePDF");
        QCOMPARE(menus.size(), 2);
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-people-pdf"))));
    }

    // Every Help item is served, About included.
    void theHelpMenu() {
        const QList<QMenu*> menus = open("HelpMenu");
        QCOMPARE(menus.size(), 1);
        for (const char* name : {"HelpAbout", "HelpWebsite", "HelpPrefs", "HelpHelp"})
            QVERIFY2(MenuFixture::item(name)->isEnabled(), name);
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-help"))));
    }

    // The About window over the main window, as the Help menu shows it.
    void theAboutWindow() {
        QVERIFY(choose("HelpAbout"));
        AboutWindow* about = AboutWindow::existing();
        QVERIFY(about);
        WAIT_EXPOSED(about);
        const auto onScreen = [about](const QRect& area) {
            return about->screen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // The screen shows the window as it draws itself: its content has
        // reached the X server.
        WAIT_VERIFY(onScreen(about->geometry()) ==
                    about->grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QImage image = onScreen(about->frameGeometry().adjusted(-8, -8, 8, 8));
        QVERIFY(showsSomething(image));
        save(image, QStringLiteral("about"));
        save(about->grab().toImage(), QStringLiteral("about-content"));
        delete about;
    }

    void theWindowsMenuWithTheOpenWindows() {
        ListedWindow diary(QStringLiteral("Diary"));
        ListedWindow other(QStringLiteral("Diary"));
        QVERIFY(bringToFront(*mMain));
        const QList<QMenu*> menus = open("WindowsMenu");
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->actions().size(), 4 + 3); // the fixed items, three windows
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-windows"))));
    }

    void theEditMenuOnATextField() {
        auto* field = new QLineEdit(mMain->page(MainWindow::PageCentral));
        field->setGeometry(24, 120, 300, 24);
        field->show();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Bello"));
        field->setSelection(0, 3);
        const QList<QMenu*> menus = open("EditMenu");
        QCOMPARE(menus.size(), 1);
        QVERIFY(MenuFixture::item("EditCopy")->isEnabled()); // the pass ran as it opened
        QVERIFY(showsSomething(shoot(menus, QStringLiteral("menus-edit"))));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestMenuBarScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menubar_screen.moc"
