/*
 * Imports animals or people from Excel workbooks by way of a preview list. A load runs on a worker
 * thread and shares one Load record with the window; loadDone takes the result back on the
 * user-interface thread and appends the rows to the list. The import takes its rows from that
 * list, not from the workbook, and runs on the user-interface thread with a progress callback that
 * can stop it. Two states keep these apart: mLoad is set while a load is under way, mImporting
 * while rows are being written. Closing cancels a load and waits for its thread, but is refused
 * during an import.
 */
#include "exchange/widgets/ImportWindow.h"

#include "app/TableChanges.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/WindowHost.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/QuitSignal.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "controls/ProgressCancel.h"
#include "db/DatabaseProvider.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogParts.h"
#include "exchange/ExcelReader.h"
#include "exchange/SpreadsheetImport.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ImportStrings.h"
#include "text/strings/PeopleStrings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace FormAnchors;

namespace {

// Becomes null by itself when the window is deleted; closeEvent clears it earlier, once a close is
// accepted.
QPointer<ImportWindow> gInstance;

// A progress dialog shows only when the work takes longer than this.
constexpr int kProgressDelayMs = 400;
// The scale of Load::done and of the loading dialog: a reader's progress of 0.25 is stored as 250.
constexpr int kProgressSteps = 1000;

} // namespace

// What a running load shares between its thread and the window.
struct ImportWindow::Load {
    QString path;
    ImportTable table = ImportTable::Pet;
    // Set on the user-interface thread and handed to the reader by address, so the Load must
    // outlive the reading.
    std::atomic_bool cancel{false};
    std::atomic_int done{0}; // per mille
    // Results, read once the thread has finished.
    std::vector<QStringList> rows;
    std::optional<ExcelReader::ReadError> error;
    // Whatever was thrown that is neither a ReadError nor a Cancelled, carried over to the
    // user-interface thread to be reported there.
    std::exception_ptr other;
    QThread* thread = nullptr;
    // The dialog is a child of the window and may be deleted elsewhere, so its users test this
    // pointer first.
    QPointer<QProgressDialog> progress;
    QTimer* poll = nullptr;
};

// ---------------------------------------------------------------- instance

ImportWindow* ImportWindow::instance(DatabaseProvider& database, Services& services,
                                     TableChanges& changes, WindowHost& host) {
    // The arguments count only when a window is built; one that is already open keeps the
    // references it was given.
    if (!gInstance)
        gInstance = new ImportWindow(database, services, changes, host);
    return gInstance;
}

ImportWindow* ImportWindow::existing() {
    return gInstance.data();
}

ImportWindow::ImportWindow(DatabaseProvider& database, Services& services, TableChanges& changes,
                           WindowHost& host, QWidget* parent)
    : QMainWindow(parent), mDatabase(database), mServices(services), mChanges(changes),
      mHost(host) {
    // The order matters: Layout creates the central widget that CreateControls fills, and the host
    // hears of the window once its controls exist.
    Layout();
    CreateControls();
    Event_Open();
}

ImportWindow::~ImportWindow() {
    // Also covers a window deleted without a close event: the load's thread must end before the
    // window does.
    stopLoading();
}

// ---------------------------------------------------------------- layout

void ImportWindow::Layout() {
    setObjectName(QStringLiteral("ImportWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::kImport_Title());
    setMenuBar(mHost.menuBar().createMenuBar(this));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("ImportWindowContent"));
    content->setMinimumSize(kDesignedWidth, kDesignedHeight);
    setCentralWidget(content);
    // The window's height includes the menu bar, the designed height does not: with a bar of 24
    // the window needs 624 to leave 600 for the content.
    setMinimumSize(kDesignedWidth, kDesignedHeight + menuBarHeight());
    setMaximumSize(32000, 32000);
    resize(kDesignedWidth, kDesignedHeight + menuBarHeight());
}

int ImportWindow::menuBarHeight() const {
    const QWidget* bar = menuWidget();
    if (!bar)
        return 0;
    // The bar may wrap into several rows, so its height depends on the width. A negative answer
    // means that the height does not depend on it, and the size hint serves instead.
    const int height = bar->heightForWidth(qMax(width(), bar->minimumWidth()));
    return height >= 0 ? height : bar->sizeHint().height();
}

QSize ImportWindow::contentSize() const {
    return centralWidget()->size();
}

void ImportWindow::CreateControls() {
    QWidget* content = centralWidget();
    mForm = new FormLayout(content, kDesignedWidth, kDesignedHeight);

    pb_File = new QPushButton(Strings::kFile_Import(), content);
    pb_File->setObjectName(QStringLiteral("pb_File"));
    pb_File->setAutoDefault(false);
    mForm->place(pb_File, 20, 52, 160, 20, L | T, 0);
    Guard::connect(pb_File, &QPushButton::clicked, this, &ImportWindow::pb_File_Action);

    lb_Import = new myListBox(content);
    lb_Import->setObjectName(QStringLiteral("lb_Import"));
    // Positions refer to the designed 800 x 600: 20 + 760 ends at 780, leaving the same margin of
    // 20 on the right. The import button ends there too (652 + 128).
    mForm->place(lb_Import, 20, 106, 760, 442, L | T | R | B, 1);
    // The animal set from the start, as the table choice shows it.
    const ImportTable pet = ImportTable::Pet;
    lb_Import->setColumnCount(SpreadsheetImport::columnCount(pet));
    // One equal width per column, joined by commas: three columns of 90 would give "90,90,90".
    lb_Import->setColumnWidths(QStringList(SpreadsheetImport::columnCount(pet),
                                           QString::number(SpreadsheetImport::columnWidth(pet)))
                                   .join(QLatin1Char(',')));
    for (int column = 0; column < SpreadsheetImport::columnCount(pet); ++column)
        lb_Import->setHeading(column, SpreadsheetImport::heading(pet, column));
    lb_Import->setHasHeading(true);
    lb_Import->setFrameShape(QFrame::StyledPanel);
    lb_Import->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lb_Import->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    lbl_ImportInfo = new QLabel(Strings::kFile_ImportLabel(), content);
    lbl_ImportInfo->setObjectName(QStringLiteral("lbl_ImportInfo"));
    lbl_ImportInfo->setWordWrap(true);
    lbl_ImportInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_ImportInfo->setTextInteractionFlags(Qt::NoTextInteraction);
    mForm->place(lbl_ImportInfo, 200, 20, 564, 74, L | T | R);

    pb_Import = new QPushButton(Strings::kFile_DataImport(), content);
    pb_Import->setObjectName(QStringLiteral("pb_Import"));
    pb_Import->setAutoDefault(false);
    mForm->place(pb_Import, 652, 560, 128, 20, R | B, 2);
    Guard::connect(pb_Import, &QPushButton::clicked, this, &ImportWindow::pb_Import_Action);

    pm_Table = new SelectablePopupMenu(content);
    pm_Table->setObjectName(QStringLiteral("pm_Table"));
    pm_Table->AddRow(Strings::kPet());
    pm_Table->AddRow(Strings::kPeople());
    // Must stay the animal row, since the list above has been given the animal columns and no
    // change handler is attached yet to correct it.
    pm_Table->setListIndex(0);
    pm_Table->setToolTip(Strings::kFile_TableHelp());
    mForm->place(pm_Table, 20, 19, 160, 20, L | T, 3);
    // Attached last, so that choosing the first row above does not run it.
    Guard::connect(pm_Table, &SelectablePopupMenu::Change, this, &ImportWindow::pm_Table_Change);

    pb_Cancel = new QPushButton(Strings::kCancel(), content);
    pb_Cancel->setObjectName(QStringLiteral("pb_Cancel"));
    pb_Cancel->setAutoDefault(false);
    pb_Cancel->setToolTip(Strings::kCancelHelp());
    mForm->place(pb_Cancel, 552, 560, 88, 20, R | B, 4);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &ImportWindow::pb_Cancel_Action);
}

// ---------------------------------------------------------------- window events

void ImportWindow::Event_Open() {
    mHost.WindowOpen(this);
}

void ImportWindow::Event_Close() {
    // The host is told of the close once, however often this is called.
    if (mClosed)
        return;
    mClosed = true;
    mHost.WindowClose(this);
}

void ImportWindow::closeEvent(QCloseEvent* event) {
    Guard::run([&] {
        // The import runs on this thread and its modal progress dialog handles events at each
        // step, so a close can arrive while pb_Import_Action is still using the window.
        if (mImporting) {
            // The import's own progress dialog ends it; the window waits.
            event->ignore();
            return;
        }
        // Blocks until the reader has noticed the cancel flag. This path does not emit
        // loadFinished().
        stopLoading();
        Event_Close();
        QMainWindow::closeEvent(event);
        // Closed means gone: the next File import builds a new window, even
        // before this one is deleted.
        if (event->isAccepted() && gInstance == this)
            gInstance = nullptr;
    });
}

// The window's cancel button: Escape presses it, when no control took the
// key before (an open list or menu closes and nothing more). Return presses
// none.
void ImportWindow::keyPressEvent(QKeyEvent* event) {
    Guard::run([&] {
        if (event->matches(QKeySequence::Cancel) && pb_Cancel->isEnabled()) {
            pb_Cancel->click();
            return;
        }
        QMainWindow::keyPressEvent(event);
    });
}

bool ImportWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool ImportWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}

bool ImportWindow::_WindowSize_Action() {
    // Back to a normal window first, so that the size below applies to that and not to the
    // maximized or full-screen state.
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(kDesignedWidth, kDesignedHeight + menuBarHeight());
    mHost.WindowCenter(this);
    return true;
}

// ---------------------------------------------------------------- table choice

std::optional<ImportTable> ImportWindow::chosenTable() const {
    // The choice is recognised by the row's text, not by its index, so the captions added in
    // CreateControls must be ones tableForChoice knows. Without a match the callers do nothing.
    return SpreadsheetImport::tableForChoice(pm_Table->Text());
}

// A load still under way is not stopped here: loadDone compares the load's table with the choice
// and drops rows that belong to the other one.
void ImportWindow::pm_Table_Change() {
    const std::optional<ImportTable> table = chosenTable();
    if (!table)
        return;
    const int count = SpreadsheetImport::columnCount(*table);
    lb_Import->setColumnCount(count);
    lb_Import->setListIndex(-1);
    lb_Import->DeleteAllRows();
    lb_Import->setColumnWidths(
        QStringList(count, QString::number(SpreadsheetImport::columnWidth(*table)))
            .join(QLatin1Char(',')));
    for (int column = 0; column < count; ++column)
        lb_Import->setHeading(column, SpreadsheetImport::heading(*table, column));
}

void ImportWindow::pb_Cancel_Action() {
    close();
}

// ---------------------------------------------------------------- loading

void ImportWindow::pb_File_Action() {
    // One load at a time, and none that would change the list while its rows are being stored.
    if (isLoading() || mImporting)
        return;
    const QString path =
        mServices.openFileName(Strings::kFile_Import(), QString(),
                               Strings::kFile_ExcelDocument() + QStringLiteral(" (*.xlsx *.XLSX)"));
    if (path.isEmpty())
        return;
    LoadFile(path);
}

bool ImportWindow::isLoading() const {
    // True from LoadFile until loadDone or stopLoading takes the load over, not just while the
    // thread runs.
    return mLoad != nullptr;
}

void ImportWindow::LoadFile(const QString& path) {
    const std::optional<ImportTable> table = chosenTable();
    if (isLoading() || !table)
        return;
    // Owned jointly by the window, the thread's function and the handlers below, so it stays valid
    // for whichever finishes last. Path and table are set before the thread starts and not changed
    // afterwards, so they need no lock.
    auto load = std::make_shared<Load>();
    load->path = path;
    load->table = *table;
    mLoad = load;

    // The workbook is read and laid out off the user-interface thread; the
    // window only receives the finished rows. A QThread, not a JoinedThread:
    // the window hears of the end through its finished signal and never
    // blocks on the load.
    load->thread = QThread::create([load] {
        // No exception may leave the thread's function, as that would end the program; each kind
        // is stored for loadDone or, for a cancel, swallowed.
        try {
            ExcelReader::OpenOptions options;
            options.cancel = &load->cancel;
            options.progress = [load](double done) {
                // Relaxed order is enough: the number only moves the progress bar, and no other
                // data is read on the strength of it.
                load->done.store(int(done * kProgressSteps), std::memory_order_relaxed);
            };
            std::optional<std::vector<QStringList>> rows =
                SpreadsheetImport::PreviewRows(load->path, load->table, options);
            if (!rows) {
                load->error = ExcelReader::ReadError(ExcelReader::ReadError::Kind::Unreadable);
                return;
            }
            load->rows = std::move(*rows);
        } catch (ExcelReader::ReadError& error) {
            // An error that names no file yet gets the path of this load; a name already there is
            // kept.
            if (error.file.isEmpty())
                error.file = load->path;
            load->error = error;
        } catch (const ExcelReader::Cancelled&) {
            // the window drops the load
        } catch (...) {
            load->other = std::current_exception();
        }
    });
    load->thread->setObjectName(QStringLiteral("ImportLoad"));
    // Connected before the start, so that even a very short load is noticed.
    Guard::connect(load->thread, &QThread::finished, this, &ImportWindow::loadDone);

    load->progress = new QProgressDialog(Strings::kImport_Reading(), Strings::kCancel(), 0,
                                         kProgressSteps, this);
    load->progress->setObjectName(QStringLiteral("pd_Load"));
    ProgressCancel::install(*load->progress, Strings::kCancel());
    load->progress->setWindowModality(Qt::WindowModal);
    load->progress->setMinimumDuration(kProgressDelayMs);
    // At its maximum the dialog would otherwise reset and hide itself, although the thread may
    // still be at work; loadDone and stopLoading remove it.
    load->progress->setAutoClose(false);
    load->progress->setAutoReset(false);
    Guard::connect(load->progress, &QProgressDialog::canceled, this,
                   [load] { load->cancel = true; });
    // The worker must not touch widgets, so it only stores its progress, and this timer carries
    // the number to the dialog every 100 ms.
    load->poll = new QTimer(this);
    Guard::connect(load->poll, &QTimer::timeout, this, [load] {
        if (!load->progress)
            return;
        if (load->progress->wasCanceled())
            load->cancel = true;
        else
            load->progress->setValue(load->done.load(std::memory_order_relaxed));
    });
    load->poll->start(100);
    load->progress->setValue(0);
    load->thread->start();
}

void ImportWindow::stopLoading() {
    if (!mLoad)
        return;
    // Emptying mLoad first makes a loadDone that still arrives return at once.
    std::shared_ptr<Load> load = std::move(mLoad);
    load->cancel = true;
    if (load->thread) {
        // The load is being dropped, so its end must not reach loadDone any more. The thread can
        // be deleted only after wait() has returned.
        disconnect(load->thread, nullptr, this, nullptr);
        load->thread->wait();
        delete load->thread;
        load->thread = nullptr;
    }
    delete load->poll;
    delete load->progress;
}

void ImportWindow::loadDone() {
    // Moving the load out ends isLoading() before any message appears or any listener runs.
    std::shared_ptr<Load> load = std::move(mLoad);
    if (!load)
        return;
    // The signal comes shortly before the thread has really ended; after the wait its results can
    // be read without a lock.
    load->thread->wait();
    // Not deleted directly, because this runs in answer to the thread's own signal.
    load->thread->deleteLater();
    load->thread = nullptr;
    // Asked before the dialog is deleted. A cancel that comes after the last row was read still
    // counts, and the finished rows are dropped.
    const bool cancelled = load->cancel || (load->progress && load->progress->wasCanceled());
    delete load->poll;
    delete load->progress;

    if (cancelled) {
        // Cancelled: the list stays as it was.
    } else if (load->error) {
        mServices.message(load->error->message(), load->error->explanation(), Services::Icon::Stop);
    } else if (load->other) {
        // Not a fault of the file: the program's own error goes to the bug report.
        Guard::report(load->other);
    } else if (chosenTable() == load->table) {
        // Reached only when the table chosen now is the one the rows were laid out for; otherwise
        // their cells would not fit the columns, and they are dropped without a message.
        std::vector<myListBox::Row> rows;
        rows.reserve(load->rows.size());
        for (QStringList& cells : load->rows)
            rows.push_back({std::move(cells), {}, {}});
        lb_Import->AddRows(std::move(rows));
    }
    // Comes last, when the list is filled or the message was given, so a listener may start the
    // next load.
    Q_EMIT loadFinished();
}

// ---------------------------------------------------------------- importing

void ImportWindow::pb_Import_Action() {
    if (isLoading() || mImporting)
        return;
    const int rowCount = lb_Import->RowCount();
    if (rowCount == 0)
        return;
    const int answer = mServices.alert(Services::Icon::Caution, Strings::kFile_DataImport(),
                                       Strings::kFile_Explanation(), Strings::kFile_DataImport(),
                                       Strings::kCancel());
    // Any other answer, including a closed box, leaves the list and the database alone.
    if (answer != Services::Action)
        return;
    const std::optional<ImportTable> table = chosenTable();
    if (!table)
        return;

    // A copy of the texts as listed, one cell per list column, so every row has the same length.
    std::vector<QStringList> rows;
    rows.reserve(size_t(rowCount));
    const int columns = lb_Import->ColumnCount();
    for (int row = 0; row < rowCount; ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(lb_Import->Cell(row, column));
        rows.push_back(std::move(cells));
    }

    // Application-modal: nothing else may write while the transaction is open.
    QProgressDialog progress(Strings::kImport_Writing(), Strings::kCancel(), 0, rowCount, this);
    progress.setObjectName(QStringLiteral("pd_Import"));
    ProgressCancel::install(progress, Strings::kCancel());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kProgressDelayMs);
    // Progress reaches rowCount with the last row, while Import has yet to return; the dialog must
    // stay until it is closed below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // Blocks closing, loading and a second import while the progress dialog handles events.
    mImporting = true;
    bool stored = false;
    try {
        stored = SpreadsheetImport::Import(mDatabase.database(), *table, rows,
                                           [&progress](qsizetype done, qsizetype) {
                                               // setValue comes first because it lets a click on
                                               // Cancel through; wasCanceled then sees it at once,
                                               // and the false returned makes Import stop.
                                               progress.setValue(int(done));
                                               // A quit signal cancels as the
                                               // Cancel button does, also before
                                               // the dialog has shown.
                                               if (QuitSignal::arrived())
                                                   progress.cancel();
                                               return !progress.wasCanceled();
                                           });
    } catch (const DatabaseError& error) {
        // The flag and the dialog are cleared before the message, so the window can be closed
        // again. The list keeps its rows for another try.
        mImporting = false;
        progress.close();
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Inserting, ImportStore::tableName(*table), {}), error,
            Services::Icon::Stop);
        return;
    }
    mImporting = false;
    progress.close();
    if (!stored) {
        // Cancelled: nothing stored, the list stays. After a quit signal the
        // error output tells what became of the import.
        if (mServices.unattended())
            mServices.message(Strings::kQuit_ImportCancelled());
        return;
    }

    // Emptied only once everything is stored, so the same rows cannot be imported a second time
    // from here.
    lb_Import->setListIndex(-1);
    lb_Import->DeleteAllRows();
    // The lists of the main window show the new records when next activated.
    mChanges.announce(*table == ImportTable::Pet ? TableChanges::Table::Pet
                                                 : TableChanges::Table::People);
    mServices.message(Strings::kFile_Success());
    // Accepted by closeEvent only because mImporting is already false again.
    close();
}
