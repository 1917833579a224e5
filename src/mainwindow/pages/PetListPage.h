#pragma once

// Page 1 of the main window: the animal list. A search field whose menu
// chooses the searched column (name, chip number, animal number; the choice
// is kept as the field's placeholder), two filter popups (genre, state; "%"
// for all), the toolbar (New, Print, Filter) and the list itself.

#include "db/ListRows.h"
#include "mainwindow/pages/ListRowActions.h"

#include <QWidget>

#include <vector>

class Canvas;
class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class QAction;
class QMenu;
class QPainter;
class SearchControl;
class SegmentedButton;
class SelectablePopupMenu;
class Services;
class myListBox;

class PetListPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetListPage)

public:
    PetListPage(MainWindow& window, DatabaseProvider& database, Services& services,
                DialogFactory& dialogs, FormLayout& form, QWidget* parent);
    ~PetListPage() override;

    Canvas* cv_Animal = nullptr;
    SearchControl* sc_Pet = nullptr;
    SelectablePopupMenu* pm_PetGenre = nullptr;
    SelectablePopupMenu* pm_PetState = nullptr;
    SegmentedButton* sg_Pet = nullptr;
    myListBox* lb_Pet = nullptr;

    // The page's part of DoPanel_PetList: both filters refilled and set to
    // "%", then the list loaded. The search text and field are kept.
    void fill();
    // Reloads lb_Pet from the search text, its field and the two filters.
    void Listbox_Pet();
    // Shows `rows` (a find's hits, a filter's result) in place of the list's.
    void showRows(std::vector<ListRow> rows);

    void sc_Pet_Open();
    void sc_Pet_MenuClick(QAction* item, int index);
    void sc_Pet_TextChange();
    void pm_PetGenre_Change();
    void pm_PetState_Change();
    void sg_Pet_Open();
    void sg_Pet_Pressed(int index);
    void cv_Animal_Paint(QPainter& g);
    void cv_Animal_DoubleClick(int x, int y);

    void lb_Pet_DoubleClick();
    void lb_Pet_Change();
    bool lb_Pet_SortKey(int row, int column, double& key) const;
    bool lb_Pet_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_Pet_ContextualMenuAction(QAction* item);

private:
    void CreateControls(FormLayout& form);
    // Refills both filter popups from their value lists, "%" selected; the
    // popups stay disabled meanwhile, so their handlers load nothing.
    void fillFilters();

    MainWindow& mWindow;
    PetRowActions mRows;

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
