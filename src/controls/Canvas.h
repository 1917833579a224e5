#pragma once

// A canvas: a transparent area that its owner draws (Paint) and that reports
// double-clicks. It takes no keyboard focus. The page icons of the lists are
// canvases.
//
// A canvas may take drops: dragged pictures (image data from another
// program) and files of the types it accepts; DropObject hands the owner what
// was dropped. Other drops are refused while they are dragged. It may have a
// context menu: the owner fills it (ConstructContextualMenu hook) and is told
// the item chosen (ContextualMenuAction hook).

#include <QStringList>
#include <QWidget>

#include <functional>

struct FileType;
class QAction;
class QMenu;
class QMimeData;
class QPainter;

class Canvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(Canvas)

public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    // Accepts dragged pictures from now on.
    void AcceptPictureDrop();
    // Accepts dragged files of `type` from now on (a drag is judged by its
    // first file).
    void AcceptFileDrop(const FileType& type);
    // Whether a drag carrying `data` would be taken.
    bool accepts(const QMimeData* data) const;

    // Fills `menu` for a right-click at x, y; true shows it.
    using ConstructContextualMenuHook = std::function<bool(QMenu* menu, int x, int y)>;
    // The item chosen from that menu (nullptr when none was); true when handled.
    using ContextualMenuActionHook = std::function<bool(QAction* item)>;
    void setConstructContextualMenuHook(ConstructContextualMenuHook hook);
    void setContextualMenuActionHook(ContextualMenuActionHook hook);

Q_SIGNALS:
    // Draw the canvas; the painter covers the whole canvas.
    void Paint(QPainter& g);
    // A double-click of the left button at x, y within the canvas.
    void DoubleClick(int x, int y);
    // A drag the canvas accepts was dropped on it.
    void DropObject(const QMimeData* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool mPictures = false;
    QStringList mFileTypes; // the names of the accepted file types
    ConstructContextualMenuHook mConstructMenu;
    ContextualMenuActionHook mMenuAction;
};
