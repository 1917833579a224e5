/*
 * Includes the table of texts twice under different meanings of PT_TEXT, first to define a look-up
 * function per entry and then to list those functions, so both follow the same table.
 */
#include "text/Strings.h"

#include "text/Catalogue.h"

#include <QStringList>

namespace Strings {

#define PT_TEXT(name, text)                                                                        \
    QString name(const QString& language) {                                                        \
        return Catalogue::lookup("Strings." #name, QStringLiteral(text), language);                \
    }
#include "text/StringTable.inc"
#undef PT_TEXT

const QList<Entry>& all() {
    static const QList<Entry> entries = {
#define PT_TEXT(name, text) {#name, "Strings." #name, &name},
#include "text/StringTable.inc"
#undef PT_TEXT
    };
    return entries;
}

QStringList listRows(const QString& listText) {
    if (listText.isEmpty())
        return {};
    QStringList rows = listText.split(QLatin1Char('\n'));
    // Only one empty row is dropped: "a\n" gives one row, "a\n\n" gives "a" and an empty one, and
    // "\n" alone still gives one empty row.
    if (rows.size() > 1 && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace Strings
