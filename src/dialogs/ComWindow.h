#pragma once

// The communication entry editor: one entry of a person, a kind from the
// communication value list of the interface language and a number or
// address as typed. NewCom prepares a new entry under a new GUID, EditCom
// loads a stored one; Save inserts or updates it and closes the dialog. A
// write the database refuses is reported ("Error inserting into com: " or
// "Error updating com: " and the database's message) and the dialog stays
// open, so a second Save repeats it.
//
// Save is enabled by the first change of the kind or the number. A stored
// kind the popup lacks (another language's list, a renamed entry) is kept as
// an extra row, so changing only the number keeps it.

#include <QDialog>
#include <QString>

class DatabaseProvider;
class Services;
class FormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectablePopupMenu;

class ComWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(ComWindow)

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 128;

    // Within `parent` the dialog is its sheet; without one it stands alone.
    ComWindow(DatabaseProvider& database, Services& services, QWidget* parent = nullptr);
    ~ComWindow() override;

    // The entry's GUID: a new one for a new entry, the stored one otherwise.
    QString mCurrentComGUID;
    // True after NewCom: Save inserts; false after EditCom: Save updates.
    bool mNew = false;
    // The person the entry belongs to.
    QString mCurrentPeopleGUID;

    QLabel* lbl_Kind = nullptr;
    SelectablePopupMenu* pm_Kind = nullptr;
    QLabel* lbl_Number = nullptr;
    QLineEdit* tf_Number = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Save = nullptr;

    void NewCom(const QString& peopleGUID);
    // Loads the entry `comGUID`. Without such a row it says so and answers
    // false: the caller then does not show the dialog.
    bool EditCom(const QString& comGUID, const QString& peopleGUID);
    void LoadValuelist();

    void pb_Save_Action();
    void pb_Cancel_Action();
    // Every close: after a quit signal, entries not saved are told.
    void done(int result) override;
    void tf_Number_TextChange();
    void pm_Kind_Change();

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    void Layout();
    void CreateControls();

    FormLayout* mForm = nullptr;
};
