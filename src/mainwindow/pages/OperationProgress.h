#pragma once

// The progress of a backup or restore: a dialog that shows itself once the
// work has lasted half a second, with a Cancel button that only a click or
// Escape presses (Return, Enter and Space leave the work running); the
// program's other windows wait meanwhile, and the window that was in front
// comes back to the front when it closes. callback() is what the work
// reports to.

#include "app/BackupRestore.h"

#include <QPointer>
#include <QProgressDialog>

class OperationProgress {
public:
    static constexpr int kShowAfterMs = 500;

    OperationProgress(QWidget* parent, const QString& text);
    ~OperationProgress();
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;

    // Takes `done` of `total`, lets the window draw and answers false once
    // the user has cancelled.
    BackupRestore::Progress callback();
    QProgressDialog& dialog() { return mDialog; }

private:
    QProgressDialog mDialog;
    QPointer<QWidget> mReturnTo; // the window in front when the work began
};
