/*
 * Lists the accounts a search finds and hands the picked one back through the base window. Opening
 * the window and typing in the search field both end in LoadUser, which replaces the rows, clears
 * the selection and then calls lb_User_Change so that the base window follows. A double-click
 * takes the row and accepts at once. The account's GUID travels as the row's tag, beside the
 * visible name and e-mail address.
 */
#include "dialogs/UserSearchWindow.h"

#include "app/AppCore.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "db/UserStore.h"
#include "text/strings/RemindersStrings.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace FormAnchors;

UserSearchWindow::UserSearchWindow(DatabaseProvider& database, Services& services, QWidget* parent)
    : PickerWindow(database, services, parent, "UserSearchWindow", kWidth, kHeight) {
    // The controls come first: Event_Open fills lb_User, which is null until CreateControls has
    // run.
    CreateControls();
    Event_Open();
}

UserSearchWindow::~UserSearchWindow() = default;

void UserSearchWindow::CreateControls() {
    FormLayout& form = this->form();

    addButtons(280, 380, 280);

    lb_User = new myListBox(this);
    lb_User->setObjectName(QStringLiteral("lb_User"));
    lb_User->setInitialValue(Strings::kName() + QLatin1Char('\t') + Strings::keMail());
    lb_User->setColumnWidths(QStringLiteral("250, *"));
    lb_User->setHeadingsWhole(true);
    lb_User->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.place(lb_User, 20, 47, 440, 222, L | T | R | B, 2);
    // The list opens nothing by key: Space does nothing, Return is the
    // window's default button.
    lb_User->setKeyDownHook([this](QKeyEvent* event) {
        switch (event->key()) {
        case Qt::Key_Space:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return counts as handled even while Choose is disabled, so pressing it without a
            // selected row leaves the window open.
            if (pb_Choose->isEnabled())
                pb_Choose_Action();
            return true;
        default:
            return false;
        }
    });

    sc_User = new SearchControl(this);
    sc_User->setObjectName(QStringLiteral("sc_User"));
    sc_User->SetHasMenu(false);
    sc_User->SetHasCancelButton(true);
    sc_User->SetSendWholeSearchString(false); // every keystroke
    form.place(sc_User, 20, 14, 440, 22, L | T | R, 1);

    Guard::connect(lb_User, &myListBox::Change, this, &UserSearchWindow::lb_User_Change);
    Guard::connect(lb_User, &myListBox::openRequested, this,
                   &UserSearchWindow::lb_User_DoubleClick);
    Guard::connect(sc_User, &SearchControl::TextChange, this,
                   &UserSearchWindow::sc_User_TextChange);
}

void UserSearchWindow::Event_Open() {
    LoadUser(QString());
}

void UserSearchWindow::LoadUser(const QString& text) {
    const QList<UserStore::Found> found = UserStore(mDatabase.database()).search(text);
    std::vector<ListRow> rows;
    rows.reserve(size_t(found.size()));
    for (const UserStore::Found& account : found) {
        ListRow row;
        row.cells = {account.name, account.email};
        row.tag = account.guid;
        rows.push_back(std::move(row));
    }
    lb_User->SetRows(std::move(rows));
    lb_User->setListIndex(-1);
    // Called directly instead of relying on the list's Change signal, so the base window learns of
    // the cleared selection after each reload.
    lb_User_Change(); // every reload ends without a selection
}

void UserSearchWindow::sc_User_TextChange() {
    LoadUser(sc_User->Text());
}

void UserSearchWindow::lb_User_Change() {
    selectionChanged(*lb_User);
}

void UserSearchWindow::lb_User_DoubleClick() {
    try {
        // Without a taken row, or with an index outside the list, the window stays open; accept is
        // reached only after takeSelected has succeeded.
        if (!takeSelected(*lb_User))
            return;
    } catch (const OutOfBoundsError&) {
        mServices.beep();
        return;
    }
    accept();
}
