/*
 * Builds a static page of a heading, a button and a wrapped help text, and passes a click on the
 * button to the dialog factory. The page holds no state of its own beyond the factory reference,
 * so the factory has to outlive it.
 */
#include "mainwindow/pages/TassoPage.h"

#include "base/Guard.h"
#include "controls/FormLayout.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/RegistryStrings.h"

#include <QLabel>
#include <QPushButton>

using namespace FormAnchors;
using Style = AdminPageParts::LabelStyle;

TassoPage::TassoPage(MainWindow&, DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), mDialogs(dialogs) {
    setObjectName(QStringLiteral("TassoPage"));
    CreateControls(form);
}

TassoPage::~TassoPage() = default;

void TassoPage::CreateControls(FormLayout& form) {
    lbl_Tasso = AdminPageParts::label(this, "lbl_Tasso", Strings::kTasso(), Style::Left);
    form.place(lbl_Tasso, 228, 20, 120, 20, L | T, 0, NoTabStop);
    pb_Tasso = new QPushButton(Strings::kPrefs_Tasso(), this);
    pb_Tasso->setObjectName(QStringLiteral("pb_Tasso"));
    pb_Tasso->setToolTip(Strings::kPrefs_TassoHelp());
    // An auto-default button can answer Return while it has the focus in a dialog; this one is
    // left to explicit presses.
    pb_Tasso->setAutoDefault(false);
    form.place(pb_Tasso, 228, 52, 156, 20, L | T, 3);
    Label1 =
        AdminPageParts::label(this, "Label1", Strings::kTasso_Help(), Style::Left | Style::Wrapped);
    // Anchored on all four sides, so the text area grows with the page while the heading and
    // button keep their place.
    form.place(Label1, 558, 52, 446, 696, L | T | R | B, 4, NoTabStop);

    Guard::connect(pb_Tasso, &QPushButton::clicked, this, &TassoPage::pb_Tasso_Action);
}

void TassoPage::pb_Tasso_Action() {
    mDialogs.tassoRegister();
}
