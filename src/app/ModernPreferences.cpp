#include "app/ModernPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

namespace ModernPreferences {

namespace {
std::unique_ptr<Prefs>& shared() {
    static std::unique_ptr<Prefs> store;
    return store;
}
} // namespace

PreferenceNotFoundException::PreferenceNotFoundException(const QString& key)
    : TracedError(
          (QStringLiteral("Preference value '") + key + QStringLiteral("' does not exist."))
              .toStdString()),
      m_key(key) {}

PreferencesError::PreferencesError(const QString& message)
    : TracedError(message.toStdString()) {}

Prefs::Prefs(const QString& appName) : mAppName(appName) {}

QString Prefs::folder() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + mAppName;
}

bool Prefs::Load() {
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        throw PreferencesError(QStringLiteral("cannot create the folder %1").arg(dir));
    mPreferencesFile = dir + QLatin1Char('/') + mAppName + QStringLiteral(".prefs");

    // A link to nothing counts as no file, like a first start.
    if (!QFileInfo::exists(mPreferencesFile))
        return false;
    QFile file(mPreferencesFile);
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesError(
            QStringLiteral("cannot read %1: %2").arg(mPreferencesFile, file.errorString()));
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PreferencesError(
            QStringLiteral("cannot read %1: %2").arg(mPreferencesFile, file.errorString()));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return false; // a file cut short counts as none: the defaults replace it
    if (!document.isObject())
        throw PreferencesError(
            QStringLiteral("%1 does not hold a JSON object").arg(mPreferencesFile));
    mPreferences = document.object().toVariantMap();
    return true;
}

bool Prefs::Save() {
    if (mPreferencesFile.isEmpty())
        return false;
    const QByteArray text =
        QJsonDocument(QJsonObject::fromVariantMap(mPreferences)).toJson(QJsonDocument::Indented);
    QSaveFile file(mPreferencesFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
    const QVariant value = mPreferences.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

qint64 Prefs::intValue(const QString& key, qint64 fallback) const {
    const QVariant value = mPreferences.value(key);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    const bool numeric = value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double;
    return numeric && ok ? number : fallback;
}

Prefs* Preferences() {
    return shared().get();
}

void Initialise(const QString& appName) {
    shared() = std::make_unique<Prefs>(appName);
}

} // namespace ModernPreferences
