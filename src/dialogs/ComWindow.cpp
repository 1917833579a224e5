/*
 * Edits one way of reaching a person, as a kind and a number, and writes it through ComStore. The
 * caller starts with NewCom or EditCom, which remember the person, refill the kind popup and set
 * the entry's GUID and the mode that Save follows. The enabled state of pb_Save is itself the
 * record of unsaved changes: both change handlers switch it on, and the two starting methods
 * switch it off as their last step on success. Closing by either button passes through done().
 */
#include "dialogs/ComWindow.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/ComStore.h"
#include "db/ValueListStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"

using namespace FormAnchors;

// The kind popup is still empty after building; NewCom and EditCom fill it, so one of them must
// run before the dialog is shown.
ComWindow::ComWindow(DatabaseProvider& database, Services& services, QWidget* parent)
    : QDialog(parent), mDatabase(database), mServices(services) {
    Layout();
    CreateControls();
}

ComWindow::~ComWindow() = default;

void ComWindow::Layout() {
    setObjectName(QStringLiteral("ComWindow"));
    setWindowTitle(Strings::kCommunication());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    makeSheet(*this);
    setFixedSize(kWidth, kHeight);
}

void ComWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);
    FormLayout& form = *mForm;

    lbl_Kind = DialogParts::label(this, "lbl_Kind", Strings::kCom_Kind());
    form.place(lbl_Kind, 20, 21, 152, 20, L | T);
    pm_Kind = new SelectablePopupMenu(this);
    pm_Kind->setObjectName(QStringLiteral("pm_Kind"));
    pm_Kind->setToolTip(Strings::kCom_KindHelp());
    pm_Kind->setInitialValue(Strings::kVL_PeopleCom());
    pm_Kind->setListIndex(0);
    form.place(pm_Kind, 184, 20, 160, 20, L | T | R, 2);

    lbl_Number = DialogParts::label(this, "lbl_Number", Strings::kCom_Number());
    form.place(lbl_Number, 20, 54, 152, 20, L | T);
    tf_Number = DialogParts::textField(this, "tf_Number", Strings::kCom_NumberHelp());
    form.place(tf_Number, 184, 53, 276, 22, L | T | R, 4);

    pb_Cancel = DialogParts::button(this, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 280, 87, 88, 20, R | B, 5);
    pb_Save = DialogParts::button(this, "pb_Save", Strings::kSave(), Strings::kSaveHelp());
    pb_Save->setDefault(true);
    pb_Save->setEnabled(false);
    form.place(pb_Save, 380, 87, 80, 20, R | B, 6);

    // Connected once the controls exist, because both change handlers use pb_Save.
    Guard::connect(pm_Kind, &SelectablePopupMenu::Change, this, &ComWindow::pm_Kind_Change);
    Guard::connect(tf_Number, &QLineEdit::textChanged, this, &ComWindow::tf_Number_TextChange);
    Guard::connect(pb_Save, &QPushButton::clicked, this, &ComWindow::pb_Save_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &ComWindow::pb_Cancel_Action);
}

void ComWindow::NewCom(const QString& peopleGUID) {
    mCurrentPeopleGUID = peopleGUID;
    LoadValuelist();
    pm_Kind->setFocus();
    mNew = true;
    // The key is fixed here and not at saving, so a Save repeated after a refused insert uses the
    // same GUID.
    mCurrentComGUID = Guid::make(); // used only if the entry is saved
    // Must stay behind LoadValuelist: a Change raised while the popup is refilled would enable
    // Save on an untouched entry.
    pb_Save->setEnabled(false);
}

// When the row is gone, the person and the popup have already been replaced, while mNew,
// mCurrentComGUID and the number keep their earlier values. The dialog is then not fit to be shown
// without another NewCom or EditCom.
bool ComWindow::EditCom(const QString& comGUID, const QString& peopleGUID) {
    mCurrentPeopleGUID = peopleGUID;
    LoadValuelist();
    const std::optional<ComStore::Entry> entry = ComStore(mDatabase.database()).get(comGUID);
    if (!entry) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    // Needs the filled popup: LoadValuelist deletes the rows and clears the selection, so running
    // it later would lose the stored kind.
    pm_Kind->SelectValueOrKeep(entry->kind);
    tf_Number->setText(entry->number);
    mCurrentComGUID = entry->guid;
    mNew = false;
    // Last: filling the fields raised their change handlers.
    pb_Save->setEnabled(false);
    return true;
}

// Leaves no row selected, so a new entry starts without a kind. The rows are deleted first, which
// keeps repeated calls from doubling them.
void ComWindow::LoadValuelist() {
    pm_Kind->setEnabled(false);
    pm_Kind->DeleteAllRows();
    const QStringList kinds =
        ValueListStore(mDatabase.database()).entriesAsEntered(Strings::kVL_PeopleCom());
    for (const QString& kind : kinds)
        pm_Kind->AddRow(kind);
    pm_Kind->setListIndex(-1);
    pm_Kind->setEnabled(true);
}

// One change is enough and blanks are not checked: a chosen kind with an empty number can be
// saved.
void ComWindow::tf_Number_TextChange() {
    pb_Save->setEnabled(true);
}

void ComWindow::pm_Kind_Change() {
    pb_Save->setEnabled(true);
}

void ComWindow::pb_Save_Action() {
    // Stops a direct call of this public method from writing an unchanged entry.
    if (!pb_Save->isEnabled())
        return;
    const QString kind = pm_Kind->Text();
    const QString number = tf_Number->text();
    ComStore store(mDatabase.database());
    try {
        // Only the insert hands over the person's GUID; an update is addressed by the entry's GUID
        // and carries just the kind and the number.
        if (mNew)
            store.insert({mCurrentComGUID, mCurrentPeopleGUID, kind, number});
        else
            store.update(mCurrentComGUID, kind, number);
    } catch (const DatabaseError& error) {
        // The dialog stays open with the input; a second Save repeats it.
        mServices.writeFailed(
            WriteErrors::line(mNew ? WriteErrors::Inserting : WriteErrors::Updating,
                              QStringLiteral("com"), {}),
            error);
        return;
    }
    accept();
}

void ComWindow::pb_Cancel_Action() {
    reject();
}

// Both accept() and reject() arrive here. pb_Save is still enabled after a successful save, so the
// helper is given the result as well to tell the two closings apart.
void ComWindow::done(int result) {
    Guard::run([&] {
        DialogParts::closingWithEntries(*this, result, pb_Save, mServices);
        QDialog::done(result);
    });
}

bool ComWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool ComWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}
