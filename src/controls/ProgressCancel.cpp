#include "controls/ProgressCancel.h"

#include <QProgressDialog>
#include <QPushButton>

namespace ProgressCancel {

void install(QProgressDialog& dialog, const QString& caption) {
    auto* button = new QPushButton(caption, &dialog);
    // Not the default alone: a focused button takes Space all the same.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    // The dialog takes it over: its click and the dialog's Escape cancel.
    dialog.setCancelButton(button);
}

} // namespace ProgressCancel
