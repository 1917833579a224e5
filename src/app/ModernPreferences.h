#pragma once

// The user-interface settings (side-bar sections, the main window's frame) as
// key/value pairs in one JSON object per user:
//   <GenericDataLocation>/<app name>/<app name>.prefs
// The store knows none of its keys; the code that reads a key owns its meaning.

#include "base/TracedError.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

namespace ModernPreferences {

// Raised by Get for a key that the store does not hold.
class PreferenceNotFoundException : public TracedError {
public:
    explicit PreferenceNotFoundException(const QString& key);
    const QString& key() const { return m_key; }

private:
    QString m_key;
};

// Raised by Load when the folder cannot be made, the file cannot be read, or it
// holds valid JSON that is not an object.
class PreferencesError : public TracedError {
public:
    enum class Kind {
        Folder,      // the store's folder cannot be made or is not a folder
        Unreadable,  // the system refused to read the file
        NotAnObject, // valid JSON, but not one object
    };
    explicit PreferencesError(const QString& message);
    PreferencesError(Kind kind, QString path, QString reason = {});
    Kind kind() const { return m_kind; }
    // The folder or file concerned.
    const QString& path() const { return m_path; }
    // Why, for the user (may be empty).
    const QString& reason() const { return m_reason; }

private:
    Kind m_kind = Kind::Unreadable;
    QString m_path;
    QString m_reason;
};

class Prefs {
public:
    explicit Prefs(const QString& appName);

    // The largest preferences file that is read (they are a few hundred bytes).
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // Reads the file; false when there is none or it holds no valid JSON (the
    // settings in memory stay as they were). Only a regular file of at most
    // kMaxFileSize bytes is read: anything else at the path (a pipe, a device,
    // a link to nothing, a huge file) counts as invalid. An invalid file is
    // first moved aside to "<file>.invalid", so that nothing of it is lost
    // when the defaults are saved. Makes the store's folder (owner only) when
    // it is missing.
    bool Load();
    // Writes every setting through the program's file writer: the whole file
    // or, on failure, the old one; readable by the owner only. A link at the
    // path is replaced, never written through. False before Load or when the
    // file cannot be written (errorString() says why).
    bool Save();
    // Why the last Save failed, for the user.
    const QString& errorString() const { return mError; }

    // The stored value (Booleans and integers as such); raises
    // PreferenceNotFoundException for a key that is not stored.
    QVariant Get(const QString& key) const;
    void Set(const QString& key, const QVariant& value);

    bool contains(const QString& key) const { return mPreferences.contains(key); }
    // The stored Boolean, or `fallback` when the key is missing or not a Boolean.
    bool boolValue(const QString& key, bool fallback) const;
    // The stored integer, or `fallback` when the key is missing or not a number.
    qint64 intValue(const QString& key, qint64 fallback) const;

    const QString& appName() const { return mAppName; }
    // The preferences file; empty until Load has run.
    const QString& fileName() const { return mPreferencesFile; }
    // The store's folder: <GenericDataLocation>/<app name>.
    QString folder() const;

private:
    QString mAppName;
    QVariantMap mPreferences;
    QString mPreferencesFile;
    QString mError;
};

// The one shared store; nullptr until Initialise has run.
Prefs* Preferences();
// Makes a new, empty store the shared one (dropping the old one unsaved).
void Initialise(const QString& appName);

} // namespace ModernPreferences
