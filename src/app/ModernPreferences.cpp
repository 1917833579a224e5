/*
 * Keeps a map of named settings in memory and moves it to and from a JSON file in a folder of its
 * own. Initialise() must run before Preferences() gives a store, and Load() before Save(), since
 * Load() makes the folder and fixes the file's path. Get(), Set() and the typed readers touch only
 * the map in memory, so a change reaches the disk with the next Save().
 */
#include "app/ModernPreferences.h"

#include "base/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace ModernPreferences {

namespace {
// A local static is built on first use, so the store does not depend on the order in which the
// program's globals are set up.
std::unique_ptr<Prefs>& shared() {
    static std::unique_ptr<Prefs> store;
    return store;
}
} // namespace

PreferenceNotFoundException::PreferenceNotFoundException(const QString& key)
    : TracedError((QStringLiteral("Preference value '") + key + QStringLiteral("' does not exist."))
                      .toStdString()),
      m_key(key) {}

// This form names no path and leaves the kind at its default, Unreadable.
PreferencesError::PreferencesError(const QString& message)
    : TracedError(message.toStdString()), m_reason(message) {}

// The base class is initialised first, so the message is built before path and reason are moved
// into the members.
PreferencesError::PreferencesError(Kind kind, QString path, QString reason)
    : TracedError((path + QStringLiteral(": ") + reason).toStdString()), m_kind(kind),
      m_path(std::move(path)), m_reason(std::move(reason)) {}

Prefs::Prefs(const QString& appName) : mAppName(appName) {}

QString Prefs::folder() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + mAppName;
}

namespace {

// Makes the store's folder, readable by the owner only; its parents are made
// as usual.
void makeFolder(const QString& dir) {
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        throw PreferencesError(PreferencesError::Kind::Folder, dir, SafeFiles::reasonText(ENOTDIR));
    // A folder that is already there keeps the permissions it has; only a new one is set to 0700.
    if (info.isDir())
        return;
    if (!QDir().mkpath(info.absolutePath()))
        throw PreferencesError(PreferencesError::Kind::Folder, dir,
                               SafeFiles::reasonText(errno != 0 ? errno : EACCES));
    // EEXIST is no failure here: something else may have made the folder since the check above.
    // The last check below still refuses it if it is not a folder.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
        throw PreferencesError(PreferencesError::Kind::Folder, dir, SafeFiles::reasonText(errno));
    ::chmod(QFile::encodeName(dir).constData(), 0700); // whatever the umask
    // Asks the file system afresh, because the QFileInfo above may hold what it saw before the
    // folder was made.
    if (!QFileInfo(dir).isDir())
        throw PreferencesError(PreferencesError::Kind::Folder, dir, SafeFiles::reasonText(ENOTDIR));
}

// Keeps an invalid file beside the store's file under the name "<file>.invalid"
// (the last one), so that the defaults written next lose nothing of it.
void keepAside(const QString& file) {
    const QString aside = file + QStringLiteral(".invalid");
    std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData());
}

} // namespace

bool Prefs::Load() {
    const QString dir = folder();
    makeFolder(dir);
    // The path is set before the file is read, so Save() can write the defaults even when this
    // method returns false.
    mPreferencesFile = dir + QLatin1Char('/') + mAppName + QStringLiteral(".prefs");

    const SafeFiles::ReadResult read = SafeFiles::readSmallFile(mPreferencesFile, kMaxFileSize);
    switch (read.status) {
    case SafeFiles::ReadStatus::Missing:
        return false;
    case SafeFiles::ReadStatus::Unreadable:
        throw PreferencesError(PreferencesError::Kind::Unreadable, mPreferencesFile, read.reason);
    case SafeFiles::ReadStatus::NotRegular:
    case SafeFiles::ReadStatus::TooLarge:
        // The file is moved aside unread; returning false tells the caller to go on without stored
        // settings.
        keepAside(mPreferencesFile);
        return false;
    case SafeFiles::ReadStatus::Ok:
        break;
    }

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(read.data, &error);
    if (error.error != QJsonParseError::NoError) {
        // A file cut short counts as none: the defaults replace it.
        keepAside(mPreferencesFile);
        return false;
    }
    if (!document.isObject())
        throw PreferencesError(PreferencesError::Kind::NotAnObject, mPreferencesFile);
    // The map is replaced, not merged: settings made with Set() before a successful Load() are
    // gone.
    mPreferences = document.object().toVariantMap();
    return true;
}

bool Prefs::Save() {
    mError.clear();
    // Without a path this fails with an empty errorString(), as no write was tried.
    if (mPreferencesFile.isEmpty())
        return false;
    const QByteArray text =
        QJsonDocument(QJsonObject::fromVariantMap(mPreferences)).toJson(QJsonDocument::Indented);
    const SafeFiles::WriteResult written =
        SafeFiles::writeFile(mPreferencesFile, text, SafeFiles::Access::Private);
    mError = written.reason;
    return written.ok;
}

QVariant Prefs::Get(const QString& key) const {
    const auto it = mPreferences.constFind(key);
    if (it == mPreferences.constEnd())
        throw PreferenceNotFoundException(key);
    return *it;
}

void Prefs::Set(const QString& key, const QVariant& value) {
    mPreferences.insert(key, value);
}

bool Prefs::boolValue(const QString& key, bool fallback) const {
    // A missing key gives an invalid QVariant, whose type is not Bool, so it takes the fallback
    // just as a stored number 1 does.
    const QVariant value = mPreferences.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

qint64 Prefs::intValue(const QString& key, qint64 fallback) const {
    const QVariant value = mPreferences.value(key);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // The type is checked as well as the conversion: the text "12" would convert to 12 with ok
    // set, yet it is not a number in the store and gives the fallback.
    const bool numeric = value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double;
    return numeric && ok ? number : fallback;
}

Prefs* Preferences() {
    return shared().get();
}

void Initialise(const QString& appName) {
    // The old store is destroyed here, so a pointer that Preferences() gave out earlier must not
    // be used afterwards.
    shared() = std::make_unique<Prefs>(appName);
}

} // namespace ModernPreferences
