/*
 * Runs backup and restore from one page and reports how each ended. fill offers the backups found
 * in the documents folder, and Restore can be pressed only while one of them is chosen. Both
 * operations follow the same path: find the folder, run BackupRestore under a progress display,
 * then turn the outcome's status into a message. Restore puts more in front of that, since it
 * replaces the database: other windows must be closed and the user must agree. While it runs, the
 * window may already have moved to another page.
 */
#include "mainwindow/pages/BackupPage.h"

#include "app/AppCore.h"
#include "app/BackupRestore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "mainwindow/pages/OperationProgress.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PrefsStrings.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace FormAnchors;
using Style = AdminPageParts::LabelStyle;

BackupPage::BackupPage(MainWindow& window, AppCore& core, Services& services, FormLayout& form,
                       QWidget* parent)
    : QWidget(parent), mWindow(window), mCore(core), mServices(services) {
    setObjectName(QStringLiteral("BackupPage"));
    CreateControls(form);
}

BackupPage::~BackupPage() = default;

void BackupPage::CreateControls(FormLayout& form) {
    lbl_BackupTitle = AdminPageParts::label(this, "lbl_BackupTitle", Strings::kPrefs_Backup(),
                                            Style::Left | Style::Bold);
    form.place(lbl_BackupTitle, 228, 20, 160, 20, L | T, 2, NoTabStop);
    pb_Backup = new QPushButton(Strings::kPrefs_Backup(), this);
    pb_Backup->setObjectName(QStringLiteral("pb_Backup"));
    pb_Backup->setToolTip(Strings::kPrefs_BackupHelp());
    pb_Backup->setAutoDefault(false);
    form.place(pb_Backup, 221, 52, 120, 20, L | T, 3);
    lbl_BackupInfo = AdminPageParts::label(this, "lbl_BackupInfo", Strings::kPrefs_BackupInfo(),
                                           Style::Left | Style::Wrapped);
    form.place(lbl_BackupInfo, 353, 52, 651, 60, L | T | R, 4, NoTabStop);
    Separator6 = AdminPageParts::separator(this, "Separator6", false);
    form.place(Separator6, 221, 124, 783, 4, L | T, 5, NoTabStop);

    lbl_Title =
        AdminPageParts::label(this, "lbl_Title", Strings::kRestore(), Style::Left | Style::Bold);
    form.place(lbl_Title, 228, 140, 320, 20, L | T | R, 6, NoTabStop);
    pm_Backup = new SelectablePopupMenu(this);
    pm_Backup->setObjectName(QStringLiteral("pm_Backup"));
    form.place(pm_Backup, 228, 172, 320, 20, L | T | R, 7);
    lbl_Text = AdminPageParts::label(this, "lbl_Text", Strings::kRestore_Text(),
                                     Style::Left | Style::Wrapped);
    form.place(lbl_Text, 228, 204, 776, 56, L | T | R | B, 8, NoTabStop);
    pb_Restore = new QPushButton(Strings::kRestore(), this);
    pb_Restore->setObjectName(QStringLiteral("pb_Restore"));
    pb_Restore->setToolTip(Strings::kRestoreHelp());
    pb_Restore->setAutoDefault(false);
    // Nothing is chosen yet; pm_Backup_Change enables the button once the menu has a selection.
    pb_Restore->setEnabled(false);
    form.place(pb_Restore, 228, 272, 120, 20, L | T, 9);

    Guard::connect(pb_Backup, &QPushButton::clicked, this, &BackupPage::pb_Backup_Action);
    Guard::connect(pm_Backup, &SelectablePopupMenu::Change, this, &BackupPage::pm_Backup_Change);
    Guard::connect(pb_Restore, &QPushButton::clicked, this, &BackupPage::pb_Restore_Action);
}

// Rebuilds the menu from the folder, which drops the earlier choice. The direct call at the end
// brings the Restore button into line with the cleared selection without relying on a signal from
// setListIndex. A folder that can't be found is not reported here; that waits until a backup or
// restore is started.
void BackupPage::fill() {
    pm_Backup->DeleteAllRows();
    const QString folder = SafeFiles::documentsFolder();
    for (const QString& name : BackupRestore::list(folder))
        pm_Backup->AddRow(name);
    pm_Backup->setListIndex(-1);
    pm_Backup_Change();
}

void BackupPage::pb_Backup_Action() {
    BackupSync();
}

void BackupPage::pm_Backup_Change() {
    pb_Restore->setEnabled(pm_Backup->ListIndex() >= 0);
}

// Reached from the page's own button and from MainWindow::BackupSync, so the page need not be the
// one on show. It returns after the outcome has been reported.
void BackupPage::BackupSync() {
    QString reason;
    const QString folder = SafeFiles::documentsFolder(&reason);
    // An empty path means that there is no folder to write to; the reason filled in by
    // documentsFolder becomes part of the message.
    if (folder.isEmpty()) {
        mServices.beep();
        mServices.message(Strings::kError_Backup() + Strings::kBackup_NoDocuments().arg(reason), {},
                          Services::Icon::Stop);
        return;
    }
    BackupRestore::Outcome outcome;
    {
        // The inner block ends the progress display before the result is reported, so the two are
        // never up together. The display belongs to the active window, or to this page's own
        // window when the application has no active one.
        OperationProgress progress(QApplication::activeWindow() ? QApplication::activeWindow()
                                                                : window(),
                                   Strings::kBackup_Progress());
        outcome = BackupRestore::backup(mCore, folder, mServices.now(), progress.callback());
    }
    // A failure beeps and gives its reason, whereas a cancel was the user's own wish and gets a
    // quieter message without a beep.
    switch (outcome.status) {
    case BackupRestore::Status::Done:
        mServices.message(Strings::kPrefs_BackupFinished() + outcome.fileName);
        break;
    case BackupRestore::Status::Failed:
        mServices.beep();
        mServices.message(Strings::kError_Backup() + outcome.reason, {}, Services::Icon::Stop);
        break;
    case BackupRestore::Status::Cancelled:
        mServices.message(Strings::kBackup_Cancelled(), {}, Services::Icon::Caution);
        break;
    }
}

// Tells whether a visible top-level window other than the one holding this page is open. Hidden
// windows don't count, so a dialog that is kept for reuse doesn't block a restore once it has been
// closed.
bool BackupPage::otherWindowsOpen() const {
    const QWidget* main = window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other == main || !other->isVisible())
            continue;
        // windowType gives the kind of window without its other flags, so each case compares with
        // exactly one kind. A tool palette counts as open, a popup menu doesn't.
        switch (other->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            return true;
        default:
            break; // menus, tool tips and the like
        }
    }
    return false;
}

// Goes from the cheapest test to the final step: a selection, no other windows, the user's
// consent, a folder, then the restore itself. Each of the first four can end the method before the
// database is touched.
void BackupPage::pb_Restore_Action() {
    if (pm_Backup->ListIndex() < 0)
        return;
    // Taken once at the start, so that the question, the restore and the messages all speak of the
    // same backup.
    const QString name = pm_Backup->Text();
    if (otherWindowsOpen()) {
        mServices.beep();
        mServices.message(Strings::kRestore_OtherWindows(),
                          Strings::kRestore_OtherWindowsExplanation(), Services::Icon::Caution);
        return;
    }
    // Only the Restore button lets the method go on; any other answer leaves without a further
    // message.
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, Strings::kRestore_Question().arg(name),
                        Strings::kRestore_QuestionExplanation(), Strings::kRestore(),
                        Strings::kCancel()) != Services::Action)
        return;
    QString reason;
    const QString folder = SafeFiles::documentsFolder(&reason);
    if (folder.isEmpty()) {
        mServices.message(Strings::kRestore_Failed(), Strings::kBackup_NoDocuments().arg(reason),
                          Services::Icon::Stop);
        return;
    }
    // The page may be replaced under us: a restore shows the control centre.
    const QPointer<BackupPage> self(this);
    BackupRestore::Outcome outcome;
    {
        // The display lives only for this block and is gone before the outcome is shown. The
        // question for a newer database is asked from within the restore, while the display still
        // exists.
        OperationProgress progress(window(), Strings::kRestore_Progress());
        // Cancel is the default answer: a newer version's database may hold
        // what this one cannot keep.
        const auto restoreNewer = [this, &name](qint64) {
            mServices.beep();
            return mServices.riskyQuestion(Services::Icon::Caution,
                                           Strings::kRestore_NewerQuestion().arg(name),
                                           Strings::kRestore_NewerExplanation(),
                                           Strings::kRestore_Anyway(), Strings::kCancel());
        };
        // The handler borrows the local name by reference, which holds because the call takes
        // place while this method is still running. The current time goes in as an argument, taken
        // from the services.
        outcome = BackupRestore::restore(mCore, folder, name, mServices.now(), progress.callback(),
                                         restoreNewer);
    }
    // In two cases fileName names the safety backup rather than the one restored: after success it
    // is shown in the explanation, and after a cancel it is mentioned only if it isn't empty.
    switch (outcome.status) {
    case BackupRestore::Status::Done:
        // The window has heard of the new database and shows its control
        // centre (MainWindow::DatabaseReplaced).
        mServices.message(Strings::kRestore_Done().arg(name),
                          Strings::kRestore_DoneExplanation().arg(outcome.fileName));
        break;
    case BackupRestore::Status::Failed:
        mServices.beep();
        mServices.message(Strings::kRestore_Failed(), outcome.reason, Services::Icon::Stop);
        break;
    case BackupRestore::Status::Cancelled:
        // The safety backup stays when it was written before the cancel.
        mServices.message(Strings::kRestore_Cancelled(),
                          outcome.fileName.isEmpty()
                              ? QString()
                              : Strings::kRestore_CancelledSafety().arg(outcome.fileName),
                          Services::Icon::Caution);
        break;
    }
    // A safety backup may have been written: the list shows it.
    if (self && mWindow.currentPage() == MainWindow::PageBackup)
        fill();
}
