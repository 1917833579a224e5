#include "exchange/widgets/ExportCommand.h"

#include "app/AppCore.h"
#include "base/QuitSignal.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "controls/ProgressCancel.h"
#include "exchange/CsvExport.h"
#include "text/strings/ExportStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PrintStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

#include <climits>

namespace ExportCommand {

namespace {

using Table = ExportStore::Table;

// The progress dialog appears only for an export that takes longer than this.
constexpr int kShowAfterMs = 500;
// Between two redraws of the progress dialog at least this long.
constexpr qint64 kRedrawMs = 40;

ProgressHook& progressHook() {
    static ProgressHook hook;
    return hook;
}

// The chosen name with ".csv" added when it has no extension. When that makes
// the name of an existing file, which the save dialog did not ask about, the
// user is asked here; an empty answer means "don't replace".
QString withExtension(Services& services, const QString& chosen) {
    const QFileInfo info(chosen);
    if (!info.suffix().isEmpty())
        return chosen;
    const QString path = chosen + (chosen.endsWith(QLatin1Char('.')) ? QStringLiteral("csv")
                                                                     : QStringLiteral(".csv"));
    const QFileInfo target(path);
    if (!target.exists())
        return path;
    const int answer = services.alert(
        Services::Icon::Caution, Strings::kExport_ReplaceQuestion().arg(target.fileName()),
        Strings::kExport_ReplaceExplanation().arg(QDir::toNativeSeparators(target.absolutePath())),
        Strings::kExport_Replace(), Strings::kCancel());
    return answer == Services::Action ? path : QString();
}

} // namespace

QString menuText(Table table) {
    switch (table) {
    case Table::Pet:
        return Strings::kMenu_FileExportPet();
    case Table::People:
        return Strings::kMenu_FileExportPeople();
    case Table::Treatment:
        return Strings::kMenu_FileExportTreatment();
    case Table::Medication:
        return Strings::kMenu_FileExportMedication();
    case Table::Vaccination:
        return Strings::kMenu_FileExportVaccination();
    case Table::Test:
        return Strings::kMenu_FileExportTest();
    case Table::Diary:
        return Strings::kMenu_FileExportDiary();
    }
    return {};
}

void setProgressHook(ProgressHook hook) {
    progressHook() = std::move(hook);
}

void run(AppCore& core, Table table, QWidget* parent) {
    Services& services = core.services();
    const QString title = menuText(table);

    // The file is chosen first and the table read after: nothing else writes
    // while the dialog is open, and the progress shown is the real writing.
    const QString name = SafeFiles::safeFileName(CsvExport::proposedFileName(table));
    const QString documents = SafeFiles::documentsFolder();
    const QString proposal = documents.isEmpty() ? name : QDir(documents).filePath(name);
    QString path = services.saveFileName(title, proposal, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    path = withExtension(services, path);
    if (path.isEmpty())
        return;

    // The progress dialog lets events in while the rows are read: the
    // connection is held busy meanwhile, so that sleep leaves it open and no
    // restore replaces it.
    const AppCore::DatabaseBusy busy(core);
    Database& db = core.DB();

    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ExportProgress"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(Strings::kExport_Progress().arg(QFileInfo(path).fileName()));
    ProgressCancel::install(dialog, Strings::kCancel());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(kShowAfterMs);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(360);

    QElapsedTimer sinceRedraw;
    const auto progress = [&](qint64 done, qint64 total) {
        if (done == 0 || done >= total || sinceRedraw.elapsed() >= kRedrawMs) {
            dialog.setMaximum(int(qBound(qint64(1), total, qint64(INT_MAX))));
            dialog.setValue(int(qBound(qint64(0), done, qint64(INT_MAX))));
            sinceRedraw.start();
        }
        if (const ProgressHook& hook = progressHook())
            hook(dialog, done, total);
        // A quit signal cancels as the Cancel button does, also before the
        // dialog has shown.
        if (QuitSignal::arrived())
            dialog.cancel();
        return !dialog.wasCanceled();
    };

    // What a file not written leaves in its place: the older file of that
    // name, or none.
    const bool olderFile = QFileInfo::exists(path);
    const CsvExport::Result result = CsvExport::write(db, table, path, progress);
    dialog.close();

    const QString nothingWritten =
        (olderFile ? Strings::kExport_NothingWritten() : Strings::kExport_NoFileWritten())
            .arg(QDir::toNativeSeparators(path));
    switch (result.status) {
    case CsvExport::Result::Status::Failed:
        services.message(Strings::kExport_WriteFailed(),
                         result.reason + QStringLiteral("\n\n") + nothingWritten,
                         Services::Icon::Stop);
        break;
    // After a quit signal the error output tells what became of the export;
    // otherwise nothing is shown.
    case CsvExport::Result::Status::Cancelled:
        if (services.unattended())
            services.message(Strings::kQuit_ExportCancelled(), nothingWritten);
        break;
    case CsvExport::Result::Status::Written:
        if (services.unattended())
            services.message(Strings::kQuit_ExportWritten().arg(QDir::toNativeSeparators(path)));
        break;
    }
}

} // namespace ExportCommand
