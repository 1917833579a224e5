#pragma once

// Stateless helpers of the workbook reader: column letters and numbers, serial
// dates, the colour arithmetic of tints, number formats, and the small XML tree
// that the package's little parts (relationships, workbook, styles, theme) are
// read into. Worksheets and shared texts never become a tree: they are streamed.

#include "exchange/ExcelReader.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace ExcelReader {

// One element of a small part. Names are kept as the file writes them and as
// local name with namespace; only elements are children.
struct XmlNode {
    struct Attribute {
        QString name; // as the file writes it: "r:id"
        QString localName;
        QString namespaceUri;
        QString value;
    };

    QString name;         // "a:clrScheme"
    QString localName;    // "clrScheme"
    QString namespaceUri; // resolved from the file's declarations
    std::vector<Attribute> attributes;
    std::vector<std::unique_ptr<XmlNode>> children;
    QString text; // the character data directly inside the element

    // The attribute of that qualified name (as the file writes it, letter case
    // included); the empty text when the element has none.
    QString attribute(QStringView qualifiedName) const;
    // A relationship reference ("r:id"): the attribute with local name "id" in
    // one of the relationship namespaces, whatever its prefix.
    QString relationshipId() const;
    // Whether the element has this local name in a namespace of the family.
    bool is(QStringView local) const;
};

namespace ExcelUtilities {

// "AB" -> 28; "xfd" -> 16384; the empty text -> 0. Every character adds its
// code minus 64, letters or not.
qint64 ExcelColumnNameToNumber(QStringView name);
// 28 -> "AB"; 0 or less -> the empty text.
QString GetExcelColumnName(qint64 number);
// A serial day number as text -> its date-time (1900 date system: serial 1 is
// 1900-01-01, 60 the missing 1900-02-29; 1904 system: serial 0 is
// 1904-01-01). The empty text gives none; text that is no number is day 0.
std::optional<QDateTime> ExcelDateToDate(QStringView serial, bool date1904 = false);

// HSL (hue in degrees, saturation and lightness 0 to 1) -> an opaque colour;
// components are truncated and kept within 0 to 255.
Color HslToRgb(double hue, double saturation, double lightness);
void RgbToHsl(const Color& color, double& hue, double& saturation, double& lightness);
double SetColor(double upper, double lower, double huePosition);
// A theme colour lightened (tint > 0) or darkened (tint < 0).
Color ApplyTint(const Color& color, double tint);
// The legacy 64-colour palette with the system foreground (64, black) and
// background (65, white); any other index gives black.
Color IndexedColor(qint64 index);
// Reads two hexadecimal digits at `position` of a colour text; what is
// missing or not hexadecimal reads as 0.
int HexPair(QStringView text, qsizetype position);

// The number at the start of an attribute's text (a point is the decimal
// separator; "&h" begins a hexadecimal number); text without one reads as 0.
double LeadingNumber(QStringView text);
// The same, truncated toward zero to an integer (saturated at the 64-bit range).
qint64 LeadingInteger(QStringView text);
// A flag attribute: "1" and "true" (any case) read as true.
bool IsTrue(QStringView text);

// Whether a number format makes a number a date or a time (see Format::IsDateFormat).
bool IsDateNumberFormat(quint16 id, QStringView code);

// The part that a relationship's target names, seen from the part `source`:
// an absolute target ("/xl/worksheets/sheet1.xml") counts from the package's
// root, any other from the source's folder; "." and ".." are resolved and
// percent-escapes decoded.
QString ResolveTarget(QStringView source, QStringView target);

} // namespace ExcelUtilities

namespace XmlHelper {

// The text held by a node; the empty text for none.
QString NodeValue(const XmlNode* node);
// The first child element whose local name is `name`; none when there is no
// such child. Grandchildren are not searched.
const XmlNode* FindNode(const XmlNode* node, QStringView name);

} // namespace XmlHelper

} // namespace ExcelReader
