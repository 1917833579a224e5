/*
 * Answers each settings lookup from an INI file opened on first use, with a built-in table behind
 * it. value() opens the file through filePath(), keeps it open in file() for later calls, and
 * turns to defaultValue() when the key is absent. reload() drops the open file.
 */
#include "app/InstallSettings.h"

#include <QHash>
#include <QSettings>

#include <memory>

namespace {

const QHash<QString, QString>& defaults() {
    static const QHash<QString, QString> values = {
        {QString::fromLatin1(InstallSettings::kDatabasePassword),
         QStringLiteral("Kq7Tm2Wx$V_Lp9Rs!Fh4Yc#G")},
        {QString::fromLatin1(InstallSettings::kAdminEmail), QString()},
        {QString::fromLatin1(InstallSettings::kAdminHash),
         QStringLiteral("3F9A1C6E0B4D7A2F5E8C1B9D6A0F3E7C2B5D8A1E4F7C0B3D6E9A2C5F8B1E4D7A")},
        {QString::fromLatin1(InstallSettings::kAdminSalt),
         QStringLiteral("C4E92B17-5D3F-4A6C-9E21-8B7F03D6A54C")},
        {QString::fromLatin1(InstallSettings::kSupportEmail),
         QStringLiteral("support@quillmoor.example")},
        {QString::fromLatin1(InstallSettings::kCopyright),
         QStringLiteral("© 2026 Quillmoor Software")},
        // No address and no key: an installation that names no update server
        // makes no update check.
        {QString::fromLatin1(InstallSettings::kUpdateURL), QString()},
        {QString::fromLatin1(InstallSettings::kUpdatePublicKey), QString()},
        {QString::fromLatin1(InstallSettings::kHomepage),
         QStringLiteral("https://www.quillmoor.example/pawtrail")},
    };
    return values;
}

// Handed out by reference because value() fills the pointer and reload() empties it; null means
// that no file is open yet.
std::unique_ptr<QSettings>& file() {
    static std::unique_ptr<QSettings> settings;
    return settings;
}

} // namespace

namespace InstallSettings {

// An unset variable and one set to nothing both lead to the /etc path.
QString filePath() {
    const QString fromEnvironment = qEnvironmentVariable("PAWTRAIL_SETTINGS");
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/pawtrail/settings.ini")
                                     : fromEnvironment;
}

QString defaultValue(const QString& key) {
    return defaults().value(key);
}

QString value(const QString& key) {
    auto& settings = file();
    if (!settings)
        settings = std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
    // A key that stands in the file with an empty value is still valid, so it overrides the
    // default with an empty text.
    const QVariant stored = settings->value(key);
    return stored.isValid() ? stored.toString() : defaultValue(key);
}

// The next value() also asks filePath() again, so a changed PAWTRAIL_SETTINGS takes effect only
// after this call.
void reload() {
    file().reset();
}

} // namespace InstallSettings
