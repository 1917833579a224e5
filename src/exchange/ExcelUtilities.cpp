/*
 * Turns the texts found in a workbook's XML into numbers, dates, colours, column names and part
 * paths, and searches the parsed node tree. Most number reading ends in LeadingInteger, which
 * handles plain digits itself and passes the rest to LeadingNumber. A tint runs from ApplyTint
 * through RgbToHsl and back through HslToRgb, which asks SetColor for each channel. The functions
 * share constant tables but no changing state. Unusable text generally gives a fallback such as 0,
 * an empty string or no value instead of an error.
 */
#include "exchange/ExcelUtilities.h"

#include "exchange/ExcelPackage.h"

#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ExcelReader {

namespace {

// QChar::isDigit also accepts the digits of other scripts, and the callers subtract '0' from the
// code, which would give wrong values for those.
bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The -1 is the stop sign for HexPair and LeadingNumber, which end at the first character that is
// no hex digit.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The ECMA-376 default palette of indexed colours (0 to 7 repeat 8 to 15).
constexpr quint32 kIndexedPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

int channel(double value) {
    // Truncated, as the tint rule wants; a tint outside -1..1 is kept in range.
    const double scaled = value * 255.0;
    // Written as a negation so that NaN ends here too; converting NaN to int is undefined. For a
    // usual value, 0.5 gives 127.5 and so 127.
    if (!(scaled > 0))
        return 0;
    return scaled >= 255.0 ? 255 : int(scaled);
}

// The transitional and the strict form of Office Open XML use different namespaces for the same
// relationship id; relationshipId accepts either.
const QLatin1String kRelationshipNamespaces[] = {
    QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
    QLatin1String("http://purl.oclc.org/ooxml/officeDocument/relationships"),
};

// Days that a date-time can still hold comfortably (about ±8000 years).
constexpr qint64 kMaxSerialDays = 3'000'000;

} // namespace

// ---------------------------------------------------------------- XmlNode

QString XmlNode::attribute(QStringView qualifiedName) const {
    // The name must match exactly, prefix and case included, unlike the element test in `is`. An
    // absent attribute and an empty one both give an empty string.
    for (const Attribute& attribute : attributes) {
        if (attribute.name == qualifiedName)
            return attribute.value;
    }
    return {};
}

QString XmlNode::relationshipId() const {
    // Goes by local name and namespace, so the prefix the file chose for relationships does not
    // matter. A plain "id" without a namespace is passed over.
    for (const Attribute& attribute : attributes) {
        if (attribute.localName != QLatin1String("id"))
            continue;
        for (QLatin1String uri : kRelationshipNamespaces) {
            if (attribute.namespaceUri == uri)
                return attribute.value;
        }
    }
    return {};
}

// The namespace must be a known one too, so an extension element that happens to share a local
// name is not mistaken for the real one.
bool XmlNode::is(QStringView local) const {
    return localName.compare(local, Qt::CaseInsensitive) == 0 &&
           detail::isKnownNamespace(namespaceUri);
}

namespace XmlHelper {

QString NodeValue(const XmlNode* node) {
    return node ? node->text : QString();
}

// Looks at direct children only and returns the first match. The node stays owned by its parent,
// so the pointer is valid only as long as the tree. Null in gives null out, which lets callers
// chain searches.
const XmlNode* FindNode(const XmlNode* node, QStringView name) {
    if (!node)
        return nullptr;
    for (const auto& child : node->children) {
        if (child->is(name))
            return child.get();
    }
    return nullptr;
}

} // namespace XmlHelper

// ---------------------------------------------------------------- ExcelUtilities

namespace ExcelUtilities {

qint64 ExcelColumnNameToNumber(QStringView name) {
    // Unsigned arithmetic: names longer than 13 letters wrap instead of
    // overflowing; callers refuse columns past XFD anyway.
    quint64 number = 0;
    // "AB" gives 1, then 1 * 26 + 2 = 28; an empty name gives 0. Characters other than letters are
    // not refused, so callers pass the letters of an address without its row digits.
    for (QChar c : name) {
        const char16_t u = c.toUpper().unicode();
        number = number * 26 + quint64(qint64(u) - 64);
    }
    return qint64(number);
}

QString GetExcelColumnName(qint64 number) {
    QString name;
    while (number > 0) {
        // Column names have no zero digit, hence the minus one here and in the division: 28 gives
        // 27 % 26 = 1, "B", then 27 / 26 = 1, "A", together "AB". Zero and negative numbers give
        // an empty name.
        const qint64 digit = (number - 1) % 26;
        name.prepend(QChar(char16_t('A' + digit)));
        number = (number - 1) / 26;
    }
    return name;
}

// Splits a serial into whole days and seconds and adds them to the base day. "45292.5" in the 1900
// system gives 45291 days after 31 December 1899 and 43200 seconds: noon on 1 January 2024. Empty
// or out-of-range serials give no value.
std::optional<QDateTime> ExcelDateToDate(QStringView serial, bool date1904) {
    if (serial.isEmpty())
        return std::nullopt;
    qint64 days = 0;
    qint64 seconds = 0;
    bool ok = false;
    const bool exponent = serial.contains(u'e') || serial.contains(u'E');
    // Only text with an exponent is converted as a whole. For all other text, and when this
    // conversion fails, `ok` is false and the digits are read in two parts below.
    const double whole = exponent ? QLocale::c().toDouble(serial.trimmed(), &ok) : 0;
    if (ok && exponent) {
        // Exponent notation ("1e-05"): the day and its fraction from the number.
        if (!std::isfinite(whole) || std::fabs(whole) > double(kMaxSerialDays))
            return std::nullopt;
        days = qint64(whole);
        seconds = qRound64((whole - double(days)) * 86400.0);
    } else {
        const qsizetype point = serial.indexOf(u'.');
        const QStringView dayPart = point < 0 ? serial : serial.left(point);
        days = LeadingInteger(dayPart);
        if (point >= 0) {
            QStringView fraction = serial.mid(point + 1);
            const qsizetype next = fraction.indexOf(u'.');
            if (next >= 0)
                fraction = fraction.left(next);
            qsizetype digits = 0;
            while (digits < fraction.size() && isAsciiDigit(fraction[digits]))
                ++digits;
            // The fraction of the day, to the nearest second; digits beyond the
            // 15th change nothing a second can show.
            double part = 0;
            double scale = 1;
            // "25" adds 0.2 and 0.05, and 0.25 of a day is 21600 seconds, six o'clock.
            for (qsizetype i = 0; i < std::min<qsizetype>(digits, 15); ++i) {
                scale /= 10;
                part += (fraction[i].unicode() - '0') * scale;
            }
            if (digits > 0)
                seconds = qRound64(part * 86400.0);
        }
    }
    // LeadingInteger answers huge numbers with the limits of qint64; they must be stopped here,
    // before the day arithmetic.
    if (days > kMaxSerialDays || days < -kMaxSerialDays)
        return std::nullopt;
    QDate base;
    if (date1904) {
        // In this system serial 0 is the base day itself, and no shift for the missing leap day
        // applies.
        base = QDate(1904, 1, 1);
    } else {
        // Serial 60 is 29 February 1900, a day that did not exist: 59 and 60
        // both give 28 February, and 61 is 1 March.
        if (days > 59)
            days -= 1;
        base = QDate(1899, 12, 31);
    }
    // UTC has no clock changes, so no time of day is skipped or moved. The seconds may be a full
    // 86400, as 0.999999 of a day rounds up to that; addSecs then carries into the next day.
    const QDateTime result = QDateTime(base.addDays(days), QTime(0, 0), Qt::UTC).addSecs(seconds);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

// Gives one channel for a hue position counted in turns. The value climbs from lower to upper in
// the first sixth, stays there until one half, falls until two thirds and then stays at lower.
// Only one turn is added or removed, so the position must lie between -1 and 2.
double SetColor(double upper, double lower, double huePosition) {
    double t = huePosition;
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (6 * t < 1)
        return lower + (upper - lower) * 6 * t;
    if (2 * t < 1)
        return upper;
    if (3 * t < 2)
        return lower + (upper - lower) * (2.0 / 3.0 - t) * 6;
    return lower;
}

// Takes the hue in degrees and the other two from 0 to 1, as RgbToHsl gives them. Without
// saturation the hue means nothing and all channels equal the lightness.
Color HslToRgb(double hue, double saturation, double lightness) {
    if (saturation == 0) {
        const int grey = channel(lightness);
        return {grey, grey, grey, 0};
    }
    // q and p are the highest and lowest channel, and their mean is the lightness: lightness 0.5
    // with saturation 1 gives q = 1 and p = 0.
    const double q = lightness < 0.5 ? lightness * (1 + saturation)
                                     : lightness + saturation - lightness * saturation;
    const double p = 2 * lightness - q;
    const double k = hue / 360.0;
    return {channel(SetColor(q, p, k + 1.0 / 3.0)), channel(SetColor(q, p, k)),
            channel(SetColor(q, p, k - 1.0 / 3.0)), 0};
}

void RgbToHsl(const Color& color, double& hue, double& saturation, double& lightness) {
    const double r = color.Red / 255.0;
    const double g = color.Green / 255.0;
    const double b = color.Blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    // Greys leave here, because the difference d would be 0 and is divided by below.
    if (max == min) {
        hue = 0;
        saturation = 0;
        lightness = max;
        return;
    }
    lightness = (min + max) / 2;
    const double d = max - min;
    saturation = lightness < 0.5 ? d / (max + min) : d / (2 - max - min);
    double h = 0;
    // These tests are not exclusive, but a tie gives the same hue either way: for yellow, red
    // gives 1 and green gives 2 - 1 = 1.
    if (r == max)
        h = (g - b) / d;
    if (g == max)
        h = 2 + (b - r) / d;
    if (b == max)
        h = 4 + (r - g) / d;
    h *= 60;
    // Hues between magenta and red come out negative from the red formula; -60 becomes 300.
    if (h < 0)
        h += 360;
    hue = h;
}

Color ApplyTint(const Color& color, double tint) {
    double h = 0;
    double s = 0;
    double l = 0;
    RgbToHsl(color, h, s, l);
    const double L = 255.0 * l;
    // A negative tint scales the lightness towards black, a positive one moves it towards white.
    // Black with 0.5 goes from 0 to 127.5 and ends as grey 127; pure red with -0.5 goes from 127.5
    // to 63.75 and ends as red 127.
    const double tinted = tint < 0 ? L * (1 + tint) : (1 - tint) * L + (255.0 - 255.0 * (1 - tint));
    return HslToRgb(h, s, tinted / 255.0);
}

Color IndexedColor(qint64 index) {
    if (index >= 0 && index < 64) {
        const quint32 rgb = kIndexedPalette[index];
        return {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), 0};
    }
    // The palette ends at 63; beyond it only this index has a colour of its own, and any other,
    // negative ones included, gives the default Color.
    if (index == 65)
        return {255, 255, 255, 0};
    return {};
}

// Short text gives what is there: "F" alone counts as 15, and a position past the end gives 0. The
// position must not be negative.
int HexPair(QStringView text, qsizetype position) {
    int value = 0;
    for (qsizetype i = position; i < position + 2 && i < text.size(); ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

// Reads the longest number at the start and ignores what follows, so "12px" gives 12. Text that
// starts with no number gives 0, which callers cannot tell from a real zero.
double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    text = text.mid(i);
    // Hexadecimal in the "&H" notation: "&H1F" gives 1 * 16 + 15 = 31.
    if (text.size() >= 2 && text[0] == u'&' && (text[1] == u'h' || text[1] == u'H')) {
        double value = 0;
        for (qsizetype j = 2; j < text.size(); ++j) {
            const int digit = hexValue(text[j]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        return value;
    }
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    const qsizetype digitsStart = end;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        while (end < text.size() && isAsciiDigit(text[end]))
            ++end;
    }
    // Nothing but a sign, a point or both has been passed, so there is no digit to convert.
    if (end == digitsStart || (end == digitsStart + 1 && text[digitsStart] == u'.'))
        return 0;
    // An exponent belongs to the number when digits follow it.
    if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
        // The end moves only when a digit follows: "1e5" is taken whole, while "12em" stays 12.
        qsizetype exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == u'-' || text[exponent] == u'+'))
            ++exponent;
        if (exponent < text.size() && isAsciiDigit(text[exponent])) {
            while (exponent < text.size() && isAsciiDigit(text[exponent]))
                ++exponent;
            end = exponent;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.left(end), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint64 LeadingInteger(QStringView text) {
    // The common case, plain digits (row numbers, style and text indexes), is
    // read directly: this runs for nearly every cell of a sheet.
    if (!text.isEmpty() && text.size() <= 18) {
        // Eighteen digits stay below the limit of qint64, so this loop cannot overflow.
        qint64 value = 0;
        qsizetype i = 0;
        while (i < text.size() && isAsciiDigit(text[i]))
            value = value * 10 + (text[i++].unicode() - '0');
        // A single other character, even a sign or a space, discards the value, and LeadingNumber
        // reads the text again from the start.
        if (i == text.size())
            return value;
    }
    const double value = LeadingNumber(text);
    // The bounds lie a little inside the range of qint64, since converting a double beyond that
    // range is undefined. What is left is cut towards zero: "2.9" gives 2 and "-2.9" gives -2.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

bool IsTrue(QStringView text) {
    return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}

bool IsDateNumberFormat(quint16 id, QStringView code) {
    // The id counts only when there is no code; otherwise the code alone decides, even for an id
    // in these ranges.
    if (code.isEmpty())
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
    const QStringView trimmed = code.trimmed();
    // "Standard" holds an s and a d, which the scan below would take for date letters.
    if (trimmed.compare(u"General", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"Standard", Qt::CaseInsensitive) == 0)
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code[i].unicode();
        switch (c) {
        case u'"': { // a literal text
            const qsizetype close = code.indexOf(u'"', i + 1);
            // Stops on the closing quote, which the loop then steps over, so the letters in 0.00
            // "days" are not seen. An unclosed quote ends the scan.
            i = close < 0 ? code.size() : close;
            break;
        }
        case u'\\': // an escaped character
        case u'_':  // a space as wide as the next character
        case u'*':  // the next character repeated
            ++i;
            break;
        case u'[': { // a colour, a condition, a locale, or elapsed time ([h], [mm], [ss])
            const qsizetype close = code.indexOf(u']', i + 1);
            // "[h]:mm" is a time because the brackets hold only such letters, while "[Red]0" is
            // skipped whole and its d does not count. The test for empty brackets is needed
            // because all_of is true for an empty range.
            const QStringView inside = code.mid(i + 1, (close < 0 ? code.size() : close) - i - 1);
            if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [](QChar ch) {
                    const char16_t l = ch.toLower().unicode();
                    return l == u'h' || l == u'm' || l == u's';
                }))
                return true;
            i = close < 0 ? code.size() : close;
            break;
        }
        default: {
            const char16_t l = QChar(c).toLower().unicode();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
                return true;
        }
        }
    }
    return false;
}

QString ResolveTarget(QStringView source, QStringView target) {
    // Decoding and turning the backslashes come first, so that the test for a leading slash and
    // the split see the final characters. From "xl/drawings/d.xml" the target "../media/a.png"
    // becomes "xl/media/a.png"; a target with a leading slash starts at the package root.
    QString path = QUrl::fromPercentEncoding(target.toUtf8());
    path.replace(u'\\', u'/');
    QStringList segments;
    if (!path.startsWith(u'/')) {
        const qsizetype slash = source.lastIndexOf(u'/');
        if (slash >= 0)
            segments = source.left(slash).toString().split(u'/', Qt::SkipEmptyParts);
    }
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            // A ".." above the root is dropped, so the result never climbs out of the package.
            if (!segments.isEmpty())
                segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    // The joined path has no leading slash, even when the target had one.
    return segments.join(u'/');
}

} // namespace ExcelUtilities

// ---------------------------------------------------------------- Format

bool Format::IsDateFormat() const {
    return ExcelUtilities::IsDateNumberFormat(NumberFormatID, FormatCode);
}

} // namespace ExcelReader
