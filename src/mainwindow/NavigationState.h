#pragma once

// The expanded state of the side bar's four collapsible sections, kept in the
// preferences as "Nav_Animal", "Nav_People", "Nav_PDFFiles" and "Nav_Prefs"
// (JSON Booleans). The side bar hands each section's state here as it
// changes; the store is saved at once, and a failed save tells the user.

#include <QString>

class Services;

namespace NavigationState {

// Stores the state of the section captioned `name` (letter case ignored;
// other sections store nothing) and saves the preferences.
void store(Services& services, const QString& name, bool expanded);

} // namespace NavigationState
