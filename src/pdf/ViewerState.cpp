/*
 * Keeps the viewer's position as plain fields that event handlers change and painting reads. A
 * press in fit view switches to 1:1 view; from there drags and wheel turns go through move(),
 * which holds the offsets within limits taken from Pic and canvas. The canvas field must therefore
 * hold the current size before a call that does this arithmetic. Thumbnails live in two lists that
 * grow together: pages holds the pictures, rows the thin list rows pointing into pages.
 */
#include "pdf/ViewerState.h"

#include <QTransform>

#include <algorithm>
#include <chrono>
#include <cstdlib>

ViewerState::ViewerState(Clock clock) : mClock(std::move(clock)) {}

qint64 ViewerState::systemTicks() {
    using namespace std::chrono;
    const auto since = steady_clock::now().time_since_epoch();
    // Multiplied before dividing, so fractions of a second survive: 500 ms gives 500 * 60 / 1000 =
    // 30 ticks.
    return duration_cast<milliseconds>(since).count() * 60 / 1000;
}

qint64& ViewerState::wheelTime() {
    static qint64 time = 0;
    return time;
}

double ViewerState::fitScale(QSize area) const {
    if (Pic.isNull())
        return 1.0;
    double scale =
        std::min(double(area.height()) / Pic.height(), double(area.width()) / Pic.width());
    return scale > 1.0 ? 1.0 : scale;
}

QRect ViewerState::fitRect() const {
    if (Pic.isNull())
        return {};
    const double scale = fitScale(canvas);
    const int width = int(Pic.width() * scale);
    const int height = int(Pic.height() * scale);
    const int left = int((canvas.width() - width) / 2.0);
    const int top = int((canvas.height() - height) / 2.0);
    return {left, top, width, height};
}

void ViewerState::move(qint64 dx, qint64 dy) {
    DrawOffsetX += dx;
    DrawOffsetY += dy;
    // With an 800 pixel picture on a 500 pixel canvas the offset stays between -300 and 0.
    DrawOffsetX = std::min<qint64>(DrawOffsetX, 0);
    DrawOffsetY = std::min<qint64>(DrawOffsetY, 0);
    if (!Pic.isNull()) {
        // The lower limit last: a picture smaller than the canvas ends up in
        // its bottom-right corner.
        DrawOffsetX = std::max<qint64>(DrawOffsetX, canvas.width() - Pic.width());
        DrawOffsetY = std::max<qint64>(DrawOffsetY, canvas.height() - Pic.height());
    }
}

ViewerState::Cursor ViewerState::mouseDown(int x, int y) {
    if (!zoomed) {
        zoomed = true;
        isMoving = false;
        // move() adds to the offsets, so they start from 0 here.
        DrawOffsetX = 0;
        DrawOffsetY = 0;
        if (Pic.isNull())
            return Cursor::Unchanged;
        const double scale = fitScale(canvas);
        const int left = (canvas.width() - int(Pic.width() * scale)) / 2;
        const int top = (canvas.height() - int(Pic.height() * scale)) / 2;
        // The press is turned back into a picture pixel. An 800 pixel square on a 400 pixel square
        // canvas has scale 0.5: a press at x 100 hits column 200, and the offset 100 - 200 = -100
        // puts that column back under the mouse.
        const qint64 column = qint64((x - left) / scale);
        const qint64 row = qint64((y - top) / scale);
        move(x - column, y - row);
        return Cursor::Unchanged;
    }
    mx = x;
    my = y;
    // Set only for presses made in 1:1 view, so the release of the press that entered it is
    // measured against an older press.
    LastClick = now();
    isMoving = true;
    return Cursor::Hand;
}

bool ViewerState::mouseDrag(int x, int y) {
    if (!isMoving)
        return false;
    move(x - mx, y - my);
    mx = x;
    my = y;
    return true;
}

ViewerState::Cursor ViewerState::mouseUp() {
    isMoving = false;
    if (std::llabs(now() - LastClick) < kClickTicks) {
        zoomed = false;
        return Cursor::Enlarge;
    }
    return Cursor::Reduce;
}

int ViewerState::wheel(int dx, int dy) {
    if (zoomed) {
        move(-dx, -dy);
        return 0;
    }
    qint64& time = wheelTime();
    const qint64 ticks = now();
    if (std::llabs(ticks - time) <= kWheelTicks)
        return 0;
    time = ticks;
    return dy > 0 ? 1 : (dy < 0 ? -1 : 0);
}

void ViewerState::rotate() {
    if (Pic.isNull())
        return;
    Pic = Pic.transformed(QTransform().rotate(270));
    // A quarter turn swaps width and height, and with them the offset limits.
    move(0, 0);
}

void ViewerState::pageChosen(QImage picture) {
    Pic = std::move(picture);
    DrawOffsetX = 0;
    DrawOffsetY = 0;
}

// ---------------------------------------------------------------- thumbnails

std::vector<ViewerState::ThumbRow> ViewerState::blockRows(int page, int height) {
    std::vector<ThumbRow> block;
    block.push_back({page, -1});
    // A height of 12 gives strips at 0, 5 and 10, so five rows with both spacers.
    for (int y = 0; y <= height - 1; y += kStrip)
        block.push_back({page, y});
    block.push_back({page, -1});
    return block;
}

int ViewerState::addThumbnail(PackedThumbnail thumbnail) {
    // The index is the size before the push, and the height is read before the thumbnail is moved
    // away.
    const int page = int(pages.size());
    const int height = thumbnail.height();
    pages.push_back(std::move(thumbnail));
    const std::vector<ThumbRow> block = blockRows(page, height);
    rows.insert(rows.end(), block.begin(), block.end());
    return page;
}

QSize ViewerState::thumbnailSize(QSizeF points) {
    if (points.width() <= 0 || points.height() <= 0)
        return {kThumbWidth, kThumbHeight};
    // The tighter side decides: 595 x 842 points scale by 198 / 842 to 139 x 198 pixels.
    const double scale = std::min(kThumbWidth / points.width(), kThumbHeight / points.height());
    // A hair added so that the side that fills the frame is not cut by rounding.
    const int width = std::min(kThumbWidth, int(points.width() * scale + 1e-9));
    const int height = std::min(kThumbHeight, int(points.height() * scale + 1e-9));
    return {std::max(1, width), std::max(1, height)};
}

int ViewerState::nextRow(int selected) const {
    if (rows.empty())
        return -1;
    if (selected < 0 || selected >= int(rows.size()))
        return 0;
    const int page = rows[size_t(selected)].page;
    for (size_t row = size_t(selected) + 1; row < rows.size(); ++row)
        if (rows[row].page == page + 1)
            return int(row);
    return -1;
}

int ViewerState::prevRow(int selected) const {
    if (rows.empty())
        return -1;
    if (selected < 0 || selected >= int(rows.size()))
        return 0;
    const int page = rows[size_t(selected)].page;
    // Walking backwards meets the previous block's closing spacer first, whereas nextRow lands on
    // the next block's opening one.
    for (int row = selected - 1; row >= 0; --row)
        if (rows[size_t(row)].page == page - 1)
            return row;
    return -1;
}
