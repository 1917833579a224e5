// Which windows answer the Windows menu's Minimize, Zoom and Standard size,
// from one table: each window class of the program carries exactly its
// handlers, its Standard size gives the window's designed size (centred),
// and the menu offers exactly what the front window serves. A window class
// added to the program is one row here.

#include "app/TableChanges.h"
#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/QRV_winBugReporter.h"
#include "base/Services.h"
#include "dialogs/BreedWindow.h"
#include "dialogs/ComWindow.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/InputWindow.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/PeopleFilterWindow.h"
#include "dialogs/PeopleSearchWindow.h"
#include "dialogs/PetFilterWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/SearchWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/UserSearchWindow.h"
#include "dialogs/UserWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "dialogs/ValueWindow.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/AboutWindow.h"
#include "pdf/widgets/PDFViewer.h"
#include "registry/widgets/RegisterWindow.h"
#include "registry/widgets/TASSORegisterWindow.h"
#include "registry/widgets/TASSOWindow.h"

#include "MenuFixture.h"

#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>

#include <functional>
#include <type_traits>

namespace {

// One window class: its handlers, its standard size (empty: none) and how a
// test opens one (none: the class is checked by its handlers only).
struct WindowClass {
    // Becomes the data tag of the row, so one class can be run alone, as in
    // `eachWindowCarriesItsHandlers:PDFViewer`.
    const char* name;
    // Serves two checks: the handlers are looked up in it by name, and the opened window's own
    // meta object has to be this very one, so a base or derived class in its place fails the row.
    const QMetaObject* meta;
    bool minimize;
    bool zoom;
    // An empty `{}` gives a default QSize, -1 by -1, for which isValid() is false. The test reads
    // that as "no Standard size handler and a disabled menu item", so leaving out the size is
    // itself a checked claim. The size excludes the window's menu bar.
    QSize standard;
    // Called with the fixture's home folder, where an opener may write files it needs. An empty
    // function converts to false and ends the row after the handler checks.
    std::function<QWidget*(const QString& folder)> open;
};

// A window made as its opener makes it: with what it uses from the program.
template <typename Window> std::function<QWidget*(const QString&)> plain() {
    // The first constructor form that fits is taken, so the order counts: the forms with a third
    // argument come before the shorter ones, which would otherwise win for a class whose third
    // parameter has a default. Branches not taken are discarded at compile time. A class that fits
    // no form has to be default constructible, or its row doesn't compile.
    return [](const QString&) -> QWidget* {
        if constexpr (std::is_constructible_v<Window, App&, Services&, DialogFactory&>)
            return new Window(*app(), Services::get(), DialogFactory::get());
        else if constexpr (std::is_constructible_v<Window, App&, Services&, TableChanges&>)
            return new Window(*app(), Services::get(), TableChanges::get());
        else if constexpr (std::is_constructible_v<Window, App&, Services&>)
            return new Window(*app(), Services::get());
        else if constexpr (std::is_constructible_v<Window, App&>)
            return new Window(*app());
        else if constexpr (std::is_constructible_v<Window, Services&>)
            return new Window(Services::get());
        else
            return new Window;
    };
}

const QList<WindowClass>& windowClasses() {
    // Built on the first call and kept for the whole run, so a row number from the data function
    // still means the same row in the test. The openers call app() and the services only when they
    // are run, not while the table is built.
    static const QList<WindowClass> classes = {
        {"MainWindow",
         &MainWindow::staticMetaObject,
         true,
         true,
         {1024, 768},
         [](const QString&) -> QWidget* { return new MainWindow(app()->windowServices()); }},
        {"AboutWindow",
         &AboutWindow::staticMetaObject,
         true,
         true,
         {},
         [](const QString&) -> QWidget* {
             return AboutWindow::shared(Services::installed(), *app());
         }},
        {"BreedWindow", &BreedWindow::staticMetaObject, true, true, {}, plain<BreedWindow>()},
        {"ComWindow", &ComWindow::staticMetaObject, true, true, {}, plain<ComWindow>()},
        {"DiaryWindow",
         &DiaryWindow::staticMetaObject,
         true,
         true,
         {600, 400},
         plain<DiaryWindow>()},
        {"ImportWindow",
         &ImportWindow::staticMetaObject,
         true,
         true,
         {800, 600},
         [](const QString&) -> QWidget* {
             return ImportWindow::instance(*app(), Services::get(), TableChanges::get(), *app());
         }},
        {"MedicationWindow",
         &MedicationWindow::staticMetaObject,
         true,
         true,
         {600, 400},
         plain<MedicationWindow>()},
        {"PDFViewer",
         &PDFViewer::staticMetaObject,
         true,
         true,
         {752, 650},
         [](const QString& folder) -> QWidget* {
             const QString path = folder + QStringLiteral("/one.pdf");
             {
                 // The inner block ends the painter first and then the writer, in reverse order of
                 // declaration, so the PDF is completely written before the viewer is given its
                 // path.
                 QPdfWriter writer(path);
                 QPainter g(&writer);
                 g.drawText(100, 100, QStringLiteral("Page 1"));
             }
             return PDFViewer::RunShared(path,
                                         {Services::installed(), PrintDialogs::installed(), app()});
         }},
        {"PeopleFilterWindow",
         &PeopleFilterWindow::staticMetaObject,
         true,
         true,
         {},
         plain<PeopleFilterWindow>()},
        {"PeopleSearchWindow",
         &PeopleSearchWindow::staticMetaObject,
         true,
         true,
         {640, 480},
         plain<PeopleSearchWindow>()},
        {"PetFilterWindow",
         &PetFilterWindow::staticMetaObject,
         true,
         true,
         {},
         plain<PetFilterWindow>()},
        {"ReminderWindow",
         &ReminderWindow::staticMetaObject,
         true,
         true,
         {480, 320},
         plain<ReminderWindow>()},
        {"SearchWindow", &SearchWindow::staticMetaObject, true, true, {}, plain<SearchWindow>()},
        {"TASSORegisterWindow",
         &TASSORegisterWindow::staticMetaObject,
         true,
         true,
         {456, 696},
         plain<TASSORegisterWindow>()},
        {"TASSOWindow",
         &TASSOWindow::staticMetaObject,
         true,
         true,
         {960, 680},
         [](const QString&) -> QWidget* { return DialogFactory::get().showTassoPet(); }},
        // Its web page needs a display: tst_register_window checks its size.
        {"RegisterWindow", &RegisterWindow::staticMetaObject, true, true, {1000, 704}, {}},
        {"TestWindow", &TestWindow::staticMetaObject, true, true, {600, 400}, plain<TestWindow>()},
        {"TreatmentWindow",
         &TreatmentWindow::staticMetaObject,
         true,
         true,
         {800, 554},
         plain<TreatmentWindow>()},
        {"VaccinationWindow",
         &VaccinationWindow::staticMetaObject,
         true,
         true,
         {600, 400},
         plain<VaccinationWindow>()},
        {"ValueWindow", &ValueWindow::staticMetaObject, true, true, {}, plain<ValueWindow>()},

        // None of the three.
        {"InputWindow", &InputWindow::staticMetaObject, false, false, {}, plain<InputWindow>()},
        {"UserWindow", &UserWindow::staticMetaObject, false, false, {}, plain<UserWindow>()},
        {"UserSearchWindow",
         &UserSearchWindow::staticMetaObject,
         false,
         false,
         {},
         plain<UserSearchWindow>()},
        {"QRV_winBugReporter",
         &QRV_winBugReporter::staticMetaObject,
         false,
         false,
         {},
         plain<QRV_winBugReporter>()},
        {"App", &App::staticMetaObject, false, false, {}, {}},
    };
    return classes;
}

// "WindowZoom" is looked up as "_WindowZoom_Action()". The handler has to be known to the
// meta-object system (a slot or invokable) and take no arguments. indexOfMethod also searches the
// base classes, so an inherited handler counts; it returns -1 when there is none.
bool has(const QMetaObject* meta, const char* handler) {
    return meta->indexOfMethod(QByteArray("_") + handler + "_Action()") >= 0;
}

// The part of a window below its menu bar, when it carries one.
QSize contentSize(const QWidget* window) {
    // Only a menu bar that is a direct child and visible is taken off: a window of 1024 by 790
    // with a bar 22 high gives 1024 by 768. Without such a bar the whole window size is the
    // content.
    QSize size = window->size();
    if (const auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        bar && bar->isVisible())
        size.rheight() -= bar->height();
    return size;
}

} // namespace

class TestWindowHandlers : public QObject {
    Q_OBJECT

private:
    // Made anew for each row, since QTest runs init and cleanup around every data row.
    std::unique_ptr<MenuFixture> m;

private Q_SLOTS:
    void init() { m = std::make_unique<MenuFixture>(); }
    void cleanup() {
        // The loop runs over a copy of the list. Closing a window that has WA_DeleteOnClose only
        // posts its deletion, so the pointers still to come aren't destroyed by that.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        // No event loop runs between rows, so the posted deletions are carried out here, while the
        // fixture still exists; it is released only afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m.reset();
    }

    void eachWindowCarriesItsHandlers_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < windowClasses().size(); ++row)
            QTest::newRow(windowClasses().at(row).name) << row;
    }

    // Exactly its handlers; Standard size makes it its designed size and
    // centres it; in front, the menu offers exactly what it serves.
    void eachWindowCarriesItsHandlers() {
        QFETCH(int, row);
        const WindowClass& window = windowClasses().at(row);
        QCOMPARE(has(window.meta, "WindowMinimize"), window.minimize);
        QCOMPARE(has(window.meta, "WindowZoom"), window.zoom);
        // A Standard size handler is expected just when the row names a size, so adding the
        // handler to a class means adding its size here as well.
        QCOMPARE(has(window.meta, "WindowSize"), window.standard.isValid());
        if (!window.open)
            return;

        // A QPointer turns null if the window is destroyed during the test, which the last step
        // relies on.
        QPointer<QWidget> opened = window.open(m->home.path());
        QVERIFY(opened);
        QCOMPARE(opened->metaObject(), window.meta);
        QVERIFY(bringToFront(*opened));
        // Item states are worked out again here, after the window has come to the front, because
        // they depend on which window that is.
        MenuFixture::bar().EnableMenuItems();
        QCOMPARE(MenuFixture::item("WindowMinimize")->isEnabled(), window.minimize);
        QCOMPARE(MenuFixture::item("WindowZoom")->isEnabled(), window.zoom);
        QCOMPARE(MenuFixture::item("WindowSize")->isEnabled(), window.standard.isValid());

        if (window.standard.isValid()) {
            // Moves the window off its designed size first, for example from 600 by 400 to 637 by
            // 423. Otherwise a window that opens at that size would pass even if the handler did
            // nothing.
            opened->resize(opened->size() + QSize(37, 23));
            QVERIFY(choose("WindowSize"));
            QCoreApplication::processEvents();
            QCOMPARE(contentSize(opened), window.standard);
            const QRect screen = opened->screen()->availableGeometry();
            // Only the horizontal centre is compared. QRect::center() works in whole pixels: a
            // screen 1920 wide starting at 0 has its centre at 959, and so has a frame 600 wide
            // placed at 660. The 2 pixels leave room for rounding.
            QVERIFY(qAbs(opened->frameGeometry().center().x() - screen.center().x()) <= 2);
        }
        // Comes last, since the size and position checks need the window in its normal state. Zoom
        // is checked only for its handler and its menu item here, not chosen.
        if (window.minimize) {
            QVERIFY(choose("WindowMinimize"));
            QVERIFY(opened->isMinimized());
        }
        // A window without WA_DeleteOnClose would outlive its closing, so it is deleted here; one
        // with the attribute is left to cleanup, which closes it and carries out the deletion.
        if (opened && !opened->testAttribute(Qt::WA_DeleteOnClose))
            delete opened;
    }
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    // Has to precede the App, because Qt sets up its platform and screens when the application
    // object is constructed. The folder is declared first and so is removed only after the
    // application is gone.
    useLargeOffscreenScreen(folder);
    App application(argc, argv);
    TestWindowHandlers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowhandlers.moc"
