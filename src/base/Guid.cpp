#include "base/Guid.h"

#include <QUuid>

namespace Guid {

QString make() {
    // QUuid::createUuid() makes a random version-4 UUID from the system's
    // cryptographic source; Id128 is its 32 hexadecimal digits without dashes.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128)).toUpper();
}

} // namespace Guid
