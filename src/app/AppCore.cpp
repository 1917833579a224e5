#include "app/AppCore.h"

#include "app/InstallSettings.h"
#include "app/ModernPreferences.h"
#include "app/Services.h"
#include "db/DemoData.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "db/Seeds.h"
#include "text/Catalogue.h"
#include "text/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

AppCore* gInstance = nullptr;

// The first-start defaults of the preferences, in the order they are written.
void writePreferenceDefaults(ModernPreferences::Prefs& prefs) {
    prefs.Set(QStringLiteral("Nav_Animal"), true);
    prefs.Set(QStringLiteral("Nav_People"), true);
    prefs.Set(QStringLiteral("Nav_PDFFiles"), true);
    prefs.Set(QStringLiteral("Nav_Prefs"), true);
    prefs.Set(QStringLiteral("MainWindowTop"), qint64(45));
    prefs.Set(QStringLiteral("MainWindowLeft"), qint64(0));
    prefs.Set(QStringLiteral("MainWindowHeight"), qint64(768));
    prefs.Set(QStringLiteral("MainWindowWidth"), qint64(1024));
}

void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

AppCore::AppCore() {
    gInstance = this;
}

AppCore::~AppCore() {
    if (gInstance == this)
        gInstance = nullptr;
}

AppCore& AppCore::instance() {
    if (!gInstance)
        throw NilObjectError("there is no application object");
    return *gInstance;
}

bool AppCore::exists() {
    return gInstance != nullptr;
}

QString AppCore::dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + kBundleId;
}

QString AppCore::databasePath() {
    return dataFolder() + QLatin1Char('/') + kDatabaseFileName;
}

QByteArray AppCore::databaseKey() {
    return QByteArrayLiteral("aes256:") +
           InstallSettings::value(QString::fromLatin1(InstallSettings::kDatabasePassword)).toUtf8();
}

QString AppCore::CurrentLanguage(const QString& language) {
    return Catalogue::lookup("App.CurrentLanguage", QString(), language);
}

// ---------------------------------------------------------------- start-up

void AppCore::OpenPreferencesAndDatabase() {
    ModernPreferences::Initialise(kBundleId);
    mPrefFolder = dataFolder();
    ModernPreferences::Prefs& prefs = *ModernPreferences::Preferences();
    if (!prefs.Load()) {
        writePreferenceDefaults(prefs);
        if (!prefs.Save())
            Services::get().message(Strings::kError_PrefsWrite());
    }

    try {
        DB_Connect();
    } catch (const ConnectError& error) {
        const QString detail =
            QDir::toNativeSeparators(error.path()) + QStringLiteral("\n") + error.message();
        if (error.creating())
            throw StartupError(Strings::kError_DatabaseCreate(),
                               Strings::kError_DatabaseCreateExplanation() +
                                   QStringLiteral("\n\n") + detail);
        throw StartupError(Strings::kError_DatabaseOpen(),
                           Strings::kError_DatabaseOpenExplanation() + QStringLiteral("\n\n") +
                               detail);
    }
    DB_Update();
    LoadShelterValues();
}

void AppCore::LoadShelterValues() {
    const RowSet rows = DB().select(QStringLiteral(
        "SELECT name, numbering, petregister, street, zip, city, country FROM prefs"));
    const QString lineEnd = QStringLiteral("\n");
    mAddress = rows.text(QStringLiteral("name")) + lineEnd + rows.text(QStringLiteral("street")) +
               lineEnd + rows.text(QStringLiteral("zip")) + QLatin1Char(' ') +
               rows.text(QStringLiteral("city"));
    mCountry = rows.text(QStringLiteral("country"));
    mNumbering = rows.text(QStringLiteral("numbering"));
    mPetRegister = rows.text(QStringLiteral("petregister"));
}

// ---------------------------------------------------------------- database

Database& AppCore::DB() {
    if (!mDB)
        throw NilObjectError("there is no database object");
    return *mDB;
}

void AppCore::DB_Connect() {
    const QString path = databasePath();
    // A new connection object replaces the old one, which closes as it goes.
    mDB = std::make_unique<Database>();

    if (QFileInfo::exists(path)) {
        try {
            mDB->open(path, databaseKey(), Database::OpenMode::Existing);
        } catch (const DatabaseError& error) {
            mIsConnected = false;
            throw ConnectError(error, false, path);
        }
        mIsConnected = true;
        prepareConnection();
        return;
    }

    try {
        createDatabase(path);
        mDB->open(path, databaseKey(), Database::OpenMode::Existing);
    } catch (const DatabaseError& error) {
        mIsConnected = false;
        throw ConnectError(error, true, path);
    }
    mIsConnected = true;
    prepareConnection();
}

// Every opening (the start, the return from sleep, a restore) makes sure the
// indexes of the lists are there. They only make things fast: a file that
// cannot take them (a read-only copy) is used without them.
void AppCore::prepareConnection() {
    try {
        // Room for the decrypted pages of the list indexes between two
        // keystrokes (the animal list's index of 100,000 animals takes about
        // 13 MB); without it each keystroke decrypts them all again.
        mDB->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kPageCacheKiB));
        Indexes::ensure(*mDB);
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "Pawtrail: the list indexes could not be made: %s\n",
                     error.message().toLocal8Bit().constData());
    }
}

// Builds the whole database in a file of its own and moves it into place only
// when every statement has succeeded: a failure (or a crash) never leaves a
// half-filled database behind, and the next start simply creates it anew.
void AppCore::createDatabase(const QString& path) {
    const QString building = path + QStringLiteral(".new");
    QDir().mkpath(QFileInfo(path).absolutePath());
    removeDatabaseFiles(building);

    const bool german =
        CurrentLanguage().compare(QLatin1String("German"), Qt::CaseInsensitive) == 0;
    const Seeds::AdminAccount admin{
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminEmail)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminHash)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminSalt)),
    };
    const QList<Seeds::Step> steps = Seeds::creationSteps(german, newGUID(), newGUID(), admin);

    try {
        Database fresh;
        fresh.open(building, databaseKey(), Database::OpenMode::Create);
        Transaction transaction(fresh);
        for (const Seeds::Step& step : steps)
            fresh.execute(step.sql, step.values);
        transaction.commit();
        fresh.close();
    } catch (...) {
        removeDatabaseFiles(building);
        throw;
    }
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) !=
        0) {
        removeDatabaseFiles(building);
        throw DatabaseError(14 /* SQLITE_CANTOPEN */,
                            QStringLiteral("the new database could not be moved into place"));
    }
}

void AppCore::DB_Update() {
    Database& db = DB();
    try {
        const RowSet rows = db.select(QStringLiteral("SELECT version FROM version"));
        const qint64 stamp = rows.rowCount() == 1 ? rows.integer(QStringLiteral("version")) : 0;
        if (stamp >= Schema::kVersion)
            return;
        db.execute(QStringLiteral("UPDATE version SET version = ?"), {Schema::kVersion});
    } catch (const DatabaseError&) {
        Services::get().beep();
        db.execute(Schema::versionTableStatement());
        db.execute(Schema::versionStampStatement());
    }
}

void AppCore::DB_Disconnect() {
    DB().close();
}

void AppCore::DB_Demodata() {
    const bool german =
        CurrentLanguage().compare(QLatin1String("German"), Qt::CaseInsensitive) == 0;
    DemoData::write(DB(), german);
}
