/*
 * Turns the widget's events into signals and hook calls for its owner, each handler running its
 * body inside Guard::run. A drag is put to the same test, accepts(), when it enters, when it moves
 * and again when it is dropped, against the kinds switched on beforehand. The context menu is
 * filled by one hook, and its outcome goes to the other.
 */
#include "controls/Canvas.h"

#include "app/FileTypes.h"
#include "base/Guard.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

Canvas::~Canvas() = default;

void Canvas::paintEvent(QPaintEvent*) {
    Guard::run([&] {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Q_EMIT Paint(painter);
    });
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
    Guard::run([&] {
        if (event->button() == Qt::LeftButton) {
            const QPoint at = event->position().toPoint();
            Q_EMIT DoubleClick(at.x(), at.y());
        }
        event->accept();
    });
}

void Canvas::AcceptPictureDrop() {
    mPictures = true;
    setAcceptDrops(true);
}

void Canvas::AcceptFileDrop(const FileType& type) {
    if (!mFileTypes.contains(type.Name))
        mFileTypes.append(type.Name);
    setAcceptDrops(true);
}

bool Canvas::accepts(const QMimeData* data) const {
    if (!data)
        return false;
    // Image data is enough by itself, even when the drag also carries URLs that no accepted type
    // covers.
    if (mPictures && data->hasImage())
        return true;
    if (!data->hasUrls() || data->urls().isEmpty())
        return false;
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return false;
    for (const QString& name : mFileTypes) {
        // Types are kept by name and looked up again for each test; a name that finds no type is
        // skipped.
        const FileType* type = FileTypes::byName(name);
        if (type && type->covers(first.toLocalFile()))
            return true;
    }
    return false;
}

void Canvas::dragEnterEvent(QDragEnterEvent* event) {
    Guard::run([&] {
        if (accepts(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    });
}

void Canvas::dragMoveEvent(QDragMoveEvent* event) {
    Guard::run([&] {
        if (accepts(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    });
}

void Canvas::dropEvent(QDropEvent* event) {
    Guard::run([&] {
        if (!accepts(event->mimeData())) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        // The data belongs to the drag: a receiver must read it during this signal and not keep
        // the pointer.
        Q_EMIT DropObject(event->mimeData());
    });
}

void Canvas::setConstructContextualMenuHook(ConstructContextualMenuHook hook) {
    mConstructMenu = std::move(hook);
}

void Canvas::setContextualMenuActionHook(ContextualMenuActionHook hook) {
    mMenuAction = std::move(hook);
}

void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    Guard::run([&] {
        if (!mConstructMenu) {
            event->ignore();
            return;
        }
        QMenu menu(this);
        if (!mConstructMenu(&menu, event->pos().x(), event->pos().y()) || menu.isEmpty())
            return;
        QAction* chosen = menu.exec(event->globalPos());
        // Also called when the menu was dismissed, with a null item. The menu lives only in this
        // block, so actions it owns are gone afterwards.
        if (mMenuAction)
            mMenuAction(chosen);
    });
}
