#pragma once

// The people filter: first and last name, street, country, ZIP, city, notes,
// three states, marital status, the newsletter flag and the day of birth.
// Search hands back the people list's statement in `sql` with its values in
// `sqlValues` (PeopleFilterQuery) and closes the dialog; Cancel, Escape and
// the close box leave both empty, as does Search without a criterion. A day
// of birth whose typing the field refused is no criterion anybody chose:
// Search then beeps and the dialog stays open.
//
// The three state popups hold the person-state list of the interface
// language in the order it was entered.

#include "db/Database.h"
#include "db/PeopleFilterQuery.h"

#include <QDialog>
#include <QString>

class DatabaseProvider;
class DateControl;
class FormLayout;
class Services;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SelectablePopupMenu;

class PeopleFilterWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(PeopleFilterWindow)

public:
    // Within `parent` the dialog is its sheet; without one it stands alone.
    PeopleFilterWindow(DatabaseProvider& database, Services& services, QWidget* parent = nullptr);
    ~PeopleFilterWindow() override;

    // The statement and its values in placeholder order; both empty unless
    // Search found a criterion. Written together, only by Search.
    const QString& sql() const { return m_sql; }
    const SqlValues& sqlValues() const { return m_sqlValues; }

    QLabel* lbl_FirstName = nullptr;
    QLineEdit* tf_FirstName = nullptr;
    QLabel* lbl_LastName = nullptr;
    QLineEdit* tf_LastName = nullptr;
    QLabel* lbl_Street = nullptr;
    QLineEdit* tf_Street = nullptr;
    QLabel* lbl_Country = nullptr;
    SelectablePopupMenu* pm_Country = nullptr;
    QLabel* lbl_ZIP = nullptr;
    QLineEdit* tf_ZIP = nullptr;
    QLabel* lbl_City = nullptr;
    QLineEdit* tf_City = nullptr;
    QLabel* lbl_Note = nullptr;
    QPlainTextEdit* ta_Note = nullptr;
    QLabel* lbl_Status = nullptr;
    SelectablePopupMenu* pm_Status = nullptr;
    SelectablePopupMenu* pm_Status2 = nullptr;
    SelectablePopupMenu* pm_Status3 = nullptr;
    QLabel* lbl_MartialStatus = nullptr;
    SelectablePopupMenu* pm_MartialStatus = nullptr;
    QLabel* lbl_DOB = nullptr;
    DateControl* dc_DOB = nullptr;
    QLabel* lbl_Infos = nullptr;
    QCheckBox* cb_Infos = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Search = nullptr;

    // Run once while the dialog is built: fills the three state popups.
    void Event_Open();
    void LoadValuelist(const QString& unused = {});
    void pb_Search_Action();
    void pb_Cancel_Action();

    // What the controls hold, as the statement's criteria.
    PeopleFilterCriteria criteria() const;

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    void Layout();
    void CreateControls();

    FormLayout* mForm = nullptr;
    QString m_sql;
    SqlValues m_sqlValues;
};
