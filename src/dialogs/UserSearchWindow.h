#pragma once

// The account picker: a search field and the accounts whose name contains its
// text (every keystroke reloads, no row selected afterwards). While the
// window is open, SearchText is the GUID of the selected row (empty with
// none) and Choose is enabled exactly while a row is selected. Choose (or
// Return) with a GUID, or a double-click on a row, closes it with that GUID;
// Cancel, Escape and the close box close it with the empty text. The list
// opens nothing on Space; the window writes nothing.

#include <QDialog>
#include <QString>

class FormLayout;
class QPushButton;
class SearchControl;
class myListBox;

class UserSearchWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(UserSearchWindow)

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    // Within `parent` the window is its sheet; building it lists every
    // account.
    explicit UserSearchWindow(QWidget* parent = nullptr);
    ~UserSearchWindow() override;

    // The chosen account's GUID; empty: no choice.
    QString SearchText;

    QPushButton* pb_Choose = nullptr;
    QPushButton* pb_Cancel = nullptr;
    myListBox* lb_User = nullptr;
    SearchControl* sc_User = nullptr;

    void Event_Open();
    // Refills the list with the accounts whose name contains `text`.
    void LoadUser(const QString& text);
    void sc_User_TextChange();
    void lb_User_Change();
    void lb_User_DoubleClick();
    void pb_Choose_Action();
    void pb_Cancel_Action();
    // Escape and the close box: no choice.
    void reject() override;

private:
    void Layout();
    void CreateControls();

    FormLayout* mForm = nullptr;
};
