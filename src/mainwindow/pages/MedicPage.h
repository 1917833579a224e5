#pragma once

// Page 13 of the main window, the medicine plan: the vaccinations coming due
// and the current medications of the animals in care, each list at full
// height (the control centre's medical lists, see MedicalList), with a print
// button under each: the vaccination list as shown, and a menu of printed
// medication schedules (today's or the week's, for all animals or one kind).
//
// A selection without rows beeps and says so instead of printing.

#include "db/MedicalStore.h"
#include "dialogs/ReportPrinter.h"
#include "mainwindow/pages/MedicalList.h"

#include <QList>
#include <QString>
#include <QWidget>

class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class PictureButton;
class QAction;
class QLabel;
class Services;
class myListBox;

class MedicPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(MedicPage)

public:
    MedicPage(MainWindow& window, DatabaseProvider& database, Services& services,
              DialogFactory& dialogs, ReportPrinter& printer, FormLayout& form, QWidget* parent);
    ~MedicPage() override;

    QLabel* lbl_Vacccination = nullptr;
    myListBox* lb_VaccPanel = nullptr;
    PictureButton* pb_VaccPrint = nullptr;
    QLabel* lbl_Medication = nullptr;
    myListBox* lb_MedicPanel = nullptr;
    PictureButton* pb_MedicPrint = nullptr;

    // The page's part of DoPanel_Medic: both lists filled.
    void fill();
    void Listbox_VaccPanel();
    void Listbox_MedicPanel();

    void lb_VaccPanel_DoubleClick();
    bool lb_VaccPanel_SortKey(int row, int column, double& key) const;
    void lb_MedicPanel_DoubleClick();

    // Prints lb_VaccPanel as shown, fitted to the page width.
    void pb_VaccPrint_Action();
    // Builds the schedules' menu: "Medication plan today" and "… week", each
    // with Complete, a separator and the five kinds.
    void pb_MedicPrint_Open();
    // Prints the schedule whose entry text equals the item's text.
    void pb_MedicPrint_MenuAction(QAction* item);

    // One entry of the schedules' menu: its period, its kind word (nullptr
    // for all animals) and the report it prints with.
    struct Schedule {
        MedicalStore::Period period;
        QString (*kind)(const QString&);
        ReportPrinter::Kind report;
    };
    // The twelve entries in the order a chosen text is matched against them.
    static const QList<Schedule>& schedules();
    // An entry's text: its period word, a blank and its kind word.
    static QString scheduleText(const Schedule& schedule);

private:
    void CreateControls(FormLayout& form);

    MedicalList mVaccinations;
    MedicalList mMedications;
    QList<std::pair<QAction*, ReportPrinter::Kind>> mScheduleItems;

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    ReportPrinter& mPrinter;
};
