#pragma once

// The value-list entry editor: adds an entry to a value list or renames a
// stored one. The caller names the list by its name in the interface
// language (Strings::kVL_PetGenre() …), so an entry joins that language's set
// of lists. Save inserts or renames the row and closes the dialog; a write
// the database refuses is reported ("Error inserting into valuelist: " or
// "Error updating valuelist: " and the database's message) and the dialog
// stays open. The text is stored as typed; Save is enabled by the first
// change and stays disabled while the text is blank.

#include <QDialog>
#include <QString>

class DatabaseProvider;
class Services;
class FormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class ValueWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(ValueWindow)

public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 93;

    // Without a parent the dialog stands alone.
    ValueWindow(DatabaseProvider& database, Services& services, QWidget* parent = nullptr);
    ~ValueWindow() override;

    // The ID of the row EditValue loaded: the key of the rename.
    qint64 mCurrentValueID = 0;
    // True after NewValue: Save inserts; false after EditValue: Save renames.
    bool mNew = false;
    // The list's name, written with a new entry.
    QString mValue;

    QLabel* lbl_Value = nullptr;
    QLineEdit* tf_Value = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Save = nullptr;

    void NewValue(const QString& listKey);
    // Loads the entry `id`. Without such a row it says so and answers false:
    // the caller then does not show the dialog.
    bool EditValue(qint64 id, const QString& listKey);

    void pb_Save_Action();
    void pb_Cancel_Action();
    // Every close: after a quit signal, entries not saved are told.
    void done(int result) override;
    void tf_Value_TextChange();

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    void Layout();
    void CreateControls();
    void updateSave();

    FormLayout* mForm = nullptr;
    bool mEdited = false; // changed since NewValue or EditValue
};
