#pragma once

// The window side of FormRules: the failing rules' controls are marked on the
// window's error provider, in the table's order, each with its own message,
// and the user is told once (FormRules::report). The table stays with the
// window that owns the controls; this only sets the marks.
//
// A date or time field that refused a typed text fails every check of its
// form: its value is still the one from before the typing, which nobody
// chose. It shows the text it refused with its own mark, so the provider
// never marks it.

#include "base/FormRules.h"

#include <QWidget>

#include <functional>
#include <initializer_list>

class ErrorProvider;

namespace FormChecks {

using Rule = FormRules::Rule<QWidget*>;

enum class Skip {
    Nothing,
    // A control the user cannot edit is not marked (its value is sent as
    // loaded, and someone else judges it).
    DisabledControls,
};

// Ends the typing in every date and time field under `form` as leaving the
// field would (a text that reads as a date or a time becomes its value, one
// that does not is refused with the field's mark); answers whether one of
// them holds a refused typing, now or from before. Call it before the values
// are read.
bool datesRefused(QWidget& form);

// Marks the controls of the failing rules and tells the user through
// `services`; answers 1 when one was marked or `refusedDates` (what
// datesRefused answered for the form), else 0.
int check(Services& services, ErrorProvider& marks, std::initializer_list<Rule> rules,
          Skip skip = Skip::Nothing, bool refusedDates = false);

// The same for a table whose fields are not controls (a check of the core):
// `controlOf` names the control each field marks.
template <class Field>
int check(Services& services, ErrorProvider& marks, const QList<FormRules::Rule<Field>>& rules,
          const std::function<QWidget*(Field)>& controlOf, Skip skip = Skip::Nothing,
          bool refusedDates = false);

// ---- implementation

// Marks one failing rule, unless `skip` leaves its control alone; answers
// whether it was marked.
bool mark(ErrorProvider& marks, QWidget* control, const QString& message, Skip skip);

template <class Field>
int check(Services& services, ErrorProvider& marks, const QList<FormRules::Rule<Field>>& rules,
          const std::function<QWidget*(Field)>& controlOf, Skip skip, bool refusedDates) {
    bool failed = refusedDates;
    for (const FormRules::Rule<Field>& rule : rules)
        if (rule.fails && mark(marks, controlOf(rule.field), rule.message, skip))
            failed = true;
    return FormRules::report(services, failed);
}

} // namespace FormChecks
