/*
 * Runs a small dialog through which one breed is typed in and written to the database. The
 * constructor builds the controls and fills the genre popup; after that the caller must use
 * NewBreed or EditBreed, which choose insert or update and reset the edited flag. Each change of a
 * field goes through changed() to updateSave(), which alone decides whether Save is enabled once
 * the dialog is in use. Save writes through BreedStore, announces the change and accepts;
 * accepting and rejecting both end in done().
 */
#include "dialogs/BreedWindow.h"

#include "app/AppCore.h"
#include "app/TableChanges.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/BreedStore.h"
#include "db/ValueListStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"

#include <QPointer>

using namespace FormAnchors;

// The order matters: Event_Open fills pm_Genre, which CreateControls makes, and CreateControls
// places the controls in the size that Layout fixes.
BreedWindow::BreedWindow(DatabaseProvider& database, Services& services, TableChanges& changes,
                         QWidget* parent)
    : QDialog(parent), mDatabase(database), mServices(services), mChanges(changes) {
    Layout();
    CreateControls();
    Event_Open();
}

BreedWindow::~BreedWindow() = default;

void BreedWindow::Layout() {
    setObjectName(QStringLiteral("BreedWindow"));
    setWindowTitle(Strings::kGenre_Breed());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    makeSheet(*this);
    setFixedSize(kWidth, kHeight);
}

void BreedWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);
    FormLayout& form = *mForm;

    lbl_Genre = DialogParts::label(this, "lbl_Genre", Strings::kPet_Genre());
    form.place(lbl_Genre, 20, 21, 100, 20, L | T);
    pm_Genre = new SelectablePopupMenu(this);
    pm_Genre->setObjectName(QStringLiteral("pm_Genre"));
    pm_Genre->setToolTip(Strings::kPet_GenreHelp());
    pm_Genre->setInitialValue(Strings::kList_Genre());
    pm_Genre->setListIndex(0);
    form.place(pm_Genre, 132, 20, 160, 20, L | T, 2);

    lbl_Breed = DialogParts::label(this, "lbl_Breed", Strings::kPet_Breed());
    form.place(lbl_Breed, 20, 54, 100, 20, L | T);
    tf_Breed = DialogParts::textField(this, "tf_Breed", Strings::kPet_BreedFieldHelp());
    form.place(tf_Breed, 132, 53, 248, 22, L | T | R, 4);

    pb_Cancel = DialogParts::button(this, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 200, 87, 88, 20, R | B, 5);
    pb_Save = DialogParts::button(this, "pb_Save", Strings::kSave(), Strings::kSaveHelp());
    pb_Save->setDefault(true);
    pb_Save->setEnabled(false);
    // Both buttons hang on the right and bottom edges: 300 + 80 = 380 leaves 20 points to the
    // width of 400, and Cancel ends at 288, 12 points before Save.
    form.place(pb_Save, 300, 87, 80, 20, R | B, 6);

    // Connected last, since either change handler reaches updateSave(), which reads pm_Genre,
    // tf_Breed and pb_Save and so needs them made.
    Guard::connect(pm_Genre, &SelectablePopupMenu::Change, this, &BreedWindow::pm_Genre_Change);
    Guard::connect(tf_Breed, &QLineEdit::textChanged, this, &BreedWindow::tf_Breed_TextChange);
    Guard::connect(pb_Save, &QPushButton::clicked, this, &BreedWindow::pb_Save_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &BreedWindow::pb_Cancel_Action);
}

void BreedWindow::Event_Open() {
    LoadValuelist();
}

// Emptying the popup first lets the method run again without doubling the entries.
void BreedWindow::LoadValuelist() {
    pm_Genre->DeleteAllRows();
    const QStringList genres =
        ValueListStore(mDatabase.database()).entriesAsEntered(Strings::kVL_PetGenre());
    for (const QString& genre : genres)
        pm_Genre->AddRow(genre);
    pm_Genre->setListIndex(-1); // a new dialog shows no genre
}

// The fields are not cleared here, so a blank form needs a newly built dialog. Resetting mEdited
// keeps Save disabled whatever the fields hold.
void BreedWindow::NewBreed() {
    pm_Genre->setFocus();
    mNew = true;
    mEdited = false;
    updateSave();
}

// The row is read before anything is touched: when it is gone, the fields, the key and the mode of
// a dialog already showing another breed stay as they were.
bool BreedWindow::EditBreed(qint64 id) {
    const std::optional<BreedStore::Breed> row = BreedStore(mDatabase.database()).get(id);
    if (!row) {
        mServices.message(Strings::kError_RowGone());
        return false;
    }
    pm_Genre->SelectValueOrKeep(row->genre);
    tf_Breed->setText(row->breed);
    // Despite its name this is the key of the breed row, not of a genre.
    GenreID = row->id;
    mNew = false;
    // Last: filling the fields raised their change handlers.
    mEdited = false;
    updateSave();
    return true;
}

void BreedWindow::tf_Breed_TextChange() {
    changed();
}

void BreedWindow::pm_Genre_Change() {
    changed();
}

// Typing the old text back does not undo this: mEdited stays true until the next NewBreed or
// EditBreed.
void BreedWindow::changed() {
    mEdited = true;
    updateSave();
}

void BreedWindow::updateSave() {
    // A breed without a genre or a name would be offered as a blank choice.
    pb_Save->setEnabled(mEdited && !pm_Genre->Text().trimmed().isEmpty() &&
                        !tf_Breed->text().trimmed().isEmpty());
}

void BreedWindow::pb_Save_Action() {
    // The method is public, so a direct call while Save is disabled must not write either.
    if (!pb_Save->isEnabled())
        return;
    const QString genre = pm_Genre->Text();
    const QString breed = tf_Breed->text();
    BreedStore store(mDatabase.database());
    try {
        if (mNew)
            store.insert(genre, breed);
        else
            store.update(GenreID, genre, breed);
    } catch (const DatabaseError& error) {
        // The dialog stays open with the input, for another try or Cancel.
        mServices.writeFailed(
            WriteErrors::line(mNew ? WriteErrors::Inserting : WriteErrors::Updating,
                              QStringLiteral("breed"), {}),
            error);
        return;
    }
    // Reached only after a successful write; a refused one has returned above, so listeners do not
    // reread for nothing.
    mChanges.announce(TableChanges::Table::Breed);
    accept();
}

void BreedWindow::pb_Cancel_Action() {
    reject();
}

// QDialog sends accept() and reject() through here. The result goes to the helper along with
// pb_Save because the button is still enabled after a successful save and cannot tell saved from
// unsaved alone.
void BreedWindow::done(int result) {
    Guard::run([&] {
        DialogParts::closingWithEntries(*this, result, pb_Save, mServices);
        QDialog::done(result);
    });
}

bool BreedWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool BreedWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}
