// The animal record's commands: Save and Cancel, the people boxes of the
// intake tab with the new owner's go-to and remove buttons, Register, and
// the chip number's look-up at the registry.

#include "mainwindow/pages/PetPage.h"

#include "app/CurrentShelter.h"
#include "app/TransponderCheck.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/PictureButton.h"
#include "db/DatabaseProvider.h"
#include "db/LinkStore.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetIntakeBlocks.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/TransportStrings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// ---------------------------------------------------------------- Save and Cancel

void PetPage::pb_SavePet_Action() {
    Pet_Save();
}

void PetPage::pb_CancelPet_Action() {
    // Only the user's edits make Cancel ask; a record just started or saved
    // goes to the list, whose own question covers a new record.
    if (lbl_pet_StateText->text() == Strings::kRecord_Unsaved()) {
        mServices.beep();
        const int answer = mServices.alert(Services::Icon::Caution, Strings::kUnsaved_Warning(),
                                           Strings::kUnsaved_Explanation(), Strings::kSave(),
                                           QString(), Strings::kNoSave());
        if (answer == Services::Action) {
            // A failed save keeps the record with its edits and marks.
            if (!Pet_Save())
                return;
        } else if (answer == Services::Alternate) {
            mWindow.mChanged = false;
            pb_SavePet->setEnabled(false); // the edits are given up
        } else {
            return;
        }
    }
    mWindow.DoPanel_PetList();
    // Cancel gives up a new record that was not saved: what was stored
    // under its GUID goes with it.
    if (mWindow.currentPage() != MainWindow::PagePet)
        leaveUnsaved();
}

// ---------------------------------------------------------------- people boxes

void PetPage::Load_PeopleBlocks() {
    intakeBlocks->Load();
}

void PetPage::pb_AdopterForward_Action() {
    intakeBlocks->goTo(PetIntakeBlocks::Block::Adopter);
}

void PetPage::pb_AdopterX_Action() {
    intakeBlocks->remove(PetIntakeBlocks::Block::Adopter);
}

// ---------------------------------------------------------------- registry

void PetPage::pb_Register_Action() {
    if (mShownGUID.isEmpty())
        return;
    // The registration windows read the animal's stored row: a new record is
    // stored first.
    if (mNewPet && !Pet_Save())
        return;
    const QString guid = mShownGUID;
    if (!mShelter.registryKey().isEmpty()) {
        QPointer<PetPage> page(this);
        mDialogs.tassoPet(QString(), guid, mCurrentRefID, [page](const QString& pet) {
            if (page)
                page->Registration_Stored(pet);
        });
    } else {
        mDialogs.registerPet(guid, intake->pm_pet_Registry->Text());
    }
}

void PetPage::Registration_Stored(const QString& guid) {
    if (guid.isEmpty() || guid != mShownGUID || mNewPet)
        return;
    const PetStore::Registration stored = PetStore(mDatabase.database()).registration(guid);
    // Shown as a load shows them: no edit of the record.
    for (const auto& [control, text] :
         {std::pair<QWidget*, QString>{intake->pm_pet_Registry, stored.registry},
          {intake->dc_pet_DOR, stored.day}}) {
        const Field* row = field(control);
        const bool enabled = control->isEnabled();
        control->setEnabled(false);
        mKeptDates.remove(control);
        loadField(*row, text);
        control->setEnabled(enabled);
    }
    mCurrentRefID = stored.reference;
    intake->lbl_TASSORefID->setText(
        stored.reference.isEmpty() ? QString()
                                   : QStringLiteral("TASSO Referenznummer: ") + stored.reference);
}

// ---------------------------------------------------------------- chip number

void PetPage::pb_pet_Transponder_Action() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TransponderCheck::Outcome outcome =
        mWindow.TASSOCheck->check(data->tf_pet_Transponder->text());
    QGuiApplication::restoreOverrideCursor();

    using Outcome = TransponderCheck::Outcome;
    switch (outcome) {
    case Outcome::NotSetUp:
        mServices.beep();
        mServices.message(Strings::kPet_TransponderCheckNotSetUp());
        break;
    case Outcome::WrongLength:
        mServices.beep();
        mServices.message(Strings::kError_PetTransponder());
        break;
    case Outcome::Invalid:
        mServices.beep();
        mServices.message(Strings::kPet_TransponderCheckError());
        break;
    case Outcome::NotRegistered:
        mServices.message(Strings::kPet_TransponderCheckNo());
        break;
    case Outcome::Registered:
        mServices.message(Strings::kPet_TransponderCheckYes());
        break;
    case Outcome::Problem:
        mServices.beep();
        mServices.message(Strings::kPet_TransponderCheckProblem());
        break;
    }
}
