#pragma once

// Settings of the installation: passwords, keys, addresses and hosts, read from
// one settings file with the documented defaults built in. They are never
// logged, shown or written into a report.
//
// The file is an INI file; its place is the environment variable
// PAWTRAIL_SETTINGS, else /etc/pawtrail/settings.ini. A missing file or key
// gives the built-in default.

#include <QString>

namespace InstallSettings {

// Where the settings are read from.
QString filePath();

// The value of `key`, or the built-in default when the file does not set it.
QString value(const QString& key);

// Built-in defaults of the keys this program knows; empty for unknown keys.
QString defaultValue(const QString& key);

// Keys, for readability at the call site.
inline constexpr const char* kDatabasePassword = "DatabasePassword";
inline constexpr const char* kAdminEmail = "AdminEmail";
inline constexpr const char* kAdminHash = "AdminHash";
inline constexpr const char* kAdminSalt = "AdminSalt";
inline constexpr const char* kSupportEmail = "SupportEmail";
inline constexpr const char* kCopyright = "Copyright";
// The update information's full address (empty: no update check) and the
// publisher's public key: hexadecimal DER SubjectPublicKeyInfo of an RSA key.
inline constexpr const char* kUpdateURL = "UpdateURL";
inline constexpr const char* kUpdatePublicKey = "UpdatePublicKey";
// The product's web page (Help > Pawtrail Homepage, the About window).
inline constexpr const char* kHomepage = "Homepage";

// Reads the file again on the next value() (after a test changed it).
void reload();

} // namespace InstallSettings
