#pragma once

// The window of the spreadsheet import. The user picks the table (animals or
// people) in pm_Table, loads the first worksheet of one or more workbooks into
// the preview list lb_Import (each load appends its rows), and stores all
// listed rows with pb_Import: all of them, or none.
//
// - One shared instance (instance()); File > File import shows it, and it
//   stands in the Windows menu while it is open.
// - Loading reads the workbook off the user-interface thread; a progress
//   dialog with Cancel appears when it takes a moment, and cancelling keeps
//   the list as it was. The import runs in one transaction with its own
//   progress dialog; cancelling rolls it back. A quit signal cancels it as
//   Cancel does (also before the dialog shows), and the error output says so.
// - Every failure (a file that is no workbook, a damaged or hostile one, a
//   failed insert) is told in a message; the list and the database stay as
//   they were.
// - Dialogs go through Services; a successful import sets the main window's
//   reload flag of the animal or people list.

#include "db/ImportStore.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class DatabaseProvider;
class Services;
class TableChanges;
class FormLayout;
class QLabel;
class QPushButton;
class SelectablePopupMenu;
class myListBox;

class WindowHost;
class ImportWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY(ImportWindow)

public:
    // The size of the content area below the menu bar: also the minimum and
    // the standard size.
    static constexpr int kDesignedWidth = 800;
    static constexpr int kDesignedHeight = 600;

    // The open import window, or a new one (visible) when none is open: it
    // imports into `database`, asks and tells through `services`, announces
    // the imported table through `changes` and runs in `host` (its Windows
    // menu, menu bar and screen).
    static ImportWindow* instance(DatabaseProvider& database, Services& services,
                                  TableChanges& changes, WindowHost& host);
    // The open import window, or nullptr.
    static ImportWindow* existing();

    // ---- controls, in creation (and tab) order
    QPushButton* pb_File = nullptr;
    myListBox* lb_Import = nullptr;
    QLabel* lbl_ImportInfo = nullptr;
    QPushButton* pb_Import = nullptr;
    SelectablePopupMenu* pm_Table = nullptr;
    QPushButton* pb_Cancel = nullptr;

    // ---- handlers
    // Asks for a workbook and loads its first worksheet behind the rows
    // already listed.
    void pb_File_Action();
    // Asks, then stores every listed row as a new record of the chosen table.
    void pb_Import_Action();
    // Lays the list out for the chosen table; the listed rows are dropped.
    void pm_Table_Change();
    void pb_Cancel_Action();

    void Event_Open();
    void Event_Close();

    // ---- Windows-menu commands for this window (see menus/widgets/MainMenuBar.h)
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    // The content area back to 800 x 600, the window centred.
    Q_INVOKABLE bool _WindowSize_Action();

    // Loads the workbook at `path` as pb_File_Action does with the chosen
    // file. Returns at once; loadFinished() follows when the load has ended.
    void LoadFile(const QString& path);
    bool isLoading() const;
    // The content area below the menu bar.
    QSize contentSize() const;

Q_SIGNALS:
    // A load ended: filled the list, failed (after its message) or was cancelled.
    void loadFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape presses pb_Cancel when no control took the key.
    void keyPressEvent(QKeyEvent* event) override;

private:
    ImportWindow(DatabaseProvider& database, Services& services, TableChanges& changes,
                 WindowHost& host, QWidget* parent = nullptr);

    DatabaseProvider& mDatabase;
    Services& mServices;
    TableChanges& mChanges;
    WindowHost& mHost;
    ~ImportWindow() override;

    void Layout();
    void CreateControls();
    int menuBarHeight() const;
    std::optional<ImportTable> chosenTable() const;
    // Ends a load on the user-interface thread.
    void loadDone();
    // Stops a running load and waits for its thread.
    void stopLoading();

    struct Load;
    std::shared_ptr<Load> mLoad;
    FormLayout* mForm = nullptr;
    bool mImporting = false;
    bool mClosed = false;
};
