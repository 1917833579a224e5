// The workbook's cell formats (styles part), its theme colours and its fills.

#include "exchange/ExcelPackage.h"
#include "exchange/ExcelReader.h"
#include "exchange/ExcelUtilities.h"

#include <QHash>

#include <array>

namespace ExcelReader {

using namespace detail;
using ExcelUtilities::IsTrue;
using ExcelUtilities::LeadingInteger;
using XmlHelper::FindNode;

namespace {

// Compares the entries one after the other, ignoring case, and returns the first match. Empty or
// unlisted text gives `otherwise`, so each caller decides what an absent attribute means.
template <typename Enum, size_t N>
Enum keyword(const std::array<std::pair<const char16_t*, Enum>, N>& table, const QString& text,
             Enum otherwise) {
    for (const auto& [name, value] : table) {
        if (text.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return value;
    }
    return otherwise;
}

using Pattern = Fill::PatternValues;
// The count is part of the type and must grow with the list. A count larger than the list would
// leave entries with null names, and an absent attribute, being empty text, would match those.
const std::array<std::pair<const char16_t*, Pattern>, 19> kPatterns = {{
    {u"none", Pattern::None},
    {u"solid", Pattern::Solid},
    {u"mediumGray", Pattern::MediumGray},
    {u"darkGray", Pattern::DarkGray},
    {u"lightGray", Pattern::LightGray},
    {u"darkHorizontal", Pattern::DarkHorizontal},
    {u"darkVertical", Pattern::DarkVertical},
    {u"darkDown", Pattern::DarkDown},
    {u"darkUp", Pattern::DarkUp},
    {u"darkGrid", Pattern::DarkGrid},
    {u"darkTrellis", Pattern::DarkTrellis},
    {u"lightHorizontal", Pattern::LightHorizontal},
    {u"lightVertical", Pattern::LightVertical},
    {u"lightDown", Pattern::LightDown},
    {u"lightUp", Pattern::LightUp},
    {u"lightGrid", Pattern::LightGrid},
    {u"lightTrellis", Pattern::LightTrellis},
    {u"gray125", Pattern::Gray125},
    {u"gray0625", Pattern::Gray0625},
}};

using Line = Border::BorderStyleValues;
const std::array<std::pair<const char16_t*, Line>, 12> kLines = {{
    {u"thin", Line::Thin},
    {u"medium", Line::Medium},
    {u"dotted", Line::Dotted},
    {u"thick", Line::Thick},
    {u"double", Line::Double},
    {u"hair", Line::Hair},
    {u"mediumDashed", Line::MediumDashed},
    {u"dashDot", Line::DashDot},
    {u"mediumDashDot", Line::MediumDashDot},
    {u"dashDotDot", Line::DashDotDot},
    {u"mediumDashDotDot", Line::MediumDashDotDot},
    {u"slantDashDot", Line::SlantDashDot},
}};

using Horizontal = Format::HorizontalAlignmentValues;
// A value missing from this list, such as "general", comes out as the fallback ReadStyles passes,
// Horizontal::None.
const std::array<std::pair<const char16_t*, Horizontal>, 6> kHorizontal = {{
    {u"left", Horizontal::Left},
    {u"center", Horizontal::Center},
    {u"right", Horizontal::Right},
    {u"fill", Horizontal::Fill},
    {u"justify", Horizontal::Justify},
    {u"distributed", Horizontal::Distributed},
}};

using Vertical = Format::VerticalAlignmentValues;
const std::array<std::pair<const char16_t*, Vertical>, 5> kVertical = {{
    {u"top", Vertical::Top},
    {u"bottom", Vertical::Bottom},
    {u"center", Vertical::Center},
    {u"justify", Vertical::Justify},
    {u"distributed", Vertical::Distributed},
}};

// The position of a colour-scheme entry in the theme list.
int themeSlot(const XmlNode& entry, int position) {
    // Styles count the light colour of each pair before the dark one, while a theme part lists dk1
    // before lt1 and dk2 before lt2. Going by position alone would put dk1 in slot 0, and a cell
    // asking for theme 1 would get the light colour.
    static const std::array<std::pair<const char16_t*, int>, 12> kSlots = {{
        {u"lt1", 0},
        {u"dk1", 1},
        {u"lt2", 2},
        {u"dk2", 3},
        {u"accent1", 4},
        {u"accent2", 5},
        {u"accent3", 6},
        {u"accent4", 7},
        {u"accent5", 8},
        {u"accent6", 9},
        {u"hlink", 10},
        {u"folHlink", 11},
    }};
    for (const auto& [name, slot] : kSlots) {
        if (entry.is(QStringView(name)))
            return slot;
    }
    // An entry with an unknown name keeps its own position, which may lie past the end of the
    // theme list; ReadThemes checks the range before it writes.
    return position;
}

// A child that stands at a position given by an attribute, or none.
const XmlNode* childAt(const XmlNode* parent, qint64 position) {
    // The position comes from the file, so both ends are checked. A null parent is what FindNode
    // returns for a part without that list. An absent attribute has already become 0 through
    // LeadingInteger and so picks the first child.
    if (!parent || position < 0 || position >= qint64(parent->children.size()))
        return nullptr;
    return parent->children[size_t(position)].get();
}

} // namespace

// Appends one Format to mStyles for each child of "cellXfs". Colours are resolved to plain RGB
// while reading, so ReadThemes must have filled mThemeColors before; a theme read later does not
// change formats already made. The fills are read first because the formats point into mFills.
void Workbook::ReadStyles(Package& package, qint64 entry, ReadContext& context) {
    const std::unique_ptr<XmlNode> root = readTree(package, entry, context);
    ReadStyleFills(FindNode(root.get(), u"fills"));

    QHash<qint64, QString> codes;
    // Maps each number format id to its code. A repeated id keeps the last code, since insert
    // replaces. An id that is not listed has an empty code later, and the date test then goes by
    // the id alone.
    if (const XmlNode* formats = FindNode(root.get(), u"numFmts")) {
        for (const auto& format : formats->children)
            codes.insert(LeadingInteger(format->attribute(u"numFmtId")),
                         format->attribute(u"formatCode"));
    }
    // The node pointers taken from here on belong to `root` and are valid only until this method
    // returns; whatever a Format keeps must be copied out of the tree.
    const XmlNode* cellFormats = FindNode(root.get(), u"cellXfs");
    if (!cellFormats)
        return;
    const XmlNode* fonts = FindNode(root.get(), u"fonts");
    const XmlNode* borders = FindNode(root.get(), u"borders");

    // Every child yields a Format, whatever its name or faults: a cell names its style by
    // position, so leaving one out would shift all the styles after it.
    for (const auto& xf : cellFormats->children) {
        context.checkCancel();
        auto format = std::make_shared<Format>();
        format->ApplyNumberFormat = IsTrue(xf->attribute(u"applyNumberFormat"));
        format->NumberFormatID = quint16(LeadingInteger(xf->attribute(u"numFmtId")));
        format->FormatCode = codes.value(format->NumberFormatID);
        // IsDateFormat reads NumberFormatID and FormatCode, so this must come after both are set.
        format->IsDate = format->IsDateFormat();
        format->ApplyFont = IsTrue(xf->attribute(u"applyFont"));
        format->ApplyBorder = IsTrue(xf->attribute(u"applyBorder"));
        format->ApplyAlignment = IsTrue(xf->attribute(u"applyAlignment"));

        // A fill index that names no fill means no fill.
        const QString fillId = xf->attribute(u"fillId");
        // An absent index has to be told from index 0: LeadingInteger turns empty text into 0,
        // which would give the cell the first fill. Formats with the same index share one Fill
        // object.
        if (!fillId.isEmpty()) {
            const qint64 fill = LeadingInteger(fillId);
            if (fill >= 0 && fill < qint64(mFills.size()))
                format->Fill = mFills[size_t(fill)];
        }

        if (format->ApplyAlignment) {
            if (const XmlNode* alignment = FindNode(xf.get(), u"alignment")) {
                format->HorizontalAlignment =
                    keyword(kHorizontal, alignment->attribute(u"horizontal"), Horizontal::None);
                // The indent is read only for left and right alignment; for the others the Format
                // keeps its default, even when the attribute is there.
                if (format->HorizontalAlignment == Horizontal::Left ||
                    format->HorizontalAlignment == Horizontal::Right)
                    format->Indent = quint16(LeadingInteger(alignment->attribute(u"indent")));
                format->VerticalAlignment =
                    keyword(kVertical, alignment->attribute(u"vertical"), Vertical::None);
                format->AlignmentWrapText = alignment->attribute(u"wrapText") == u"1";
                // The value goes through quint16 to qint16, which keeps the low 16 bits: 90 stays
                // 90, and 65535 becomes -1. Without the attribute the default rotation stays.
                const QString rotation = alignment->attribute(u"textRotation");
                if (!rotation.isEmpty())
                    format->AlignmentTextRotation = qint16(quint16(LeadingInteger(rotation)));
            }
        }

        if (format->ApplyFont) {
            // An xf without a "fontId" takes the first font, and an index past the list leaves the
            // font fields at their defaults.
            if (const XmlNode* font = childAt(fonts, LeadingInteger(xf->attribute(u"fontId")))) {
                for (const auto& property : font->children) {
                    if (property->is(u"b"))
                        format->FontBold = true;
                    else if (property->is(u"i"))
                        format->FontItalic = true;
                    else if (property->is(u"u"))
                        format->FontUnderline = true;
                    else if (property->is(u"sz"))
                        format->FontSize =
                            float(ExcelUtilities::LeadingNumber(property->attribute(u"val")));
                    else if (property->is(u"name"))
                        format->FontName = property->attribute(u"val");
                    else if (property->is(u"color"))
                        format->ForegroundColor = ColorFromNode(*property);
                }
            }
        }

        // Without the flag all five sides point to the one shared mNoBorder object, and the xf's
        // "borderId" is not looked at. With it, a side that the border element does not list keeps
        // what a new Format holds.
        if (!format->ApplyBorder) {
            format->BorderLeft = format->BorderRight = format->BorderTop = format->BorderBottom =
                format->BorderDiagonal = mNoBorder;
        } else if (const XmlNode* border =
                       childAt(borders, LeadingInteger(xf->attribute(u"borderId")))) {
            for (const auto& side : border->children) {
                if (side->is(u"left"))
                    format->BorderLeft = ParseBorderNode(*side);
                else if (side->is(u"right"))
                    format->BorderRight = ParseBorderNode(*side);
                else if (side->is(u"top"))
                    format->BorderTop = ParseBorderNode(*side);
                else if (side->is(u"bottom"))
                    format->BorderBottom = ParseBorderNode(*side);
                else if (side->is(u"diagonal"))
                    format->BorderDiagonal = ParseBorderNode(*side);
            }
        }
        // Added only once complete. Its place in mStyles is the style index by which cells refer
        // to it.
        mStyles.push_back(std::move(format));
    }
}

// Turns one side of a border into a Border object of its own. A side without a "style" attribute
// shares mNoBorder instead, and a colour given inside it is then ignored.
std::shared_ptr<const Border> Workbook::ParseBorderNode(const XmlNode& side) const {
    const QString style = side.attribute(u"style");
    if (style.isEmpty())
        return mNoBorder;
    auto border = std::make_shared<Border>(keyword(kLines, style, Line::Thin));
    for (const auto& child : side.children) {
        if (!child->is(u"color"))
            continue;
        // An automatic colour is stored as a default Color, and any "rgb" or "theme" beside it is
        // not read. Should the side hold several colours, the last one stays.
        border->BorderColor = IsTrue(child->attribute(u"auto")) ? Color{} : ColorFromNode(*child);
    }
    return border;
}

// Overwrites entries of mThemeColors in place and never makes the list longer. A slot the scheme
// does not fill keeps the colour it had, so a missing or partial theme leaves the earlier colours
// standing.
void Workbook::ReadThemes(Package& package, qint64 entry, ReadContext& context) {
    const std::unique_ptr<XmlNode> root = readTree(package, entry, context);
    const XmlNode* elements = FindNode(root.get(), u"themeElements");
    // FindNode accepts a null node, so a missing root or "themeElements" ends up as a null scheme
    // and one test covers all three.
    const XmlNode* scheme = FindNode(elements, u"clrScheme");
    if (!scheme)
        return;
    // The whole scheme: the two hyperlink colours too, so that every theme
    // index a style may name has its colour.
    for (size_t position = 0; position < scheme->children.size(); ++position) {
        const XmlNode& entryNode = *scheme->children[position];
        const int slot = themeSlot(entryNode, int(position));
        if (slot < 0 || slot >= mThemeColors.size() || entryNode.children.empty())
            continue;
        const XmlNode& colour = *entryNode.children.front();
        // A system colour carries a name such as "windowText" in "val" and its RGB digits in
        // "lastClr"; a plain RGB colour has only "val". Reading "val" first would send the name to
        // HexPair, which finds no hex digits in it and gives 0.
        QString text = colour.attribute(u"lastClr");
        if (text.isEmpty())
            text = colour.attribute(u"val");
        // "4472C4" gives 68, 114 and 196. The last member runs opposite to alpha, so 0 means
        // opaque.
        mThemeColors[slot] = {ExcelUtilities::HexPair(text, 0), ExcelUtilities::HexPair(text, 2),
                              ExcelUtilities::HexPair(text, 4), 0};
    }
}

// The attribute strings are temporaries that live until this call ends, so ColorFromAttributes may
// use its views but must not keep them. An absent attribute arrives as an empty view.
Color Workbook::ColorFromNode(const XmlNode& color) const {
    return ColorFromAttributes(color.attribute(u"theme"), color.attribute(u"tint"),
                               color.attribute(u"rgb"), color.attribute(u"indexed"));
}

// The first attribute present decides, in the order theme, rgb, indexed; a theme index out of
// range does not fall back to the others. With none of them the result is a default Color.
Color Workbook::ColorFromAttributes(QStringView theme, QStringView tint, QStringView rgb,
                                    QStringView indexed) const {
    if (!theme.isEmpty()) {
        // A theme index that names no colour gives black.
        const qint64 index = LeadingInteger(theme);
        Color colour = index >= 0 && index < mThemeColors.size() ? mThemeColors[index] : Color{};
        // The tint changes theme colours only; beside "rgb" or "indexed" it is ignored.
        if (!tint.isEmpty())
            colour = ExcelUtilities::ApplyTint(colour, ExcelUtilities::LeadingNumber(tint));
        return colour;
    }
    // Expects eight digits with alpha in front: "80FF0000" gives red 255, green 0, blue 0 and, as
    // the last member, 255 - 128 = 127. An alpha of FF gives 0, opaque.
    if (!rgb.isEmpty())
        return {ExcelUtilities::HexPair(rgb, 2), ExcelUtilities::HexPair(rgb, 4),
                ExcelUtilities::HexPair(rgb, 6), 255 - ExcelUtilities::HexPair(rgb, 0)};
    if (!indexed.isEmpty())
        return ExcelUtilities::IndexedColor(LeadingInteger(indexed));
    return {};
}

// Appends to mFills in file order. It takes a null node for a part without fills, and then every
// fill index in the cell formats names nothing.
void Workbook::ReadStyleFills(const XmlNode* fills) {
    if (!fills)
        return;
    for (const auto& entry : fills->children) {
        // Every fill keeps its position, so that the fill indexes of the cell
        // formats after a gradient fill still name the right one.
        auto fill = std::make_shared<Fill>();
        // Only the first child tells the kind of fill. An entry without children still adds a
        // default Fill.
        const XmlNode* kind = entry->children.empty() ? nullptr : entry->children.front().get();
        if (kind && kind->is(u"patternFill")) {
            fill->Pattern = keyword(kPatterns, kind->attribute(u"patternType"), Pattern::None);
            for (const auto& colour : kind->children) {
                if (colour->is(u"fgColor")) {
                    // The flag tells a colour that was given as black from one that was not given
                    // at all, as both hold the same RGB values.
                    fill->HasForegroundColor = true;
                    fill->ForegroundColor = ColorFromNode(*colour);
                } else if (colour->is(u"bgColor")) {
                    fill->HasBackgroundColor = true;
                    fill->BackgroundColor = ColorFromNode(*colour);
                }
            }
        } else if (kind) {
            // Any first child other than a pattern fill is marked as a gradient; its colours and
            // stops are not read.
            fill->IsGradient = true;
        }
        mFills.push_back(std::move(fill));
    }
}

} // namespace ExcelReader
