#pragma once

// The animal filter: state, genre, breed, cross-breed, sex, neutered, name,
// chip number and the ranges of size, weight and the days of birth, intake
// and rehoming. Search hands back the animal list's statement in `sql` with
// its values in `sqlValues` (PetFilterQuery) and closes the dialog; Cancel,
// Escape and the close box leave both empty, as does Search without a
// criterion. A typed bound that is no number is marked on its field and the
// dialog stays open; so does a date whose typing its field refused (the
// field's own mark).
//
// The genre and state popups hold the value lists of the interface language
// in the order they were entered; picking a genre fills the breed popup with
// that genre's breeds (until then it offers the dog breeds).

#include "db/Database.h"
#include "db/PetFilterQuery.h"

#include <QDialog>
#include <QString>

class DatabaseProvider;
class Services;
class DateControl;
class ErrorProvider;
class FormLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectablePopupMenu;

class PetFilterWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(PetFilterWindow)

public:
    // Within `parent` the dialog is its sheet; without one it stands alone.
    PetFilterWindow(DatabaseProvider& database, Services& services, QWidget* parent = nullptr);
    ~PetFilterWindow() override;

    // The statement and its values in placeholder order; both empty unless
    // Search found a criterion. Written together, only by Search.
    const QString& sql() const { return m_sql; }
    const SqlValues& sqlValues() const { return m_sqlValues; }

    QLabel* lbl_State = nullptr;
    SelectablePopupMenu* pm_State = nullptr;
    QLabel* lbl_Genre = nullptr;
    SelectablePopupMenu* pm_Genre = nullptr;
    QLabel* lbl_Breed = nullptr;
    SelectablePopupMenu* pm_Breed = nullptr;
    QLabel* Clbl_Cross = nullptr;
    QCheckBox* cb_Cross = nullptr;
    QLabel* lbl_Sex = nullptr;
    SelectablePopupMenu* pm_Sex = nullptr;
    QLabel* lbl_Neutered = nullptr;
    SelectablePopupMenu* pm_Neutered = nullptr;
    QLabel* lbl_Name = nullptr;
    QLineEdit* tf_Name = nullptr;
    QLabel* lbl_Transponder = nullptr;
    QLineEdit* tf_Transponder = nullptr;
    QLabel* lbl_SizeFrom = nullptr;
    QLineEdit* tf_SizeFrom = nullptr;
    QLabel* lbl_SizeTo = nullptr;
    QLineEdit* tf_SizeTo = nullptr;
    QLabel* lbl_WeightFrom = nullptr;
    QLineEdit* tf_WeightFrom = nullptr;
    QLabel* lbl_WeightTo = nullptr;
    QLineEdit* tf_WeightTo = nullptr;
    QLabel* lbl_AgeFrom = nullptr;
    DateControl* dc_AgeFrom = nullptr;
    QLabel* lbl_AgeTo = nullptr;
    DateControl* dc_AgeTo = nullptr;
    QLabel* lbl_IntakeFrom = nullptr;
    DateControl* dc_IntakeFrom = nullptr;
    QLabel* lbl_IntakeTo = nullptr;
    DateControl* dc_IntakeTo = nullptr;
    QLabel* lbl_RehomeFrom = nullptr;
    DateControl* dc_RehomeFrom = nullptr;
    QLabel* lbl_RehomeTo = nullptr;
    DateControl* dc_RehomeTo = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Search = nullptr;
    // Marks a bound that is no number.
    ErrorProvider* ErrorProvider1 = nullptr;

    // Run once while the dialog is built: fills the genre and state popups.
    void Event_Open();
    void LoadValuelist();
    // Fills the breed popup with the breeds of the chosen genre, none chosen.
    void LoadBreeds();
    // A genre picked (not while the popup is being filled): its breeds.
    void pm_Genre_Change();
    void pb_Search_Action();
    void pb_Cancel_Action();

    // What the controls hold, as the statement's criteria.
    PetFilterCriteria criteria() const;

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    void Layout();
    void CreateControls();
    QWidget* field(PetFilterQuery::Field field) const;

    FormLayout* mForm = nullptr;
    QString m_sql;
    SqlValues m_sqlValues;
};
