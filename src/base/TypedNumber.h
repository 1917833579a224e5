#pragma once

// Amounts and numbers as the user types them, read in a locale (the user's by
// default). Letters, blanks, currency signs and no-break spaces are ignored;
// an empty rest is 0; text that is still not a number gives no value, for the
// caller to mark.

#include "base/Currency.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace TypedNumber {

std::optional<double> toDouble(const QString& text, const QLocale& locale = {});
std::optional<Currency> toCurrency(const QString& text, const QLocale& locale = {});

} // namespace TypedNumber
