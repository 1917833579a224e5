/*
 * Builds a dialog that searches people as the user types and keeps the chosen row's key in the
 * base class's SearchText. The constructor makes and connects the controls, then fills the
 * filter's menu and the state popup and runs the first search; the later steps use controls the
 * first one makes. LoadPeople() is the one path to the database, and it reads the searched field
 * from the filter's placeholder text, so that label is state as well as a hint. Each refill ends
 * in lb_People_Change(), which brings SearchText and Choose into line with the list.
 */
#include "dialogs/PeopleSearchWindow.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "db/DatabaseProvider.h"
#include "db/PeopleStore.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogParts.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"

#include <QAction>

using namespace FormAnchors;

namespace {
// Both the popup's first row and the state text handed to pick(), so what the popup shows is also
// what is queried.
const QString kAllStates = QStringLiteral("%");
} // namespace

PeopleSearchWindow::PeopleSearchWindow(Hosted<DatabaseProvider> on, Services& services,
                                       QWidget* parent)
    : PickerWindow(on.source, services, parent, "PeopleSearchWindow", kWidth, kHeight),
      mHost(on.host) {
    CreateControls();
    sf_Filter_Open();
    Event_Open();
}

PeopleSearchWindow::~PeopleSearchWindow() = default;

void PeopleSearchWindow::CreateControls() {
    FormLayout& form = this->form();

    sf_Filter = new SearchControl(this);
    sf_Filter->setObjectName(QStringLiteral("sf_Filter"));
    // LoadPeople() picks the searched field by this text, so it must be one of the four labels
    // compared there; with another one the list would stay unfilled.
    sf_Filter->SetPlaceHolderText(Strings::kPeople_Name());
    sf_Filter->SetHasMenu(true);
    sf_Filter->SetHasCancelButton(true);
    sf_Filter->SetSendWholeSearchString(false); // every keystroke
    form.place(sf_Filter, 20, 14, 408, 22, L | T | R, 1);

    lb_People = new myListBox(this);
    lb_People->setObjectName(QStringLiteral("lb_People"));
    // Four headings parted by tabs, in the order of the four column widths below: 25 + 25 + 10
    // take 60%, which leaves 40% for the city.
    lb_People->setInitialValue(
        Strings::kPeople_LastName() + QLatin1Char('\t') + Strings::kPeople_FirstName() +
        QLatin1Char('\t') + Strings::kPeople_ZIP() + QLatin1Char('\t') + Strings::kPeople_City());
    lb_People->setColumnWidths(QStringLiteral("25%, 25%, 10%, *"));
    lb_People->setHeadingsWhole(true);
    lb_People->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.place(lb_People, 20, 47, 600, 382, L | T | R | B, 2);

    // Cancel spans 440 to 528 and Choose 540 to 620, level with the list's right edge at 20 + 600
    // = 620.
    addButtons(440, 540, 440);

    pm_Status = new SelectablePopupMenu(this);
    pm_Status->setObjectName(QStringLiteral("pm_Status"));
    pm_Status->setToolTip(Strings::kPeople_StatusHelp());
    // Tab index 8 puts the popup after Cancel (3) and Choose (4), although it sits beside the
    // filter.
    form.place(pm_Status, 436, 15, 184, 20, T | R, 8);

    Guard::connect(sf_Filter, &SearchControl::TextChange, this,
                   &PeopleSearchWindow::sf_Filter_TextChange);
    Guard::connect(sf_Filter, &SearchControl::MenuClick, this,
                   [this](QAction* item, int) { sf_Filter_MenuClick(item->text()); });
    Guard::connect(pm_Status, &SelectablePopupMenu::Change, this,
                   &PeopleSearchWindow::pm_Status_Change);
    Guard::connect(lb_People, &myListBox::Change, this, &PeopleSearchWindow::lb_People_Change);
    Guard::connect(lb_People, &myListBox::openRequested, this,
                   &PeopleSearchWindow::lb_People_DoubleClick);
    sf_Filter->setFocus();
}

void PeopleSearchWindow::sf_Filter_Open() {
    sf_Filter->AddMenuItem(Strings::kPeople_Name());
    sf_Filter->AddMenuItem(QStringLiteral("-"));
    sf_Filter->AddMenuItem(Strings::kPeople_City());
    sf_Filter->AddMenuItem(Strings::kPeople_Country());
    sf_Filter->AddMenuItem(Strings::kPeople_eMail());
}

void PeopleSearchWindow::Event_Open() {
    SearchText.clear();
    sf_Filter->setEnabled(false);
    // The Change handler is already connected and ignores a disabled popup, so filling it starts
    // no query; the single search is the call at the end.
    pm_Status->setEnabled(false);
    pm_Status->DeleteAllRows();
    pm_Status->AddRow(kAllStates);
    pm_Status->AddRow(QStringLiteral("-"));
    const QStringList states =
        ValueListStore(mDatabase.database()).entriesAsEntered(Strings::kVL_PeopleState());
    for (const QString& state : states)
        pm_Status->AddRow(state);
    pm_Status->SelectValue(kAllStates); // disabled: loads nothing yet
    sf_Filter->setEnabled(true);
    pm_Status->setEnabled(true);
    LoadPeople();
}

void PeopleSearchWindow::preselectStatus(const QString& status) {
    // The first match wins, whatever its case. Row 0 is "%" and row 1 the separator, so the
    // entered states start at row 2, and a status of "-" does not match the separator.
    for (int row = 0; row < pm_Status->RowCount(); ++row) {
        if (!pm_Status->isSeparator(row) &&
            QString::compare(pm_Status->List(row), status, Qt::CaseInsensitive) == 0) {
            pm_Status->setListIndex(row); // reloads through the change handler
            return;
        }
    }
    // Not in the list: every state stays admitted, rather than nobody.
}

void PeopleSearchWindow::LoadPeople() {
    using Field = PeopleStore::SearchField;
    const QString mode = sf_Filter->PlaceHolderText();
    Field field;
    if (mode == Strings::kPeople_Name())
        field = Field::Name;
    else if (mode == Strings::kPeople_City())
        field = Field::City;
    else if (mode == Strings::kPeople_Country())
        field = Field::Country;
    else if (mode == Strings::kPeople_eMail())
        field = Field::EMail;
    else
        return;

    // One query, its rows made in one pass and handed to the list at once.
    std::vector<ListRow> rows;
    PeopleStore(mDatabase.database())
        .pick(field, sf_Filter->Text(), pm_Status->Text(), [&rows](PeopleListRow&& row) {
            rows.push_back(ListRows::pickerRow(std::move(row)));
        });
    // Taken before the move, after which the content of rows can't be relied on.
    const bool any = !rows.empty();
    lb_People->SetRows(std::move(rows));
    if (any)
        lb_People->setListIndex(0);
    // Called outright because an empty result selects no row: SearchText must still be emptied and
    // Choose disabled.
    lb_People_Change();
}

void PeopleSearchWindow::sf_Filter_TextChange() {
    LoadPeople();
}

void PeopleSearchWindow::sf_Filter_MenuClick(const QString& item) {
    // Only the searched field changes; the next keystroke searches it.
    sf_Filter->SetPlaceHolderText(item);
}

void PeopleSearchWindow::pm_Status_Change() {
    if (pm_Status->isEnabled())
        LoadPeople();
}

void PeopleSearchWindow::lb_People_Change() {
    selectionChanged(*lb_People);
}

void PeopleSearchWindow::lb_People_DoubleClick() {
    // With no row selected the dialog stays open.
    if (takeSelected(*lb_People))
        accept();
}

bool PeopleSearchWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool PeopleSearchWindow::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}

bool PeopleSearchWindow::_WindowSize_Action() {
    showNormal();
    resize(kWidth, kHeight);
    // Comes after the resize, so the window is centred at its final size.
    mHost.WindowCenter(this);
    return true;
}
