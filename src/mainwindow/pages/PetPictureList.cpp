/*
 * Fills the list of an animal's stored pictures and carries out what the user does on it.
 * Listbox_Picture reads the entries of the window's mCurrentPetGUID and leaves each entry's GUID
 * in the row tag and its path in a cell tag; painting, saving back and deleting work from those
 * tags later. Adding and deleting write to the database first and then call Listbox_Picture again,
 * so the rows shown come from the store and are not patched by hand. Thumbnails are made while
 * painting and kept in Qt's pixmap cache, outside this object.
 */
#include "mainwindow/pages/PetPictureList.h"

#include "app/AppCore.h"
#include "app/FileTypes.h"
#include "app/StoredFiles.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/SegmentedButton.h"
#include "db/PictureStore.h"
#include "db/WriteErrors.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetListTabs.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QTextDocument>
#include <QTextOption>

namespace {

constexpr int kNotFound = 12; // SQLITE_NOTFOUND: the stores' "no such row"

// Draws `text` from the cell's top left, wrapped at its width.
void drawWrapped(QPainter& g, const QSize& cell, const QString& text) {
    if (text.isEmpty())
        return;
    QTextOption option;
    // A path offers few word boundaries; this mode breaks inside a word where a line would
    // otherwise run past the cell.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    g.drawText(QRectF(0, 0, cell.width(), cell.height()), text, option);
}

} // namespace

// The tab is the QObject parent, so this object is deleted with it.
PetPictureList::PetPictureList(MainWindow& window, DatabaseProvider& database, Services& services,
                               PetPicturesTab& tab)
    : QObject(&tab), mWindow(window), mDatabase(database), mServices(services), mTab(tab) {
    setObjectName(QStringLiteral("PetPictureList"));
    myListBox* list = mTab.lb_Picture;
    // The GUID column is a single point wide, without a visible heading.
    list->header()->setMinimumSectionSize(1);
    list->setHeading(0, QString());
    // Set again after the minimum was lowered, so that the one-point column is laid out under the
    // new minimum.
    list->setColumnWidths(list->ColumnWidths());
    // Every cell draws its text wrapped from its top (names and paths run
    // over several lines of the tall rows); the picture column its
    // thumbnail, flush right in the cell.
    list->setCellTextPaintHook([list](const myListBox::CellPaint& cell) {
        // Column 1 has an empty text, so drawWrapped leaves it to the thumbnail. The hook captures
        // only the list, as thumbnail() is static; the save and restore keep painter changes out
        // of the next cell.
        QPainter& g = cell.g;
        g.save();
        drawWrapped(g, cell.size, list->Cell(cell.row, cell.column));
        g.restore();
        if (cell.column == 1) {
            const QImage thumb = thumbnail(list->CellTag(cell.row, 1).toString());
            if (thumb.isNull())
                g.drawPixmap(kPlaceholderX, kPlaceholderY, Pictures::CameraOffImage());
            else
                g.drawImage(cell.size.width() - kThumbWidth, 0, thumb);
        }
        return true;
    });
    list->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_Picture_ConstructContextualMenu(menu, row);
    });
    list->setContextualMenuActionHook(
        [this](QAction* item) { return lb_Picture_ContextualMenuAction(item); });
    Guard::connect(list, &myListBox::Change, this, &PetPictureList::lb_Picture_Change);
    Guard::connect(list, &myListBox::openRequested, this, &PetPictureList::lb_Picture_DoubleClick);
    Guard::connect(list, &myListBox::DropObject, this, &PetPictureList::lb_Picture_DropObject);
    Guard::connect(mTab.sg_Picture, &SegmentedButton::Pressed, this,
                   &PetPictureList::sg_Picture_Pressed);
}

PetPictureList::~PetPictureList() = default;

// ---------------------------------------------------------------- the list

void PetPictureList::Listbox_Picture() {
    myListBox* list = mTab.lb_Picture;
    std::vector<PictureStore::Listed> entries;
    try {
        entries = PictureStore(mDatabase.database()).list(mWindow.mCurrentPetGUID);
    } catch (const DatabaseError& error) {
        // Never another animal's rows under this one.
        list->DeleteAllRows();
        mTab.cv_Drop->setVisible(true);
        mServices.message(QStringLiteral("Error: ") + error.message());
        return;
    }
    std::vector<myListBox::Row> rows;
    rows.reserve(entries.size());
    for (PictureStore::Listed& entry : entries) {
        myListBox::Row row;
        // Columns are 0 GUID, 1 thumbnail, 2 name, 3 path. The empty QVariant in cellTags only
        // moves the path to index 1, where the paint hook reads it. Reordering columns means
        // changing the hook and the Cell(row, 2) of lb_Picture_DoubleClick as well.
        row.cells = {entry.guid, QString(), entry.name, entry.path};
        row.tag = entry.guid;
        row.cellTags = {QVariant(), entry.path};
        rows.push_back(std::move(row));
    }
    // Taken before the move below, after which the contents of rows can no longer be relied on.
    const bool empty = rows.empty();
    // Updates are held back so that the new rows are not painted at the old row height.
    list->setUpdatesEnabled(false);
    list->SetRows(std::move(rows));
    list->setDefaultRowHeight(kThumbHeight);
    list->setUpdatesEnabled(true);
    mTab.cv_Drop->setVisible(empty);
    list->setListIndex(-1);
}

void PetPictureList::lb_Picture_Change() {
    // Segment 1 is "-". ListIndex() is negative without a selection, so the first row, 0, enables
    // it too.
    mTab.sg_Picture->SetSegmentEnabled(1, mTab.lb_Picture->ListIndex() >= 0);
}

// ---------------------------------------------------------------- thumbnails

QImage PetPictureList::thumbnail(const QString& path) {
    if (path.isEmpty())
        return {};
    // The file as it is now: a replaced file (another time or size) is
    // decoded afresh, a removed one shows the placeholder.
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    // Size and time are part of the key, so a changed file simply misses. The entry for its former
    // state is not removed here; QPixmapCache drops it when it needs the room.
    const QString key = QStringLiteral("pet-thumb|%1|%2|%3")
                            .arg(path)
                            .arg(file.size())
                            .arg(file.lastModified().toMSecsSinceEpoch());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached.toImage();
    QImageReader reader(path);
    const QSize size = reader.size();
    // Also ends here when the reader cannot tell the size. No failure is cached, so such a file is
    // examined again at each paint.
    if (!size.isValid() || size.isEmpty())
        return {};
    // Decoded at the thumbnail's size, not at the picture's.
    QSize scaled;
    // One side is fitted, the other follows: 3000 x 2000 gives 240 x 160, 400 x 300 gives 240 x
    // 180 (the lowest 20 lines fall outside the frame), 1000 x 2000 gives 80 x 160. A square takes
    // the second branch and becomes 160 x 160. The max keeps a very flat picture from reaching
    // zero: 10000 x 10 would give 240 x 0 and gets 240 x 1.
    if (size.height() < size.width())
        scaled = QSize(kThumbWidth,
                       std::max(1, int(double(kThumbWidth) * size.height() / size.width())));
    else
        scaled = QSize(std::max(1, int(double(kThumbHeight) * size.width() / size.height())),
                       kThumbHeight);
    reader.setScaledSize(scaled);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // The frame has the full size whatever the picture's shape; the transparent fill is needed
    // because a new QImage holds undefined pixels.
    QImage frame(kThumbWidth, kThumbHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        // The inner block ends the painter before the frame is converted and returned.
        QPainter painter(&frame);
        painter.drawImage(0, 0, picture);
    }
    QPixmapCache::insert(key, QPixmap::fromImage(frame));
    return frame;
}

void PetPictureList::clearThumbnailCache() {
    // QPixmapCache is shared by the whole application, so pixmaps cached elsewhere go as well and
    // have to be made again.
    QPixmapCache::clear();
}

// ---------------------------------------------------------------- context menu

bool PetPictureList::lb_Picture_ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false;
    menu->addAction(Strings::kDelete());
    return true;
}

bool PetPictureList::lb_Picture_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    // The action is recognised by its text, so this must stay the same string that
    // lb_Picture_ConstructContextualMenu adds.
    if (item->text() != Strings::kDelete())
        return true;
    deleteSelected(Strings::kDelete_DocWarning(), WriteErrors::DeletingFrom);
    return true;
}

// Shared by "-" and the context menu, which differ in the question asked and in the operation
// named on failure. Without a selection it returns before the beep.
void PetPictureList::deleteSelected(const QString& warning, WriteErrors::Operation failure) {
    myListBox* list = mTab.lb_Picture;
    const int row = list->ListIndex();
    if (row < 0)
        return;
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, warning, QString(), Strings::kDelete(),
                        Strings::kCancel()) != Services::Action)
        return;
    try {
        PictureStore(mDatabase.database()).remove(list->RowTag(row).toString());
    } catch (const DatabaseError& error) {
        mServices.writeFailed(WriteErrors::line(failure, QStringLiteral("picture"), {}), error);
        // A row deleted meanwhile goes from the list too.
        if (error.primaryCode() != kNotFound)
            return;
    }
    // Reached after a deletion and after "no such row"; any other error has returned above and
    // leaves rows and selection alone.
    Listbox_Picture();
}

// ---------------------------------------------------------------- saving back

void PetPictureList::lb_Picture_DoubleClick() {
    myListBox* list = mTab.lb_Picture;
    const int row = list->ListIndex();
    if (row < 0)
        return;
    const QString guid = list->RowTag(row).toString();
    // The bytes are read only when the callable is run. It holds its own copy of the GUID and a
    // reference to the provider, so it depends neither on the selection nor on this object.
    StoredFiles::saveBack(mServices, list->Cell(row, 2), [guid, &database = mDatabase] {
        return PictureStore(database.database()).content(guid);
    });
}

// ---------------------------------------------------------------- adding and removing

void PetPictureList::lb_Picture_DropObject(const QMimeData* item) {
    const QString path = myListBox::droppedFile(item);
    if (path.isEmpty())
        return; // nothing that is a file
    storeFile(path, PictureStore::kMaxDroppedBytes);
}

void PetPictureList::sg_Picture_Pressed(int index) {
    if (index == 0) {
        const QString path = mServices.openFileName(
            QString(), QString(),
            FileTypes::nameFilter({FileTypes::Jpeg().Name, FileTypes::Png().Name}));
        // An empty path means no file was chosen.
        if (!path.isEmpty())
            storeFile(path, PictureStore::kMaxChosenBytes);
    } else if (index == 1) {
        deleteSelected(Strings::kDelete_Warning(), WriteErrors::Deleting);
    }
}

void PetPictureList::storeFile(const QString& path, qint64 limit) {
    // Copied once, so the check for an empty GUID and the insert below use the same animal.
    const QString pet = mWindow.mCurrentPetGUID;
    if (pet.isEmpty())
        return;
    // Read whole before the database is touched: a file that cannot be read
    // is said so and stores nothing.
    const std::optional<QByteArray> content = StoredFiles::readForStoring(mServices, path, limit);
    if (!content)
        return;
    const QFileInfo file(path);
    try {
        // The absolute path is stored because the thumbnail is later looked up by it; a relative
        // one would depend on the working directory of that moment.
        PictureStore(mDatabase.database())
            .insert(Guid::make(), pet, *content, file.fileName(),
                    QDir::toNativeSeparators(file.absoluteFilePath()));
    } catch (const DatabaseError& error) {
        // After a failed insert the list is not refilled, so its selection stays.
        mServices.writeFailed(
            WriteErrors::line(WriteErrors::Inserting, QStringLiteral("picture"), {}), error);
        return;
    }
    Listbox_Picture();
}
