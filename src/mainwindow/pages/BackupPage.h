#pragma once

// Page 10 of the main window, backup and restore.
//
// Backup (also File > Backup, from any window, asking nothing) copies the
// open database into the Documents folder as
// "ptl3_backup_yyyy-MM-dd HH-mm-ss.sqlite", keyed like the database, and
// names the file when it is done. The popup lists the backups found there,
// newest first; Restore, enabled while one is chosen, asks first, is refused
// while another program window is open, and replaces the database by the
// chosen backup (see app/BackupRestore.h: the current database is backed up
// first, the backup is checked, and nothing is half done). A backup or
// restore that lasts shows its progress after half a second and may be
// cancelled (a click on Cancel or Escape) until the database file is
// replaced; a cancelled one says that no backup was written, or that the
// database was not replaced and which safety backup was.

#include <QWidget>

class AppCore;
class FormLayout;
class MainWindow;
class QFrame;
class QLabel;
class QPushButton;
class SelectablePopupMenu;
class Services;

class BackupPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(BackupPage)

public:
    BackupPage(MainWindow& window, AppCore& core, Services& services, FormLayout& form,
               QWidget* parent);
    ~BackupPage() override;

    QLabel* lbl_BackupTitle = nullptr;
    QPushButton* pb_Backup = nullptr;
    QLabel* lbl_BackupInfo = nullptr;
    QFrame* Separator6 = nullptr;
    QLabel* lbl_Title = nullptr;
    SelectablePopupMenu* pm_Backup = nullptr;
    QLabel* lbl_Text = nullptr;
    QPushButton* pb_Restore = nullptr;

    // The page's part of DoPanel_Backup: the backups of the Documents folder
    // listed, none chosen.
    void fill();
    // One backup of the open database into the Documents folder, its name
    // told when it is done; a failure is told with its reason.
    void BackupSync();

    void pb_Backup_Action();
    // Restore follows the choice: enabled while a backup is chosen.
    void pm_Backup_Change();
    void pb_Restore_Action();

private:
    void CreateControls(FormLayout& form);
    // Whether a window of the program other than the main window is open.
    bool otherWindowsOpen() const;

    MainWindow& mWindow;

    AppCore& mCore;
    Services& mServices;
};
