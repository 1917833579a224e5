#include "db/DemoData.h"

#include "db/Database.h"

namespace DemoData {

void write(Database& db, bool german) {
    Q_UNUSED(db);
    Q_UNUSED(german);
}

} // namespace DemoData
