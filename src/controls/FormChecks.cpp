#include "controls/FormChecks.h"

#include "controls/ErrorProvider.h"

namespace FormChecks {

bool mark(ErrorProvider& marks, QWidget* control, const QString& message, Skip skip) {
    if (skip == Skip::DisabledControls && !control->isEnabled())
        return false;
    marks.ShowError(control, message, true);
    return true;
}

int check(ErrorProvider& marks, std::initializer_list<Rule> rules, Skip skip) {
    return check<QWidget*>(
        marks, QList<Rule>(rules), [](QWidget* control) { return control; }, skip);
}

} // namespace FormChecks
