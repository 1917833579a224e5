#pragma once

// Named text constants: `Strings::kCancel()` answers "Cancel" in the English
// interface and the German text in the German one. Each takes an optional
// language ("de", "German"); empty means the interface language.

#include <QList>
#include <QString>

namespace Strings {

#define PT_TEXT(name, text) QString name(const QString& language = {});
#include "text/StringTable.inc"
#undef PT_TEXT

// The fixed dog-breed list: the English dog breeds of the seeds after "Cross",
// then "Unknown", one per line.
QString kList_Dogs(const QString& language = {});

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
