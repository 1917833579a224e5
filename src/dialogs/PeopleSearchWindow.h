#pragma once

// The person picker: a search field whose menu chooses what is searched (the
// name, the city, the country or an e-mail address), a state popup ("%" for
// every state) and the list of matching people. Every keystroke and every
// state change refills the list with one query and selects its first row.
// Choose, a double-click, Return, keypad Enter or Space on a row hands back
// that person's GUID in SearchText and closes the dialog; Cancel, Escape and
// the close box hand back the empty text.
//
// While the dialog is open, Choose is enabled exactly while a row is
// selected, and SearchText is the GUID of the selected row (empty with none);
// the shape it shares with the account picker is PickerWindow's.

#include "app/widgets/WindowHost.h"
#include "dialogs/PickerWindow.h"

#include <QString>

class SearchControl;
class SelectablePopupMenu;
class myListBox;

class PeopleSearchWindow final : public PickerWindow {
    Q_OBJECT
    Q_DISABLE_COPY(PeopleSearchWindow)

public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // Within `parent` the dialog is its sheet; without one it stands alone.
    // Building it fills the state popup and lists everybody.
    PeopleSearchWindow(Hosted<DatabaseProvider> on, Services& services, QWidget* parent = nullptr);
    ~PeopleSearchWindow() override;

    SearchControl* sf_Filter = nullptr;
    myListBox* lb_People = nullptr;
    SelectablePopupMenu* pm_Status = nullptr;

    // Opens the list on the people of `status` (the vets, say). A status the
    // person-state list does not hold keeps every state ("%").
    void preselectStatus(const QString& status);

    void sf_Filter_Open();
    void Event_Open();
    // Refills the list for the searched field, the text and the state.
    void LoadPeople();
    void sf_Filter_TextChange();
    void sf_Filter_MenuClick(const QString& item);
    void pm_Status_Change();
    void lb_People_Change();
    // A double-click, Return, keypad Enter or Space on the selected row.
    void lb_People_DoubleClick();

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    // Back to the designed size, in the middle of the screen.
    Q_INVOKABLE bool _WindowSize_Action();

private:
    void CreateControls();
    WindowHost& mHost;
};
