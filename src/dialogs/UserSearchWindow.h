#pragma once

// The account picker: a search field and the accounts whose name contains its
// text (every keystroke reloads, no row selected afterwards). While the
// window is open, SearchText is the GUID of the selected row (empty with
// none) and Choose is enabled exactly while a row is selected. Choose (or
// Return) with a GUID, or a double-click on a row, closes it with that GUID;
// Cancel, Escape and the close box close it with the empty text. The list
// opens nothing on Space; the window writes nothing. The shape it shares with
// the person picker is PickerWindow's.

#include "dialogs/PickerWindow.h"

#include <QString>

class SearchControl;
class myListBox;

class UserSearchWindow final : public PickerWindow {
    Q_OBJECT
    Q_DISABLE_COPY(UserSearchWindow)

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    // Within `parent` the window is its sheet; building it lists every
    // account.
    UserSearchWindow(DatabaseProvider& database, Services& services, QWidget* parent = nullptr);
    ~UserSearchWindow() override;

    myListBox* lb_User = nullptr;
    SearchControl* sc_User = nullptr;

    void Event_Open();
    // Refills the list with the accounts whose name contains `text`.
    void LoadUser(const QString& text);
    void sc_User_TextChange();
    void lb_User_Change();
    void lb_User_DoubleClick();

private:
    void CreateControls();
};
