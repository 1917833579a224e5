#pragma once

// The breed editor: one row of the breed list, a genre from the genre value
// list of the interface language and a breed's name. NewBreed prepares a new
// row, EditBreed loads a stored one; Save inserts or updates it, announces
// the changed breeds (TableChanges) and closes the dialog. A write the database
// refuses is reported ("Error inserting into breed: " or "Error updating
// breed: " and the database's message) and the dialog stays open.
//
// Save is enabled by the first change and stays disabled while the genre or
// the breed is blank. A stored genre the popup lacks (another language's
// list, a renamed entry) is kept as an extra row, so changing only the breed
// keeps it.

#include <QDialog>
#include <QString>

class DatabaseProvider;
class Services;
class TableChanges;
class FormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectablePopupMenu;

class BreedWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(BreedWindow)

public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 128;

    // Without a parent the dialog stands alone; building it fills the genre
    // popup.
    BreedWindow(DatabaseProvider& database, Services& services, TableChanges& changes,
                QWidget* parent = nullptr);
    ~BreedWindow() override;

    // The ID of the row EditBreed loaded: the key of the update.
    qint64 GenreID = 0;
    // True after NewBreed: Save inserts; false after EditBreed: Save updates.
    bool mNew = false;

    QLabel* lbl_Genre = nullptr;
    SelectablePopupMenu* pm_Genre = nullptr;
    QLabel* lbl_Breed = nullptr;
    QLineEdit* tf_Breed = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Save = nullptr;

    void Event_Open();
    void LoadValuelist();
    void NewBreed();
    // Loads the row `id`. Without such a row it says so and answers false:
    // the caller then does not show the dialog.
    bool EditBreed(qint64 id);

    void pb_Save_Action();
    void pb_Cancel_Action();
    // Every close: after a quit signal, entries not saved are told.
    void done(int result) override;
    void tf_Breed_TextChange();
    void pm_Genre_Change();

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    TableChanges& mChanges;
    void Layout();
    void CreateControls();
    void changed();
    void updateSave();

    FormLayout* mForm = nullptr;
    bool mEdited = false; // changed since NewBreed or EditBreed
};
