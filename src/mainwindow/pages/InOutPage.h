#pragma once

// Page 12 of the main window: one calendar year's intakes and rehomings, on
// two tabs, each with a year popup (the clock's year and the 19 before it),
// a Print button and the list. A row opens its animal; its context menu opens
// the animal, starts a reminder about it and, from the intakes, a treatment,
// vaccination, test or medication for it (see PetRowActions).
//
// Each showing of the page sets both popups to the current year and fills
// each list once; choosing a year refills that tab's list only; showing a tab
// refills its list. The reload on activation leaves the page alone.

#include "db/MedicalStore.h"
#include "mainwindow/pages/ListRowActions.h"

#include <QWidget>

class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class ReportPrinter;
class SelectablePopupMenu;
class Services;
class myListBox;

class InOutPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(InOutPage)

public:
    InOutPage(MainWindow& window, DatabaseProvider& database, Services& services,
              DialogFactory& dialogs, ReportPrinter& printer, FormLayout& form, QWidget* parent);
    ~InOutPage() override;

    // The number of years a popup offers.
    static constexpr int kYears = 20;

    QTabWidget* tp_InOut = nullptr;
    // Tab 0, the intakes.
    QLabel* IOSelectIntakeLabel = nullptr;
    SelectablePopupMenu* pm_IOYearIntake = nullptr;
    QPushButton* pb_IOPrintIntake = nullptr;
    myListBox* lb_IOIntake = nullptr;
    // Tab 1, the rehomings.
    QLabel* lbl_IORehome = nullptr;
    SelectablePopupMenu* pm_IOYearRehome = nullptr;
    QPushButton* pb_IOPrintRehome = nullptr;
    myListBox* lb_IORehome = nullptr;

    // The page's part of DoPanel_InOut: both popups refilled with the years
    // from the clock's year down (disabled meanwhile, so that they load
    // nothing), the current year selected, each list filled once. The shown
    // tab stays.
    void fill();
    // Refill a list for the year selected in its popup.
    void Listbox_IOIntake();
    void Listbox_IORehome();
    // Refills the list of the tab shown.
    void Load_IOPanel();

    void tp_InOut_Change();
    void pm_IOYearIntake_Change();
    void pm_IOYearRehome_Change();
    // Print the animals of the popup's year, newest first, whatever the
    // list's order on screen; a year without any beeps and says so.
    void pb_IOPrintIntake_Action();
    void pb_IOPrintRehome_Action();

    bool lb_IOIntake_SortKey(int row, int column, double& key) const;
    bool lb_IOIntake_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_IOIntake_ContextualMenuAction(QAction* item);
    void lb_IOIntake_DoubleClick();
    bool lb_IORehome_SortKey(int row, int column, double& key) const;
    bool lb_IORehome_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_IORehome_ContextualMenuAction(QAction* item);
    void lb_IORehome_DoubleClick();

private:
    void CreateControls(FormLayout& form);
    // The date column of both lists sorts by the day kept in its cell tag,
    // one key per row.
    static bool dayKey(const myListBox& list, int row, int column, double& key);
    void print(MedicalStore::YearList list, const SelectablePopupMenu& year);

    PetRowActions mIntakeRows;
    PetRowActions mRehomeRows;

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    ReportPrinter& mPrinter;
};
