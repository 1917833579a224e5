/*
 * Asks the user for one search text in a small modal dialog. The constructor sets up the window
 * first and then its controls, whose signals all lead to handlers here. Search, Return and Cancel
 * meet in answer(), which stores SearchText and closes with the matching result, so a caller reads
 * both after the dialog ends.
 */
#include "dialogs/SearchWindow.h"

#include "base/Guard.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "dialogs/DialogParts.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QPushButton>

using namespace FormAnchors;

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 87;
} // namespace

SearchWindow::SearchWindow(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::Layout() {
    setObjectName(QStringLiteral("SearchWindow"));
    setWindowTitle(Strings::kSearch());
    // CustomizeWindowHint drops the default title bar buttons, so only the ones listed are asked
    // for; there is no maximize button among them.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight);
    setSizeGripEnabled(false);
}

void SearchWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);

    sf_Search = new SearchControl(this);
    sf_Search->setObjectName(QStringLiteral("sf_Search"));
    sf_Search->SetPlaceHolderText(Strings::kSearch());
    sf_Search->SetHasMenu(false);
    sf_Search->SetHasCancelButton(true);
    // The whole text is reported once, when the user commits it.
    sf_Search->SetSendWholeSearchString(true);
    mForm->place(sf_Search, 20, 14, 280, 22, L | T | R, 1);

    pb_Cancel = new QPushButton(Strings::kCancel(), this);
    pb_Cancel->setObjectName(QStringLiteral("pb_Cancel"));
    pb_Cancel->setToolTip(Strings::kCancel2Help());
    // Buttons in a QDialog are auto-default and would take over Return while focused; this keeps
    // pb_Search the default.
    pb_Cancel->setAutoDefault(false);
    mForm->place(pb_Cancel, 120, 47, 88, 20, R | B, 2);

    pb_Search = new QPushButton(Strings::kSearch(), this);
    pb_Search->setObjectName(QStringLiteral("pb_Search"));
    pb_Search->setToolTip(Strings::kSearch2Help());
    pb_Search->setDefault(true);
    pb_Search->setEnabled(false);
    mForm->place(pb_Search, 220, 47, 80, 20, R | B, 3);

    Guard::connect(sf_Search, &QLineEdit::textChanged, this, &SearchWindow::sf_Search_TextChange);
    Guard::connect(sf_Search, &QLineEdit::returnPressed, this, &SearchWindow::sf_Search_Search);
    Guard::connect(pb_Search, &QPushButton::clicked, this, &SearchWindow::pb_Search_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &SearchWindow::pb_Cancel_Action);
    sf_Search->setFocus();
}

void SearchWindow::sf_Search_TextChange() {
    // The first change enables the button and nothing disables it again, even when the field is
    // emptied.
    pb_Search->setEnabled(true);
}

void SearchWindow::sf_Search_Search() {
    answer(sf_Search->Text(), true);
}

void SearchWindow::pb_Search_Action() {
    answer(sf_Search->Text(), true);
}

void SearchWindow::pb_Cancel_Action() {
    answer(QString(), false);
}

// One Return can arrive twice. The first call hides the dialog with result Accepted (1), so the
// second finds it hidden with a nonzero result and stops. A dialog not yet shown has result 0 and
// still passes.
void SearchWindow::answer(const QString& text, bool accepted) {
    if (!isVisible() && result() != 0)
        return; // closed already (Return reaches the field and the default button)
    // Must precede done(), which ends exec() and tells listeners that the dialog has finished.
    SearchText = text;
    done(accepted ? Accepted : Rejected);
}

bool SearchWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool SearchWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}
