#pragma once

// The non-visual half of the application object: the one database connection,
// the shelter values of the current run, the start-up of preferences and
// database, and the shared helpers. `App` (the QApplication) inherits it, so
// `App::DB_Connect` and `App::DB` are these; tests use AppCore directly,
// without a window.

#include "app/CurrentShelter.h"
#include "app/Version.h"
#include "base/Currency.h"
#include "base/TracedError.h"
#include "base/TypedNumber.h"
#include "db/Database.h"
#include "db/DatabaseProvider.h"
#include "db/PrefsStore.h"
#include "registry/RunValues.h"

#include <QHash>
#include <QImage>
#include <QLocale>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

class QLockFile;
class Services;

// Raised when something is used that does not exist (no application object, no
// database object).
class NilObjectError : public TracedError {
public:
    using TracedError::TracedError;
};

// The system keychain refused an operation; the text is the keychain's.
class KeychainError : public TracedError {
public:
    using TracedError::TracedError;
};

// DB_Connect could not give the program a usable database. `creating` tells a
// failed creation (nothing was kept) from a file that would not open (it was
// left untouched).
class ConnectError : public DatabaseError {
public:
    ConnectError(const DatabaseError& cause, bool creating, QString path)
        : DatabaseError(cause), m_creating(creating), m_path(std::move(path)) {}
    bool creating() const { return m_creating; }
    const QString& path() const { return m_path; }

private:
    bool m_creating;
    QString m_path;
};

// The start-up cannot go on; the text is for the user.
class StartupError : public TracedError {
public:
    StartupError(QString text, QString explanation)
        : TracedError(text.toStdString()), m_text(std::move(text)),
          m_explanation(std::move(explanation)) {}
    const QString& text() const { return m_text; }
    const QString& explanation() const { return m_explanation; }

private:
    QString m_text;
    QString m_explanation;
};

class AppCore : public DatabaseProvider, public CurrentShelter, public Registry::RunValues {
public:
    // The bundle identifier: names the per-user folder and the preferences file.
    static inline const QString kBundleId = QStringLiteral("com.quillmoor.pawtrail3");
    static inline const QString kDatabaseFileName = QStringLiteral("ptl3.sqlite");
    // The database's page cache: at most this much memory (KiB) of
    // decrypted pages.
    static constexpr int kPageCacheKiB = 32768;
    static inline const QString kCompanyName = QStringLiteral("Quillmoor Software");
    static inline const QString kProductName = QStringLiteral("Pawtrail 3");

    // Version data of this release (the top CMakeLists.txt sets them).
    static constexpr int kMajorVersion = Release::kMajor;
    static constexpr int kMinorVersion = Release::kMinor;
    static constexpr int kBugVersion = Release::kBugFix;
    static constexpr int kStageCode = Release::kStage;
    static constexpr int kNonReleaseVersion = Release::kBuild;
    static inline const QString kVersionText = QString::fromLatin1(Release::kText);
    static inline const QString kPackageDescription = QStringLiteral(
        "Einfach zu bedienende Datenbank zur Verwaltung von Tieren aus dem Tierschutz.");

    AppCore();
    virtual ~AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    // The one application object; raises NilObjectError when there is none.
    static AppCore& instance();
    static bool exists();

    // ---- start-up
    // The installation settings (read exactly, or the start ends), the data
    // folder (made, owner only) and its lock (one program per data folder),
    // preferences (loaded, or the first-start defaults written), the database
    // (opened, or created and seeded), the version stamp and the shelter
    // values. Raises StartupError, with a text for the user, when the program
    // cannot run: then nothing has been created under a key the settings did
    // not give, and a file that is there has been left as it is.
    void OpenPreferencesAndDatabase();
    // Lets go of the data folder (the end of the run; the destructor does it
    // too).
    void ReleaseDataFolder();
    // Waits for the registry's text fetches still running: the end of the
    // run, once the windows that started them are gone (their loaders have
    // stopped them); the destructor waits too.
    void WaitForTextFetches();

    // ---- the database
    // The one connection. Sleep and restore replace it: never keep a reference.
    Database& DB();
    // The same connection, for those that were handed the application as
    // their provider.
    Database& database() override { return DB(); }
    bool hasDB() const { return mDB != nullptr; }
    void DB_Connect();
    void DB_Update();
    void DB_Disconnect();
    void DB_Demodata();
    // Reads the shelter's values from the `prefs` row, and the registry account.
    void LoadShelterValues();
    // Takes the shelter's values that a save of the preferences page wrote
    // (the address, country, numbering and registry of the run).
    void setShelterValues(const PrefsStore::ShelterValues& shelter) override;
    // The values of the run, as mAddress, mCountry, mNumbering, mPetRegister
    // and tasso_key hold them.
    QString shelterAddress() const override { return mAddress; }
    QString shelterCountry() const override { return mCountry; }
    QString shelterNumbering() const override { return mNumbering; }
    QString shelterPetRegister() const override { return mPetRegister; }
    QString registryKey() const override { return tasso_key; }

    // A restore has replaced the database: every listener is told (windows
    // drop choices, lists and records of the old one). Answers an id for
    // removeDatabaseListener.
    using DatabaseListener = std::function<void()>;
    int addDatabaseListener(DatabaseListener listener);
    void removeDatabaseListener(int id);
    void announceNewDatabase();

    // While a backup or restore runs, the connection must stay as it is:
    // sleep leaves it open (see SleepNotification). Held by a DatabaseBusy.
    bool databaseBusy() const { return mDatabaseBusy > 0; }
    class DatabaseBusy {
    public:
        explicit DatabaseBusy(AppCore& core) : mCore(core) { ++mCore.mDatabaseBusy; }
        ~DatabaseBusy() { --mCore.mDatabaseBusy; }
        DatabaseBusy(const DatabaseBusy&) = delete;
        DatabaseBusy& operator=(const DatabaseBusy&) = delete;

    private:
        AppCore& mCore;
    };

    // The per-user folder of the preferences, the database and the update files.
    static QString dataFolder();
    static QString databasePath();
    // The lock that one running program holds in the data folder.
    static QString lockPath();
    // The key of every database file of this installation.
    static QByteArray databaseKey();

    // "German" in the German interface, else empty.
    static QString CurrentLanguage(const QString& language = {});

    // ---- shared helpers
    // A typed amount or number (`TypedNumber`), as the program's own helpers
    // name them.
    static std::optional<Currency> toCurrency(const QString& text, const QLocale& locale = {}) {
        return TypedNumber::toCurrency(text, locale);
    }
    static std::optional<double> toDouble(const QString& text, const QLocale& locale = {}) {
        return TypedNumber::toDouble(text, locale);
    }
    // `picture` drawn at the top left of a transparent width x height picture,
    // filling the width when it is wider than high and the height otherwise.
    static QImage scalePicture(const QImage& picture, int width, int height);
    // Writes `data` as the whole content of `path`, atomically; false on failure
    // or for empty data (the old file then stays as it was).
    static bool WriteMBtoFile(const QByteArray& data, const QString& path);
    // Copies a file, or a folder with everything in it into `destination`.
    static bool CopyFileOrFolder(const QString& source, const QString& destination);
    // Generic passwords in the system keychain (Secret Service on Linux).
    static void Keychain_SetPassword(const QString& service, const QString& account,
                                     const QString& password);
    static void Keychain_DeleteItem(const QString& service, const QString& account);
    static QString Keychain_GetPassword(const QString& service, const QString& account);

    // The services of the run (messages, questions, the beep, the clock) as
    // they are installed at the moment of each use: what the application
    // makes is handed these.
    Services& services() const { return mServices; }
    // Expires when this object ends: what it made and may outlive it (a
    // window a test keeps) asks before letting go of its parts here.
    std::weak_ptr<const void> alive() const { return mAlive; }

    // ---- values of the current run
    bool mIsConnected = false;
    QString mPrefFolder;
    QString mAddress;
    QString mCountry;
    QString mNumbering;
    QString mPetRegister;
    double mTransparency = 0.98;

    // The current user: nothing assigns one, so it stays empty (the reminder
    // dialog's default recipient).
    QString mUserGUID;

    // Pet-registry values of the current run.
    QString tasso_key;
    QString tasso_email;
    QString tasso_Text_CreateKey;
    QString tasso_Text_ActivateKey;
    QString tasso_Consent_PetHolderDataProcessing;
    QString tasso_Consent_PetHolderOption1;
    QString tasso_Consent_UserAuthentication;
    QString tasso_Consent_UserDataProcessing;

    // The registry's texts of the current run, fetched anew (blocking, with a
    // time-out): the standard six, or the four consents for changing a
    // registered animal (the two key texts are then emptied). A failed
    // transfer or an unreadable answer beeps and empties all six; no message.
    // An answer that lacks a name keeps that text as it was.
    void GetTASSOStaticTextStandard();
    void GetTASSOStaticTextChange();
    // What a fetch of `set` brought (nothing: the fetch failed) taken into
    // the texts as the two methods above take it; the registry dialogs fetch
    // on a worker thread (Registry::TextsLoader) and hand the result here.
    void TakeTASSOStaticTexts(Registry::TextSet set,
                              const std::optional<QHash<QString, QString>>& texts) override;
    // An account the registry has just registered becomes tasso_key and
    // tasso_email.
    void takeAccount(const QString& key, const QString& email) override;
    // The shelter's registry key and the account's e-mail address, from the
    // one `tasso` row (both empty when there is none, or more than one). Run
    // by LoadShelterValues, whenever the database opens (also after a
    // restore).
    void LoadRegistryAccount();

private:
    void createDatabase(const QString& path);
    void makeDataFolder();
    void lockDataFolder();
    void loadPreferences();
    void connectDatabase();
    void requireProgramTables();
    void prepareConnection();

    Services& mServices;
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
    std::unique_ptr<Database> mDB;
    std::unique_ptr<QLockFile> mLock;
    std::map<int, DatabaseListener> mDatabaseListeners;
    int mNextListener = 1;
    int mDatabaseBusy = 0;
};
