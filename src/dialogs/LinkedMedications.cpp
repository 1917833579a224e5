/*
 * Fills a three-column list box with medications and sorts it by day instead of by the text shown.
 * Each stored date goes into the list twice, as short text in the cell and as seconds in the
 * cell's tag, and the sorting reads only the tags. setUp makes the columns and installs the
 * compare hook, so it comes before the first fill.
 */
#include "dialogs/LinkedMedications.h"

#include "app/myListBox.h"
#include "text/Strings.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace LinkedMedications {

namespace {

// Only the first ten characters count: "2024-03-05 14:30:00" gives 5 March 2024. Empty or
// malformed text gives an invalid date, which becomes an empty cell without a key.
QDate day(const QString& stored) {
    return QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString shortDate(const QDate& date) {
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

QVariant key(const QDate& date) {
    if (!date.isValid())
        return {};
    return date.startOfDay().toSecsSinceEpoch();
}

} // namespace

void setUp(myListBox& list) {
    list.setColumnCount(3);
    list.setHasHeading(true);
    list.setHeading(0, Strings::kStart_Date());
    list.setHeading(1, Strings::kEnd_Date());
    list.setHeading(2, Strings::kPet_Medic());
    list.setColumnWidths(QStringLiteral("100, 100, *"));
    list.setCompareRowsHook([&list](int row1, int row2, int column, int& result) {
        return compareRows(list, row1, row2, column, result);
    });
}

void fill(myListBox& list, const std::vector<MedicationStore::Linked>& rows) {
    list.setVisible(false);
    list.DeleteAllRows();
    for (const MedicationStore::Linked& row : rows) {
        const QDate start = day(row.dateStart);
        const bool longTerm = MedicationStore::isLongTerm(row.dateEnd);
        const QDate end = day(row.dateEnd);
        const int at = list.AddRow({shortDate(start),
                                    longTerm ? Strings::kMedication_Permanent() : shortDate(end),
                                    row.medication});
        // AddRow returns the row's index, so the tags can only follow it.
        list.setCellTag(at, 0, key(start));
        if (!longTerm)
            list.setCellTag(at, 1, key(end));
        list.setRowTag(at, row.guid);
    }
    list.setVisible(true);
    list.setListIndex(-1);
}

bool compareRows(const myListBox& list, int row1, int row2, int column, int& result) {
    if (column != 0 && column != 1)
        return false;
    // A missing key counts as 0.
    const qint64 first = list.CellTag(row1, column).toLongLong();
    const qint64 second = list.CellTag(row2, column).toLongLong();
    // Compared, not subtracted: the difference of two 64-bit keys may not fit into an int.
    result = first < second ? -1 : (second < first ? 1 : 0);
    return true;
}

} // namespace LinkedMedications
