#pragma once

// Page 3 of the main window: the people list. A search field whose menu
// chooses what is searched (name, city, country, e-mail address; the choice
// is kept as the field's placeholder; the text must begin the searched
// column), the person-state filter ("%" for all), the toolbar (New, Print,
// Filter) and the list itself.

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

class PeopleListPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PeopleListPage)

public:
    PeopleListPage(MainWindow& window, DatabaseProvider& database, Services& services,
                   DialogFactory& dialogs, FormLayout& form, QWidget* parent);
    ~PeopleListPage() override;

    Canvas* cv_People = nullptr;
    SearchControl* sc_People = nullptr;
    SelectablePopupMenu* pm_ppl_State = nullptr;
    SegmentedButton* sg_People = nullptr;
    myListBox* lb_People = nullptr;

    // The page's part of DoPanel_PeopleList: the state filter refilled and set
    // to "%", then the list loaded; the search field and the filter are
    // disabled meanwhile. The search text and field are kept.
    void fill();
    // Reloads lb_People from the search text, its field and the state filter.
    void Listbox_People();
    // Shows `rows` (a find's hits, a filter's result) in place of the list's.
    void showRows(std::vector<ListRow> rows);

    void sc_People_Open();
    void sc_People_MenuClick(QAction* item, int index);
    void sc_People_TextChange();
    void pm_ppl_State_Change();
    void sg_People_Open();
    void sg_People_Pressed(int index);
    void cv_People_Paint(QPainter& g);
    void cv_People_DoubleClick(int x, int y);

    void lb_People_DoubleClick();
    void lb_People_Change();
    bool lb_People_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_People_ContextualMenuAction(QAction* item);

private:
    void CreateControls(FormLayout& form);

    MainWindow& mWindow;
    PeopleRowActions mRows;

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
