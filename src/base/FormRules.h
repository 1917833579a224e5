#pragma once

// The input checks of a form as one table: each rule names the field it marks,
// whether the field's value fails and the message of its mark. The rules run
// in the table's order; every failing rule marks its own field, and the user
// is told once that nothing was saved. The fields are whatever the caller marks
// (a control in a window, an enum in a check without one), so that the checks
// themselves need no window.
//
// The value checks below are the few forms the program's rules take: a minimum
// length counted in characters or in UTF-16 units (as each form has always
// counted), and a text without a character that is not blank.

#include <QList>
#include <QString>

#include <initializer_list>

class Services;

namespace FormRules {

template <class Field> struct Rule {
    Field field;
    bool fails = false;
    QString message;
};

// The number of characters of `text` (a letter outside the basic plane counts
// once).
int characters(const QString& text);
// Fewer than `minimum` characters; nothing is trimmed.
inline bool fewerCharacters(const QString& text, int minimum) {
    return characters(text) < minimum;
}
// Shorter than `minimum` UTF-16 units; nothing is trimmed.
inline bool shorterThan(const QString& text, qsizetype minimum) {
    return text.size() < minimum;
}
// Empty or blanks only.
inline bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The failing rules, in the table's order.
template <class Field> QList<Rule<Field>> failing(std::initializer_list<Rule<Field>> rules) {
    QList<Rule<Field>> result;
    for (const Rule<Field>& rule : rules)
        if (rule.fails)
            result.append(rule);
    return result;
}

// The one answer to a failed check: a beep and "The data could not be saved
// because a required information is missing. Please check your entries!",
// once, when `failed`, through `services`. Answers the forms' check result: 1
// when failed, else 0.
int report(Services& services, bool failed);

} // namespace FormRules
