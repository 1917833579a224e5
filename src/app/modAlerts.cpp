/*
 * Passes a caller's alert on to the Services object handed in and screens the answer before
 * returning it, keeping no state between calls.
 */
#include "app/modAlerts.h"

#include "base/Services.h"

namespace modAlerts {

namespace {

// The alert types and the service's icons share their values.
static_assert(int(AlertTypes::Stop) == int(Services::Icon::Stop));
static_assert(int(AlertTypes::Note) == int(Services::Icon::Note));
static_assert(int(AlertTypes::Caution) == int(Services::Icon::Caution));
static_assert(int(AlertTypes::Plain) == int(Services::Icon::Plain));
static_assert(int(AlertTypes::Question) == int(Services::Icon::Question));

// The cast has no table or range check, so a type added to AlertTypes needs an icon of equal value
// and its own assertion above.
Services::Icon iconOf(AlertTypes type) {
    return static_cast<Services::Icon>(static_cast<int>(type));
}

} // namespace

int Alert(Services& services, AlertTypes type, const QString& message, const QString& explanation,
          const QString& action, const QString& cancel, const QString& alternate) {
    const int answer =
        services.alert(iconOf(type), message, explanation, action, cancel, alternate);
    // A button that was not shown cannot have been pressed.
    switch (answer) {
    // Needs no caption test, since this button is shown even with an empty caption.
    case Services::Action:
        return Services::Action;
    case Services::Cancel:
        // With an empty `cancel`, a Cancel answer comes back as None, so callers must handle None
        // too.
        return cancel.isEmpty() ? Services::None : Services::Cancel;
    case Services::Alternate:
        return alternate.isEmpty() ? Services::None : Services::Alternate;
    default:
        return Services::None;
    }
}

void MessageBox(Services& services, const QString& message, const QString& explanation) {
    services.message(message, explanation, Services::Icon::Note);
}

} // namespace modAlerts
