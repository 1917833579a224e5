#pragma once

// The report printer of the tests: records every print with the rows or the
// list it was given, and answers as the program would.

#include "app/widgets/myListBox.h"
#include "dialogs/ReportPrinter.h"

#include <QList>
#include <QStringList>

class RecordingPrints final : public ReportPrinter {
public:
    RecordingPrints() : m_previous(ReportPrinter::install(this)) {}
    ~RecordingPrints() override { ReportPrinter::install(m_previous); }

    struct Print {
        Kind kind;
        RowSet rows;       // a report's rows
        QString list;      // a printed list's objectName
        QStringList shown; // its rows' first cells, top to bottom
    };

    bool printRows(Kind kind, const RowSet& rows) override {
        prints.append({kind, rows, {}, {}});
        return true;
    }
    bool printList(myListBox& list) override {
        QStringList shown;
        for (int row = 0; row < list.RowCount(); ++row)
            shown.append(list.Cell(row, 0));
        prints.append({Kind::ListPrinter, {}, list.objectName(), shown});
        return true;
    }

    // A column of a printed report, top to bottom.
    static QStringList column(const RowSet& rows, const QString& name) {
        QStringList texts;
        for (int row = 0; row < rows.rowCount(); ++row)
            texts.append(rows.text(row, name));
        return texts;
    }

    QList<Print> prints;

private:
    ReportPrinter* m_previous;
};
