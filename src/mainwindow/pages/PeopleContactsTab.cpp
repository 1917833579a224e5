/*
 * Shows the persons linked to the current person as contacts and lets the user add, remove,
 * classify and visit them. Listbox_Contact() stores in the tags what the other methods need: the
 * link's row ID for writing, the contact's person GUID for switching to that person, and the kind
 * for painting. Changes go to the store at once, under the window's current person GUID. A
 * selection change updates both the "-" segment and mCurrentContactGUID, so a refill ends with
 * lb_Contact_Change().
 */
#include "mainwindow/pages/PeopleContactsTab.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "controls/SegmentedButton.h"
#include "db/ContactStore.h"
#include "db/ValueListStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/PersonPageStrings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QTabWidget>

using namespace FormAnchors;

namespace {

// The pop-up menu of the program: the kinds, one item each.
QString menuChoice(const QStringList& kinds, const QPoint& globalPos) {
    // exec() blocks until the menu closes and returns null when it is dismissed, which becomes an
    // empty string: the caller's sign to change nothing.
    QMenu menu;
    for (const QString& kind : kinds)
        menu.addAction(kind);
    const QAction* chosen = menu.exec(globalPos);
    return chosen ? chosen->text() : QString();
}

constexpr int kIdColumn = 1; // its cell tag holds the link's row ID

} // namespace

// chooseKind starts out as the pop-up menu above, and lb_Contact_MouseUp() asks for the kind
// through it. The page owns this object as its QObject parent; the controls belong to the tab.
PeopleContactsTab::PeopleContactsTab(MainWindow& window, DatabaseProvider& database,
                                     Services& services, DialogFactory& dialogs, PeoplePage& page,
                                     FormLayout& form, QWidget* tab)
    : QObject(&page), chooseKind(menuChoice), mWindow(window), mDatabase(database),
      mServices(services), mDialogs(dialogs), mPage(page) {
    lb_Contact = new myListBox(tab);
    lb_Contact->setObjectName(QStringLiteral("lb_Contact"));
    lb_Contact->setInitialValue(QStringList{
        Strings::kPeople_LastName(), Strings::kPeople_FirstName(), Strings::kPeople_Country(),
        Strings::kPeople_ZIP(), Strings::kPeople_City(), Strings::kPeople_Kind()}
                                    .join(QLatin1Char('\t')));
    lb_Contact->setColumnWidths(QStringLiteral("150,150, 38, 50, *, 160"));
    lb_Contact->setHeadingsWhole(true);
    form.place(lb_Contact, 210, 86, 813, 629, L | T | R | B, 0);

    sg_Contact = new SegmentedButton(tab);
    sg_Contact->setObjectName(QStringLiteral("sg_Contact"));
    sg_Contact->SetButtonStyle(3);
    sg_Contact->AddSegment(QStringLiteral("+"), 24);
    sg_Contact->AddSegment(QStringLiteral("-"), 24);
    form.place(sg_Contact, 954, 60, 48, 22, T | R, 1);
    sg_Contact->SizeToFit();

    lbl_ContactTitle = new QLabel(Strings::kPeople_Contact(), tab);
    lbl_ContactTitle->setObjectName(QStringLiteral("lbl_ContactTitle"));
    lbl_ContactTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = lbl_ContactTitle->font();
    bold.setBold(true);
    lbl_ContactTitle->setFont(bold);
    form.place(lbl_ContactTitle, 229, 60, 160, 20, L | T, 2, NoTabStop);

    Guard::connect(lb_Contact, &myListBox::openRequested, this,
                   &PeopleContactsTab::lb_Contact_DoubleClick);
    Guard::connect(lb_Contact, &myListBox::Change, this, &PeopleContactsTab::lb_Contact_Change);
    lb_Contact->setMouseDownHook([this](QPoint pos) { return lb_Contact_MouseDown(pos); });
    lb_Contact->setMouseUpHook([this](QPoint pos) { lb_Contact_MouseUp(pos); });
    // The kind column: a pop-up mark at the right edge and the kind, or the
    // column's heading in red while the link has none.
    lb_Contact->setCellTextPaintHook([this](const myListBox::CellPaint& cell) {
        if (cell.column != kKindColumn)
            return false;
        // On a selected row the mark and the kind take the highlighted text colour, otherwise they
        // would be hard to read on the highlight. A missing kind stays red in both cases.
        const QPalette& palette = lb_Contact->palette();
        const QColor ink = cell.selected ? palette.color(QPalette::HighlightedText)
                                         : palette.color(QPalette::Text);
        const int w = cell.size.width();
        // A triangle pointing down, 8 wide and 7 high: in a cell 160 wide its corners are (152,
        // 1), (160, 1) and (156, 8).
        const QPointF mark[3] = {{w - 8.0, 1.0}, {double(w), 1.0}, {w - 4.0, 8.0}};
        cell.g.setPen(Qt::NoPen);
        cell.g.setBrush(ink);
        cell.g.drawPolygon(mark, 3);
        const QString kind = lb_Contact->CellTag(cell.row, kKindColumn).toString();
        cell.g.setPen(kind.isEmpty() ? QColor(255, 0, 0) : ink);
        // The text area ends 10 short of its right edge, so that a long kind does not run into the
        // mark.
        cell.g.drawText(cell.textRect.adjusted(0, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        kind.isEmpty() ? Strings::kPeople_Kind() : kind);
        // True tells the list that the cell's text is drawn; the false above leaves the other
        // columns to its normal painting.
        return true;
    });
    lb_Contact->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_Contact_ConstructContextualMenu(menu, row);
    });
    lb_Contact->setContextualMenuActionHook(
        [this](QAction* item) { return lb_Contact_ContextualMenuAction(item); });
    Guard::connect(sg_Contact, &SegmentedButton::Open, this, &PeopleContactsTab::sg_Contact_Open);
    Guard::connect(sg_Contact, &SegmentedButton::Pressed, this,
                   &PeopleContactsTab::sg_Contact_Pressed);
}

PeopleContactsTab::~PeopleContactsTab() = default;

// The handler at the end is called directly, so that the "-" segment and mCurrentContactGUID match
// the new rows even if SetRows() reports no change.
void PeopleContactsTab::Listbox_Contact() {
    const std::vector<ContactStore::Contact> contacts =
        ContactStore(mDatabase.database()).contacts(mWindow.mCurrentPeopleGUID);
    std::vector<ListRow> rows;
    rows.reserve(contacts.size());
    for (const ContactStore::Contact& contact : contacts) {
        // The order is cells, row tag, cell tags. The cell tags go by column: the person's GUID in
        // 0, the link's ID in 1 (kIdColumn), the kind in 5; the empty variants in between merely
        // keep the kind at its place.
        rows.push_back(
            {{contact.lastname, contact.firstname, contact.country, contact.zip, contact.city,
              contact.kind},
             contact.contactGuid,
             {contact.personGuid, contact.id, QVariant(), QVariant(), QVariant(), contact.kind}});
    }
    lb_Contact->SetRows(std::move(rows));
    lb_Contact_Change();
}

// Switches the whole page to the contact's person. The GUID is read before SaveChanged(), since
// the row index need not hold once saving has run. If SaveChanged() answers false, the shown
// person stays.
void PeopleContactsTab::lb_Contact_DoubleClick() {
    try {
        const int row = lb_Contact->ListIndex();
        if (row < 0)
            return;
        const QString person = lb_Contact->CellTag(row, 0).toString();
        // The question first, while the shown person is still the current one.
        if (!mWindow.SaveChanged())
            return;
        mWindow.mCurrentPeopleGUID = person;
        // The contact person opens on the "Person" tab, which the load fills.
        {
            // With the signals blocked, the tab's change handlers do not run for a person whose
            // data is not loaded yet; DoPanel_People() does the loading right after.
            const QSignalBlocker quiet(mPage.tp_People);
            mPage.tp_People->setCurrentIndex(0);
        }
        mWindow.DoPanel_People();
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

// Without a selection the "-" segment is disabled and the current contact is cleared, so no GUID
// of an earlier row lingers.
void PeopleContactsTab::lb_Contact_Change() {
    const int row = lb_Contact->ListIndex();
    sg_Contact->SetSegmentEnabled(1, row >= 0);
    mCurrentContactGUID = row < 0 ? QString() : lb_Contact->RowTag(row).toString();
}

// True for a press in the kind column, in any row or below them; the menu itself waits for the
// release.
bool PeopleContactsTab::lb_Contact_MouseDown(const QPoint& pos) {
    return lb_Contact->ColumnFromXY(pos.x(), pos.y()) == kKindColumn;
}

// Row and column are determined again at the release, so a press in the kind column that is
// dragged elsewhere opens no menu. The row is selected before the menu appears, which shows the
// user whose kind is being chosen.
void PeopleContactsTab::lb_Contact_MouseUp(const QPoint& pos) {
    const int row = lb_Contact->RowFromXY(pos.x(), pos.y());
    if (row < 0 || lb_Contact->ColumnFromXY(pos.x(), pos.y()) != kKindColumn)
        return;
    lb_Contact->setListIndex(row);
    // Read at each click, so that kinds added to the value list in the meantime are offered.
    const QStringList kinds =
        ValueListStore(mDatabase.database()).entriesAsEntered(Strings::kVL_Contact());
    const QString kind = chooseKind(kinds, lb_Contact->mapToGlobal(pos));
    if (kind.isEmpty())
        return;
    // Tag and cell are set together: the paint hook draws from the tag, while the cell holds the
    // column's text. Both change before the write, and a refused write is undone by the refill
    // below.
    lb_Contact->setCellTag(row, kKindColumn, kind);
    lb_Contact->setCell(row, kKindColumn, kind);
    try {
        ContactStore(mDatabase.database())
            .setKind(lb_Contact->CellTag(row, kIdColumn).toLongLong(), mWindow.mCurrentPeopleGUID,
                     kind);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Updating, QStringLiteral("contact"), {}), error);
        // The list shows what is stored, not the kind that was refused.
        Listbox_Contact();
    }
}

// Selecting the clicked row matters because the delete works on the selection and is not told the
// row.
bool PeopleContactsTab::lb_Contact_ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false;
    lb_Contact->setListIndex(row);
    menu->addAction(Strings::kDelete());
    return true;
}

// A text other than Delete counts as handled. For Delete the answer is that of deleteSelected(),
// so a missing row or a failed write comes back as false.
bool PeopleContactsTab::lb_Contact_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    if (item->text().compare(Strings::kDelete(), Qt::CaseInsensitive) != 0)
        return true;
    return deleteSelected(true);
}

void PeopleContactsTab::sg_Contact_Open() {
    sg_Contact->SetSegmentHelp(0, Strings::kLB_PlusHelp());
    sg_Contact->SetSegmentHelp(1, Strings::kLB_MinusHelp());
}

void PeopleContactsTab::sg_Contact_Pressed(int index) {
    switch (index) {
    case 0:
        addContact();
        break;
    case 1:
        deleteSelected(false);
        break;
    default:
        break;
    }
}

// Adding runs from the person dialog through the store to the refill. An empty GUID means nobody
// was picked and ends it without a message.
void PeopleContactsTab::addContact() {
    const QString picked = mDialogs.pickPerson(QString(), lb_Contact);
    if (picked.isEmpty())
        return;
    mCurrentContactGUID = picked;
    ContactStore::AddResult result;
    // The catch branch returns, so the switch below is reached with a result that add() has set.
    try {
        result = ContactStore(mDatabase.database()).add(mWindow.mCurrentPeopleGUID, picked);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Creating, QStringLiteral("contact"), {}), error);
        return;
    }
    // Of the three results only Added refills the list. A person linked to themselves or linked
    // already gets a beep and an explanation, and the rows stay.
    switch (result) {
    case ContactStore::AddResult::Added:
        Listbox_Contact();
        break;
    case ContactStore::AddResult::Self:
        mServices.beep();
        mServices.message(Strings::kContact_Self());
        break;
    case ContactStore::AddResult::Duplicate:
        mServices.beep();
        mServices.message(Strings::kContact_Duplicate());
        break;
    }
}

// The return value is meant for the context menu's hook. Without a selected row it is false from
// the menu and true from the button, which ignores it. A declined question counts as handled
// (true), a failed write does not (false).
bool PeopleContactsTab::deleteSelected(bool fromMenu) {
    const int row = lb_Contact->ListIndex();
    if (row < 0)
        return !fromMenu;
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return true;
    try {
        // The link is removed by its row ID together with the current person; the contact's own
        // GUID plays no part in it.
        ContactStore(mDatabase.database())
            .remove(lb_Contact->CellTag(row, kIdColumn).toLongLong(), mWindow.mCurrentPeopleGUID);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(fromMenu ? WriteErrors::DeletingFrom : WriteErrors::Deleting,
                              QStringLiteral("contact"), {}),
            error);
        return false;
    }
    Listbox_Contact();
    return true;
}
