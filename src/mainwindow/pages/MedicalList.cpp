/*
 * Fills a list of vaccinations or medications and opens its rows for editing; the kind fixed at
 * construction chooses the query, the dialog and the sort rule. load() asks the store for the rows
 * of today's local day, and open() takes the selected row's tag as the record's GUID, hands it to
 * the dialog and loads again. sortKey() answers for the vaccinations' date column and leaves the
 * rest to the list's text order.
 */
#include "mainwindow/pages/MedicalList.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "db/MedicalStore.h"
#include "db/ReminderStore.h"
#include "dialogs/DialogFactory.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/TransportStrings.h"

namespace {
constexpr int kDateColumn = 2; // the vaccinations' reminder day
} // namespace

// The order of the titles fixes the column numbers: the vaccinations' date stands third, which is
// kDateColumn.
QString MedicalList::headings(Kind kind) {
    const QStringList titles =
        kind == Kind::Vaccinations
            ? QStringList{Strings::kPet_Name(), Strings::kPet_Vacc(), Strings::kDate()}
            : QStringList{Strings::kPet_Name(), Strings::kPet_Medication(),
                          Strings::kMedication_Dosage()};
    return titles.join(QLatin1Char('\t'));
}

void MedicalList::load() {
    const QDate today = ReminderStore::localDay(mServices.now());
    MedicalStore store(mDatabase.database());
    if (mKind == Kind::Vaccinations)
        mList.SetRowBlock(store.upcomingVaccinationList(today));
    else
        mList.SetRowBlock(store.currentMedicationList(today));
}

void MedicalList::open() {
    try {
        const int row = mList.ListIndex();
        if (row < 0)
            return;
        const QString guid = mList.RowTag(row).toString();
        if (mKind == Kind::Vaccinations)
            mDialogs.editVaccination(guid);
        else
            mDialogs.editMedication(guid);
        load(); // saved or not: the dialog may have changed the row
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

bool MedicalList::sortKey(int row, int column, double& key) const {
    if (mKind != Kind::Vaccinations || column != kDateColumn)
        return false;
    key = mList.CellTag(row, kDateColumn).toDouble(); // an unreadable day: 0
    return true;
}
