/*
 * Adds to a record dialog a list of the files kept with its record, beside the form, and a check
 * box that widens or narrows the window to show or hide it. A dropped or picked file is read,
 * stored under a new GUID and shown by reading the whole list again; deleting ends in the same
 * reload. Each row carries its file's GUID as its tag, through which delete and export reach the
 * stored file. LoadFiles() and the check box call each other, and mLoading keeps that from going
 * round twice.
 */
#include "dialogs/AttachmentPanel.h"

#include "app/AppCore.h"
#include "app/FileTypes.h"
#include "app/StoredFiles.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "controls/SegmentedButton.h"
#include "db/AttachmentStore.h"
#include "db/WriteErrors.h"
#include "dialogs/RecordDialog.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace FormAnchors;

namespace {

constexpr int kListTop = 20;
constexpr int kListWidth = 304;
constexpr int kHintWidth = 76;
constexpr int kHintHeight = 51;

} // namespace

// The dialog becomes the panel's QObject parent and so deletes it. `host.window` is used at once
// and must not be null.
AttachmentPanel::AttachmentPanel(const Host& host, DatabaseProvider& database, Services& services)
    : QObject(host.window), mDatabase(database), mServices(services), mHost(host) {
    setObjectName(QStringLiteral("AttachmentPanel"));
    RecordDialog& window = *mHost.window;
    QWidget* content = window.content();
    FormLayout& form = window.form();
    const int width = window.designedSize().width();
    const int height = window.designedSize().height();

    lb_File = RecordPageParts::listBox(content, "lb_File", QString(), QStringLiteral("*, 74"),
                                       Strings::kFile_ListHelp());
    lb_File->setColumnCount(2);
    lb_File->setHasHeading(false);
    if (mHost.listBorder)
        lb_File->setFrameShape(QFrame::StyledPanel);
    // Starts 2 beyond the designed width, so the list comes into view only once the window is
    // widened. With a designed height of 400 it reaches from 20 to 360, which leaves the strip
    // below for the check box and the buttons.
    form.place(lb_File, width + 2, kListTop, kListWidth, height - 60, L | T | B, mHost.listTab);

    // Lies in the middle of the list while it is empty; the list takes the
    // drops and the clicks.
    cv_Drop = RecordPageParts::canvas(lb_File->viewport(), "cv_Drop");
    cv_Drop->setAttribute(Qt::WA_TransparentForMouseEvents);
    cv_Drop->resize(kHintWidth, kHintHeight);
    Guard::connect(cv_Drop, &Canvas::Paint, this, [this](QPainter& g) {
        g.drawPixmap(cv_Drop->rect(), Pictures::DropFileImage());
    });
    mFileViewport = lb_File->viewport();
    // The hint is a plain child of the viewport without a layout, so it has to be moved by hand at
    // each resize.
    mFileViewport->installEventFilter(this);
    centreDropHint();

    cb_Attachment = RecordPageParts::checkBox(content, "cb_Attachment", mHost.caption, mHost.help);
    form.place(cb_Attachment, 132, height - 40, 107, 20, L | B, mHost.checkBoxTab);

    sg_File = RecordPageParts::plusMinus(content, "sg_File");
    form.place(sg_File, width + 4, height - 38, 48, 22, L | B, mHost.buttonTab);

    Guard::connect(lb_File, &myListBox::Change, this, &AttachmentPanel::lb_File_Change);
    Guard::connect(lb_File, &myListBox::openRequested, this, &AttachmentPanel::lb_File_DoubleClick);
    Guard::connect(lb_File, &myListBox::DropObject, this, &AttachmentPanel::lb_File_DropObject);
    Guard::connect(cb_Attachment, &QCheckBox::toggled, this,
                   &AttachmentPanel::cb_Attachment_Action);
    Guard::connect(sg_File, &SegmentedButton::Pressed, this, &AttachmentPanel::sg_File_Pressed);
    Guard::connect(sg_File, &SegmentedButton::Open, this, &AttachmentPanel::sg_File_Open);
}

AttachmentPanel::~AttachmentPanel() = default;

bool AttachmentPanel::eventFilter(QObject* watched, QEvent* event) {
    Guard::run([&] {
        // Compared by address: the list may already be half destroyed when
        // its viewport's last events arrive.
        if (event->type() == QEvent::Resize && watched == mFileViewport)
            centreDropHint();
    });
    // The event is only observed: the base class's answer lets it go on to the viewport.
    return QObject::eventFilter(watched, event);
}

// A viewport of 300 by 251 puts the hint of 76 by 51 at (112, 100).
void AttachmentPanel::centreDropHint() {
    const QSize area = mFileViewport->size();
    cv_Drop->move((area.width() - kHintWidth) / 2, (area.height() - kHintHeight) / 2);
}

void AttachmentPanel::Event_Open() {
    lb_File->AcceptFileDrop(FileTypes::Any());
}

// No method of this class enables the three again. LoadFiles() can still tick the disabled box, so
// a record with files opens its panel here too.
void AttachmentPanel::ReadOnly() {
    cb_Attachment->setEnabled(false);
    lb_File->setEnabled(false);
    sg_File->setEnabled(false);
}

// ---------------------------------------------------------------- the list

void AttachmentPanel::LoadFiles() {
    // Without a GUID there is no record to ask for, and the list stays as it is.
    const QString guid = mHost.recordGuid();
    if (guid.isEmpty())
        return;
    std::vector<AttachmentStore::Listed> files;
    try {
        files = AttachmentStore(mDatabase.database()).list(guid, mHost.section);
    } catch (const DatabaseError& error) {
        // Rows from an earlier load must not stay beside the error message, so the list is emptied
        // first.
        lb_File->DeleteAllRows();
        cv_Drop->show();
        mServices.message(Strings::kFile_ErrorList() + error.message());
        return;
    }
    std::vector<myListBox::Row> rows;
    rows.reserve(files.size());
    for (const AttachmentStore::Listed& file : files) {
        // The size as a whole number of KB, cut toward zero: 1.5 shows as 1.
        const qint64 kilobytes = qint64(std::trunc(file.sizeKB));
        rows.push_back(
            {{file.name, QString::number(kilobytes) + QStringLiteral(" KB")}, file.guid, {}});
    }
    // Noted before the rows are moved into the list, as they may not be relied on afterwards.
    const bool any = !rows.empty();
    // Holds back repaints until rows, hint and check box fit together.
    lb_File->setUpdatesEnabled(false);
    lb_File->SetRows(std::move(rows));
    if (any) {
        cv_Drop->hide();
        // Opens the panel when it is closed; the list is filled already.
        mLoading = true;
        // Ticking an unticked box runs cb_Attachment_Action(), which widens the window; mLoading
        // keeps it from calling LoadFiles() again.
        cb_Attachment->setChecked(true);
        mLoading = false;
    } else {
        // The box is left as it is, so the panel stays open when its last file has been deleted.
        cv_Drop->show();
    }
    lb_File->setUpdatesEnabled(true);
    // After a reload a row number may mean another file, so no row stays selected.
    lb_File->setListIndex(-1);
}

// Keeps the minus segment and mCurrentFileGUID in step with the selection; without one, the
// segment is off and the GUID empty.
void AttachmentPanel::lb_File_Change() {
    const int row = lb_File->ListIndex();
    sg_File->SetSegmentEnabled(1, row >= 0);
    mCurrentFileGUID = row >= 0 ? lb_File->RowTag(row).toString() : QString();
}

void AttachmentPanel::lb_File_DoubleClick() {
    if (!mCurrentFileGUID.isEmpty())
        ExportFile();
}

// ---------------------------------------------------------------- storing

void AttachmentPanel::lb_File_DropObject(const QMimeData* item) {
    const QString path = myListBox::droppedFile(item);
    if (path.isEmpty())
        return; // nothing that is a file
    storeFile(path);
}

// The common way for dropped and picked files. Each early return leaves both table and list
// unchanged.
void AttachmentPanel::storeFile(const QString& path) {
    const QString guid = mHost.recordGuid();
    if (guid.isEmpty())
        return;
    Services& services = mServices;
    std::optional<QByteArray> read =
        StoredFiles::readForStoring(mServices, path, AttachmentStore::kMaxBytes);
    if (!read)
        return;
    AttachmentStore::File file;
    // A new GUID each time, so storing the same file twice gives two entries.
    file.guid = Guid::make();
    file.recordGuid = guid;
    file.section = mHost.section;
    // Only the name is kept, not the folder: "/tmp/a/scan.pdf" is stored as "scan.pdf".
    file.name = QFileInfo(path).fileName();
    file.content = std::move(*read);
    file.storedAt = services.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    try {
        AttachmentStore(mDatabase.database()).insert(file);
    } catch (const DatabaseError& error) {
        // The reason is left empty because the error itself is handed over beside the line.
        services.writeFailed(WriteErrors::line(WriteErrors::Inserting, QStringLiteral("files"), {}),
                             error);
        return;
    }
    // Reads the list anew instead of adding a row; this also opens the panel if it was closed.
    LoadFiles();
}

// Segment 0 is the plus and adds a file, segment 1 is the minus and deletes the selected one;
// other numbers do nothing.
void AttachmentPanel::sg_File_Pressed(int index) {
    Services& services = mServices;
    if (index == 0) {
        const QString path =
            services.openFileName(mHost.caption, QString(), FileTypes::Any().nameFilter());
        if (!path.isEmpty())
            storeFile(path);
        return;
    }
    if (index != 1)
        return;
    const int row = lb_File->ListIndex();
    if (row < 0)
        return;
    services.beep();
    // Only the Delete button answers Action; any other answer keeps the file.
    if (services.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                       Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return;
    try {
        AttachmentStore(mDatabase.database()).remove(lb_File->RowTag(row).toString());
    } catch (const DatabaseError& error) {
        services.writeFailed(WriteErrors::line(WriteErrors::Deleting, QStringLiteral("files"), {}),
                             error);
        return;
    }
    LoadFiles();
}

void AttachmentPanel::sg_File_Open() {
    sg_File->SetSegmentHelp(0, Strings::kLB_PlusHelp());
    sg_File->SetSegmentHelp(1, Strings::kLB_MinusHelp());
}

// Removes by the record's GUID alone, without the section. On failure the user is told here, and
// false lets the caller stop before it goes on with the record.
bool AttachmentPanel::DeleteRecordFiles() {
    try {
        AttachmentStore(mDatabase.database()).removeByOwner(mHost.recordGuid());
    } catch (const DatabaseError& error) {
        mServices.writeFailed(WriteErrors::line(WriteErrors::Deleting, QStringLiteral("files"), {}),
                              error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- saving back

void AttachmentPanel::ExportFile() {
    const int row = lb_File->ListIndex();
    if (row < 0)
        return;
    // Captured by value, so the content fetched belongs to this row even if the selection changes
    // meanwhile.
    const QString guid = lb_File->RowTag(row).toString();
    StoredFiles::saveBack(mServices, lb_File->Cell(row, 0), [this, guid] {
        return AttachmentStore(mDatabase.database()).content(guid);
    });
}

// ---------------------------------------------------------------- opening and closing

void AttachmentPanel::cb_Attachment_Action() {
    RecordDialog& window = *mHost.window;
    const QRect frame = window.geometry();
    const int left = frame.x();
    const int width = frame.width();
    // The window's minimum width is its closed width, the maximum its open one.
    const int least = window.minimumWidth();
    const int most = window.maximumWidth();
    if (cb_Attachment->isChecked()) {
        // To the full width about the window's middle (163 to the left from
        // the smallest width).
        if (width >= least)
            moveWindow(int(std::trunc(left - (most - width) / 2.0)), most);
        // When the user ticked the box, LoadFiles() finds it ticked already, so its own
        // setChecked() sends no further signal.
        if (!mLoading)
            LoadFiles();
    } else if (width > least && width <= most) {
        // Reverses the widening: a left edge of 337 and a width of 926, with a smallest width of
        // 600, go back to 500 and 600. A window already at its smallest width is not moved.
        moveWindow(int(std::trunc(left + (width - least) / 2.0)), least);
    }
}

void AttachmentPanel::moveWindow(int left, int width) {
    RecordDialog& window = *mHost.window;
    if (!window.isVisible()) {
        // A stored record with files, opened wide: the dialog is still to be
        // placed (centred) when it shows.
        window.resize(width, window.height());
        return;
    }
    QRect frame = window.geometry();
    // Never beyond the left edge of the screen's free area (the frame's
    // border included), where the widened part would be out of reach.
    if (const QScreen* screen = window.screen()) {
        // geometry() leaves out the window's border and frameGeometry() includes it: 508 against
        // 500 makes a border of 8, so on a screen that starts at 0 a wanted left of -30 becomes 8.
        const int border = frame.x() - window.frameGeometry().x();
        left = std::max(left, screen->availableGeometry().left() + border);
    }
    // setLeft() keeps the right edge and so changes the width; setWidth() has to come after it.
    frame.setLeft(left);
    frame.setWidth(width);
    window.setGeometry(frame);
}
