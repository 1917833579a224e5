#pragma once

// The texts of the catalogue's area "spelling": one function per line of
// strings/spelling.inc (see text/Strings.h). Sources include the headers of the
// areas whose texts they show, so that a new text rebuilds only its area.

#include <QString>

namespace Strings {

#define PT_TEXT(name, text) QString name(const QString& language = {});
#include "text/strings/spelling.inc"
#undef PT_TEXT

} // namespace Strings
