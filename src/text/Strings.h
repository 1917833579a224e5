#pragma once

// Named text constants: `Strings::kCancel()` answers "Cancel" in the English
// interface and the German text in the German one. Each takes an optional
// language ("de", "German"); empty means the interface language.
//
// The constants are declared per area of the catalogue, in
// text/strings/<Area>Strings.h beside the area's strings/<area>.inc: a source
// includes the areas whose texts it shows, so that a new text rebuilds only
// those. A new area gets its .inc, its header (as the others), a line in
// text/StringTable.inc and its entries in src/CMakeLists.txt. This header holds
// what serves all areas.

#include <QList>
#include <QString>

namespace Strings {

struct Entry {
    const char* name; // "kCancel"
    const char* key;  // "Strings.kCancel"
    QString (*text)(const QString& language);
};

// Every constant of the catalogue, in the order of the table.
const QList<Entry>& all();

// Splits a list text into popup rows: one row per line; "-" rows stand for
// separators and empty rows for an empty choice. A line feed at the very end
// adds no row.
QStringList listRows(const QString& listText);

} // namespace Strings
