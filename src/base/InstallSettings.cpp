/*
 * Reads the installation's settings file into a map of keys and values and answers look-ups from
 * it, with a built-in table behind the keys that the file does not set. The first look-up or
 * check() loads the file, and the outcome, values or error, stays in one cache until reload()
 * drops it. On the way parse() turns the bytes into the map or throws at the first bad line, and
 * load() turns that exception into a value that can be cached. Later accesses throw the cached
 * error again, and its userText() words it for the user.
 */
#include "base/InstallSettings.h"

#include "base/SafeFiles.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QHash>
#include <QStringDecoder>

#include <optional>
#include <variant>

namespace InstallSettings {

namespace {

const QHash<QString, QString>& defaults() {
    static const QHash<QString, QString> values = {
        {QString::fromLatin1(kDatabasePassword), QStringLiteral("Kq7Tm2Wx$V_Lp9Rs!Fh4Yc#G")},
        {QString::fromLatin1(kAdminEmail), QString()},
        {QString::fromLatin1(kAdminHash),
         QStringLiteral("3F9A1C6E0B4D7A2F5E8C1B9D6A0F3E7C2B5D8A1E4F7C0B3D6E9A2C5F8B1E4D7A")},
        {QString::fromLatin1(kAdminSalt), QStringLiteral("C4E92B17-5D3F-4A6C-9E21-8B7F03D6A54C")},
        {QString::fromLatin1(kSupportEmail), QStringLiteral("support@quillmoor.example")},
        {QString::fromLatin1(kCopyright), QStringLiteral("© 2026 Quillmoor Software")},
        // No address and no key: an installation that names no update server
        // makes no update check.
        {QString::fromLatin1(kUpdateURL), QString()},
        {QString::fromLatin1(kUpdatePublicKey), QString()},
        {QString::fromLatin1(kHomepage), QStringLiteral("https://www.quillmoor.example/pawtrail")},
        // No host: the chip-number look-up is not set up and asks nobody.
        {QString::fromLatin1(kTransponderCheckHost), QString()},
        {QString::fromLatin1(kTransponderCheckRef), QString()},
        // The map service's script library; without a key the Map tab sends
        // nothing.
        {QString::fromLatin1(kMapScriptURL),
         QStringLiteral("https://maps.googleapis.com/maps/api/js")},
        {QString::fromLatin1(kMapApiKey), QString()},
        // The pet registry: no host and no vendor password built in.
        {QString::fromLatin1(kTassoRegistryAddress), QString()},
        {QString::fromLatin1(kTassoVendorUsername), QStringLiteral("Quillmoor")},
        {QString::fromLatin1(kTassoVendorPassword), QString()},
        // The registries' web registration pages: their public hosts.
        {QStringLiteral("RegistryHost_Tasso"), QStringLiteral("www.tasso.net")},
        {QStringLiteral("RegistryHost_FindeFix"), QStringLiteral("www.findefix.com")},
        {QStringLiteral("RegistryHost_IFTA"), QStringLiteral("www.ifta-ev.de")},
        {QStringLiteral("RegistryHost_AnimalData"), QStringLiteral("www.animal-data.com")},
        {QStringLiteral("RegistryHost_Petcard"), QStringLiteral("www.petcard.de")},
        {QStringLiteral("RegistryHost_Anis"), QStringLiteral("www.anis.ch")},
        {QStringLiteral("RegistryHost_Amicus"), QStringLiteral("www.amicus.ch")},
        {QStringLiteral("RegistryHost_BackHomeClub"), QStringLiteral("www.backhomeclub.nl")},
        {QStringLiteral("RegistryHost_PetBase"), QStringLiteral("www.petbase.eu")},
        {QStringLiteral("RegistryHost_NDG"), QStringLiteral("www.ndg.nl")},
        {QStringLiteral("RegistryHost_DatabankHonden"), QStringLiteral("www.databankhonden.nl")},
    };
    return values;
}

// Keys whose value may not be empty: an empty database password would key the
// shelter's data with nothing.
bool mustHaveText(const QString& key) {
    return key == QLatin1String(kDatabasePassword);
}

// What was read: the values, or why the file cannot be used.
using Loaded = std::variant<QHash<QString, QString>, SettingsError>;

// An empty optional means that nothing was read yet. That differs from an empty map, which is the
// valid result of a missing file.
std::optional<Loaded>& cache() {
    static std::optional<Loaded> loaded;
    return loaded;
}

// Narrower than QString::trimmed(), which would also strip control characters such as a form feed
// at the end of a value, before isPlainText() could refuse them.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// For a text of blanks only, the first loop moves begin up to end, the second does not run and the
// result is empty.
QString trimmedBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Refuses the control characters below 0x20 and 0x7f, except the tab. A carriage return inside a
// line is refused here too, as parse() takes off just one at the line's end.
bool isPlainText(const QString& value) {
    for (const QChar c : value) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

Loaded load() {
    const QString path = filePath();
    const SafeFiles::ReadResult read = SafeFiles::readSmallFile(path, kMaxFileSize);
    switch (read.status) {
    case SafeFiles::ReadStatus::Missing:
        // No file is no error: with an empty map each look-up falls through to the built-in table.
        return QHash<QString, QString>();
    case SafeFiles::ReadStatus::NotRegular:
        return SettingsError(SettingsError::Kind::Unreadable, path, 0, {},
                             Strings::kError_NotAPlainFile());
    case SafeFiles::ReadStatus::TooLarge:
        return SettingsError(SettingsError::Kind::TooLarge, path, 0, {});
    case SafeFiles::ReadStatus::Unreadable:
        return SettingsError(SettingsError::Kind::Unreadable, path, 0, {}, read.reason);
    case SafeFiles::ReadStatus::Ok:
        break;
    }
    try {
        return parse(read.data, path);
    } catch (const SettingsError& error) {
        // Only a SettingsError becomes a result. Another exception leaves values() before the
        // cache is assigned, so the next access tries to load again.
        return error;
    }
}

// The reference points into the cache and is invalid after reload(); value() therefore returns a
// copy of the string.
const QHash<QString, QString>& values() {
    auto& loaded = cache();
    if (!loaded)
        loaded = load();
    if (const auto* error = std::get_if<SettingsError>(&*loaded))
        throw *error;
    return std::get<QHash<QString, QString>>(*loaded);
}

} // namespace

// ---------------------------------------------------------------- SettingsError

SettingsError::SettingsError(Kind kind, QString path, int line, QString key, QString reason)
    : TracedError(QStringLiteral("settings file %1, line %2, key %3: %4")
                      .arg(path)
                      .arg(line)
                      .arg(key, reason)
                      .toStdString()),
      m_kind(kind), m_path(std::move(path)), m_line(line), m_key(std::move(key)),
      m_reason(std::move(reason)) {}

QString SettingsError::userText() const {
    const QString file = QDir::toNativeSeparators(m_path);
    QString what;
    switch (m_kind) {
    case Kind::Unreadable:
        what = Strings::kError_SettingsUnreadable().arg(file);
        if (!m_reason.isEmpty())
            what += QLatin1Char(' ') + m_reason;
        break;
    case Kind::TooLarge:
        what = Strings::kError_SettingsTooLarge().arg(file);
        break;
    case Kind::Malformed:
        what = Strings::kError_SettingsMalformed().arg(file, QString::number(m_line));
        break;
    case Kind::NeedsQuotes:
        what = Strings::kError_SettingsNeedsQuotes().arg(file, QString::number(m_line), m_key);
        break;
    case Kind::Empty:
        what = Strings::kError_SettingsEmpty().arg(file, QString::number(m_line), m_key);
        break;
    case Kind::NotText:
        what = Strings::kError_SettingsNotText().arg(file, QString::number(m_line), m_key);
        break;
    case Kind::Duplicate:
        what = Strings::kError_SettingsDuplicate().arg(file, QString::number(m_line), m_key);
        break;
    }
    // Of the Malformed errors that parse() throws, only the one for bad quoting carries a key. For
    // a broken section line or a line without "=" the key is empty and this sentence is left out.
    if (m_kind == Kind::Malformed && !m_key.isEmpty())
        what += QLatin1Char(' ') + Strings::kError_SettingsKey().arg(m_key);
    // A file that cannot be read needs another owner or other rights, not
    // other quoting.
    if (m_kind == Kind::Unreadable)
        return what + QStringLiteral("\n\n") + Strings::kError_SettingsUnreadableExplanation();
    return what + QStringLiteral("\n\n") + Strings::kError_SettingsExplanation() +
           QLatin1Char(' ') + Strings::kError_SettingsQuoting();
}

// ---------------------------------------------------------------- reading

QString filePath() {
    // A variable that is set but empty counts as not set. The path is worked out at each load, so
    // a changed variable takes effect after reload().
    const QString fromEnvironment = qEnvironmentVariable("PAWTRAIL_SETTINGS");
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/pawtrail/settings.ini")
                                     : fromEnvironment;
}

// A key that is not in the table gives a null string, not an error.
QString defaultValue(const QString& key) {
    return defaults().value(key);
}

// Stops at the first bad line, so a caller gets either all values or none. Lines are counted from
// 1, with blank lines and comments included, so that the number in an error matches what an editor
// shows.
QHash<QString, QString> parse(const QByteArray& text, const QString& path) {
    using Kind = SettingsError::Kind;
    QByteArrayView bytes(text);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    QHash<QString, QString> result;
    QHash<QString, int> seenOnLine;
    // Lines before the first section header count as part of [General], so a file needs no header
    // at all.
    bool inGeneral = true;
    int number = 0;
    for (QByteArrayView rawLine : bytes.toByteArray().split('\n')) {
        ++number;
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion to QString does the decoding, so hasError() has an answer only after this
        // statement. Decoding line by line lets the error name the line with the bad bytes.
        const QString decoded = decoder.decode(rawLine);
        if (decoder.hasError())
            throw SettingsError(Kind::NotText, path, number, {}, QStringLiteral("not UTF-8"));
        const QString line = trimmedBlanks(decoded);
        // Comment lines are skipped before the other checks, though their bytes must already have
        // been valid UTF-8.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                throw SettingsError(Kind::Malformed, path, number, {});
            // Blanks inside the brackets and the case of the name do not matter: "[ general ]"
            // opens the section as well. Any other name, an empty one included, closes it until
            // the next [General].
            inGeneral = trimmedBlanks(line.mid(1, line.size() - 2))
                            .compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first "=" divides the line, so a value may contain more of them: a=b=c gives the key
        // a and the value b=c. Position 0 means a line without a key, -1 one without "=".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            throw SettingsError(Kind::Malformed, path, number, {});
        const QString key = trimmedBlanks(line.left(equals));
        if (key.isEmpty())
            throw SettingsError(Kind::Malformed, path, number, {});
        const QString raw = trimmedBlanks(line.mid(equals + 1));

        QString value;
        if (raw.startsWith(QLatin1Char('"'))) {
            qsizetype i = 1;
            bool closed = false;
            // A doubled quote stands for one quote, a single one ends the value. With "a""b" # x
            // the loop takes a, then one quote for the pair at 2 and 3, then b, and closes at 5;
            // the value is a"b and the rest is # x.
            for (; i < raw.size(); ++i) {
                if (raw.at(i) != QLatin1Char('"')) {
                    value.append(raw.at(i));
                } else if (i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char('"')) {
                    value.append(QLatin1Char('"'));
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            // Without a closing quote i has reached the end and the rest is empty, so closed alone
            // tells this case from a properly ended value. After the closing quote only blanks or
            // a comment may follow.
            const QString rest = trimmedBlanks(raw.mid(i + 1));
            if (!closed || !(rest.isEmpty() || rest.startsWith(QLatin1Char('#')) ||
                             rest.startsWith(QLatin1Char(';'))))
                throw SettingsError(Kind::Malformed, path, number, key);
        } else {
            // "#" and ";" could be meant as a comment or as part of the value:
            // which one is never guessed.
            if (raw.contains(QLatin1Char('#')) || raw.contains(QLatin1Char(';')))
                throw SettingsError(Kind::NeedsQuotes, path, number, key);
            // Applies to unquoted values only; the same text in quotes is taken as it stands.
            if (raw.startsWith(QLatin1Char('@')))
                throw SettingsError(Kind::NotText, path, number, key);
            value = raw;
        }
        if (!isPlainText(value))
            throw SettingsError(Kind::NotText, path, number, key);
        // Lines of other sections must pass the syntax checks above, but are then dropped: their
        // keys neither reach the result nor count as duplicates.
        if (!inGeneral)
            continue;
        // Keys are compared with their case, and across the whole file, so a key repeated under a
        // second [General] header is refused too. This comes before the check for an empty value:
        // a repeated key is reported as a duplicate whatever its value.
        if (seenOnLine.contains(key))
            throw SettingsError(Kind::Duplicate, path, number, key);
        seenOnLine.insert(key, number);
        if (value.isEmpty() && mustHaveText(key))
            throw SettingsError(Kind::Empty, path, number, key);
        result.insert(key, value);
    }
    return result;
}

// Loads the file if that has not happened yet and throws its SettingsError, so a caller can find a
// bad file before it needs a value.
void check() {
    values();
}

QString value(const QString& key) {
    const QHash<QString, QString>& read = values();
    const auto it = read.constFind(key);
    // Presence decides, not content: a key that the file sets to nothing gives an empty string and
    // hides the built-in value.
    return it != read.constEnd() ? *it : defaultValue(key);
}

void reload() {
    // Reads nothing itself; the next value() or check() loads the file and is where a new error
    // appears.
    cache().reset();
}

} // namespace InstallSettings
