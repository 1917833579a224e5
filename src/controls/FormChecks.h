#pragma once

// The window side of FormRules: the failing rules' controls are marked on the
// window's error provider, in the table's order, each with its own message,
// and the user is told once (FormRules::report). The table stays with the
// window that owns the controls; this only sets the marks.

#include "app/FormRules.h"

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

// Marks the controls of the failing rules; answers 1 when one was marked,
// else 0.
int check(ErrorProvider& marks, std::initializer_list<Rule> rules, Skip skip = Skip::Nothing);

// The same for a table whose fields are not controls (a check of the core):
// `controlOf` names the control each field marks.
template <class Field>
int check(ErrorProvider& marks, const QList<FormRules::Rule<Field>>& rules,
          const std::function<QWidget*(Field)>& controlOf, Skip skip = Skip::Nothing);

// ---- implementation

// Marks one failing rule, unless `skip` leaves its control alone; answers
// whether it was marked.
bool mark(ErrorProvider& marks, QWidget* control, const QString& message, Skip skip);

template <class Field>
int check(ErrorProvider& marks, const QList<FormRules::Rule<Field>>& rules,
          const std::function<QWidget*(Field)>& controlOf, Skip skip) {
    bool failed = false;
    for (const FormRules::Rule<Field>& rule : rules)
        if (rule.fails && mark(marks, controlOf(rule.field), rule.message, skip))
            failed = true;
    return FormRules::report(failed);
}

} // namespace FormChecks
