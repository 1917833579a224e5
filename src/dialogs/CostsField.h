#pragma once

// The costs field of the medication and treatment dialogs: an amount shown
// in the user's locale with grouped thousands and two decimals ("1,234.50",
// "1.234,50", "-5.00"), read back with AppCore::toCurrency, which ignores
// letters and currency signs ("12 EUR" is 12). A text that is still no
// number is kept as typed when the field is left, and Save refuses it.

#include "app/AppCore.h"
#include "db/PetEntryRows.h"

#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace CostsField {

// As the lists show amounts.
inline QString text(double amount) {
    return PetEntryRows::amountText(amount);
}

// The amount the field holds; none when its text cannot be read.
inline std::optional<double> amount(const QLineEdit& field) {
    const std::optional<Currency> value = AppCore::toCurrency(field.text());
    if (!value)
        return std::nullopt;
    return value->toDouble();
}

// Leaving the field: a readable amount is shown in the amount form; other
// text stays as typed.
inline void rewrite(QLineEdit& field) {
    if (const std::optional<double> value = amount(field))
        field.setText(text(*value));
}

} // namespace CostsField
