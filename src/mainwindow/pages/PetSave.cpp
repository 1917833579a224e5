// The animal record's new record, its input check, its save and its animal
// number.

#include "mainwindow/pages/PetPage.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FieldFocus.h"
#include "controls/FormChecks.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "db/PetCheck.h"
#include "db/PetNumbering.h"
#include "db/PetStore.h"
#include "db/WriteErrors.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetIntakeBlocks.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "mainwindow/pages/PetListTabs.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// ---------------------------------------------------------------- new record

void PetPage::Pet_New() {
    // Disabling the fields below takes the focus from the one being typed
    // into; it gets it back at the end.
    const QPointer<QWidget> before = QApplication::focusWidget();
    // Unsaved edits of the record shown are saved or given up first; a save
    // that fails keeps that record on the page.
    if (!mWindow.SaveChangedOrStay())
        return;
    mWindow.showPageNow(MainWindow::PagePet);
    // Entries added on the value-list page since the start come in here.
    refillValueLists(true);

    setFillControlsEnabled(false);
    pb_SavePet->setEnabled(false);
    mKeptDates.clear();
    for (const Field& field : mFields) {
        switch (field.kind) {
        case FieldKind::TextField:
            static_cast<QLineEdit*>(field.control)->clear();
            break;
        case FieldKind::TextArea:
            static_cast<TextArea*>(field.control)->SetText(QString());
            break;
        case FieldKind::Popup:
            // The empty row where the popup has one (the recheck's), else
            // none; a stored text kept for the last animal goes.
            static_cast<SelectablePopupMenu*>(field.control)->SelectValueOrKeep(QString());
            break;
        case FieldKind::Date:
            static_cast<DateControl*>(field.control)->SetNoDate();
            break;
        case FieldKind::Check:
            static_cast<QCheckBox*>(field.control)->setChecked(false);
            break;
        }
    }
    // A new record started before and never saved is given up.
    leaveUnsaved();
    mWindow.mCurrentPetGUID.clear();
    mCurrentRefID.clear();
    mCurrentTransporterGUID.clear();
    for (myListBox* list : subLists())
        list->DeleteAllRows();
    pictures->cv_Drop->setVisible(true);

    const QString guid = Guid::make();
    mWindow.mCurrentPetGUID = guid;
    mShownGUID = guid;
    intake->pm_pet_Registry->SelectValue(mShelter.shelterPetRegister());

    // Nothing of the animal shown before stays on the page: title, registry
    // reference, days in the shelter, people, picture.
    lbl_TitlePet->clear();
    intake->lbl_TASSORefID->clear();
    intake->lbl_pet_Stay->clear();
    intakeBlocks->clear();
    DropPic = QImage();
    data->cv_PetPic->update();
    data->pb_Browser->setEnabled(false);

    setFillControlsEnabled(true);
    // Entries of the sub-lists need a stored animal.
    for (SegmentedButton* button : subListButtons())
        button->setEnabled(false);
    mNewPet = true;
    // The day of intake is today; set while the field is enabled, it makes
    // the new record count as changed.
    intake->dc_pet_IntakeDay->SetDate(mServices.today());
    lbl_pet_StateText->setText(Strings::kRecord_New());
    focusShownTab(before);
}

void PetPage::focusShownTab(QWidget* before) {
    FieldFocus::keepKeysOnTab(tp_Pet->currentWidget(), before, mFields, tp_Pet);
}

void PetPage::leaveUnsaved() {
    if (!mNewPet)
        return;
    const QString guid = mShownGUID;
    mNewPet = false;
    // Gone for good: the record page leads to the list rather than to an
    // animal that is not there.
    if (mWindow.mCurrentPetGUID == guid)
        mWindow.mCurrentPetGUID.clear();
    try {
        PetStore(mDatabase.database()).discardUnsaved(guid);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::DeletingFrom, QStringLiteral("picture"), {}), error);
    }
}

// ---------------------------------------------------------------- the check

void PetPage::Pet_Validate() {
    using Field = PetCheck::Field;
    // A date still being typed is read (or refused) first, whichever way the
    // save was reached: a menu leaves the focus where it was.
    const bool refusedDates = FormChecks::datesRefused(*this);
    SelectablePopupMenu* breed = data->pm_pet_Breed;
    const PetCheck::Input input{
        data->tf_pet_Name->text(),  data->pm_pet_Genre->Text(),       breed->Text(),
        data->pm_pet_State->Text(), data->tf_pet_Transponder->text(), breed->RowCount() > 0};
    const QList<FormRules::Rule<Field>> failing = PetCheck::failingRules(input);
    ErrorProvider& marks = *mWindow.ErrorProvider1;
    for (const FormRules::Rule<Field>& rule : failing)
        if (rule.field == Field::Transponder)
            // Right of the look-up button "?", which the mark would cover.
            marks.SetMarkBeside(data->tf_pet_Transponder, data->pb_pet_Transponder);
    mWindow.mValidate = FormChecks::check<Field>(
        mServices, marks, failing,
        [&](Field field) -> QWidget* {
            switch (field) {
            case Field::Name:
                return data->tf_pet_Name;
            case Field::Genre:
                return data->pm_pet_Genre;
            case Field::Breed:
                return data->pm_pet_Breed;
            case Field::State:
                return data->pm_pet_State;
            case Field::Transponder:
                return data->tf_pet_Transponder;
            }
            return nullptr;
        },
        FormChecks::Skip::Nothing, refusedDates);
}

// ---------------------------------------------------------------- the save

QHash<QString, QString> PetPage::rowValues() const {
    QHash<QString, QString> values;
    values.reserve(int(mFields.size()) + 1);
    for (const Field& field : mFields)
        values.insert(QString::fromLatin1(field.column), fieldValue(field));
    values.insert(QStringLiteral("transport_peopleGUID"), mCurrentTransporterGUID);
    return values;
}

QByteArray PetPage::pictureBytes() const {
    if (DropPic.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DropPic.save(&buffer, "PNG");
    return png;
}

bool PetPage::Pet_Save() {
    Pet_Validate();
    if (mWindow.mValidate != 0) {
        mServices.beep();
        return false;
    }
    const QHash<QString, QString> values = rowValues();
    try {
        PetStore store(mDatabase.database());
        if (mNewPet) {
            // The number, the row and a picture dropped meanwhile: all or
            // nothing.
            // An agent picked meanwhile is stored with the row.
            store.insert(
                mShownGUID, [this] { return Pet_CalculateNumber(); }, values, pictureBytes(),
                mCurrentAgentGUID);
        } else {
            store.update(mShownGUID, values);
        }
    } catch (const DatabaseError& error) {
        // The record stays as it is, still new when it was: the next save
        // tries again.
        mServices.writeFailed(
            WriteErrors::line(mNewPet ? WriteErrors::Inserting : WriteErrors::Updating,
                              QStringLiteral("pet"), {}),
            error);
        return false;
    }
    showSaved();
    return true;
}

void PetPage::showSaved() {
    mNewPet = false;
    // A kept date that the user replaced is stored as the field shows it now.
    for (auto kept = mKeptDates.begin(); kept != mKeptDates.end();) {
        if (kept.value().text(*static_cast<const DateControl*>(kept.key())))
            ++kept;
        else
            kept = mKeptDates.erase(kept);
    }
    mWindow.ErrorProvider1->ClearAll();
    mWindow.reload_LB_Pet = true;
    mWindow.mChanged = false;
    lbl_pet_StateText->setText(Strings::kRecord_Saved());
    pb_SavePet->setEnabled(false);
    const QList<SegmentedButton*> buttons = subListButtons();
    for (SegmentedButton* button : buttons)
        button->setEnabled(true);
    for (SegmentedButton* button : buttons)
        button->SetSegmentEnabled(0, true);
    lbl_TitlePet->setText(data->tf_pet_Name->text() + QStringLiteral(" (") +
                          data->pm_pet_Genre->Text() + QStringLiteral(" - ") +
                          data->pm_pet_Breed->Text() + QLatin1Char(')'));
}

// ---------------------------------------------------------------- the number

QString PetPage::Pet_CalculateNumber() {
    // The day the field shows; a new record always shows one (today unless
    // the user chose another).
    QDate day = intake->dc_pet_IntakeDay->DateValue();
    if (!day.isValid())
        day = mServices.today();
    PetStore store(mDatabase.database());
    return PetNumbering::next(store, mShelter.shelterNumbering(), day, data->pm_pet_Genre->Text());
}
