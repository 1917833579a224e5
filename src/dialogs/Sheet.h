#pragma once

// The small dialogs are sheets: shown within a window they hold only that
// window until they close (window-modal), shown on their own they hold the
// whole program (application-modal). Call once the parent is set.

#include <QDialog>

inline void makeSheet(QDialog& dialog) {
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
}
