#pragma once

// Tab 6 of the animal record, "Intake/Handing in". The left column holds the
// intake (kind, day with the days spent in the shelter beside it, housing,
// reason), the transport (day, kind, number, place) and the rehoming (kind,
// day, note); the right column the former owner, the agent, the pet registry
// (day of registration, registry, the registry's reference, Register) and the
// new owner. A person box is an address label with a find button at its top
// left, an "x" that removes the person at its top right and an arrow that
// opens the person at its bottom right. The tab builds and places its
// controls; the record page fills them.

#include <QWidget>

class DateControl;
class FormLayout;
class PictureButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SelectablePopupMenu;
class TextArea;

class Services;
class SpellChecker;
class PetIntakeTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetIntakeTab)

public:
    // Adds itself to `tabs` as their next tab and places its controls; its
    // date fields read the clock of `services`.
    PetIntakeTab(Services& services, SpellChecker& spelling, QTabWidget& tabs, FormLayout& form);
    ~PetIntakeTab() override;

    // intake box
    QLabel* lbl_PetIntakeBox = nullptr;
    QLabel* lbl_pet_IntakeKind = nullptr;
    SelectablePopupMenu* pm_pet_IntakeKind = nullptr;
    QLabel* lbl_pet_IntakeDay = nullptr;
    DateControl* dc_pet_IntakeDay = nullptr;
    QLabel* lbl_pet_Stay = nullptr;
    QLabel* lbl_pet_Housing = nullptr;
    SelectablePopupMenu* pm_pet_Housing = nullptr;
    QLabel* lbl_pet_IntakeReason = nullptr;
    TextArea* ta_pet_IntakeReason = nullptr;

    // transport box
    QLabel* lbl_PetTransportBox = nullptr;
    QLabel* lbl_pet_TransportDay = nullptr;
    DateControl* dc_pet_TransportDay = nullptr;
    QLabel* lbl_pet_TransportKind = nullptr;
    SelectablePopupMenu* pm_pet_TransportKind = nullptr;
    QLabel* lbl_pet_TransportNumber = nullptr;
    QLineEdit* tf_pet_TransportNumber = nullptr;
    QLabel* lbl_pet_TransportPlace = nullptr;
    QLineEdit* tf_pet_TransportPlace = nullptr;

    // rehome box
    QLabel* lbl_PetRehomeBox = nullptr;
    QLabel* lbl_pet_RehomeKind = nullptr;
    SelectablePopupMenu* pm_pet_RehomeKind = nullptr;
    QLabel* lbl_pet_RehomeDay = nullptr;
    DateControl* dc_pet_RehomeDay = nullptr;
    QLabel* lbl_pet_RehomeNote = nullptr;
    TextArea* ta_pet_RehomeNote = nullptr;

    // former owner, agent, new owner
    QLabel* lbl_PetOwnerBox = nullptr;
    QLabel* lbl_pet_From = nullptr;
    QPushButton* pb_OwnerFind = nullptr;
    PictureButton* pb_OwnerForward = nullptr;
    PictureButton* pb_OwnerX = nullptr;
    QLabel* lbl_PetAgentBox = nullptr;
    QLabel* lbl_Agent = nullptr;
    QPushButton* pb_AgentFind = nullptr;
    PictureButton* pb_AgentX = nullptr;
    PictureButton* pb_AgentForward = nullptr;
    QLabel* lbl_PetAdopterBox = nullptr;
    QLabel* lbl_Pet_To = nullptr;
    QPushButton* pb_AdopterFind = nullptr;
    PictureButton* pb_AdopterForward = nullptr;
    PictureButton* pb_AdopterX = nullptr;

    // registry box
    QLabel* lbl_PetRegisterBox = nullptr;
    QLabel* lbl_pet_DOR = nullptr;
    DateControl* dc_pet_DOR = nullptr;
    QLabel* lbl_pet_Registry = nullptr;
    SelectablePopupMenu* pm_pet_Registry = nullptr;
    QLabel* lbl_TASSORefID = nullptr;
    QPushButton* pb_Register = nullptr;

    // the lines between the boxes
    QFrame* Separator14 = nullptr;
    QFrame* Separator15 = nullptr;
    QFrame* Separator16 = nullptr;
};
