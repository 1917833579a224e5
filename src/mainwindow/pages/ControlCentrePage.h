#pragma once

// Page 0 of the main window, the control centre: the shelter's address, the
// latest intakes, the due reminders, the newest people, the upcoming
// vaccinations and today's medication (the medical lists, see MedicalList).
//
// Opening a due reminder shows its animal or person and then discharges the
// reminder; a reminder whose record cannot be shown is kept.

#include "mainwindow/pages/ListRowActions.h"
#include "mainwindow/pages/MedicalList.h"

#include <QString>
#include <QWidget>

class CurrentShelter;
class Canvas;
class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class Services;
class myListBox;

class ControlCentrePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ControlCentrePage)

public:
    ControlCentrePage(MainWindow& window, DatabaseProvider& database, const CurrentShelter& shelter,
                      Services& services, DialogFactory& dialogs, FormLayout& form,
                      QWidget* parent);
    ~ControlCentrePage() override;

    Canvas* cv_Icon = nullptr;
    QLabel* lbl_Address = nullptr;
    myListBox* lb_PetLatest = nullptr;
    myListBox* lb_PeopleLatest = nullptr;
    myListBox* lb_Reminder = nullptr;
    myListBox* lb_VaccMain = nullptr;
    myListBox* lb_MedicMain = nullptr;
    QLabel* lbl_MainReminder = nullptr;
    QLabel* lbl_MainPeople = nullptr;
    QLabel* lbl_MainVacccination = nullptr;
    QLabel* lbl_MainMedication = nullptr;

    // The page's part of DoPanel_Central: the address and the lists refilled.
    void fill();
    void Listbox_PetLatest();
    void Listbox_PeopleLatest();
    // The reminders due today (the local day of the clock service) or before.
    void Listbox_Reminder();
    // Shows the animal or person the reminder is about and, once it is shown,
    // deletes the reminder; reloads the list. A missing reminder or record, or
    // one of no known table, is reported and kept.
    void ReminderOpen(const QString& guid);

    void cv_Icon_Paint(QPainter& g);
    void cv_Icon_DoubleClick(int x, int y);

    void lb_PetLatest_DoubleClick();
    bool lb_PetLatest_SortKey(int row, int column, double& key) const;
    bool lb_PetLatest_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_PetLatest_ContextualMenuAction(QAction* item);

    void lb_PeopleLatest_DoubleClick();
    bool lb_PeopleLatest_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_PeopleLatest_ContextualMenuAction(QAction* item);

    // The medical lists: filled last by fill(), and after their dialogs.
    void Listbox_VaccLatest();
    void Listbox_MedicLatest();
    void lb_VaccMain_DoubleClick();
    bool lb_VaccMain_SortKey(int row, int column, double& key) const;
    void lb_MedicMain_DoubleClick();

    void lb_Reminder_DoubleClick();
    bool lb_Reminder_SortKey(int row, int column, double& key) const;
    // Open, Edit, -, Delete over a row; no menu below the rows.
    bool lb_Reminder_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_Reminder_ContextualMenuAction(QAction* item);

private:
    void CreateControls(FormLayout& form);
    // The selected reminder's GUID, empty with none selected.
    QString selectedReminder() const;
    // Beeps, tells why the reminder stays, and reloads the list.
    void keepReminder(const QString& why);

    MainWindow& mWindow;
    PetRowActions mPetRows;
    PeopleRowActions mPeopleRows;
    MedicalList mVaccinations;
    MedicalList mMedications;

    DatabaseProvider& mDatabase;
    const CurrentShelter& mShelter;
    Services& mServices;
    DialogFactory& mDialogs;
};
