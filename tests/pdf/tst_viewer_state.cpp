// The viewer's state without a window: fit and 1:1 views, the press that
// zooms to its point, panning, the quick click back to fit view, the wheel
// (one step per half second across every viewer), Zoom, Rotate, the limits
// after a resize, the thumbnail rows and page stepping.

#include "pdf/ViewerState.h"

#include <QTest>

namespace {

// A clock the test moves by hand, in ticks.
struct TestClock {
    // Starts far from 0, because LastClick and the shared wheel time are 0 at the start of a test.
    // At 1000 both lie more than 30 ticks back, so a first release is no quick click and a first
    // wheel step is not held back.
    qint64 ticks = 1000;
    // The returned function reads this object through its pointer, so the clock has to outlive the
    // viewer that holds it. The tests declare the clock first for that reason.
    ViewerState::Clock clock() {
        return [this] { return ticks; };
    }
};

// A new QImage has undefined pixels; the fill makes two pictures of one size comparable.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

ViewerState viewer(TestClock& clock, QSize pic, QSize canvas = {544, 578}) {
    ViewerState state(clock.clock());
    state.Pic = picture(pic.width(), pic.height());
    state.canvas = canvas;
    return state;
}

// The casts cut toward zero, so an offset of -378.2 compares as -378.
QPoint offsets(const ViewerState& state) {
    return {int(state.DrawOffsetX), int(state.DrawOffsetY)};
}

// A picture whose corners tell its orientation: a red top-left pixel.
QImage marked(int width, int height) {
    QImage image = picture(width, height);
    image.setPixelColor(0, 0, Qt::red);
    return image;
}

} // namespace

// Many tests put a 1200 x 1600 page on the 544 x 578 canvas. In fit view the height decides: 578 /
// 1600 = 0.36125. In 1:1 view the offsets run from 0 down to 544 - 1200 = -656 across and 578 -
// 1600 = -1022 down.
class TestViewerState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row. The wheel time is shared by all viewers while each test's clock
    // begins at 1000 again: without the reset, the second row of wheel() would come 0 ticks after
    // the first and get no step.
    void init() { ViewerState::wheelTime() = 0; }

    // The smaller of the two ratios scales the page, and the rest of the canvas is split evenly
    // with fractions cut: 1200 * 0.36125 gives 433 wide, and (544 - 433) / 2 gives 55 on the left.
    // A ratio above 1 is not used, so 300 x 200 keeps its size.
    void fitView_data() {
        QTest::addColumn<QSize>("pic");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("scaled down") << QSize(1200, 1600) << QRect(55, 0, 433, 578);
        QTest::newRow("never enlarged") << QSize(300, 200) << QRect(122, 189, 300, 200);
        QTest::newRow("wide") << QSize(2000, 500) << QRect(0, 221, 544, 136);
    }
    void fitView() {
        QFETCH(QSize, pic);
        QFETCH(QRect, drawn);
        TestClock clock;
        const ViewerState state = viewer(clock, pic);
        QCOMPARE(state.fitRect(), drawn);
        QVERIFY(ViewerState().fitRect().isNull()); // no picture, nothing drawn
    }

    // The page point under the press stays under the mouse. For (300, 300): (300 - 55) / 0.36125 =
    // 678 across and 300 / 0.36125 = 830 down, so the offsets are 300 - 678 = -378 and 300 - 830 =
    // -530.
    void pressZoomsToItsPoint_data() {
        QTest::addColumn<QSize>("pic");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("offsets");
        QTest::newRow("inside") << QSize(1200, 1600) << QPoint(300, 300) << QPoint(-378, -530);
        // Across, the point lies beyond the page's width and the offset stops at -656. Down, 577 /
        // 0.36125 = 1597 gives 577 - 1597 = -1020, still within the limit of -1022.
        QTest::newRow("held at the right edge")
            << QSize(1200, 1600) << QPoint(543, 577) << QPoint(-656, -1020);
        // The page's left edge would land at 55, so the upper limit of 0 pulls it back.
        QTest::newRow("the picture's corner") << QSize(1200, 1600) << QPoint(55, 0) << QPoint(0, 0);
        // For a page smaller than the canvas the two limits contradict each other, and the right
        // and bottom one wins: 544 - 300 = 244 and 578 - 200 = 378, wherever the press was.
        QTest::newRow("small picture: bottom-right corner")
            << QSize(300, 200) << QPoint(10, 10) << QPoint(244, 378);
        QTest::newRow("small picture, pressed on it")
            << QSize(300, 200) << QPoint(200, 250) << QPoint(244, 378);
    }
    void pressZoomsToItsPoint() {
        QFETCH(QSize, pic);
        QFETCH(QPoint, press);
        QFETCH(QPoint, offsets);
        TestClock clock;
        ViewerState state = viewer(clock, pic);
        QCOMPARE(state.mouseDown(press.x(), press.y()), ViewerState::Cursor::Unchanged);
        QVERIFY(state.zoomed);
        QVERIFY(!state.isMoving);
        // The fetched column hides the helper of the same name; the leading colons reach the
        // helper.
        QCOMPARE(::offsets(state), offsets);
        QCOMPARE(state.LastClick, qint64(0)); // this press stamps no time
    }

    // The time counts from the last press made in 1:1 view. That press comes at tick 1100 here, so
    // a release at 1129 is a click and one at 1130 is not.
    void releaseAfterTicks_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("29 ticks: a click, back to fit view") << 29 << false;
        QTest::newRow("30 ticks: stays in 1:1 view") << 30 << true;
    }
    void releaseAfterTicks() {
        QFETCH(int, held);
        QFETCH(bool, zoomed);
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.mouseDown(300, 300); // into 1:1 view
        clock.ticks += 100;
        state.mouseUp(); // long after any earlier press: stays
        QVERIFY(state.zoomed);
        const QPoint before = offsets(state);
        QCOMPARE(state.mouseDown(10, 10), ViewerState::Cursor::Hand);
        QVERIFY(state.isMoving);
        clock.ticks += held;
        const ViewerState::Cursor cursor = state.mouseUp();
        QCOMPARE(state.zoomed, zoomed);
        QVERIFY(!state.isMoving);
        QCOMPARE(cursor, zoomed ? ViewerState::Cursor::Reduce : ViewerState::Cursor::Enlarge);
        QCOMPARE(offsets(state), before); // a click keeps the offsets
    }

    // The offsets move by the mouse's way since the press: from (100, 100) to (80, 60) is -20 and
    // -40, which takes (-378, -530) to (-398, -570).
    void panningFollowsTheMouse() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.mouseDown(300, 300); // (-378, -530)
        clock.ticks += 100;
        state.mouseUp();
        state.mouseDown(100, 100);
        QVERIFY(state.mouseDrag(80, 60));
        QCOMPARE(offsets(state), QPoint(-398, -570));
        QVERIFY(state.mouseDrag(2000, 2000)); // stopped at the picture's corner
        QCOMPARE(offsets(state), QPoint(0, 0));
        state.mouseUp();
        QVERIFY(!state.mouseDrag(10, 10)); // no pan after the release
    }

    // The press at 1100 is stamped and released at 1105. The press at 1110 only zooms and leaves
    // the stamp alone, so its release at 1115 counts 15 ticks.
    void doubleClickInOneToOne() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.mouseDown(300, 300);
        clock.ticks += 100;
        state.mouseUp();
        QVERIFY(state.zoomed);
        // First click: press and release quickly, back to fit view.
        state.mouseDown(200, 200);
        clock.ticks += 5;
        state.mouseUp();
        QVERIFY(!state.zoomed);
        // Second press zooms at its point; its release is measured against the
        // first press, less than 30 ticks back: fit view again.
        clock.ticks += 5;
        state.mouseDown(200, 200);
        QVERIFY(state.zoomed);
        clock.ticks += 5;
        state.mouseUp();
        QVERIFY(!state.zoomed);
    }

    void wheel_data() {
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("step");
        QTest::newRow("down: next page") << 10 << 1;
        QTest::newRow("up: previous page") << -10 << -1;
        QTest::newRow("sideways: no step") << 0 << 0;
    }
    void wheel() {
        QFETCH(int, dy);
        QFETCH(int, step);
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        QCOMPARE(state.wheel(5, dy), step);
        QCOMPARE(ViewerState::wheelTime(), clock.ticks); // renewed also for no step
    }

    // A step needs more than 30 ticks since the last one: 1030 is refused, 1031 accepted. The
    // refused calls must not renew the time, or the call at 1031 would fail too.
    void wheelIsThrottledAcrossViewers() {
        TestClock clock;
        ViewerState first = viewer(clock, {1200, 1600});
        ViewerState second = viewer(clock, {1200, 1600});
        QCOMPARE(first.wheel(0, 10), 1);
        clock.ticks += 30;
        QCOMPARE(second.wheel(0, 10), 0); // the other viewer's step counts too
        QCOMPARE(first.wheel(0, 10), 0);
        clock.ticks += 1;
        QCOMPARE(second.wheel(0, -10), -1);
    }

    // In 1:1 view the wheel moves the page against its delta and returns 0, so no page is turned.
    // The half-second wait does not apply: these calls share one tick.
    void wheelPansInOneToOne() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.zoom();
        QCOMPARE(state.wheel(0, 40), 0);
        QCOMPARE(offsets(state), QPoint(0, -40)); // down brings the lower part in
        state.wheel(-30, 0);
        QCOMPARE(offsets(state), QPoint(0, -40)); // held at the left edge
        state.wheel(10000, 10000);
        QCOMPARE(offsets(state), QPoint(-656, -1022));
    }

    void zoomKeepsTheOffsets() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.mouseDown(300, 300);
        state.zoom();
        QVERIFY(!state.zoomed);
        QCOMPARE(offsets(state), QPoint(-378, -530));
        state.zoom();
        QVERIFY(state.zoomed);
        QCOMPARE(offsets(state), QPoint(-378, -530));
    }

    // The red corner makes a turned page differ from the first one; a plain white page would look
    // the same after two turns.
    void fourRotationsGiveTheFirstOrientation() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.Pic = marked(1200, 1600);
        const QImage original = state.Pic;
        state.rotate();
        QCOMPARE(state.Pic.size(), QSize(1600, 1200));
        QVERIFY(state.Pic != original);
        state.rotate();
        state.rotate();
        state.rotate();
        QCOMPARE(state.Pic, original);
    }

    // The offsets are not turned with the page, only limited anew: -656 is still above 544 - 1600
    // = -1056, while -1020 is raised to 578 - 1200 = -622.
    void rotateLimitsTheOffsets() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.mouseDown(543, 577); // (-656, -1020)
        state.rotate();            // 1600 x 1200
        QCOMPARE(offsets(state), QPoint(-656, -622));
    }

    // Assigning the canvas changes no offset by itself; a move by nothing applies the new limits.
    // On 900 x 800 they are 900 - 1200 = -300 and 800 - 1600 = -800.
    void resizeClamps() {
        TestClock clock;
        ViewerState state = viewer(clock, {1200, 1600});
        state.zoom();
        state.move(-5000, -5000); // panned to the bottom-right corner
        QCOMPARE(offsets(state), QPoint(-656, -1022));
        state.canvas = QSize(900, 800);
        state.move(0, 0);
        // The page's right and bottom edges stay on the canvas's.
        QCOMPARE(offsets(state), QPoint(-300, -800));
        state.canvas = QSize(1400, 1700);
        state.move(0, 0);
        QCOMPARE(offsets(state), QPoint(200, 100));
    }

    // Strips start 5 pixels apart, so the fortieth starts at 39 * 5 = 195. All three heights reach
    // past 195 and need the same 40 strips; a spacer carries -1 in place of a start.
    void stripRows_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("198") << 198;
        QTest::newRow("197") << 197;
        QTest::newRow("196") << 196;
    }
    void stripRows() {
        QFETCH(int, height);
        const std::vector<ViewerState::ThumbRow> block = ViewerState::blockRows(3, height);
        QCOMPARE(block.size(), size_t(42)); // a spacer, 40 strips, a spacer
        QCOMPARE(block.front(), (ViewerState::ThumbRow{3, -1}));
        QCOMPARE(block.back(), (ViewerState::ThumbRow{3, -1}));
        QCOMPARE(block[1].strip, 0);
        QCOMPARE(block[40].strip, 195);
    }

    void threePagesTagTheirRows() {
        ViewerState state;
        for (int page = 0; page < 3; ++page)
            QCOMPARE(state.addThumbnail(picture(139, 198)), page);
        QCOMPARE(state.pages.size(), size_t(3));
        QCOMPARE(state.rows.size(), size_t(3 * 42));
        for (size_t row = 0; row < state.rows.size(); ++row)
            QCOMPARE(state.rows[row].page, int(row / 42));
    }

    // A page is fitted into 148 x 198 with fractions cut: landscape A4 takes the full width and
    // 148 * 595.28 / 841.89 = 104.6 gives 104. Without a size the whole box is used.
    void thumbnailSizes_data() {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QSize>("size");
        QTest::newRow("A4 portrait") << QSizeF(595.28, 841.89) << QSize(140, 198);
        QTest::newRow("A4 landscape") << QSizeF(841.89, 595.28) << QSize(148, 104);
        QTest::newRow("no size") << QSizeF() << QSize(148, 198);
    }
    void thumbnailSizes() {
        QFETCH(QSizeF, points);
        QFETCH(QSize, size);
        QCOMPARE(ViewerState::thumbnailSize(points), size);
    }

    // With 42 rows a page, the pages begin at rows 0, 42 and 84. Row 50 belongs to the second
    // page, so next goes to 84 and previous to 41, the last row of the page before. -1 means there
    // is no row to go to.
    void stepping_data() {
        QTest::addColumn<int>("pages"); // thumbnails arrived
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("prev");
        QTest::newRow("no rows: nothing") << 0 << -1 << -1 << -1;
        QTest::newRow("no selection: the first row") << 3 << -1 << 0 << 0;
        QTest::newRow("page 1 strip") << 3 << 10 << 42 << -1;
        QTest::newRow("page 2: next's top spacer, previous's bottom spacer") << 3 << 50 << 84 << 41;
        QTest::newRow("last page: no next") << 3 << 100 << -1 << 83;
        QTest::newRow("next page not arrived yet") << 2 << 60 << -1 << 41;
    }
    void stepping() {
        QFETCH(int, pages);
        QFETCH(int, selected);
        QFETCH(int, next);
        QFETCH(int, prev);
        ViewerState state;
        for (int page = 0; page < pages; ++page)
            state.addThumbnail(picture(139, 198));
        QCOMPARE(state.nextRow(selected), next);
        QCOMPARE(state.prevRow(selected), prev);
    }
};

// A core application is enough, since QImage, unlike QPixmap, needs no GUI application.
QTEST_GUILESS_MAIN(TestViewerState)
#include "tst_viewer_state.moc"
