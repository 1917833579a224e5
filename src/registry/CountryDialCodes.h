#pragma once

// The international dialling prefix of each country code of the country
// popups: one constant, ordered table whose codes are the rows of the country
// list (Strings::kList_Country) without its separators, in the same order.
// The 29 countries of the list's first two groups carry "+" and their calling
// code; every other code carries "+" alone. The list names CH, CZ, LI, SI and
// SK twice (above the separators and in the alphabetical group): the first
// row wins, so they always get their calling code.
//
// Both registry dialogs fill their phone prefix fields from here.

#include <QList>
#include <QString>

#include <optional>

namespace CountryDialCodes {

struct Row {
    const char* code;   // two upper-case letters
    const char* prefix; // "+49", or "+" alone
};

// The rows in table order.
const QList<Row>& rows();

// The prefix of the first row whose code equals `code`, letter case
// ignored, nothing trimmed; no value for a separator, an empty text or a code
// the table lacks.
std::optional<QString> prefixFor(const QString& code);

} // namespace CountryDialCodes
