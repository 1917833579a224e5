#pragma once

// The File menu's CSV export of one table, as the user meets it: the save
// dialog proposes "<table>_Export.csv" in the Documents folder; then the whole
// table is written under a progress dialog (shown after half a second, with
// Cancel). Cancel and every failure keep any older file; a file that cannot
// be written is explained in a message; a database error goes on to the
// caller (and so to the bug reporter) with no file touched. A quit signal
// cancels as Cancel does (also before the dialog shows); after one, the
// error output says whether the file was written.

#include "db/ExportStore.h"

#include <QString>

#include <functional>

class AppCore;
class QProgressDialog;
class QWidget;

namespace ExportCommand {

// Runs the export of `table` from the database of `core` (held busy while
// the rows are read), asking through its services; the progress dialog is
// modal over the program.
void run(AppCore& core, ExportStore::Table table, QWidget* parent = nullptr);

// The File menu's text of the table's export ("File export pets"): the title
// of the save dialog and of the progress dialog.
QString menuText(ExportStore::Table table);

// For tests: called with the progress dialog after each update, as a person
// would see it (and could press its Cancel button); nullptr removes it.
using ProgressHook = std::function<void(QProgressDialog& dialog, qint64 done, qint64 total)>;
void setProgressHook(ProgressHook hook);

} // namespace ExportCommand
