/*
 * Creates the one shared announcer on first use.
 */
#include "app/TableChanges.h"

TableChanges& TableChanges::get() {
    static TableChanges changes;
    return changes;
}
