/*
 * Shows a person's communication entries and lets the user add, edit, delete or use them. The
 * window's current person GUID decides which entries are read, and the GUID in a row's tag leads
 * from the selected row back to the stored entry. Button, double-click and context menu meet in
 * the same few methods, which work on the list's selection. After a dialog or a successful delete
 * the list is read afresh from the store, so the rows are not patched by hand.
 */
#include "mainwindow/pages/PeopleComList.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Links.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "controls/SegmentedButton.h"
#include "db/ComStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PeopleStrings.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QUrl>

using namespace FormAnchors;

namespace {

// Whether `kind` is the entry that `text` gives in English or in German: the
// value lists hold both, and data of the other language keeps its meaning.
bool isKind(const QString& kind, QString (*text)(const QString&)) {
    // Both languages are tried whatever the program's own language is, so an entry stored under
    // the German word is still recognised in an English session.
    for (const char* language : {"en", "de"}) {
        if (kind.compare(text(QString::fromLatin1(language)), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The page is the QObject parent and so owns this object, while the two controls belong to the tab
// widget. The hooks below capture this and are called by the list.
PeopleComList::PeopleComList(MainWindow& window, DatabaseProvider& database, Services& services,
                             DialogFactory& dialogs, PeoplePage& page, FormLayout& form,
                             QWidget* tab)
    : QObject(&page), mWindow(window), mDatabase(database), mServices(services), mDialogs(dialogs),
      mPage(page) {
    sg_Communication = new SegmentedButton(tab);
    sg_Communication->setObjectName(QStringLiteral("sg_Communication"));
    sg_Communication->SetButtonStyle(3);
    sg_Communication->AddSegment(QStringLiteral("+"), 24);
    sg_Communication->AddSegment(QStringLiteral("-"), 24);
    form.place(sg_Communication, 545, 399, 48, 22, L | T, 42);
    sg_Communication->SizeToFit();

    lb_Communication = new myListBox(tab);
    lb_Communication->setObjectName(QStringLiteral("lb_Communication"));
    lb_Communication->setToolTip(Strings::kCommunication_Help());
    lb_Communication->setInitialValue(Strings::kKind() + QLatin1Char('\t') + Strings::kNumber());
    lb_Communication->setColumnWidths(QStringLiteral("30%, *"));
    lb_Communication->setHeadingIndex(0);
    lb_Communication->setFrameShape(QFrame::StyledPanel);
    // Its two columns share the width as designed; the user does not drag them.
    lb_Communication->header()->setSectionResizeMode(QHeaderView::Fixed);
    form.place(lb_Communication, 227, 431, 374, 265, L | T | B, 43);

    Guard::connect(sg_Communication, &SegmentedButton::Open, this,
                   &PeopleComList::sg_Communication_Open);
    Guard::connect(sg_Communication, &SegmentedButton::Pressed, this,
                   &PeopleComList::sg_Communication_Pressed);
    Guard::connect(lb_Communication, &myListBox::openRequested, this,
                   &PeopleComList::lb_Communication_DoubleClick);
    Guard::connect(lb_Communication, &myListBox::Change, this,
                   &PeopleComList::lb_Communication_Change);
    lb_Communication->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_Communication_ConstructContextualMenu(menu, row);
    });
    lb_Communication->setContextualMenuActionHook(
        [this](QAction* item) { return lb_Communication_ContextualMenuAction(item); });
}

PeopleComList::~PeopleComList() = default;

// The change handler is called directly at the end, so that the "-" segment fits the new rows
// whether or not SetRows() reports a change of selection.
void PeopleComList::LoadCommunication() {
    const std::vector<ComStore::Entry> entries =
        ComStore(mDatabase.database()).entries(mWindow.mCurrentPeopleGUID);
    // A row consists of its two cells, the entry's GUID as the row tag and no cell tags.
    std::vector<ListRow> rows;
    rows.reserve(entries.size());
    for (const ComStore::Entry& entry : entries)
        rows.push_back({{entry.kind, entry.number}, entry.guid, {}});
    lb_Communication->SetRows(std::move(rows));
    lb_Communication_Change();
}

// An empty string stands for "nothing selected"; the callers that edit or delete stop on it.
QString PeopleComList::selectedGuid() const {
    const int row = lb_Communication->ListIndex();
    return row < 0 ? QString() : lb_Communication->RowTag(row).toString();
}

// The GUID is fetched before the dialog opens, and the list is refilled whatever the dialog's
// outcome. An OutOfBoundsError on the way ends in a beep.
void PeopleComList::lb_Communication_DoubleClick() {
    try {
        const QString guid = selectedGuid();
        if (guid.isEmpty())
            return;
        mDialogs.editCom(guid, mWindow.mCurrentPeopleGUID, lb_Communication);
        LoadCommunication();
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

// Segment 1 is "-". It needs both a selected row and a person who is not new; either one missing
// disables it.
void PeopleComList::lb_Communication_Change() {
    sg_Communication->SetSegmentEnabled(1, lb_Communication->ListIndex() >= 0 && !mPage.mNewPeople);
}

// False for a click beside the rows means no menu. The clicked row is selected first because the
// action hook receives the menu item without a row and works on the selection.
bool PeopleComList::lb_Communication_ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false;
    lb_Communication->setListIndex(row);
    menu->addAction(Strings::kEdit());
    menu->addAction(Strings::kContact());
    menu->addSeparator();
    menu->addAction(Strings::kDelete());
    return true;
}

// The items are told apart by their text, so the strings here must be the ones the menu was built
// with. True means handled, also when no row is selected or no text matches; a null item alone
// gives false.
bool PeopleComList::lb_Communication_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    if (lb_Communication->ListIndex() < 0)
        return true;
    const QString text = item->text();
    if (sameText(text, Strings::kEdit()))
        lb_Communication_DoubleClick();
    else if (sameText(text, Strings::kContact()))
        establishContact();
    else if (sameText(text, Strings::kDelete()))
        deleteSelected(true);
    return true;
}

void PeopleComList::sg_Communication_Open() {
    sg_Communication->SetSegmentHelp(0, Strings::kLB_PlusHelp());
    sg_Communication->SetSegmentHelp(1, Strings::kLB_MinusHelp());
}

// The index follows the order in which the segments were added: 0 is "+", 1 is "-".
void PeopleComList::sg_Communication_Pressed(int index) {
    switch (index) {
    case 0:
        // Also for a new person: the entry is stored under its GUID at once.
        mDialogs.newCom(mWindow.mCurrentPeopleGUID, lb_Communication);
        LoadCommunication();
        break;
    case 1:
        deleteSelected(false);
        break;
    default:
        break;
    }
}

// The kind decides first and the number is not examined to guess one: a telephone number filed
// under some other kind is tried as a web address. When webLink() yields nothing, the empty QUrl
// is the invalid one the caller's beep relies on.
QUrl PeopleComList::contactLink(const QString& kind, const QString& number) {
    if (isKind(kind, Strings::kCom_eMail))
        return Links::mailLink(number); // the bare address, nothing after it
    if (isKind(kind, Strings::kCom_Mobil) || isKind(kind, Strings::kCom_Phone))
        return Links::phoneLink(number);
    return Links::webLink(number).value_or(QUrl());
}

// Kind and number are read anew by GUID, so a change made since the list was filled counts. An
// entry that no longer exists gives a beep and no link.
void PeopleComList::establishContact() {
    // The stored entry, not the list's cells.
    const std::optional<ComStore::Entry> entry = ComStore(mDatabase.database()).get(selectedGuid());
    if (!entry) {
        mServices.beep();
        return;
    }
    // A link the program may not open is refused with a beep.
    mServices.openUrl(contactLink(entry->kind, entry->number));
}

// The GUID is taken before the question, so the answer applies to the entry that was selected when
// it was asked. Any answer but the Action button leaves the entry in place.
void PeopleComList::deleteSelected(bool fromMenu) {
    const QString guid = selectedGuid();
    if (guid.isEmpty())
        return;
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    // A failed delete is reported and ends here, with the rows and the selection left as they
    // were; the refill follows a successful one.
    try {
        ComStore(mDatabase.database()).remove(guid);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(fromMenu ? WriteErrors::DeletingFrom : WriteErrors::Deleting,
                              QStringLiteral("communication"), {}),
            error);
        return;
    }
    LoadCommunication();
}
