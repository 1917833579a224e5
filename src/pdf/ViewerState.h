#pragma once

// What the PDF viewer shows and how the user moves through it, without a
// window: the shown picture, the fit and 1:1 views with their arithmetic,
// panning with the mouse, the wheel, Zoom and Rotate, the thumbnail column's
// rows and the stepping from page to page. The viewer window forwards its
// events here and paints what this says.
//
// Fit view draws the picture scaled into the canvas (never enlarged),
// centred. 1:1 view draws it at its pixel size at (DrawOffsetX, DrawOffsetY);
// the offsets never exceed 0 and never let the picture's right or bottom edge
// move inside the canvas (a picture smaller than the canvas sits in its
// bottom-right corner).
//
// Times are ticks, sixtieths of a second, from an injected clock: a release
// less than 30 ticks after the last press in 1:1 view is a click (back to fit
// view), and the wheel steps at most one page per 30 ticks across all viewers
// of the program.
//
// Thumbnail rows: each thumbnail is a block of 5-pixel rows: a spacer, one
// strip row per 5 pixels of its height, a spacer; every row carries the index
// of its page.

#include "pdf/PackedThumbnail.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class ViewerState {
public:
    using Clock = std::function<qint64()>; // ticks (1/60 s)

    // The cursor the canvas shows after an event.
    enum class Cursor { Unchanged, Enlarge, Reduce, Hand, Arrow };

    // One row of the thumbnail column.
    struct ThumbRow {
        int page;  // index into pages (page number - 1)
        int strip; // y of the 5-pixel strip in the thumbnail; -1 for a spacer
        bool operator==(const ThumbRow&) const = default;
    };

    static constexpr int kStrip = 5;
    static constexpr int kClickTicks = 30;
    static constexpr int kWheelTicks = 30;
    static constexpr int kThumbWidth = 148;
    static constexpr int kThumbHeight = 198;

    explicit ViewerState(Clock clock = {});

    // The ticks since the program started.
    static qint64 systemTicks();
    // The wheel's last step, shared by every viewer of the program.
    static qint64& wheelTime();

    QImage Pic;
    QSize canvas; // the canvas's current size
    bool zoomed = false;
    bool isMoving = false;
    qint64 DrawOffsetX = 0;
    qint64 DrawOffsetY = 0;
    qint64 mx = 0;
    qint64 my = 0;
    qint64 LastClick = 0;

    // Where fit view draws the picture; empty without a picture.
    QRect fitRect() const;
    // Fit view's scale: canvas over picture, at most 1.
    double fitScale(QSize area) const;

    // Shifts the 1:1 position and keeps it within its limits.
    void move(qint64 dx, qint64 dy);
    // A press on the canvas. In fit view: 1:1 view with the pressed pixel
    // under the mouse (cursor unchanged). In 1:1 view: a pan starts (hand).
    Cursor mouseDown(int x, int y);
    // A drag step: the picture follows the mouse while panning. True when it
    // moved something.
    bool mouseDrag(int x, int y);
    // A release: the pan ends; a quick one returns to fit view.
    Cursor mouseUp();
    // The cursor on entering the canvas.
    Cursor mouseEnter() const { return zoomed ? Cursor::Reduce : Cursor::Enlarge; }
    // The wheel: pans in 1:1 view; in fit view answers the page step (+1 next,
    // -1 previous, 0 none), at most one per 30 ticks.
    int wheel(int dx, int dy);
    void zoom() { zoomed = !zoomed; }
    // Turns the shown picture a further 270 degrees and limits the offsets.
    void rotate();
    // Another page was chosen: offsets back to the top-left corner.
    void pageChosen(QImage picture);

    // --- Thumbnails

    // Packed: a long document's thumbnails would otherwise be most of the
    // program's memory.
    std::vector<PackedThumbnail> pages;
    std::vector<ThumbRow> rows;

    // The rows of one thumbnail block.
    static std::vector<ThumbRow> blockRows(int page, int height);
    // Takes a thumbnail into pages and its block into rows; answers its index.
    int addThumbnail(PackedThumbnail thumbnail);
    int addThumbnail(const QImage& thumbnail) { return addThumbnail(PackedThumbnail(thumbnail)); }
    // The size a page of `points` gets in the thumbnail frame.
    static QSize thumbnailSize(QSizeF points);

    // The row MoveNext / MovePrev select from `selected` (-1: none): the
    // first row of the next page, the nearest row of the previous page, the
    // first row when none is selected; -1 when there is nothing to select.
    int nextRow(int selected) const;
    int prevRow(int selected) const;

private:
    Clock mClock;
    qint64 now() const { return mClock ? mClock() : systemTicks(); }
};
