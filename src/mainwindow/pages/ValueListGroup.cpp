/*
 * Ties a label, a list and a two-segment button into one editor for a single named value list.
 * Signals and menu hooks lead to the handlers, which act on the selected row through the entry ID
 * in its tag, then reload the rows from the database. The constructor leaves the list empty, so
 * Listbox_Value() has to run before there is anything to select.
 */
#include "mainwindow/pages/ValueListGroup.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/SegmentedButton.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MenusStrings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using Style = AdminPageParts::LabelStyle;

ValueListGroup::ValueListGroup(QWidget* page, DatabaseProvider& database, Services& services,
                               DialogFactory& dialogs, const QString& role, ListName listName)
    : QObject(page), mListName(listName), mDatabase(database), mServices(services),
      mDialogs(dialogs) {
    setObjectName(QStringLiteral("group_") + role);
    // Kept in a named variable because constData() points into these bytes while label() reads
    // them.
    const QByteArray labelName = ("lbl_" + role).toLatin1();
    label =
        AdminPageParts::label(page, labelName.constData(), listKey(), Style::Left | Style::Small);

    list = new myListBox(page);
    list->setObjectName(QStringLiteral("lb_") + role);
    list->setInitialValue(Strings::kValue());
    list->setHasHeading(false);
    list->setColumnWidths(QStringLiteral("*"));

    button = new SegmentedButton(page);
    button->setObjectName(QStringLiteral("sg_") + role);
    button->SetButtonStyle(3);
    button->AddSegment(QStringLiteral("+"), 24);
    button->AddSegment(QStringLiteral("-"), 24);

    // Connected only now that the button exists, because Change() uses it.
    Guard::connect(list, &myListBox::Change, this, &ValueListGroup::Change);
    Guard::connect(list, &myListBox::openRequested, this, &ValueListGroup::DoubleClick);
    // The hooks capture a bare `this`, so they may be called only while this group is alive.
    list->setConstructContextualMenuHook(
        [this](QMenu* menu, int row, QPoint) { return ConstructContextualMenu(menu, row); });
    list->setContextualMenuActionHook([this](QAction* item) { return ContextualMenuAction(item); });
    Guard::connect(button, &SegmentedButton::Pressed, this, &ValueListGroup::Pressed);
    Guard::connect(button, &SegmentedButton::Open, this, &ValueListGroup::Open);
    // Delivers the polish event now rather than at first show; with the connections already made,
    // a signal sent in response reaches its handler.
    button->ensurePolished();
}

ValueListGroup::~ValueListGroup() = default;

void ValueListGroup::Listbox_Value() {
    const QList<ValueListStore::Item> items = ValueListStore(mDatabase.database()).items(listKey());
    std::vector<ListRow> rows;
    rows.reserve(size_t(items.size()));
    for (const ValueListStore::Item& item : items)
        rows.push_back({{item.name}, item.id, {}});
    list->SetRows(std::move(rows));
    Change(); // nothing selected: "-" off
}

void ValueListGroup::Change() {
    // Segment 1 is "-", counted from 0 in the order of the AddSegment() calls.
    button->SetSegmentEnabled(1, list->ListIndex() >= 0);
}

qint64 ValueListGroup::selectedId() const {
    const int row = list->ListIndex();
    // A tag that is no number also converts to 0, so callers test for id <= 0 and cover both
    // cases.
    return row < 0 ? 0 : list->RowTag(row).toLongLong();
}

void ValueListGroup::editSelected() {
    const qint64 id = selectedId();
    if (id <= 0)
        return;
    // The refill below relies on this call returning only after the editor has closed.
    mDialogs.editValue(id, listKey());
    Listbox_Value(); // saved or cancelled
}

bool ValueListGroup::deleteSelected() {
    const qint64 id = selectedId();
    // Without a selection the question is not asked. Nothing selected and a declined question both
    // count as success, since false is kept for a failed delete.
    if (id <= 0 || !AdminPageParts::confirmDelete(mServices))
        return true;
    try {
        // Only a DatabaseError is handled here; the rows and the selection then stay as they were,
        // because the refill is skipped.
        ValueListStore(mDatabase.database()).remove(id);
    } catch (const DatabaseError& error) {
        AdminPageParts::deleteFailed(mServices, QStringLiteral("valuelist"), error);
        return false;
    }
    Listbox_Value();
    return true;
}

// A missing selection is passed over silently by editSelected(); only an OutOfBoundsError ends in
// a beep, and other exceptions travel on to the caller.
void ValueListGroup::DoubleClick() {
    try {
        editSelected();
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

bool ValueListGroup::ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false; // below the rows, or an empty list
    // The row right-clicked is the one the commands act on.
    list->setListIndex(row);
    menu->addAction(Strings::kEdit());
    menu->addSeparator();
    menu->addAction(Strings::kDelete());
    return true;
}

bool ValueListGroup::ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    // Commands are told apart by their text, so the menu has to be built from the same string
    // functions as are compared here.
    const QString text = item->text();
    if (text.compare(Strings::kEdit(), Qt::CaseInsensitive) == 0) {
        editSelected();
        return true;
    }
    if (text.compare(Strings::kDelete(), Qt::CaseInsensitive) == 0)
        return deleteSelected();
    // An unknown command is reported as handled, though nothing was done.
    return true;
}

void ValueListGroup::Pressed(int index) {
    switch (index) {
    case 0:
        mDialogs.newValue(listKey());
        Listbox_Value(); // saved or cancelled
        break;
    case 1:
        // The result can be dropped because deleteSelected() has already reported a failure.
        deleteSelected();
        break;
    default:
        break;
    }
}

void ValueListGroup::Open() {
    button->SetSegmentHelp(0, Strings::kLB_PlusHelp());
    button->SetSegmentHelp(1, Strings::kLB_MinusHelp());
}
