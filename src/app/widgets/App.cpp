#include "app/widgets/App.h"

#include "app/FileTypes.h"
#include "app/ModernPreferences.h"
#include "app/SleepNotification.h"
#include "app/TableChanges.h"
#include "app/widgets/DesktopServices.h"
#include "app/widgets/DoubleClickCheck.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/PrintDialogs.h"
#include "base/Guard.h"
#include "base/QuitDeadline.h"
#include "base/QuitSignal.h"
#include "base/Services.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/IndexProgressWindow.h"
#include "dialogs/ReportPrinter.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/Catalogue.h"
#include "text/SpellChecker.h"
#include "text/strings/GeneralStrings.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QProgressDialog>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of the pipe from the signal handler to the event loop.
int gSignalPipe[2] = {-1, -1};

// Runs in the signal handler: only tells the event loop, which does the rest.
void onQuitSignal(int) {
    const int saved = errno;
    QuitSignal::note();
    QuitDeadline::start();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv), mDesktop(std::make_unique<DesktopServices>()),
      mChanges(TableChanges::get()) {
    setApplicationName(kProductName);
    setOrganizationName(kCompanyName);
    setOrganizationDomain(QStringLiteral("quillmoor.com"));
    setApplicationVersion(kVersionText);
    setDesktopFileName(kBundleId);
    Services::install(mDesktop.get());
    // Errors that end at an entry from Qt into the program's code.
    Guard::setHandler([this](const std::exception_ptr& error) { Event_UnhandledException(error); });
    setWindowIcon(QIcon(Pictures::IconImage()));
    mDark = isMacOSDarkMode();
    mDoubleClicks = new DoubleClickCheck(*this);
}

App::~App() {
    ReportPrinter::setProgramOwn(nullptr);
    mPrinter.reset();
    DialogFactory::setProgramOwn(nullptr);
    mDialogs.reset();
    Guard::setHandler({});
    Services::install(nullptr);
}

// A window keeps the services installed when it is made (a test installs its
// doubles first); what the application object runs itself asks the ones
// installed at the moment of the call.
WindowServices App::windowServices() {
    return WindowServices{.core = *this,
                          .services = Services::get(),
                          .dialogs = dialogs(),
                          .printer = ReportPrinter::get(),
                          .printDialogs = printDialogs(),
                          .changes = mChanges,
                          .host = *this};
}

DialogFactory& App::dialogs() {
    return DialogFactory::get();
}

PrintDialogs& App::printDialogs() {
    return PrintDialogs::installed();
}

void App::installTranslations() {
    Catalogue::setInterfaceLanguage(Catalogue::languageForLocale(QLocale::system()));
    // Qt's own texts (standard buttons, file dialogs) in the same language.
    if (Catalogue::interfaceLanguage() != QLatin1String("en")) {
        mQtTranslator = std::make_unique<QTranslator>();
        if (mQtTranslator->load(QLocale(Catalogue::interfaceLanguage()), QStringLiteral("qtbase"),
                                QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(mQtTranslator.get());
    }
}

void App::PrepareProcess() {
    FileTypes::_Initialize();
    // The person record's map view (Qt WebEngine) shares its OpenGL contexts
    // with the windows; this must be set before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine will not start its sandbox under the root account and
    // would leave the Map tab blank; a root session has nothing left for
    // that sandbox to protect, so the map runs without it there.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

int App::run(int& argc, char** argv, const std::function<void(MainWindow&)>& opened) {
    PrepareProcess();
    App application(argc, argv);
    // The end of the session (SIGTERM), Ctrl+C and a closed terminal quit the
    // program the normal way: the frame and the preferences are saved.
    application.QuitOnSignals();
    if (!application.Event_Open())
        return 1;

    // After a quit signal (one that stopped the first indexing, say) no
    // window opens: the event loop only ends the run, as endAfterSignal
    // asks once it runs.
    std::unique_ptr<MainWindow> window;
    if (!QuitSignal::arrived()) {
        window = std::make_unique<MainWindow>(application.windowServices(),
                                              MainWindow::Opening::AfterFirstPaint);
        if (opened)
            Guard::connect(window.get(), &MainWindow::opened, window.get(),
                           [shown = window.get(), opened] { opened(*shown); });
        window->show();
    }
    const int result = application.exec();

    application.Event_Close();
    // Its dialogs go with the main window, their loaders stopping what they
    // fetch, and the end waits for those fetches while the application and
    // OpenSSL still stand.
    window.reset();
    application.WaitForTextFetches();
    return result;
}

bool App::Event_Open() {
    installTranslations();
    // The end's deadline says what it found in the interface language.
    recordTheEnd();
    // The menu bar, built once, in the interface language.
    menuBar();
    // A first opening that builds the list indexes says so in a window.
    IndexProgress::setMaker(IndexProgressWindow::maker());
    // The dialogs get the database, the shelter's values and the services
    // from the factory that makes them.
    auto dialogs =
        std::make_unique<DialogFactory>(*this, services(), printDialogs(), mChanges, this);
    DialogFactory::setProgramOwn(dialogs.get());
    mDialogs = std::move(dialogs);
    // The pages' prints read through this application object.
    mPrinter = std::make_unique<ReportPrinter>(*this, services(), printDialogs(), *mDialogs);
    ReportPrinter::setProgramOwn(mPrinter.get());
    try {
        // Preferences, database, version stamp and the shelter's values.
        OpenPreferencesAndDatabase();

        mSleep = std::make_unique<SleepNotification>(*this);
        setQuitOnLastWindowClosed(true);
        // Nothing is asked of the outside once the run is ending.
        if (!QuitSignal::arrived())
            Kaju_Updater();
    } catch (const StartupError& error) {
        services().message(error.text(), error.explanation(), Services::Icon::Stop);
        return false;
    } catch (...) {
        // Anything else that stops the start is reported like every error that
        // nothing caught; the program then ends rather than run half-started.
        Event_UnhandledException(std::current_exception());
        return false;
    }
    return true;
}

bool App::isMacOSDarkMode() const {
    // Qt 6.4 has no colour-scheme query: a dark window background is the sign.
    return palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool App::event(QEvent* event) {
    const bool handled = QApplication::event(event);
    Guard::run([&] {
        if (event->type() == QEvent::ApplicationPaletteChange) {
            const bool dark = isMacOSDarkMode();
            if (dark != mDark) {
                mDark = dark;
                Q_EMIT darkModeChanged(dark);
            }
        }
    });
    return handled;
}

void App::WindowTransparent(QWidget* window) {
    if (!window)
        throw NilObjectError("no window to make transparent");
    window->setWindowOpacity(mTransparency);
}

void App::WindowCenter(QWidget* window) {
    if (!window)
        throw NilObjectError("no window to centre");
    QScreen* screen = window->screen() ? window->screen() : primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // Centred across, and a third of the free height above it: where a new
    // window is expected, slightly above the middle.
    const int x = available.left() + (available.width() - size.width()) / 2;
    const int y = available.top() + qMax(0, (available.height() - size.height()) / 3);
    window->move(x, y);
}

MainMenuBar& App::menuBar() {
    return MainMenuBar::instance();
}

SpellChecker& App::spellChecker() {
    return SpellChecker::instance(dataFolder());
}

void App::WindowOpen(QWidget* window) {
    if (!window)
        throw NilObjectError("no window to enter in the Windows menu");
    MainMenuBar& bar = menuBar();
    bar.append(bar.Child(QStringLiteral("WindowsMenu")), new WindowsOpenItem(window));
    Q_EMIT windowListChanged();
    bar.EnableMenuItems();
}

void App::WindowClose(QWidget* window) {
    MainMenuBar& bar = menuBar();
    const QList<QAction*> items = bar.children(bar.Child(QStringLiteral("WindowsMenu")));
    for (QAction* item : items) {
        auto* entry = qobject_cast<WindowsOpenItem*>(item);
        if (entry && entry->IsWindow(window)) {
            delete entry;
            Q_EMIT windowListChanged();
            return;
        }
    }
}

QList<QWidget*> App::openWindows() const {
    QList<QWidget*> windows;
    if (MainMenuBar* bar = MainMenuBar::existing()) {
        for (QAction* item : bar->children(bar->Child(QStringLiteral("WindowsMenu")))) {
            if (auto* entry = qobject_cast<WindowsOpenItem*>(item); entry && entry->window())
                windows.append(entry->window());
        }
    }
    return windows;
}

bool App::canSaveData() const {
    const MainWindow* window = mMainWindow;
    return window && activeWindow() == window && window->canSaveShownPage();
}

void App::SaveData() {
    if (canSaveData())
        mMainWindow->SaveShownPage();
}

void App::Event_Close() {
    if (mQuitBySignal) {
        mClosing = true;
        recordTheEnd();
    }
    if (auto* prefs = ModernPreferences::Preferences(); prefs && !prefs->Save())
        closingFailure(Strings::kError_PrefsWrite(), prefs->errorString());
    if (hasDB())
        DB_Disconnect();
    ReleaseDataFolder();
}

// ---------------------------------------------------------------- the end of a session

void App::QuitOnSignals() {
    if (mSignalNotifier)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    // Whatever holds the end, the first signal ends the process within the
    // deadline; the thread that keeps it waits from now on.
    QuitDeadline::arm(endLine());
    // A full pipe never blocks the handler, an empty one never the event loop.
    ::fcntl(gSignalPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    mSignalNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    Guard::connect(mSignalNotifier, &QSocketNotifier::activated, this, &App::signalArrived);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    Guard::connect(this, &QGuiApplication::commitDataRequest, this,
                   [this](QSessionManager& manager) {
                       // Asking whether the user may be asked is itself the request to ask.
                       const bool interaction = manager.allowsInteraction();
                       commitData(interaction);
                       if (interaction)
                           manager.release();
                   });
}

void App::signalArrived() {
    char bytes[16];
    while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (mQuitBySignal)
        return; // the end is under way
    mQuitBySignal = true;
    // From here on nothing waits for a click: the closing's questions and
    // messages go to the error output.
    services().endUnattended();
    endAfterSignal();
}

void App::endAfterSignal() {
    cancelRunningWork();
    closeModalWindows();
    // Running work (an import, an export, a backup) lets events in from
    // inside its own handler, and this may run there: the work returns,
    // ending its transaction, and a box or dialog closed just now returns
    // from its own event loop, only once this has handed back control. Their
    // callers finish first (a question about unsaved edits, say), then the
    // windows close, with nothing of theirs left open on the database.
    // Before the event loop runs (a signal heard while the first opening
    // builds its indexes) a quit() would be lost: the retry ends the run
    // once exec() has begun.
    const int loops = QThread::currentThread()->loopLevel();
    if (mEventDepth > 1 || loops != 1) {
        QTimer::singleShot(std::chrono::milliseconds(20), this,
                           Guard::guarded([this] { endAfterSignal(); }));
    } else if (!closeWindows()) {
        // A window that stays open now (one that was busy a moment ago) is
        // asked again until every window has closed.
        QTimer::singleShot(std::chrono::milliseconds(50), this,
                           Guard::guarded([this] { endAfterSignal(); }));
    }
    // What the deadline would find, should the end go no further.
    recordTheEnd();
}

QByteArray App::endLine() const {
    QStringList running;
    if (!mQuitBySignal) {
        running.append(Strings::kQuit_DeadlineHeld());
    } else if (mClosing) {
        running.append(Strings::kQuit_DeadlineClosing());
    } else {
        for (QWidget* window : topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            QString title = window->windowTitle().remove(QStringLiteral("[*]")).trimmed();
            if (title.isEmpty())
                title = window->objectName().isEmpty()
                            ? QString::fromLatin1(window->metaObject()->className())
                            : window->objectName();
            running.append(Strings::kQuit_DeadlineWindow().arg(title));
        }
        if (mEventDepth > 1 || QThread::currentThread()->loopLevel() > 1)
            running.append(Strings::kQuit_DeadlineWork());
        if (running.isEmpty())
            running.append(Strings::kQuit_DeadlineClosing());
    }
    const QString seconds = QString::number(double(QuitDeadline::time().count()) / 1000.0);
    return Services::errorLine(
               Strings::kQuit_Deadline().arg(seconds, running.join(QStringLiteral("; "))))
               .toUtf8() +
           '\n';
}

void App::recordTheEnd() {
    QuitDeadline::record(endLine());
}

void App::cancelRunningWork() {
    // As its Cancel button does: wasCanceled() tells the work to stop
    // (reject() would only hide the window), also before it has shown.
    for (QWidget* widget : allWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(widget);
            progress && !progress->wasCanceled())
            progress->cancel();
    }
}

void App::closeModalWindows() {
    // An open context menu waits in an event loop of its own, as a modal
    // window does: it closes as Escape would close it.
    for (QWidget* popup = activePopupWidget(); popup; popup = activePopupWidget()) {
        popup->close();
        if (popup == activePopupWidget())
            break;
    }
    // The front one first: a box may stand over a record dialog. A window
    // that chooses to stay (one that holds running work) is left open.
    QWidget* refused = nullptr;
    while (QWidget* modal = activeModalWidget()) {
        if (modal == refused)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject(); // as its own close does
        else
            modal->close();
        refused = modal;
    }
}

void App::closingFailure(const QString& text, const QString& explanation) {
    if (!mQuitBySignal) {
        services().message(text, explanation);
        return;
    }
    Services::errorOutput(text, explanation);
}

void App::quitNormally() {
    closeWindows();
}

void App::setFirstToClose(QWidget* window) {
    mFirstToClose = window;
}

bool App::closeWindows() {
    // A window that stays open ends the round here, as it ends closeAllWindows.
    if (QWidget* first = mFirstToClose;
        first && !activeModalWidget() && first->isVisible() && !first->close())
        return false;
    closeAllWindows();
    for (QWidget* window : topLevelWidgets()) {
        if (window->isVisible())
            return false; // it chose to stay open, as when the user quits
    }
    quit();
    return true;
}

void App::commitData(bool interactionAllowed) {
    if (MainWindow* window = mMainWindow) {
        if (interactionAllowed)
            window->SaveChanged();
        window->storeFrame();
    }
    if (auto* prefs = ModernPreferences::Preferences();
        prefs && !prefs->Save() && interactionAllowed)
        services().message(Strings::kError_PrefsWrite(), prefs->errorString());
}

App* app() {
    return static_cast<App*>(QCoreApplication::instance());
}
