/*
 * Builds the intake tab of the animal record in code: the constructor creates each control and
 * hands it to FormLayout with a position, a size, anchors and an order number. It holds layout and
 * starting state only. PetPage::buildFields() connects the fields to their handlers, and
 * PetIntakeBlocks connects the find buttons and most of the person boxes' small buttons. The boxes
 * start in the unlinked state, with the find button showing and the "x" and arrow hidden, which
 * matches what PetIntakeBlocks::show() sets for an empty GUID.
 */
#include "mainwindow/pages/PetIntakeTab.h"

#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "controls/DateControl.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/RecordPageParts.h"
#include "controls/TextArea.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/TransportStrings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace FormAnchors;
using namespace RecordPageParts;

namespace {

// The go-to arrow of a person box: hidden until a person is linked.
PictureButton* goToButton(QWidget* parent, const char* name) {
    // The caption is left empty because the arrow icon set below takes its place.
    PictureButton* button = pictureButton(parent, name, QString(), Strings::kForward());
    button->SetIcon(Pictures::ArrowMiniIcon());
    // An explicit hide lasts in Qt: showing the tab later does not bring the button up, only a
    // setVisible(true) on the button does.
    button->setVisible(false);
    return button;
}

// The "x" of a person box: hidden until a person is linked.
PictureButton* removeButton(QWidget* parent, const char* name) {
    PictureButton* button =
        pictureButton(parent, name, QStringLiteral("x"), Strings::kPeople_XButtonHelp());
    button->setVisible(false);
    return button;
}

} // namespace

// The services and the spell checker are only passed on to the date fields and text areas that
// need them.
PetIntakeTab::PetIntakeTab(Services& services, SpellChecker& spelling, QTabWidget& tabs,
                           FormLayout& form) {
    setObjectName(QStringLiteral("PetIntakeTab"));
    // addTab() makes the tab widget the parent, so this tab is deleted with it. The order in which
    // the tabs are constructed decides their order on screen.
    tabs.addTab(this, Strings::kPet_Tab6());
    QWidget* tab = this;

    // ---- intake box
    lbl_PetIntakeBox = title(tab, "lbl_PetIntakeBox", Strings::kPet_IntakeBox());
    // The four numbers are x, y, width and height. They count from the form's origin, not the
    // parent's, which matters for the buttons inside the person boxes.
    form.place(lbl_PetIntakeBox, 228, 60, 160, 20, L | T, 3, NoTabStop);
    lbl_pet_IntakeKind = label(tab, "lbl_pet_IntakeKind", Strings::kIntake_Kind());
    form.place(lbl_pet_IntakeKind, 228, 96, 112, 20, L | T, 4, NoTabStop);
    pm_pet_IntakeKind = popup(tab, "pm_pet_IntakeKind", Strings::kIntake_KindHelp(),
                              Strings::kList_IntakeKind(), false);
    // Anchored on both sides, so the field widens with the window, whereas its label keeps its
    // width.
    form.place(pm_pet_IntakeKind, 352, 96, 240, 20, L | T | R, 5);
    lbl_pet_IntakeDay = label(tab, "lbl_pet_IntakeDay", Strings::kPet_IntakeDay());
    form.place(lbl_pet_IntakeDay, 228, 128, 112, 20, L | T, 6, NoTabStop);
    // Always holds a date once one is set: a shelter knows when an animal came.
    dc_pet_IntakeDay =
        dateField(services, tab, "dc_pet_IntakeDay", Strings::kPet_IntakeDayHelp(), -1);
    dc_pet_IntakeDay->SetEmptyDates(false);
    form.place(dc_pet_IntakeDay, 352, 127, 124, 23, L | T, 7);
    // The days in the shelter; empty until the tab is loaded for an animal.
    lbl_pet_Stay = label(tab, "lbl_pet_Stay", QString());
    // Tied to the right side: 488 + 104 = 592, the same right edge as the fields of this column
    // (352 + 240), so it stays in line with them when they widen.
    form.place(lbl_pet_Stay, 488, 128, 104, 20, T | R, 8, NoTabStop);
    lbl_pet_Housing = label(tab, "lbl_pet_Housing", Strings::kPet_Housing());
    form.place(lbl_pet_Housing, 228, 160, 112, 20, L | T, 9, NoTabStop);
    pm_pet_Housing =
        popup(tab, "pm_pet_Housing", Strings::kPet_HousingHelp(), Strings::kList_Housing(), false);
    form.place(pm_pet_Housing, 352, 160, 240, 20, L | T | R, 10);
    lbl_pet_IntakeReason = label(tab, "lbl_pet_IntakeReason", Strings::kPet_IntakeReason());
    form.place(lbl_pet_IntakeReason, 228, 192, 112, 20, L | T, 11, NoTabStop);
    ta_pet_IntakeReason =
        textArea(tab, "ta_pet_IntakeReason", Strings::kPet_IntakeReasonHelp(), services, spelling);
    form.place(ta_pet_IntakeReason, 352, 192, 240, 110, L | T | R, 12);

    Separator15 = separator(tab, "Separator15", true);
    // Spans both columns: 228 + 776 = 1004, which is also the right edge of the person boxes (625
    // + 379).
    form.place(Separator15, 228, 314, 776, 4, L | T, 18, NoTabStop);

    // ---- transport box
    lbl_PetTransportBox = title(tab, "lbl_PetTransportBox", Strings::kPet_TransportBox());
    form.place(lbl_PetTransportBox, 228, 330, 160, 20, L | T, 19, NoTabStop);
    lbl_pet_TransportDay = label(tab, "lbl_pet_TransportDay", Strings::kPet_TransportDay());
    form.place(lbl_pet_TransportDay, 228, 362, 112, 20, L | T, 20, NoTabStop);
    dc_pet_TransportDay =
        dateField(services, tab, "dc_pet_TransportDay", Strings::kPet_TransportDayHelp(), 2020);
    // One unit higher than its label because it is taller: 361 + 23/2 and 362 + 20/2 put the two
    // middles half a unit apart.
    form.place(dc_pet_TransportDay, 352, 361, 124, 23, L | T, 21);
    lbl_pet_TransportKind = label(tab, "lbl_pet_TransportKind", Strings::kPet_TransportKind());
    form.place(lbl_pet_TransportKind, 228, 392, 112, 20, L | T, 22, NoTabStop);
    pm_pet_TransportKind = popup(tab, "pm_pet_TransportKind", Strings::kPet_TransportKindHelp(),
                                 Strings::kList_Transport(), false);
    form.place(pm_pet_TransportKind, 352, 392, 126, 20, L | T | R, 23);
    lbl_pet_TransportNumber =
        label(tab, "lbl_pet_TransportNumber", Strings::kPet_TransportNumber());
    form.place(lbl_pet_TransportNumber, 228, 420, 112, 20, L | T, 24, NoTabStop);
    tf_pet_TransportNumber =
        textField(tab, "tf_pet_TransportNumber", Strings::kPet_TransportNumberHelp());
    form.place(tf_pet_TransportNumber, 352, 420, 240, 22, L | T | R, 25);
    lbl_pet_TransportPlace = label(tab, "lbl_pet_TransportPlace", Strings::kPet_TransportPlace());
    form.place(lbl_pet_TransportPlace, 228, 448, 112, 20, L | T, 26, NoTabStop);
    tf_pet_TransportPlace =
        textField(tab, "tf_pet_TransportPlace", Strings::kPet_TransportPlaceHelp());
    form.place(tf_pet_TransportPlace, 352, 448, 240, 22, L | T | R, 27);

    Separator14 = separator(tab, "Separator14", false);
    form.place(Separator14, 604, 330, 9, 142, T | R, 29, NoTabStop);
    Separator16 = separator(tab, "Separator16", true);
    form.place(Separator16, 228, 484, 776, 4, L | T, 37, NoTabStop);

    // ---- rehome box
    lbl_PetRehomeBox = title(tab, "lbl_PetRehomeBox", Strings::kPet_RehomeBox());
    form.place(lbl_PetRehomeBox, 228, 500, 160, 20, L | T, 38, NoTabStop);
    lbl_pet_RehomeKind = label(tab, "lbl_pet_RehomeKind", Strings::kRehome_Kind());
    form.place(lbl_pet_RehomeKind, 228, 532, 112, 20, L | T, 39, NoTabStop);
    pm_pet_RehomeKind = popup(tab, "pm_pet_RehomeKind", Strings::kRehome_KindHelp(),
                              Strings::kList_RehomeKind(), false);
    form.place(pm_pet_RehomeKind, 352, 532, 240, 20, L | T | R, 40);
    lbl_pet_RehomeDay = label(tab, "lbl_pet_RehomeDay", Strings::kPet_RehomeDay());
    form.place(lbl_pet_RehomeDay, 228, 562, 112, 20, L | T, 41, NoTabStop);
    dc_pet_RehomeDay =
        dateField(services, tab, "dc_pet_RehomeDay", Strings::kPet_RehomeDayHelp(), 2019);
    form.place(dc_pet_RehomeDay, 352, 561, 124, 23, L | T, 42);
    lbl_pet_RehomeNote = label(tab, "lbl_pet_RehomeNote", Strings::kPet_RehomeNote());
    form.place(lbl_pet_RehomeNote, 228, 592, 112, 20, L | T, 43, NoTabStop);
    ta_pet_RehomeNote =
        textArea(tab, "ta_pet_RehomeNote", Strings::kPet_RehomeNoteHelp(), services, spelling);
    // The bottom anchor lets the note take up extra height. It ends at 592 + 104 = 696, level with
    // the adopter box (532 + 164), which is anchored to the bottom too.
    form.place(ta_pet_RehomeNote, 352, 592, 240, 104, L | T | R | B, 44);

    // ---- former owner
    lbl_PetOwnerBox = title(tab, "lbl_PetOwnerBox", Strings::kPet_OwnerBox());
    form.place(lbl_PetOwnerBox, 625, 62, 160, 20, T | R, 48, NoTabStop);
    // The block shows the address and is also the parent of its three buttons, so they disappear
    // if it is hidden.
    lbl_pet_From = block(tab, "lbl_pet_From");
    form.place(lbl_pet_From, 625, 94, 379, 84, T | R, 13, NoTabStop);
    pb_OwnerFind = pushButton(lbl_pet_From, "pb_OwnerFind", Strings::kPet_OwnerFind(),
                              Strings::kPet_OwnerFindHelp());
    // Same x and y as the block itself, which puts the button in the block's top left corner; a
    // position relative to the parent would be 0, 0.
    form.place(pb_OwnerFind, 625, 94, 120, 20, L | T, 0);
    pb_OwnerForward = goToButton(lbl_pet_From, "pb_OwnerForward");
    // Bottom right corner of the block: 980 + 24 = 625 + 379 = 1004, and 154 + 24 = 94 + 84 = 178.
    // The top anchor is enough here because this block does not grow in height.
    form.place(pb_OwnerForward, 980, 154, 24, 24, T | R, 1);
    pb_OwnerX = removeButton(lbl_pet_From, "pb_OwnerX");
    form.place(pb_OwnerX, 980, 94, 24, 19, T | R, 2);

    // ---- agent
    lbl_PetAgentBox = title(tab, "lbl_PetAgentBox", Strings::kPet_AgentBox());
    form.place(lbl_PetAgentBox, 625, 190, 160, 20, T | R, 49, NoTabStop);
    lbl_Agent = block(tab, "lbl_Agent");
    form.place(lbl_Agent, 625, 216, 379, 84, T | R, 14, NoTabStop);
    pb_AgentFind = pushButton(lbl_Agent, "pb_AgentFind", Strings::kPet_AgentFind(),
                              Strings::kPet_AgentFindHelp());
    form.place(pb_AgentFind, 624, 216, 120, 20, L | T, 15);
    pb_AgentX = removeButton(lbl_Agent, "pb_AgentX");
    form.place(pb_AgentX, 980, 216, 24, 19, T | R, 16);
    pb_AgentForward = goToButton(lbl_Agent, "pb_AgentForward");
    // Bottom right corner again: 276 + 24 = 216 + 84 = 300. If the block is moved or resized,
    // these numbers must be changed with it.
    form.place(pb_AgentForward, 980, 276, 24, 24, R | B, 17);

    // ---- registry
    lbl_PetRegisterBox = title(tab, "lbl_PetRegisterBox", Strings::kPet_RegisterBox());
    form.place(lbl_PetRegisterBox, 625, 330, 160, 20, T | R, 30, NoTabStop);
    lbl_pet_DOR = label(tab, "lbl_pet_DOR", Strings::kPet_DOR());
    form.place(lbl_pet_DOR, 625, 363, 112, 20, T | R, 31, NoTabStop);
    dc_pet_DOR = dateField(services, tab, "dc_pet_DOR", Strings::kPet_DORHelp(), 2020);
    // The registry fields are anchored right but not left, so they move with the window's edge and
    // keep their width.
    form.place(dc_pet_DOR, 751, 362, 124, 23, T | R, 32);
    lbl_pet_Registry = label(tab, "lbl_pet_Registry", Strings::kPet_Registry());
    form.place(lbl_pet_Registry, 625, 393, 112, 20, T | R, 33, NoTabStop);
    pm_pet_Registry = popup(tab, "pm_pet_Registry", Strings::kPet_RegistryHelp(),
                            Strings::kList_Register(), false);
    form.place(pm_pet_Registry, 751, 393, 216, 20, T | R, 34);
    // Created without text; it takes the full width of the column, 379, like the person boxes.
    lbl_TASSORefID = label(tab, "lbl_TASSORefID", QString());
    form.place(lbl_TASSORefID, 625, 424, 379, 20, T | R, 35, NoTabStop);
    pb_Register =
        pushButton(tab, "pb_Register", Strings::kPet_Register(), Strings::kPet_RegisterHelp());
    // Ends flush with the column: 912 + 92 = 1004.
    form.place(pb_Register, 912, 452, 92, 20, T | R, 36);

    // ---- new owner
    lbl_PetAdopterBox = title(tab, "lbl_PetAdopterBox", Strings::kPet_AdopterBox());
    form.place(lbl_PetAdopterBox, 625, 500, 160, 20, T | R, 52, NoTabStop);
    lbl_Pet_To = block(tab, "lbl_Pet_To");
    // Unlike the other two person boxes, this one is anchored to the bottom as well and grows with
    // the window.
    form.place(lbl_Pet_To, 625, 532, 379, 164, T | R | B, 45, NoTabStop);
    pb_AdopterFind = pushButton(lbl_Pet_To, "pb_AdopterFind", Strings::kPet_AdopterFind(),
                                Strings::kPet_AdopterFindHelp());
    form.place(pb_AdopterFind, 625, 532, 120, 20, L | T, 0);
    // These two stand on the tab itself, at the label's corners.
    pb_AdopterForward = goToButton(tab, "pb_AdopterForward");
    // Ends level with the block, 672 + 24 = 696, and needs the bottom anchor to follow that corner
    // as the block grows. It has to be created after the block: in Qt a later sibling lies above
    // an earlier one, so the label would otherwise cover it.
    form.place(pb_AdopterForward, 981, 672, 24, 24, R | B, 50);
    pb_AdopterX = removeButton(tab, "pb_AdopterX");
    // Anchored to the top, as the upper corner stays where it is when the block grows.
    form.place(pb_AdopterX, 981, 532, 24, 19, T | R, 51);

    // Called after the last place(), when all controls of the tab exist and are known to the form;
    // add new controls above it.
    keepTextsWhole(form, this);
}

PetIntakeTab::~PetIntakeTab() = default;
