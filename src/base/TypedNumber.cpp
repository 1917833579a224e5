#include "base/TypedNumber.h"

namespace TypedNumber {

namespace {

bool ignoredInNumber(char32_t c) {
    switch (c) {
    case U'0':
    case U'1':
    case U'2':
    case U'3':
    case U'4':
    case U'5':
    case U'6':
    case U'7':
    case U'8':
    case U'9':
    case U',':
    case U'.':
    case U'-':
        return false;
    default:
        break;
    }
    if (c >= 32 && c <= 5000) // letters, blanks, no-break space, $ £ % and the like
        return true;
    if (c >= 0x20A0 && c <= 0x20CF) // currency signs: € ₹ ₽ ...
        return true;
    // Blanks that locales put between groups of digits.
    return c == 0x2007 || c == 0x2009 || c == 0x202F;
}

// The kept characters of `text`: "0" for an empty rest.
QString numberPart(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (!ignoredInNumber(c))
            kept.append(QString::fromUcs4(&c, 1));
    }
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

} // namespace

std::optional<double> toDouble(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(numberPart(text), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<Currency> toCurrency(const QString& text, const QLocale& locale) {
    const std::optional<double> value = toDouble(text, locale);
    if (!value)
        return std::nullopt;
    return Currency::tryFromDouble(*value);
}

} // namespace TypedNumber
