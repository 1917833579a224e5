#pragma once

// The shape the pickers share (the person picker, the account picker): a
// sheet titled "Search" of a designed size, which can be minimised and made
// larger, with its controls placed by FormLayout, Cancel and Choose at the
// bottom right. While the dialog is open, SearchText is the GUID of the
// selected row of its list (empty with none) and Choose is enabled exactly
// while a row is selected. Choose with a GUID closes the dialog with it
// (without one it beeps); Cancel, Escape and the close box close it with the
// empty text.

#include <QDialog>
#include <QString>

class DatabaseProvider;
class FormLayout;
class QPushButton;
class Services;
class myListBox;

class PickerWindow : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(PickerWindow)

public:
    ~PickerWindow() override;

    // The chosen GUID; empty: no choice.
    QString SearchText;

    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Choose = nullptr;

    void pb_Choose_Action();
    void pb_Cancel_Action();
    // Escape and the close box: no choice.
    void reject() override;

protected:
    // Within `parent` the dialog is its sheet; without one it stands alone.
    // The rows come from `database`.
    PickerWindow(DatabaseProvider& database, Services& services, QWidget* parent, const char* name,
                 int width, int height);

    FormLayout& form() { return *mForm; }
    // Cancel (tab index 3) and Choose (4, the default button, disabled until
    // a row is selected), 88 and 80 points wide, on the line `top`.
    void addButtons(int cancelLeft, int chooseLeft, int top);
    // The list's selection changed: Choose and SearchText follow it.
    void selectionChanged(const myListBox& list);
    // Takes the GUID of the list's selected row as the choice; false, with
    // nothing changed, when no row is selected.
    bool takeSelected(const myListBox& list);

    DatabaseProvider& mDatabase;
    Services& mServices;

private:
    FormLayout* mForm = nullptr;
};
