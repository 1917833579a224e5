#pragma once

// The animal record's "Pictures" tab: the animal's pictures and files, each
// a row of 160 points with its thumbnail, name and path. A file dropped on
// the list (the first of a drag, any type, at most 1,024,000 bytes) or
// chosen with "+" (JPEG or PNG, at most 2,048,000 bytes) is stored whole
// with its name and path; "-" and the context menu's Delete remove the
// selected entry after a question; a double-click, Return, keypad Enter or
// Space saves the stored copy to a file the user chooses.
//
// The thumbnail is always drawn from the file at the stored path as it is
// on disk at the moment of painting (a placeholder when it is gone or is no
// picture); saving always writes the stored bytes. Decoded thumbnails are
// cached by path, size and modification time, so an unchanged file is not
// decoded again while a changed one is.

#include "db/WriteErrors.h"

#include <QImage>
#include <QObject>
#include <QString>

class DatabaseProvider;
class MainWindow;
class PetPicturesTab;
class QAction;
class QMenu;
class QMimeData;
class QPoint;
class Services;
struct CellPaintArgs;

class PetPictureList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PetPictureList)

public:
    PetPictureList(MainWindow& window, DatabaseProvider& database, Services& services,
                   PetPicturesTab& tab);
    ~PetPictureList() override;

    // The thumbnail frame and the placeholder's place in it.
    static constexpr int kThumbWidth = 240;
    static constexpr int kThumbHeight = 160;
    static constexpr int kPlaceholderX = 105;
    static constexpr int kPlaceholderY = 65;

    // Refills the list for the animal shown (no row selected after it); the
    // drop hint shows while it is empty. A list that cannot be read is left
    // empty, with a message.
    void Listbox_Picture();

    // ---- handlers
    void lb_Picture_Change();
    bool lb_Picture_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_Picture_ContextualMenuAction(QAction* item);
    // Saves the selected entry's stored copy (double-click and the keys).
    void lb_Picture_DoubleClick();
    void lb_Picture_DropObject(const QMimeData* item);
    void sg_Picture_Pressed(int index);

    // The thumbnail of the file at `path` in the 240 x 160 frame (a wide
    // picture fills its width, any other its height; what runs past the
    // frame is cut off); a null image when there is no readable picture.
    static QImage thumbnail(const QString& path);
    // Empties the thumbnail cache (the benchmark's uncached runs).
    static void clearThumbnailCache();

private:
    // Stores the file at `path` for the animal shown, at most `limit` bytes.
    void storeFile(const QString& path, qint64 limit);
    // Deletes the selected entry after `warning`; a failure is reported as
    // `failure` of "picture".
    void deleteSelected(const QString& warning, WriteErrors::Operation failure);

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    PetPicturesTab& mTab;
};
