#include "controls/FormChecks.h"

#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"

namespace FormChecks {

bool datesRefused(QWidget& form) {
    bool refused = false;
    for (DateControl* field : form.findChildren<DateControl*>()) {
        if (!field->EndTyping())
            refused = true;
    }
    return refused;
}

bool mark(ErrorProvider& marks, QWidget* control, const QString& message, Skip skip) {
    if (skip == Skip::DisabledControls && !control->isEnabled())
        return false;
    // A refused date carries its own mark, which says how to type a date.
    if (auto* date = qobject_cast<DateControl*>(control); date && date->Refused())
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
