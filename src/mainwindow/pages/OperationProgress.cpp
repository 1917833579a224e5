/*
 * Drives an application-modal progress dialog from the reports of the running work: a call of the
 * callback moves the bar, handles waiting events and answers whether to go on.
 */
#include "mainwindow/pages/OperationProgress.h"

#include "controls/ProgressCancel.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>

#include <algorithm>

OperationProgress::OperationProgress(QWidget* parent, const QString& text)
    : mDialog(parent), mReturnTo(QApplication::activeWindow()) {
    mDialog.setObjectName(QStringLiteral("OperationProgress"));
    mDialog.setWindowTitle(Strings::kSoftware_Version());
    mDialog.setLabelText(text);
    ProgressCancel::install(mDialog, Strings::kCancel());
    mDialog.setWindowModality(Qt::ApplicationModal);
    mDialog.setMinimumDuration(kShowAfterMs);
    // Reaching 1000 must neither close nor reset the dialog: it stays until the destructor closes
    // it.
    mDialog.setAutoClose(false);
    mDialog.setAutoReset(false);
    mDialog.setRange(0, 1000);
    mDialog.setMinimumWidth(360);
    mDialog.setValue(0);
}

OperationProgress::~OperationProgress() {
    // Read before close(), which hides the dialog.
    const bool shown = mDialog.isVisible();
    mDialog.close();
    // Not every window system gives the focus back when a modal window goes.
    if (shown && mReturnTo && mReturnTo->isVisible())
        mReturnTo->activateWindow();
}

BackupRestore::Progress OperationProgress::callback() {
    // The callback captures this object and must not outlive it.
    return [this](qint64 done, qint64 total) {
        // In thousandths: 3 of 8 gives 375, a total of 0 gives 0. max() below keeps the bar from
        // moving back.
        const int value = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
        // The dialog appears by itself after its minimum duration.
        mDialog.setValue(std::max(value, mDialog.value()));
        QCoreApplication::processEvents();
        return !mDialog.wasCanceled();
    };
}
