#pragma once

// The files kept with one medical record (a test, a vaccination, a
// medication, a treatment): a strip on the right of the record's dialog,
// beyond its smallest width, that the check box cb_Attachment in the
// dialog's lower left opens by widening the window by 326 points (and closes
// again). The list lb_File shows the record's files, name and size in KB; a
// file dropped on it or chosen with "+" of sg_File is stored whole in table
// `files` (at most 1,000 KB), "-" deletes the selected file after a question,
// and a double-click saves the selected file to a place the user chooses.
// While the list is empty a drop hint (cv_Drop) lies in its middle.
//
// Files are written and deleted at once, under the record's GUID, also
// before the record's own row exists: adding or removing one does not enable
// Save, and Cancel of a stored record does not undo it. The host deletes the
// files of a record that is never saved (DeleteRecordFiles, from its close).
//
// One panel per host dialog. The host gives it the record's GUID (asked
// anew by every operation), the section text of its kind of record and
// itself; the panel makes its four controls in the host's content area,
// placed by the host's designed size W x H: the list at W + 2, 20 (304 wide,
// H - 60 high), the button at W + 4, H - 38, the check box at 132, H - 40.

#include <QObject>
#include <QString>

#include <functional>

class Canvas;
class DatabaseProvider;
class QCheckBox;
class QMimeData;
class RecordDialog;
class SegmentedButton;
class Services;
class myListBox;

class AttachmentPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(AttachmentPanel)

public:
    struct Host {
        RecordDialog* window = nullptr;
        std::function<QString()> recordGuid;
        QString section; // "test", "vaccination", "medication", "treatment"
        // The check box's caption and help text.
        QString caption;
        QString help;
        // The tab indexes of the check box, the list and the button.
        int checkBoxTab = 0;
        int listTab = 0;
        int buttonTab = 0;
        // Whether the list shows a border.
        bool listBorder = true;
    };

    // The room the panel takes beside the record's fields.
    static constexpr int kWidth = 326;

    AttachmentPanel(const Host& host, DatabaseProvider& database, Services& services);
    ~AttachmentPanel() override;

    myListBox* lb_File = nullptr;
    Canvas* cv_Drop = nullptr;
    QCheckBox* cb_Attachment = nullptr;
    SegmentedButton* sg_File = nullptr;
    // The GUID of the file selected in the list; empty while none is.
    QString mCurrentFileGUID;

    // Fills the list with the record's files of the host's section; with at
    // least one, checks the box (which opens the panel) and hides the drop
    // hint, else shows the hint. Nothing while the record GUID is empty. A
    // list that cannot be read is left empty, with a message.
    void LoadFiles();
    // Saves the selected file to a file the user chooses (the stored name
    // proposed, in the Documents folder), replacing one of that name.
    void ExportFile();

    // ---- handlers
    void lb_File_Change();
    void lb_File_DoubleClick();
    // Stores the first local file of a drop.
    void lb_File_DropObject(const QMimeData* item);
    // Opens (checked) or closes the panel by widening or narrowing the window
    // about its middle; opening loads the list.
    void cb_Attachment_Action();
    // 0 "+": choose a file and store it; 1 "-": delete the selected file.
    void sg_File_Pressed(int index);
    void sg_File_Open();

    // ---- the host's duties
    // The list takes dropped files of every kind (the host's opening).
    void Event_Open();
    // Deletes every file stored under the record GUID, whatever its section:
    // the close of a record that was never saved. On a database error it
    // says so and answers false (the host then stays open).
    bool DeleteRecordFiles();
    // View only: the check box, the list and the button disabled.
    void ReadOnly();

    // Stores the file at `path` with the record (the common part of a drop
    // and of "+").
    void storeFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreDropHint();
    void moveWindow(int left, int width);

    DatabaseProvider& mDatabase;
    Services& mServices;
    Host mHost;
    bool mLoading = false;            // LoadFiles is checking the box
    QWidget* mFileViewport = nullptr; // the list's viewport, whose resizing re-centres the hint
};
