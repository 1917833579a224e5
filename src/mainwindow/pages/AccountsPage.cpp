/*
 * Builds the accounts page in code and fills its list from the user store. Each refill reads the
 * accounts afresh and puts the account's guid on its row as the tag; opening a row hands that tag
 * to the user dialog and then refills the list. The segmented button starts a new account or
 * passes the list widget itself to the print dialog. The handlers are connected only after the
 * controls they serve have been made.
 */
#include "mainwindow/pages/AccountsPage.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/SegmentedButton.h"
#include "db/UserStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/UsersStrings.h"

#include <QLabel>
#include <QPainter>
#include <QStringList>

using namespace FormAnchors;
namespace {
// Zero-based positions that must agree with the order of the headings in CreateControls and of the
// cells in Listbox_User. They also serve as bit numbers in a row's checks, so moving a column
// means changing all three places.
constexpr int kAdminColumn = 2;
constexpr int kActiveColumn = 3;
} // namespace

AccountsPage::AccountsPage(MainWindow&, DatabaseProvider& database, Services& services,
                           DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), mDatabase(database), mServices(services), mDialogs(dialogs) {
    setObjectName(QStringLiteral("AccountsPage"));
    CreateControls(form);
}

AccountsPage::~AccountsPage() = default;

void AccountsPage::CreateControls(FormLayout& form) {
    lb_User = new myListBox(this);
    lb_User->setObjectName(QStringLiteral("lb_User"));
    lb_User->setInitialValue(QStringList{Strings::kUser_Name(), Strings::kUser_eMail(),
                                         Strings::kUser_Admin(), Strings::kUser_Active()}
                                 .join(QLatin1Char('\t')));
    // One width for each of the four headings above, in the same order.
    lb_User->setColumnWidths(QStringLiteral("*, 340, 80, 80"));
    lb_User->setHeadingsWhole(true);
    form.place(lb_User, 209, 76, 814, 692, L | T | R | B, 5);

    cv_User = new Canvas(this);
    cv_User->setObjectName(QStringLiteral("cv_User"));
    form.place(cv_User, 220, 20, 48, 48, L | T, 2, NoTabStop);

    lbl_UserInfo =
        AdminPageParts::label(this, "lbl_UserInfo", Strings::kUser_Info(), AdminPageParts::Left);
    form.place(lbl_UserInfo, 280, 42, 718, 20, L | T, 3, NoTabStop);

    sg_User = new SegmentedButton(this);
    sg_User->setObjectName(QStringLiteral("sg_User"));
    sg_User->SetButtonStyle(1);
    sg_User->AddSegment(Strings::kNew(), 100);
    sg_User->AddSegment(Strings::kPrint(), 100);
    form.place(sg_User, 804, 40, 200, 24, T | R, 4);
    sg_User->SizeToFit();
    // sg_User comes before the list in the Tab order; the hint overlaps it.
    sg_User->raise();

    Guard::connect(lb_User, &myListBox::openRequested, this, &AccountsPage::lb_User_DoubleClick);
    lb_User->setCellClickHook(
        [this](int row, int column, QPoint) { return lb_User_CellClick(row, column); });
    Guard::connect(cv_User, &Canvas::Paint, this, &AccountsPage::cv_User_Paint);
    Guard::connect(cv_User, &Canvas::DoubleClick, this, &AccountsPage::cv_User_DoubleClick);
    Guard::connect(sg_User, &SegmentedButton::Open, this, &AccountsPage::sg_User_Open);
    Guard::connect(sg_User, &SegmentedButton::Pressed, this, &AccountsPage::sg_User_Pressed);
    sg_User->ensurePolished();
}

void AccountsPage::fill() {
    Listbox_User();
}

void AccountsPage::Listbox_User() {
    const QList<UserStore::Account> accounts = UserStore(mDatabase.database()).list();
    std::vector<ListRow> rows;
    rows.reserve(size_t(accounts.size()));
    for (const UserStore::Account& account : accounts) {
        ListRow row;
        // The two empty texts hold the places of the check box columns, whose state comes from the
        // checks below.
        row.cells = {account.name, account.email, QString(), QString()};
        row.tag = account.guid;
        // Bit n belongs to column n: an active administrator gives 4 | 8 = 12, an active account
        // without administrator rights 8, and an inactive one without them 0.
        row.checks =
            (account.admin ? 1u << kAdminColumn : 0u) | (account.active ? 1u << kActiveColumn : 0u);
        rows.push_back(std::move(row));
    }
    lb_User->setColumnType(kAdminColumn, myListBox::CellType::CheckBox);
    lb_User->setColumnType(kActiveColumn, myListBox::CellType::CheckBox);
    lb_User->SetRows(std::move(rows));
}

void AccountsPage::lb_User_DoubleClick() {
    try {
        // A negative index means that no row is selected, and then no dialog opens. An
        // OutOfBoundsError from the steps that follow, the refill included, ends in a beep.
        const int row = lb_User->ListIndex();
        if (row < 0)
            return;
        mDialogs.editUser(lb_User->RowTag(row).toString());
        Listbox_User(); // saved or not
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

bool AccountsPage::lb_User_CellClick(int, int column) {
    return column == kAdminColumn || column == kActiveColumn;
}

void AccountsPage::cv_User_Paint(QPainter& g) {
    g.drawPixmap(cv_User->rect(), Pictures::PeopleImage());
}

void AccountsPage::cv_User_DoubleClick(int, int) {
    mDialogs.about();
}

// Segment numbers follow the order of the AddSegment calls: 0 is New and 1 is Print.
// sg_User_Pressed relies on the same order, so a segment inserted before these shifts the numbers
// in both methods.
void AccountsPage::sg_User_Open() {
    sg_User->SetSegmentHelp(0, Strings::kSG_NewHelp());
    sg_User->SetSegmentHelp(1, Strings::kSG_PrintHelp());
}

void AccountsPage::sg_User_Pressed(int index) {
    switch (index) {
    case 0:
        // Not waited for: its save flags the list (MainWindow::reload_LB_User).
        mDialogs.newUser();
        break;
    case 1:
        mDialogs.printList(*lb_User);
        break;
    default:
        break;
    }
}
