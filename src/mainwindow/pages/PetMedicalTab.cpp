/*
 * Builds the medical tab of the animal record: four lists, each with a title and a plus-minus
 * button, placed so that the treatments take the spare height and the medications the spare width
 * below them. The constructor does all the work; the record page reaches the lists and buttons
 * through the public pointers to load and enable them.
 */
#include "mainwindow/pages/PetMedicalTab.h"

#include "app/widgets/myListBox.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "controls/SegmentedButton.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/TransportStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QLabel>
#include <QTabWidget>

using namespace FormAnchors;
using namespace RecordPageParts;

namespace {

// Puts the column titles into the single tab-separated text that listBox is given, in the same
// order as the column widths that follow it.
QString headings(const QStringList& texts) {
    return texts.join(QLatin1Char('\t'));
}

} // namespace

PetMedicalTab::PetMedicalTab(QTabWidget& tabs, FormLayout& form) {
    setObjectName(QStringLiteral("PetMedicalTab"));
    // The record page creates this tab fourth, which gives it index 3 in the tab widget.
    tabs.addTab(this, Strings::kPet_Tab3());
    QWidget* tab = this;

    lb_Medic =
        listBox(tab, "lb_Medic",
                headings({Strings::kStart_Date(), Strings::kEnd_Date(), Strings::kPet_Medic()}),
                QStringLiteral("70, 70, *"), Strings::kPet_MedicHelp());
    // Stretches with the window from x 600, whereas the vaccinations and tests keep their width of
    // 379 and end at 588, so the gap of 12 remains.
    form.place(lb_Medic, 600, 461, 424, 254, L | R | B, 14);
    lb_Treatment = listBox(tab, "lb_Treatment",
                           headings({Strings::kDate(), Strings::kDiagnosis(), Strings::kTreatment(),
                                     Strings::kCosts()}),
                           QStringLiteral("70, *, 40%, 100"), Strings::kPet_TreatmentHelp());
    lb_Treatment->setRequiresSelection(true);
    // The one list tied to both top and bottom. It ends at 92 + 335 = 427, above the titles at
    // 433; as everything below is tied to the bottom, added height goes here and nothing overlaps.
    form.place(lb_Treatment, 209, 92, 814, 335, L | T | R | B, 5);
    lb_Test =
        listBox(tab, "lb_Test",
                headings({Strings::kDate(), Strings::kPet_TestKind(), Strings::kPet_TestResult()}),
                QStringLiteral("70, 140, *"), Strings::kPet_TestHelp());
    form.place(lb_Test, 209, 607, 379, 108, L | B, 11);
    lb_Vaccination =
        listBox(tab, "lb_Vaccination",
                headings({Strings::kDate(), Strings::kReminder(), Strings::kPet_Vacc()}),
                QStringLiteral("70, 70, *"), Strings::kPet_VaccHelp());
    form.place(lb_Vaccination, 209, 461, 379, 106, L | B, 8);

    sg_Treatment = plusMinus(tab, "sg_Treatment");
    form.place(sg_Treatment, 956, 60, 48, 22, T | R, 4);
    sg_Vaccination = plusMinus(tab, "sg_Vaccination");
    form.place(sg_Vaccination, 520, 433, 48, 22, L | B, 7);
    sg_Test = plusMinus(tab, "sg_Test");
    form.place(sg_Test, 520, 579, 48, 22, L | B, 10);
    sg_Medic = plusMinus(tab, "sg_Medic");
    // Tied to the right like the edge of its list, while the title on the same line is tied to the
    // left: the space between them grows with the window.
    form.place(sg_Medic, 956, 433, 48, 22, R | B, 13);

    lbl_PetTreatmentBox = title(tab, "lbl_PetTreatmentBox", Strings::kPet_TreatmentBox());
    form.place(lbl_PetTreatmentBox, 228, 60, 160, 20, L | T, 3, NoTabStop);
    lbl_PetVaccinationBox = title(tab, "lbl_PetVaccinationBox", Strings::kPet_VaccinationBox());
    form.place(lbl_PetVaccinationBox, 228, 433, 160, 20, L | B, 6, NoTabStop);
    lbl_PetMedicationBox = title(tab, "lbl_PetMedicationBox", Strings::kPet_MedicationBox());
    form.place(lbl_PetMedicationBox, 619, 433, 160, 20, L | B, 12, NoTabStop);
    lbl_PetTestBox = title(tab, "lbl_PetTestBox", Strings::kPet_TestBox());
    form.place(lbl_PetTestBox, 228, 579, 160, 20, L | B, 9, NoTabStop);

    keepTextsWhole(form, this);
}

PetMedicalTab::~PetMedicalTab() = default;
