/*
 * Starts and ends the desktop program around its one application object. The constructor installs
 * the desktop services, through which Event_Open and Event_Close show their messages. Event_Open
 * sets the language, then leaves preferences and database to AppCore, and turns an exception into
 * a message and false.
 */
#include "app/App.h"

#include "app/DesktopServices.h"
#include "app/ModernPreferences.h"
#include "text/Catalogue.h"
#include "text/Strings.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

App::App(int& argc, char** argv)
    : QApplication(argc, argv), mServices(std::make_unique<DesktopServices>()) {
    setApplicationName(kProductName);
    setOrganizationName(kCompanyName);
    setOrganizationDomain(QStringLiteral("quillmoor.com"));
    setApplicationVersion(QStringLiteral("3.2.2"));
    setDesktopFileName(kBundleId);
    Services::install(mServices.get());
}

App::~App() {
    // Runs before mServices is destroyed, so the installed pointer never outlives its object.
    Services::install(nullptr);
}

void App::installTranslations() {
    Catalogue::setInterfaceLanguage(Catalogue::languageForLocale(QLocale::system()));
    // Qt's own texts (standard buttons, file dialogs) in the same language.
    if (Catalogue::interfaceLanguage() != QLatin1String("en")) {
        // Kept in a member because Qt does not take ownership of an installed translator. If
        // loading fails, Qt's texts stay in English.
        mQtTranslator = std::make_unique<QTranslator>();
        if (mQtTranslator->load(QLocale(Catalogue::interfaceLanguage()), QStringLiteral("qtbase"),
                                QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(mQtTranslator.get());
    }
}

bool App::Event_Open() {
    // Comes first so that start-up errors already appear in the user's language.
    installTranslations();
    try {
        OpenPreferencesAndDatabase();
    } catch (const StartupError& error) {
        Services::get().message(error.text(), error.explanation(), Services::Icon::Stop);
        return false;
    } catch (const std::exception& error) {
        Services::get().message(Strings::kError_DatabaseRead(), QString::fromUtf8(error.what()),
                                Services::Icon::Stop);
        return false;
    }
    setQuitOnLastWindowClosed(true);
    return true;
}

void App::Event_Close() {
    // Without a preferences object there is nothing to save, and no message appears.
    if (auto* prefs = ModernPreferences::Preferences(); prefs && !prefs->Save())
        Services::get().message(Strings::kError_PrefsWrite());
}

App* app() {
    return static_cast<App*>(QCoreApplication::instance());
}
