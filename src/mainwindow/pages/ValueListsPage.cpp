#include "mainwindow/pages/ValueListsPage.h"

#include "app/widgets/myListBox.h"
#include "controls/FormLayout.h"
#include "controls/SegmentedButton.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "mainwindow/pages/ValueListGroup.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ListsStrings.h"

#include <QLabel>

using namespace FormAnchors;

namespace {

// Where a group stands: its list's place and size, its label and button
// beside it, the tab indexes of label, list and button.
struct Cell {
    const char* role;
    ValueListGroup::ListName listName;
    int labelLeft;
    int labelTop;
    int listLeft;
    int listTop;
    int listWidth;
    int listHeight;
    unsigned listAnchors;
    int buttonLeft;
    int buttonTop;
    unsigned buttonAnchors;
    int tab; // the label's; list and button follow
};

// Two rows of four: the top row keeps its place, the bottom row's lists grow
// downward with their buttons under them, and the last column widens.
const Cell kCells[] = {
    {"PetGenre", Strings::kVL_PetGenre, 232, 52, 228, 74, 184, 300, L | T, 232, 376, L | T, 1},
    {"PetHousing", Strings::kVL_PetHousing, 428, 52, 424, 74, 184, 300, L | T, 424, 376, L | T, 4},
    {"PetIntake", Strings::kVL_PetIntake, 624, 52, 620, 74, 184, 300, L | T, 620, 376, L | T, 7},
    {"PetRehome", Strings::kVL_PetRehome, 820, 52, 816, 74, 188, 300, L | T | R, 816, 376, L | T,
     10},
    {"PetState", Strings::kVL_PetState, 232, 410, 228, 435, 184, 289, L | T | B, 228, 726, L | B,
     13},
    {"PeopleCom", Strings::kVL_PeopleCom, 424, 410, 424, 435, 184, 289, L | T | B, 424, 726, L | B,
     16},
    {"PeopleContact", Strings::kVL_Contact, 624, 410, 620, 435, 184, 289, L | T | B, 620, 726,
     L | B, 19},
    {"PeopleState", Strings::kVL_PeopleState, 820, 410, 816, 435, 188, 289, L | T | R | B, 816, 726,
     L | B, 22},
};

} // namespace

ValueListsPage::ValueListsPage(MainWindow&, DatabaseProvider& database, Services& services,
                               DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), mDatabase(database), mServices(services), mDialogs(dialogs) {
    setObjectName(QStringLiteral("ValueListsPage"));
    CreateControls(form);
}

ValueListsPage::~ValueListsPage() = default;

void ValueListsPage::CreateControls(FormLayout& form) {
    lbl_ValuelistsTitle = AdminPageParts::label(this, "lbl_ValuelistsTitle",
                                                Strings::kPrefs_ValueLists(), AdminPageParts::Left);
    form.place(lbl_ValuelistsTitle, 228, 20, 100, 20, L | T, 0, NoTabStop);

    ValueListGroup** groups[] = {&PetGenre, &PetHousing, &PetIntake,     &PetRehome,
                                 &PetState, &PeopleCom,  &PeopleContact, &PeopleState};
    myListBox** lists[] = {&lb_PetGenre, &lb_PetHousing, &lb_PetIntake,     &lb_PetRehome,
                           &lb_PetState, &lb_PeopleCom,  &lb_PeopleContact, &lb_PeopleState};
    for (size_t i = 0; i < std::size(kCells); ++i) {
        const Cell& cell = kCells[i];
        auto* group = new ValueListGroup(this, mDatabase, mServices, mDialogs,
                                         QString::fromLatin1(cell.role), cell.listName);
        form.place(group->label, cell.labelLeft, cell.labelTop, 120, 20, L | T, cell.tab,
                   NoTabStop);
        form.place(group->list, cell.listLeft, cell.listTop, cell.listWidth, cell.listHeight,
                   cell.listAnchors, cell.tab + 1);
        form.place(group->button, cell.buttonLeft, cell.buttonTop, 48, 22, cell.buttonAnchors,
                   cell.tab + 2);
        group->button->SizeToFit();
        *groups[i] = group;
        *lists[i] = group->list;
    }
}

QList<ValueListGroup*> ValueListsPage::groups() const {
    // The order of filling: animal states, housing, genres, intake and
    // rehome kinds, person states, contact and communication kinds.
    return {PetState,  PetHousing,  PetGenre,      PetIntake,
            PetRehome, PeopleState, PeopleContact, PeopleCom};
}

void ValueListsPage::fill() {
    for (ValueListGroup* group : groups())
        group->Listbox_Value();
}
