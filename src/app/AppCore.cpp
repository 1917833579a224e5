#include "app/AppCore.h"

#include "app/BackupRestore.h"
#include "app/IndexProgress.h"
#include "app/ModernPreferences.h"
#include "base/Guid.h"
#include "base/InstallSettings.h"
#include "base/JoinedThread.h"
#include "base/QuitSignal.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "db/DemoData.h"
#include "db/Indexes.h"
#include "db/PrefsStore.h"
#include "db/Schema.h"
#include "db/Seeds.h"
#include "db/TassoStore.h"
#include "db/VersionStore.h"
#include "registry/RegistryClient.h"
#include "registry/TextsLoader.h"
#include "text/Catalogue.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Takes the rights of the group and of others away from a file that the
// program keeps private (files of an older version, or copied in by hand). A
// link is left alone: its target is not the program's.
void makePrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 077) != 0)
        ::chmod(native.constData(), info.st_mode & 0700);
}

// The sentence that leads a database error's explanation, by the engine's
// primary result code; empty where the general explanation says it.
QString databaseCause(int primaryCode) {
    switch (primaryCode) {
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return Strings::kError_DatabaseNoAccess();
    case 13: // SQLITE_FULL
        return Strings::kError_DatabaseDiskFull();
    case 10: // SQLITE_IOERR
    case 11: // SQLITE_CORRUPT
        return Strings::kError_DatabaseDamaged();
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Strings::kError_DatabaseBusy();
    default:
        return {};
    }
}

// The data folder cannot take a file: a full disk is named as such, with the
// system's own text as the detail; anything else sends the user to the folder.
[[noreturn]] void folderFailure(const QString& folder, int error) {
    const QString path = QDir::toNativeSeparators(folder);
    if (error == ENOSPC || error == EDQUOT)
        throw StartupError(Strings::kError_StartDiskFull(),
                           Strings::kError_StartDiskFullExplanation().arg(path) +
                               QStringLiteral("\n\n") +
                               Strings::kError_SystemDetail().arg(qt_error_string(error)));
    throw StartupError(
        Strings::kError_DataFolder(),
        Strings::kError_DataFolderExplanation().arg(path) +
            (error != 0 ? QStringLiteral("\n\n") + SafeFiles::reasonText(error) : QString()));
}

// The file and the engine's own (English) text, below the explanation.
QString databaseDetail(const QString& path, const QString& engineText) {
    return QStringLiteral("\n\n") + QDir::toNativeSeparators(path) + QStringLiteral("\n") +
           Strings::kError_DatabaseDetail().arg(engineText);
}

} // namespace

AppCore::AppCore() : mServices(Services::installed()) {
    gInstance = this;
    // A write beyond the file-size limit (ulimit -f) fails with EFBIG and is
    // reported like any failed write; by default the system would end the
    // program instead, with the user's unsaved edits.
    std::signal(SIGXFSZ, SIG_IGN);
}

AppCore::~AppCore() {
    ReleaseDataFolder();
    WaitForTextFetches();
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

QString AppCore::lockPath() {
    return dataFolder() + QStringLiteral("/pawtrail.lock");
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
    // The settings first: without them the database's key is not known, and
    // nothing may be opened or created under a key they did not give.
    try {
        InstallSettings::check();
    } catch (const InstallSettings::SettingsError& error) {
        throw StartupError(Strings::kError_Settings(), error.userText());
    }
    makeDataFolder();
    lockDataFolder();
    // A restore or backup that was cut short (a crash, a power cut) left its
    // copies; the live file is complete whatever the moment it stopped.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    BackupRestore::removeLeftovers(dataFolder(), documents);
    // So did writes of preferences, exports and reports where the file system
    // could not write them without a name.
    SafeFiles::removeLeftovers(dataFolder());
    SafeFiles::removeLeftovers(documents);
    // Files of an older version may be readable by everyone.
    makePrivate(databasePath());
    makePrivate(databasePath() + QStringLiteral("-journal"));
    makePrivate(dataFolder() + QLatin1Char('/') + kBundleId + QStringLiteral(".prefs"));

    loadPreferences();
    connectDatabase();
    requireProgramTables();
    DB_Update();
    LoadShelterValues();
}

void AppCore::ReleaseDataFolder() {
    mLock.reset(); // unlocks and removes the lock file
}

void AppCore::WaitForTextFetches() {
    Registry::waitForTextFetches();
}

// The per-user folder, readable by the owner only, whatever the umask.
void AppCore::makeDataFolder() {
    const QString folder = dataFolder();
    const QByteArray native = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        folderFailure(folder, errno);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw StartupError(
            Strings::kError_DataFolder(),
            Strings::kError_DataFolderExplanation().arg(QDir::toNativeSeparators(folder)) +
                QStringLiteral("\n\n") + Strings::kError_WriteFileInTheWay());
    if ((info.st_mode & 077) != 0)
        ::chmod(native.constData(), info.st_mode & 0700);
}

// One program per data folder: a second one would write to the same database
// file at the same time.
void AppCore::lockDataFolder() {
    if (mLock && mLock->fileName() == lockPath())
        return;
    mLock.reset(); // a lock on another folder (a test's earlier home)
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0); // a lock is stale only when its program is gone
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            throw StartupError(Strings::kError_AlreadyRunning(),
                               Strings::kError_AlreadyRunningExplanation());
        // The lock does not say why; a small file written beside it does (a
        // full disk, above all).
        folderFailure(dataFolder(), SafeFiles::writeProbe(dataFolder()));
    }
    makePrivate(lockPath());
    mLock = std::move(lock);
}

void AppCore::loadPreferences() {
    ModernPreferences::Initialise(kBundleId);
    mPrefFolder = dataFolder();
    ModernPreferences::Prefs& prefs = *ModernPreferences::Preferences();
    bool loaded = false;
    try {
        loaded = prefs.Load();
    } catch (const ModernPreferences::PreferencesError& error) {
        const QString path = QDir::toNativeSeparators(error.path());
        switch (error.kind()) {
        case ModernPreferences::PreferencesError::Kind::Folder:
            throw StartupError(Strings::kError_DataFolder(),
                               Strings::kError_DataFolderExplanation().arg(path) +
                                   QStringLiteral("\n\n") + error.reason());
        case ModernPreferences::PreferencesError::Kind::NotAnObject:
            throw StartupError(Strings::kError_PrefsRead(),
                               Strings::kError_PrefsNotObject().arg(path));
        case ModernPreferences::PreferencesError::Kind::Unreadable:
            break;
        }
        throw StartupError(Strings::kError_PrefsRead(),
                           Strings::kError_PrefsReadExplanation().arg(path) +
                               QStringLiteral("\n\n") + error.reason());
    }
    if (!loaded) {
        writePreferenceDefaults(prefs);
        if (!prefs.Save())
            services().message(Strings::kError_PrefsWrite(), prefs.errorString());
    }
}

void AppCore::connectDatabase() {
    try {
        DB_Connect();
    } catch (const ConnectError& error) {
        const QString cause = databaseCause(error.primaryCode());
        const QString detail = databaseDetail(error.path(), error.message());
        if (error.creating())
            throw StartupError(Strings::kError_DatabaseCreate(),
                               (cause.isEmpty() ? QString() : cause + QLatin1Char(' ')) +
                                   Strings::kError_DatabaseCreateExplanation() + detail);
        throw StartupError(Strings::kError_DatabaseOpen(),
                           (cause.isEmpty()
                                ? Strings::kError_DatabaseOpenExplanation()
                                : cause + QLatin1Char(' ') + Strings::kError_DatabaseLeftAsItIs()) +
                               detail);
    }
}

// A file that opens under the key but holds none of the program's tables is
// some other database: it is named so, and left as it is (the version check
// would otherwise write a table into it).
void AppCore::requireProgramTables() {
    if (VersionStore(DB()).hasProgramTables())
        return;
    const QString path = DB().path();
    DB().close();
    mIsConnected = false;
    throw StartupError(Strings::kError_DatabaseOpen(), Strings::kError_DatabaseNotPawtrail() +
                                                           QStringLiteral("\n\n") +
                                                           QDir::toNativeSeparators(path));
}

void AppCore::LoadShelterValues() {
    setShelterValues(PrefsStore(DB()).shelterValues());
    // The registry account belongs to this database as well (a restore may
    // bring another one).
    LoadRegistryAccount();
}

void AppCore::setShelterValues(const PrefsStore::ShelterValues& shelter) {
    const QString lineEnd = QStringLiteral("\n");
    mAddress = shelter.name + lineEnd + shelter.street + lineEnd + shelter.zip + QLatin1Char(' ') +
               shelter.city;
    mCountry = shelter.country;
    mNumbering = shelter.numbering;
    mPetRegister = shelter.petRegister;
}

int AppCore::addDatabaseListener(DatabaseListener listener) {
    const int id = mNextListener++;
    mDatabaseListeners.emplace(id, std::move(listener));
    return id;
}

void AppCore::removeDatabaseListener(int id) {
    mDatabaseListeners.erase(id);
}

void AppCore::announceNewDatabase() {
    // A listener may remove itself (a window that closes); the copy keeps the
    // walk safe.
    const std::map<int, DatabaseListener> listeners = mDatabaseListeners;
    for (const auto& [id, listener] : listeners)
        if (listener && mDatabaseListeners.count(id))
            listener();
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

    // A file of no bytes holds nothing: it is created anew, like a missing one.
    const QFileInfo file(path);
    if (file.exists() && file.size() > 0) {
        try {
            mDB->open(path, databaseKey(), Database::OpenMode::Existing);
        } catch (const DatabaseError& error) {
            mIsConnected = false;
            throw ConnectError(error, false, path);
        }
        mIsConnected = true;
        // A write cut short before its commit left a journal with nothing to
        // roll back (a hot one the opening has just rolled back); it would
        // stand in the way of a restore.
        mDB->removeSpentJournal();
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
    // Over empty tables the indexes take no time: no thread, no window.
    try {
        Indexes::ensure(*mDB);
    } catch (const DatabaseError&) {
        // tried again below, and said there
    }
    prepareConnection();
}

namespace IndexProgress {
namespace {
Maker& installed() {
    static Maker maker;
    return maker;
}
} // namespace

void setMaker(Maker maker) {
    installed() = std::move(maker);
}

const Maker& maker() {
    return installed();
}
} // namespace IndexProgress

namespace {

// A large file takes seconds to minutes over its indexes (each one reads its
// whole table): they are built on a thread with a connection of its own, so
// that the window saying why the program waits draws and moves meanwhile.
// A quit signal stops the build at once, also inside one index: nothing of
// it is kept (as after a kill), and the next opening builds them. Answers
// false then.
bool buildIndexes(const QString& path, const QStringList& statements, qint64 rows) {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{rows};
    bool built = false;
    JoinedThread build([&] {
        Database builder;
        builder.open(path, AppCore::databaseKey(), Database::OpenMode::Existing);
        builder.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(AppCore::kPageCacheKiB));
        // A read that the waiting window's events start on the program's
        // connection holds the file for a moment; the commit waits for it.
        builder.select(QStringLiteral("PRAGMA busy_timeout = 10000"));
        built = Indexes::build(
            builder, statements,
            [&](qint64 doneRows, qint64 totalRows) {
                total = totalRows;
                done = doneRows;
            },
            [] { return QuitSignal::arrived(); });
    });
    const IndexProgress::Maker& maker = IndexProgress::maker();
    const std::unique_ptr<IndexProgress::Window> window =
        maker && rows >= IndexProgress::kQuietRows ? maker() : nullptr;
    while (!build.waitFor(std::chrono::milliseconds(40))) {
        if (window)
            window->report(done, total);
    }
    build.join(); // the build's error, if any
    if (window && built)
        window->report(total, total);
#if defined(__GLIBC__)
    // The build read whole tables through a page cache and sorters of its
    // own, on a thread whose heap the allocator would keep for the rest of
    // the session: handed back to the system now.
    malloc_trim(0);
#endif
    return built;
}

} // namespace

// Every opening (the start, the return from sleep, a restore) makes sure the
// indexes of the lists are there. They only make things fast: a file that
// cannot take them (a read-only copy) is used without them.
void AppCore::prepareConnection() {
    try {
        // Room for the decrypted pages of the list indexes between two
        // keystrokes (the animal list's index of 100,000 animals takes about
        // 13 MB); without it each keystroke decrypts them all again.
        mDB->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kPageCacheKiB));
        const QStringList missing = Indexes::missing(*mDB);
        // Stopped by a quit signal, the run ends on the file as it is.
        if (!missing.isEmpty() &&
            !buildIndexes(mDB->path(), missing, Indexes::rowsToIndex(*mDB, missing)))
            Services::errorOutput(Strings::kQuit_IndexesLeft());
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "Pawtrail: the list indexes could not be made: %s\n",
                     error.message().toLocal8Bit().constData());
    }
}

// Builds the whole database in a file of its own, under a name no other start
// uses, and moves it into place only when every statement has succeeded: a
// failure (or a crash) never leaves a half-filled database behind, and the next
// start simply creates it anew.
void AppCore::createDatabase(const QString& path) {
    const QFileInfo target(path);
    QDir().mkpath(target.absolutePath());
    // What earlier starts left unfinished (they crashed while building): the
    // names given below, with their journals, and nothing else.
    const QRegularExpression unfinished(QStringLiteral("^%1\\.new-[0-9a-z]{1,8}(-journal)?$")
                                            .arg(QRegularExpression::escape(target.fileName())));
    SafeFiles::removeOwnFiles(target.absolutePath(), unfinished);
    const QString building =
        path + QStringLiteral(".new-") +
        QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);

    const bool german =
        CurrentLanguage().compare(QLatin1String("German"), Qt::CaseInsensitive) == 0;
    const Seeds::AdminAccount admin{
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminEmail)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminHash)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminSalt)),
    };
    const QList<Seeds::Step> steps =
        Seeds::creationSteps(german, Guid::make(), Guid::make(), admin);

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
    // A journal beside an empty or missing file belongs to no database of ours;
    // the engine would play it back into the new one.
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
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
        VersionStore versions(db);
        if (versions.version() >= Schema::kVersion)
            return;
        versions.stamp(Schema::kVersion);
    } catch (const DatabaseError&) {
        services().beep();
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

// ---------------------------------------------------------------- pet registry

void AppCore::TakeTASSOStaticTexts(Registry::TextSet set,
                                   const std::optional<QHash<QString, QString>>& texts) {
    const std::pair<const char*, QString*> consents[] = {
        {"Consent_PetHolderDataProcessing", &tasso_Consent_PetHolderDataProcessing},
        {"Consent_PetHolderOption1", &tasso_Consent_PetHolderOption1},
        {"Consent_UserAuthentication", &tasso_Consent_UserAuthentication},
        {"Consent_UserDataProcessing", &tasso_Consent_UserDataProcessing},
    };
    const std::pair<const char*, QString*> keyTexts[] = {
        {"Text_ActivateKey", &tasso_Text_ActivateKey},
        {"Text_CreateKey", &tasso_Text_CreateKey},
    };
    if (!texts) {
        services().beep();
        for (const auto& [name, text] : consents)
            text->clear();
        for (const auto& [name, text] : keyTexts)
            text->clear();
        return;
    }
    auto take = [&texts](const char* name, QString* text) {
        const auto found = texts->constFind(QLatin1String(name));
        if (found != texts->constEnd())
            *text = *found;
    };
    for (const auto& [name, text] : consents)
        take(name, text);
    for (const auto& [name, text] : keyTexts) {
        if (set == Registry::TextSet::Standard)
            take(name, text);
        else
            text->clear();
    }
}

void AppCore::GetTASSOStaticTextStandard() {
    TakeTASSOStaticTexts(Registry::TextSet::Standard,
                         Registry::fetchStaticTexts(Registry::Settings::fromInstallation(),
                                                    Registry::TextSet::Standard));
}

void AppCore::GetTASSOStaticTextChange() {
    TakeTASSOStaticTexts(Registry::TextSet::Change,
                         Registry::fetchStaticTexts(Registry::Settings::fromInstallation(),
                                                    Registry::TextSet::Change));
}

void AppCore::takeAccount(const QString& key, const QString& email) {
    tasso_key = key;
    tasso_email = email;
}

void AppCore::LoadRegistryAccount() {
    const std::optional<TassoStore::Account> account = TassoStore(DB()).account();
    tasso_key = account ? account->tassoKey : QString();
    tasso_email = account ? account->mail : QString();
}
