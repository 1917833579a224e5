#include "base/FormRules.h"

#include "base/Services.h"
#include "text/strings/UsersStrings.h"

namespace FormRules {

int characters(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The second half of a surrogate pair belongs to the first.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

int report(Services& services, bool failed) {
    if (!failed)
        return 0;
    services.beep();
    services.message(Strings::kError_NoSave());
    return 1;
}

} // namespace FormRules
