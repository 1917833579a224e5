#pragma once

// Settings of the installation: passwords, keys, addresses and hosts, read from
// one settings file with the documented defaults built in. They are never
// logged, shown or written into a report.
//
// The file's place is the environment variable PAWTRAIL_SETTINGS, else
// /etc/pawtrail/settings.ini. A missing file, or a key the file does not set,
// gives the built-in default. A file that is there but cannot be used is never
// passed over: value() raises SettingsError, and the start ends with a message
// that names the file and the key (never a value).
//
// The file is UTF-8 text (a byte-order mark and CRLF line ends are fine):
//
//   [General]
//   # a comment line; ";" starts one too
//   DatabasePassword="Kq7;Tm2#Wx,\x"
//   UpdateURL=https://www.example.org/updater/ptl3_infos_v1.html
//
// - Every value is read exactly as written: commas and backslashes are plain
//   characters, nothing is turned into a list or an escape.
// - A value in double quotes runs to the closing quote and may hold any text,
//   "#" and ";" included; a quote inside is written twice (""). After the
//   closing quote only blanks or a comment may follow.
// - A value without quotes runs to the end of the line, blanks at both ends
//   left off; it may not hold "#" or ";" (write it in quotes), and may not start
//   with "@" (a typed value of another program).
// - Keys before the first section and in [General] count; other sections are
//   passed over. A key may appear once.
// - DatabasePassword may not be empty.

#include "base/TracedError.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace InstallSettings {

// The settings file is there but cannot be used. Its text is for the log and
// names no value.
class SettingsError : public TracedError {
public:
    enum class Kind {
        Unreadable,  // the system refused to read it, or it is no regular file
        TooLarge,    // larger than kMaxFileSize
        Malformed,   // a line that is not a comment, a section or Key=value
        NeedsQuotes, // "#" or ";" in a value without quotes
        Empty,       // a value that may not be empty is
        NotText,     // a value that is not plain text
        Duplicate,   // a key set twice
    };
    SettingsError(Kind kind, QString path, int line, QString key, QString reason = {});

    Kind kind() const { return m_kind; }
    const QString& path() const { return m_path; }
    int line() const { return m_line; } // 1-based; 0 for the whole file
    const QString& key() const { return m_key; }
    const QString& reason() const { return m_reason; }

    // What is wrong, for the user, in the interface language: the file, the
    // line and the key, never a value.
    QString userText() const;

private:
    Kind m_kind;
    QString m_path;
    int m_line;
    QString m_key;
    QString m_reason;
};

// Larger settings files are refused.
inline constexpr qint64 kMaxFileSize = 1024 * 1024;

// Where the settings are read from.
QString filePath();

// Reads the settings file once (again after reload()). Raises SettingsError when
// it is there but cannot be used.
void check();

// The value of `key`, or the built-in default when the file does not set it.
// Raises SettingsError when the file cannot be used.
QString value(const QString& key);

// Built-in defaults of the keys this program knows; empty for unknown keys.
QString defaultValue(const QString& key);

// The keys and values of a settings text from `path` (named in errors);
// raises SettingsError.
QHash<QString, QString> parse(const QByteArray& text, const QString& path);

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
// The pet registry's chip-number look-up: its host ("host" or "host:port";
// the request is always https to a fixed path) and the referral tag sent
// with every request. Both empty by default: no host, no look-up.
inline constexpr const char* kTransponderCheckHost = "TransponderCheckHost";
inline constexpr const char* kTransponderCheckRef = "TransponderCheckRef";

// The map service of the person record's Map tab: the address of its script
// library (https only) and the key it issued to the shelter (empty: no map,
// and nothing is sent).
inline constexpr const char* kMapScriptURL = "MapScriptURL";
inline constexpr const char* kMapApiKey = "MapApiKey";

// The TASSO pet registry: its address ("https://" and the host, no path, no
// closing slash; empty: the registry is not set up) and the software vendor's
// account there. The password has no built-in value; it comes with the
// installation.
inline constexpr const char* kTassoRegistryAddress = "tasso_RegistryAddress";
inline constexpr const char* kTassoVendorUsername = "tasso_VendorUsername";
inline constexpr const char* kTassoVendorPassword = "tasso_VendorPassword";

// Reads the file again on the next value() (after a test changed it).
void reload();

} // namespace InstallSettings
