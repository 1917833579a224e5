/*
 * Edits the text of one value-list entry and writes it through ValueListStore. NewValue or
 * EditValue has to run before the dialog is used: they set mNew, which chooses between insert and
 * rename, and reset mEdited. After that a change of the text sets mEdited, updateSave works out
 * the state of the Save button, and pb_Save_Action goes by that state. Saving and cancelling both
 * end in done.
 */
#include "dialogs/ValueWindow.h"

#include "app/AppCore.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/ValueListStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/PagesStrings.h"

using namespace FormAnchors;

ValueWindow::ValueWindow(DatabaseProvider& database, Services& services, QWidget* parent)
    : QDialog(parent), mDatabase(database), mServices(services) {
    Layout();
    CreateControls();
}

ValueWindow::~ValueWindow() = default;

void ValueWindow::Layout() {
    setObjectName(QStringLiteral("ValueWindow"));
    setWindowTitle(Strings::kValue());
    // With CustomizeWindowHint the default hints no longer apply, so the title bar gets no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    makeSheet(*this);
    setFixedSize(kWidth, kHeight);
}

void ValueWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);
    FormLayout& form = *mForm;

    lbl_Value = DialogParts::label(this, "lbl_Value", Strings::kValue());
    form.place(lbl_Value, 20, 21, 80, 20, L | T);
    tf_Value = DialogParts::textField(this, "tf_Value", Strings::kValue_Help());
    form.place(tf_Value, 112, 20, 268, 22, L | T | R, 1);
    pb_Cancel = DialogParts::button(this, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 200, 53, 88, 20, B | R, 2);
    pb_Save = DialogParts::button(this, "pb_Save", Strings::kSave(), Strings::kSaveHelp());
    // As the default button it is pressed by Return in the text field; while it is disabled,
    // Return saves nothing.
    pb_Save->setDefault(true);
    pb_Save->setEnabled(false);
    form.place(pb_Save, 300, 54, 80, 20, B | R, 3);

    Guard::connect(tf_Value, &QLineEdit::textChanged, this, &ValueWindow::tf_Value_TextChange);
    Guard::connect(pb_Save, &QPushButton::clicked, this, &ValueWindow::pb_Save_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &ValueWindow::pb_Cancel_Action);
}

// Does not clear the text field, so it expects a freshly built dialog.
void ValueWindow::NewValue(const QString& listKey) {
    mValue = listKey;
    tf_Value->setFocus();
    mNew = true;
    mEdited = false;
    updateSave();
}

// A rename goes by the entry's ID alone; the list key is kept in mValue but used just for inserts.
// When the row is missing, mValue has changed already and the field has not.
bool ValueWindow::EditValue(qint64 id, const QString& listKey) {
    mValue = listKey;
    const std::optional<ValueListStore::Entry> entry = ValueListStore(mDatabase.database()).get(id);
    if (!entry) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    tf_Value->setText(entry->name);
    mCurrentValueID = entry->id;
    mNew = false;
    // Last: filling the field raised its change handler.
    mEdited = false;
    updateSave();
    return true;
}

void ValueWindow::tf_Value_TextChange() {
    mEdited = true;
    updateSave();
}

// Typing the old text back still counts as an edit, because the texts are not compared. A single
// blank keeps Save disabled; " a" enables it and is stored with its blank.
void ValueWindow::updateSave() {
    // A blank entry would be offered as a choice that says nothing.
    pb_Save->setEnabled(mEdited && !tf_Value->text().trimmed().isEmpty());
}

void ValueWindow::pb_Save_Action() {
    if (!pb_Save->isEnabled())
        return;
    ValueListStore store(mDatabase.database());
    // accept stands after the try block, so a DatabaseError can never close the dialog as saved.
    try {
        if (mNew)
            store.insert(mValue, tf_Value->text());
        else
            store.rename(mCurrentValueID, tf_Value->text());
    } catch (const DatabaseError& error) {
        // The dialog stays open with the input, for another try or Cancel.
        mServices.writeFailed(
            WriteErrors::line(mNew ? WriteErrors::Inserting : WriteErrors::Updating,
                              QStringLiteral("valuelist"), {}),
            error);
        return;
    }
    accept();
}

void ValueWindow::pb_Cancel_Action() {
    reject();
}

// Escape gets here through reject without passing a Guard connection, so the body has a guard of
// its own. The check for unsaved entries comes before QDialog::done, while the dialog is still
// open.
void ValueWindow::done(int result) {
    Guard::run([&] {
        DialogParts::closingWithEntries(*this, result, pb_Save, mServices);
        QDialog::done(result);
    });
}

// Declared Q_INVOKABLE and so callable by name at run time; the compiler would not notice such a
// caller after a rename.
bool ValueWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool ValueWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}
