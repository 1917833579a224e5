/*
 * Supplies the window frame, the two buttons and the choice handling that picker dialogs build on.
 * A derived class calls addButtons(), then reports its list through selectionChanged(), which
 * keeps SearchText current; closing by Choose keeps that text and rejecting empties it.
 */
#include "dialogs/PickerWindow.h"

#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/RemindersStrings.h"

#include <QPushButton>

using namespace FormAnchors;

PickerWindow::PickerWindow(DatabaseProvider& database, Services& services, QWidget* parent,
                           const char* name, int width, int height)
    : QDialog(parent), mDatabase(database), mServices(services) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(Strings::kSearch());
    // CustomizeWindowHint drops the default title bar buttons, so just the ones named here are
    // asked for; setWindowFlags() replaces the whole set, so flags set earlier would be lost.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    makeSheet(*this);
    setMinimumSize(width, height);
    setMaximumSize(32000, 32000);
    resize(width, height);
    mForm = new FormLayout(this, width, height);
}

PickerWindow::~PickerWindow() = default;

void PickerWindow::addButtons(int cancelLeft, int chooseLeft, int top) {
    pb_Cancel = DialogParts::button(this, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    mForm->place(pb_Cancel, cancelLeft, top, 88, 20, R | B, 3);
    pb_Choose = DialogParts::button(this, "pb_Choose", Strings::kChoose(), Strings::kChooseHelp());
    pb_Choose->setDefault(true);
    pb_Choose->setEnabled(false);
    mForm->place(pb_Choose, chooseLeft, top, 80, 20, R | B, 4);
    Guard::connect(pb_Choose, &QPushButton::clicked, this, &PickerWindow::pb_Choose_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &PickerWindow::pb_Cancel_Action);
}

// Uses pb_Choose, so addButtons() must have run before. A negative index means no selection.
void PickerWindow::selectionChanged(const myListBox& list) {
    const int row = list.ListIndex();
    pb_Choose->setEnabled(row >= 0);
    SearchText = row >= 0 ? list.RowTag(row).toString() : QString();
}

bool PickerWindow::takeSelected(const myListBox& list) {
    const int row = list.ListIndex();
    if (row < 0)
        return false;
    SearchText = list.RowTag(row).toString();
    return true;
}

void PickerWindow::pb_Choose_Action() {
    // Choose is enabled by the row index alone, so a row with an empty tag can get here.
    if (SearchText.isEmpty()) {
        mServices.beep();
        return;
    }
    accept();
}

void PickerWindow::pb_Cancel_Action() {
    reject();
}

void PickerWindow::reject() {
    Guard::run([&] {
        // Only Choose and the list's own opening choose.
        SearchText.clear();
        QDialog::reject();
    });
}
