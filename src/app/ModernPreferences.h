#pragma once

// The user-interface settings (side-bar sections, the main window's frame) as
// key/value pairs in one JSON object per user:
//   <GenericDataLocation>/<app name>/<app name>.prefs
// The store knows none of its keys; the code that reads a key owns its meaning.

#include "app/TracedError.h"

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
    explicit PreferencesError(const QString& message);
};

class Prefs {
public:
    explicit Prefs(const QString& appName);

    // Reads the file; false when there is none or its text is not valid JSON
    // (the settings in memory stay as they were).
    bool Load();
    // Writes every setting, atomically: a failed write keeps the old file.
    // False before Load or when the file cannot be written.
    bool Save();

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
};

// The one shared store; nullptr until Initialise has run.
Prefs* Preferences();
// Makes a new, empty store the shared one (dropping the old one unsaved).
void Initialise(const QString& appName);

} // namespace ModernPreferences
