#pragma once

// Page 9 of the main window, the breeds: every breed with its genre, narrowed
// by the search field to the breeds whose name contains its text. New adds a
// breed in the breed editor; a double-click, Return, keypad Enter or Space
// opens the selected one in it (the list is refilled when it closes, saved or
// not); the context menu's Edit opens it in the one shared editor, which is
// not waited for (its save flags the list, see MainWindow::Reload_LB), and
// Delete deletes it after a question. Print prints the list as shown.
// Animals keep the breed's text when a breed is renamed or deleted.

#include <QWidget>

class Canvas;
class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class SearchControl;
class SegmentedButton;
class Services;
class myListBox;

class GenrePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(GenrePage)

public:
    GenrePage(MainWindow& window, DatabaseProvider& database, Services& services,
              DialogFactory& dialogs, FormLayout& form, QWidget* parent);
    ~GenrePage() override;

    QLabel* lbl_Genre = nullptr;
    Canvas* cv_Genre = nullptr;
    SegmentedButton* sg_Genre = nullptr;
    SearchControl* sc_Genre = nullptr;
    myListBox* lb_PrefsGenre = nullptr;

    // The page's part of DoPanel_Genre: the list, filtered by the search text
    // the field holds (it is never cleared).
    void fill();
    // Refills lb_PrefsGenre: genre and breed, ordered by genre and breed, the
    // breed's ID as row tag; no row selected.
    void Listbox_Genre();

    void cv_Genre_Paint(QPainter& g);
    void cv_Genre_DoubleClick(int x, int y);
    void sg_Genre_Open();
    void sg_Genre_Pressed(int index);
    void sc_Genre_TextChange();
    void lb_PrefsGenre_DoubleClick();
    bool lb_PrefsGenre_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_PrefsGenre_ContextualMenuAction(QAction* item);

private:
    void CreateControls(FormLayout& form);
    qint64 selectedId() const;
    bool deleteSelected();

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
