#include "controls/FormChecks.h"

#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/TimeControl.h"

namespace FormChecks {

namespace {

// Ends the typing in every field of the kind under `form`; true when one
// holds a refused text.
template <class Field> bool typingsRefused(QWidget& form) {
    bool refused = false;
    for (Field* field : form.findChildren<Field*>()) {
        if (!field->EndTyping())
            refused = true;
    }
    return refused;
}

} // namespace

bool datesRefused(QWidget& form) {
    const bool dates = typingsRefused<DateControl>(form);
    const bool times = typingsRefused<TimeControl>(form);
    return dates || times;
}

bool mark(ErrorProvider& marks, QWidget* control, const QString& message, Skip skip) {
    if (skip == Skip::DisabledControls && !control->isEnabled())
        return false;
    // A refused date or time carries its own mark, which says how to type one.
    if (auto* date = qobject_cast<DateControl*>(control); date && date->Refused())
        return true;
    if (auto* time = qobject_cast<TimeControl*>(control); time && time->Refused())
        return true;
    marks.ShowError(control, message, true);
    return true;
}

int check(Services& services, ErrorProvider& marks, std::initializer_list<Rule> rules, Skip skip,
          bool refusedDates) {
    return check<QWidget*>(
        services, marks, QList<Rule>(rules), [](QWidget* control) { return control; }, skip,
        refusedDates);
}

} // namespace FormChecks
