#pragma once

// Page 6 of the main window, the user accounts: every account with its name,
// e-mail address and the administrator and active flags as check boxes that
// only show the stored values. A row opens in the user dialog; New starts a
// new account in the shared user dialog, whose save flags the list for
// reloading; Print prints the list as shown. The side bar holds no item for
// this page.

#include <QWidget>

class Canvas;
class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class QLabel;
class QPainter;
class SegmentedButton;
class Services;
class myListBox;

class AccountsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(AccountsPage)

public:
    AccountsPage(MainWindow& window, DatabaseProvider& database, Services& services,
                 DialogFactory& dialogs, FormLayout& form, QWidget* parent);
    ~AccountsPage() override;

    myListBox* lb_User = nullptr;
    Canvas* cv_User = nullptr;
    QLabel* lbl_UserInfo = nullptr;
    SegmentedButton* sg_User = nullptr;

    // The page's part of DoPanel_Accounts.
    void fill();
    // Refills lb_User: the accounts in the order they were stored, no row
    // selected.
    void Listbox_User();

    // Opens the selected account (double-click, Return, keypad Enter,
    // Space) and refills the list when its dialog has closed.
    void lb_User_DoubleClick();
    // True for a click on the Admin or Active column: the flags only show.
    bool lb_User_CellClick(int row, int column);
    void cv_User_Paint(QPainter& g);
    void cv_User_DoubleClick(int x, int y);
    void sg_User_Open();
    void sg_User_Pressed(int index);

private:
    void CreateControls(FormLayout& form);

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
