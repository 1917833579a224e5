#pragma once

// Record GUIDs: 32 upper-case hexadecimal digits of a random UUID v4, the
// form every table's GUID column holds.

#include <QString>

namespace Guid {

QString make();

} // namespace Guid
