#include "controls/ProgressCancel.h"

#include <QProgressDialog>
#include <QPushButton>

namespace ProgressCancel {

void install(QProgressDialog& dialog, const QString& caption) {
    // The dialog's own button, made here when it has none: a button set in
    // its place would leave the dialog a second Escape shortcut, and two
    // make Escape do nothing.
    dialog.setCancelButtonText(caption);
    const QList<QPushButton*> buttons =
        dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    for (QPushButton* button : buttons) {
        // Not the default alone: a focused button takes Space all the same.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace ProgressCancel
