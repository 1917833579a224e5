#include "mainwindow/pages/OperationProgress.h"

#include "text/strings/GeneralStrings.h"

#include <QCoreApplication>

#include <algorithm>

OperationProgress::OperationProgress(QWidget* parent, const QString& text) : mDialog(parent) {
    mDialog.setObjectName(QStringLiteral("OperationProgress"));
    mDialog.setWindowTitle(Strings::kSoftware_Version());
    mDialog.setLabelText(text);
    mDialog.setCancelButtonText(Strings::kCancel());
    mDialog.setWindowModality(Qt::ApplicationModal);
    mDialog.setMinimumDuration(kShowAfterMs);
    mDialog.setAutoClose(false);
    mDialog.setAutoReset(false);
    mDialog.setRange(0, 1000);
    mDialog.setMinimumWidth(360);
    mDialog.setValue(0);
}

OperationProgress::~OperationProgress() {
    mDialog.close();
}

BackupRestore::Progress OperationProgress::callback() {
    return [this](qint64 done, qint64 total) {
        const int value = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
        // The dialog appears by itself after its minimum duration.
        mDialog.setValue(std::max(value, mDialog.value()));
        QCoreApplication::processEvents();
        return !mDialog.wasCanceled();
    };
}
