#pragma once

// Tab 3 of the animal record, "Treatment": the animal's treatments across the
// top, its vaccinations and tests below at the left, its medications at the
// right; each list with a bold title and a "+" / "-" button on the title's
// line. The tab builds and places its controls; the record page loads the
// lists when the tab is shown.

#include <QWidget>

class FormLayout;
class QLabel;
class QTabWidget;
class SegmentedButton;
class myListBox;

class PetMedicalTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetMedicalTab)

public:
    // Adds itself to `tabs` as their next tab and places its controls.
    PetMedicalTab(QTabWidget& tabs, FormLayout& form);
    ~PetMedicalTab() override;

    QLabel* lbl_PetTreatmentBox = nullptr;
    SegmentedButton* sg_Treatment = nullptr;
    myListBox* lb_Treatment = nullptr;
    QLabel* lbl_PetVaccinationBox = nullptr;
    SegmentedButton* sg_Vaccination = nullptr;
    myListBox* lb_Vaccination = nullptr;
    QLabel* lbl_PetTestBox = nullptr;
    SegmentedButton* sg_Test = nullptr;
    myListBox* lb_Test = nullptr;
    QLabel* lbl_PetMedicationBox = nullptr;
    SegmentedButton* sg_Medic = nullptr;
    myListBox* lb_Medic = nullptr;
};
