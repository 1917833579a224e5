#include "dialogs/UserSearchWindow.h"

#include "app/AppCore.h"
#include "app/Guard.h"
#include "app/Services.h"
#include "app/myListBox.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "db/UserStore.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/RemindersStrings.h"

#include <QKeyEvent>

using namespace FormAnchors;

UserSearchWindow::UserSearchWindow(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
    Event_Open();
}

UserSearchWindow::~UserSearchWindow() = default;

void UserSearchWindow::Layout() {
    setObjectName(QStringLiteral("UserSearchWindow"));
    setWindowTitle(Strings::kSearch());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    makeSheet(*this);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight);
}

void UserSearchWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);
    FormLayout& form = *mForm;

    pb_Choose = DialogParts::button(this, "pb_Choose", Strings::kChoose(), Strings::kChooseHelp());
    pb_Choose->setDefault(true);
    pb_Choose->setEnabled(false);
    form.place(pb_Choose, 380, 280, 80, 20, R | B, 4);
    pb_Cancel = DialogParts::button(this, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 280, 280, 88, 20, R | B, 3);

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

    Guard::connect(pb_Choose, &QPushButton::clicked, this, &UserSearchWindow::pb_Choose_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &UserSearchWindow::pb_Cancel_Action);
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
    const QList<UserStore::Found> found = UserStore(AppCore::instance().DB()).search(text);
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
    lb_User_Change(); // every reload ends without a selection
}

void UserSearchWindow::sc_User_TextChange() {
    LoadUser(sc_User->Text());
}

void UserSearchWindow::lb_User_Change() {
    const int row = lb_User->ListIndex();
    pb_Choose->setEnabled(row >= 0);
    SearchText = row >= 0 ? lb_User->RowTag(row).toString() : QString();
}

void UserSearchWindow::lb_User_DoubleClick() {
    const int row = lb_User->ListIndex();
    if (row < 0)
        return;
    try {
        SearchText = lb_User->RowTag(row).toString();
    } catch (const OutOfBoundsError&) {
        Services::get().beep();
        return;
    }
    accept();
}

void UserSearchWindow::pb_Choose_Action() {
    if (SearchText.isEmpty()) {
        Services::get().beep();
        return;
    }
    accept();
}

void UserSearchWindow::pb_Cancel_Action() {
    reject();
}

void UserSearchWindow::reject() {
    Guard::run([&] {
        // Only Choose and a double-click choose.
        SearchText.clear();
        QDialog::reject();
    });
}
