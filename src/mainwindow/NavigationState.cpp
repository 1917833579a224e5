/*
 * Finds the preference key that belongs to a section's caption in a small table, sets the flag
 * under it and saves the preferences in the same call.
 */
#include "mainwindow/NavigationState.h"

#include "app/ModernPreferences.h"
#include "base/Services.h"
#include "text/strings/GeneralStrings.h"

namespace NavigationState {

namespace {

struct SectionKey {
    QString (*text)(const QString& language);
    const char* key;
};
constexpr SectionKey kSectionKeys[] = {
    {&Strings::kNav_Animal, "Nav_Animal"},
    {&Strings::kNav_People, "Nav_People"},
    {&Strings::kNav_PDFFiles, "Nav_PDFFiles"},
    {&Strings::kNav_Prefs, "Nav_Prefs"},
};

} // namespace

void store(Services& services, const QString& name, bool expanded) {
    ModernPreferences::Prefs* prefs = ModernPreferences::Preferences();
    for (const SectionKey& entry : kSectionKeys) {
        if (name.compare(entry.text({}), Qt::CaseInsensitive) == 0) {
            if (prefs)
                prefs->Set(QString::fromLatin1(entry.key), expanded);
            break;
        }
    }
    // Reached for an unmatched caption too, so a save is still attempted; without a preferences
    // object the message goes out with an empty second text.
    if (!prefs || !prefs->Save())
        services.message(Strings::kError_PrefsWrite(), prefs ? prefs->errorString() : QString());
}

} // namespace NavigationState
