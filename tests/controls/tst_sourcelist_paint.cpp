// What the side bar's source list paints: the side-bar and plain row colours
// in the light and dark appearance, the selection gradient focused and
// unfocused, section titles and the show/hide label, disclosure triangles,
// icons, shortened names, badges and eject buttons; and a picture of a side
// bar with five sections (written to /tmp, and to $PAWTRAIL_SCREENSHOTS when
// that names a folder).

#include "controls/TQSourceList.h"

#include "FakeServices.h"
#include "Patience.h"
#include "app/widgets/Pictures.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Picture coordinates follow from these two sizes. Column 200 lies near the right edge, past the
// short names used here, so a probe there reads the row's own colour.
constexpr int kWidth = 208;
// Row n covers lines n * 24 to n * 24 + 23, and a section title takes a row like an item does. A
// probe at 2 * kRow + 12 is therefore the middle of the third row.
constexpr int kRow = 24;

// Re-declares the pointer position as public so that a test can check that a simulated move
// reached the list. The constructors are inherited unchanged.
class ProbeList : public TQSourceList {
public:
    using TQSourceList::MouseX;
    using TQSourceList::MouseY;
    using TQSourceList::TQSourceList;
};

// Takes 0xRRGGBB and gives an opaque colour: 0xD1D7DF becomes red 209, green 215, blue 223.
QColor rgb(unsigned value) {
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// `size` counts the pixmap's real pixels, not the size at which it is drawn. With size 36 and
// ratio 2.0 the picture takes up 18 x 18 in the list.
QPixmap filled(int size, const QColor& colour, qreal ratio = 1.0) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The caller hands the item to AppendItem and does not delete it. The icon is one flat colour, so
// a single pixel shows whether the icon was painted at a given place.
TQSourceListItem* newItem(const QString& name) {
    auto* item = new TQSourceListItem;
    item->Name = name;
    item->Icon = filled(16, rgb(0x6E8296));
    // Off by default because showing a badge also shortens the room for the name. The badge tests
    // switch it on themselves.
    item->ShowBadge = false;
    return item;
}

// Each colour is set without naming a colour group, so active, inactive and disabled widgets get
// the same palette. Differences between a focused and an unfocused dark list thus don't come from
// here.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(0xDD, 0xDD, 0xDD));
    dark.setColor(QPalette::WindowText, QColor(0xDD, 0xDD, 0xDD));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0, 90, 200));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Switches the application to the dark appearance for as long as it lives.
class DarkAppearance {
public:
    // The initialiser copies the current palette before the body replaces it; the other way round,
    // the dark palette would be saved and later "restored".
    DarkAppearance() : mSaved(QApplication::palette()) { QApplication::setPalette(darkPalette()); }
    // Runs on early exits too. QVERIFY and QCOMPARE return from the test when they fail, and the
    // next test must still start with the earlier palette.
    ~DarkAppearance() { QApplication::setPalette(mSaved); }

private:
    QPalette mSaved;
};

// The colour of one pixel, opaque.
QColor at(const QImage& image, int x, int y) {
    // A coordinate outside the image gives an invalid colour, which equals none of the expected
    // ones, so a misplaced probe fails its comparison.
    return image.pixelColor(x, y).toRgb();
}

// Whether `area` holds a pixel within `tolerance` of `colour` (per channel).
bool holds(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 0) {
    // Clipping lets callers pass areas that stick out of the picture. An area wholly outside
    // becomes empty, the loops don't run and the answer is false, so a negated check needs an area
    // that is really in view.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Every channel must be within the tolerance at the same pixel. Zero asks for the
            // exact colour; text and small glyphs are blended at their edges and need more, such
            // as the 40 used for the eject glyph.
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

// The right-most column in `area` with a pixel other than `background`, or -1.
int rightmostInk(const QImage& image, const QRect& area, const QColor& background) {
    const QRect inside = area.intersected(image.rect());
    // Columns are scanned from the right, so the first differing pixel settles the answer. Alpha
    // plays no part, as rgb() gives an opaque value.
    for (int x = inside.right(); x >= inside.left(); --x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (image.pixelColor(x, y).rgb() != background.rgb())
                return x;
        }
    }
    return -1;
}

// The selection gradient's colour at line y of a cell `height` high.
QColor gradient(unsigned topValue, unsigned bottomValue, int y, int height = kRow) {
    const QColor top = rgb(topValue);
    const QColor bottom = rgb(bottomValue);
    const auto mix = [&](int b, int t) {
        return int(double(b) * y / height + double(t) * (height - y) / height);
    };
    return QColor(mix(bottom.red(), top.red()), mix(bottom.green(), top.green()),
                  mix(bottom.blue(), top.blue()));
}

// The main window's side bar: five sections with their items.
void fillSideBar(TQSourceList& list) {
    // One section of the side bar. Its two icons are shared by all of its items.
    struct Entry {
        QString section;
        bool collapsible;
        QList<QString> items;
        QPixmap icon, icon2x;
    };
    // The order here fixes the row numbers. Five sections and 13 items make 18 rows when all is
    // expanded; the screenshot test counts on this.
    const QList<Entry> entries{
        {Strings::kNav_Main(),
         false,
         {Strings::kNav_Central()},
         Pictures::PTLIcon(),
         Pictures::PTLIcon2x()},
        {Strings::kNav_Animal(),
         true,
         {Strings::kNav_AnimalList(), Strings::kNav_Animal(), Strings::kNav_Medic(),
          Strings::kNav_InOut()},
         Pictures::TextListIcon(),
         Pictures::TextListIcon2x()},
        {Strings::kNav_People(),
         true,
         {Strings::kNav_PeopleList(), Strings::kNav_People()},
         Pictures::TextListIcon(),
         Pictures::TextListIcon2x()},
        {Strings::kNav_Prefs(),
         true,
         {Strings::kNav_Prefs(), Strings::kNav_Tasso(), Strings::kNav_ValueLists(),
          Strings::kNav_Genre(), Strings::kNav_Backup()},
         Pictures::SettingsIcon(),
         Pictures::SettingsIcon2x()},
        {Strings::kNav_PDFFiles(),
         true,
         {Strings::kNav_PDFList()},
         Pictures::TextListIcon(),
         Pictures::TextListIcon2x()},
    };
    for (const Entry& entry : entries) {
        // The section has to come first, since the items below name it as the place they go to.
        list.AppendSection(entry.section, entry.collapsible, false, false);
        for (const QString& name : entry.items) {
            auto* item = new TQSourceListItem;
            item->Name = name;
            item->Icon = entry.icon;
            item->Icon2x = entry.icon2x;
            item->ShowBadge = false;
            item->EjectButton = false;
            item->Tag = name;
            // The first -1 puts the item directly into the section. Passing 0 there instead, as
            // other tests do, makes it a child of the section's first item.
            list.AppendItem(item, entry.section, -1, -1, false);
        }
    }
}

} // namespace

// Qt Test runs the private slots one after another on a single object, and a slot with a matching
// _data function once per data row. Each test builds its own list, so selection and contents don't
// carry over, but the pointer's position and the application palette belong to the whole process
// and can.
class TestSourceListPaint : public QObject {
    Q_OBJECT

private:
    // A member, so it exists before the first list is built and outlives the widgets, which are
    // local to the tests.
    FakeServices mServices;

    // A shown, active and focused list of kWidth x height.
    std::unique_ptr<ProbeList> shownList(const QString& name = QStringLiteral("NavigationList"),
                                         int height = 10 * kRow) {
        auto list = std::make_unique<ProbeList>();
        // The object name decides the look: "NavigationList" gets the side-bar colours, while the
        // same list under another name gets plain rows. It is set before the list is shown.
        list->setObjectName(name);
        list->resize(kWidth, height);
        list->show();
        list->activateWindow();
        // QVERIFY can't be used here, because it returns without a value. A null result reports
        // the failure, and callers must check it before using the list.
        if (!WAITED_FOR_ACTIVE(list.get()))
            return nullptr;
        // Asked for only once the window is active, since a widget has keyboard focus only in an
        // active window. The selection's colours depend on it.
        list->setFocus();
        return list;
    }

    // Grabbing the viewport puts (0, 0) at the corner of the first row, without a frame. The grab
    // paints at once, so no test has to wait for a pending repaint. Probes use widget coordinates
    // as image pixels, which agree at a device pixel ratio of 1.
    static QImage shot(TQSourceList& list) { return list.viewport()->grab().toImage(); }

    // Puts the pointer at `at` in the list. The system drops a move to where
    // the pointer already is (as an earlier test may have left it), so it
    // goes somewhere else first.
    static void pointTo(TQSourceList& list, QPoint at) {
        QTest::mouseMove(list.viewport(), at + QPoint(1, 1));
        QTest::mouseMove(list.viewport(), at);
    }

    // Section S (rows 0 ...) with items "One", "Two", "Three".
    static void fillSimple(TQSourceList& list) {
        // Fills four rows: the title and three items. In a list that was empty before, row 4 and
        // below show only background.
        list.AppendSection(QStringLiteral("Section"), true, false, false);
        for (const char* name : {"One", "Two", "Three"})
            list.AppendItem(newItem(QString::fromLatin1(name)), QStringLiteral("Section"), -1, -1,
                            false);
    }

private Q_SLOTS:
    void sideBarLight() {
        auto list = shownList();
        QVERIFY(list);
        fillSimple(*list);
        // Row 2 is "Two", because the section title counts as row 0.
        list->setListIndex(2);
        // An unfocused list paints its selection in other colours, so the picture must wait until
        // the focus has arrived.
        WAIT_VERIFY(list->hasFocus());
        const QImage image = shot(*list);
        // Unselected rows and the empty space below them.
        QCOMPARE(at(image, 200, 1 * kRow + 22), rgb(0xD1D7DF));
        // Row 8 lies below the four filled rows but inside the list, which is ten rows high.
        QCOMPARE(at(image, 200, 8 * kRow + 12), rgb(0xD1D7DF));
        // The selected row: the top line, then the gradient.
        QCOMPARE(at(image, 200, 2 * kRow), rgb(0x4580C8));
        for (const int y : {1, 12, 23})
            QCOMPARE(at(image, 200, 2 * kRow + y), gradient(0x5B92D5, 0x1C58AE, y));
        // Its name in white.
        QVERIFY(holds(image, QRect(35, 2 * kRow + 4, 60, 14), Qt::white));
        QVERIFY(!holds(image, QRect(35, 1 * kRow + 4, 60, 14), Qt::white));
    }

    // The selection must pale both when the focus moves within the window and when the whole
    // window loses activation.
    void sideBarUnfocused_data() {
        QTest::addColumn<bool>("windowInBackground");
        QTest::newRow("another control focused") << false;
        QTest::newRow("window in the background") << true;
    }
    void sideBarUnfocused() {
        QFETCH(bool, windowInBackground);
        QWidget window;
        // This test needs a second control to take the focus, so it builds a window of its own
        // instead of calling shownList. The layout makes the list and the line edit children of
        // the window, which deletes them.
        auto* layout = new QVBoxLayout(&window);
        auto* list = new ProbeList;
        list->setObjectName(QStringLiteral("NavigationList"));
        list->setFixedSize(kWidth, 6 * kRow);
        auto* edit = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(edit);
        fillSimple(*list);
        list->setListIndex(1);
        window.show();
        window.activateWindow();
        WAIT_ACTIVE(&window);
        QWidget other;
        if (windowInBackground) {
            // The list stays the focus widget of its window here, so the pale selection can only
            // come from the window being inactive.
            list->setFocus();
            other.show();
            other.activateWindow();
            WAIT_ACTIVE(&other);
            QVERIFY(!list->isActiveWindow());
        } else {
            edit->setFocus();
            WAIT_VERIFY(edit->hasFocus());
        }
        const QImage image = shot(*list);
        QCOMPARE(at(image, 200, kRow), rgb(0xA2B0CA));
        QCOMPARE(at(image, 200, kRow + 12), gradient(0xB0BED6, 0x8498B6, 12));
        QCOMPARE(at(image, 200, kRow + 23), gradient(0xB0BED6, 0x8498B6, 23));
        QCOMPARE(at(image, 200, 2 * kRow + 12), rgb(0xD1D7DF));
    }

    // An inactive window changes the dark rows too, not only the selection.
    void sideBarDark_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QColor>("row");
        QTest::addColumn<QColor>("selected");
        QTest::newRow("active") << true << rgb(0x191A1B) << rgb(0x515F6E);
        QTest::newRow("inactive") << false << rgb(0x131314) << rgb(0x555555);
    }
    void sideBarDark() {
        QFETCH(bool, active);
        QFETCH(QColor, row);
        QFETCH(QColor, selected);
        // Declared before the list, so the list is built under the dark palette and destroyed
        // before the old one returns.
        DarkAppearance dark;
        auto list = shownList();
        QVERIFY(list);
        fillSimple(*list);
        list->setListIndex(1);
        QWidget other;
        if (!active) {
            other.show();
            other.activateWindow();
            WAIT_ACTIVE(&other);
        }
        // Confirms first that the application's colours have followed the palette. If this fails,
        // the pixel checks below would fail for the same reason.
        QCOMPARE(Colors::BottomBar_Fill(), rgb(0x191A1B));
        const QImage image = shot(*list);
        QCOMPARE(at(image, 200, 2 * kRow + 12), row);
        QCOMPARE(at(image, 200, 8 * kRow + 12), row);
        // Flat, never a gradient.
        for (const int y : {0, 1, 12, 23})
            QCOMPARE(at(image, 200, kRow + y), selected);
        // Section title in grey.
        QVERIFY(holds(image, QRect(1, 2, 80, 20), rgb(0x909090)));
    }

    void otherListsUsePlainRows_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("row");
        QTest::newRow("light") << false << rgb(0xEDF3FE);
        QTest::newRow("dark") << true << rgb(0x1D1D1C);
    }
    void otherListsUsePlainRows() {
        QFETCH(bool, dark);
        QFETCH(QColor, row);
        std::unique_ptr<DarkAppearance> appearance;
        if (dark)
            appearance = std::make_unique<DarkAppearance>();
        auto list = shownList(QStringLiteral("OtherList"));
        QVERIFY(list);
        fillSimple(*list);
        list->setListIndex(1);
        // Ties the expected value to the named colour before looking at pixels. Both rows probed
        // afterwards are even, so the test says nothing about odd ones.
        QCOMPARE(Colors::Listbox_RowAlternate_1(), row);
        const QImage image = shot(*list);
        QCOMPARE(at(image, 200, 2 * kRow + 12), row);
        QCOMPARE(at(image, 200, 8 * kRow + 12), row);
        // The list box's own selection, not the gradient.
        const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
        QCOMPARE(at(image, 200, kRow + 12), highlight.toRgb());
        // The top line has the same colour as the middle of the row, so the side bar's separate
        // first line is absent here as well.
        QCOMPARE(at(image, 200, kRow), highlight.toRgb());
    }

    // The style decides where a collapsible section's title starts: at column 1 without a
    // triangle, and further right to leave room for one in styles 1 and 2.
    void sectionRows_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("title");
        QTest::addColumn<int>("titleFrom"); // the first column the title may use
        QTest::addColumn<bool>("triangle");
        QTest::newRow("0 light") << 0 << false << rgb(0x515F6E) << 1 << false;
        QTest::newRow("0 dark") << 0 << true << rgb(0x909090) << 1 << false;
        QTest::newRow("1 light") << 1 << false << rgb(0x515F6E) << 15 << true;
        QTest::newRow("1 dark") << 1 << true << rgb(0x909090) << 15 << true;
        QTest::newRow("2 light") << 2 << false << rgb(0x515F6E) << 18 << true;
        QTest::newRow("2 dark keeps its colour") << 2 << true << rgb(0x515F6E) << 18 << true;
    }
    void sectionRows() {
        QFETCH(int, style);
        QFETCH(bool, dark);
        QFETCH(QColor, title);
        QFETCH(int, titleFrom);
        QFETCH(bool, triangle);
        std::unique_ptr<DarkAppearance> appearance;
        if (dark)
            appearance = std::make_unique<DarkAppearance>();
        auto list = shownList();
        QVERIFY(list);
        list->Style = style;
        fillSimple(*list);
        // Lands in row 4, after "Section" and its three items.
        list->AppendSection(QStringLiteral("Fixed"), false, false, false);
        const QImage image = shot(*list);
        const QColor background = at(image, 200, 12);
        // The title, and nothing of it left of where it starts.
        QVERIFY(holds(image, QRect(titleFrom, 2, 100, 20), title));
        // Looks at the three columns just before the title: 12 to 14 in style 1, 15 to 17 in style
        // 2. In style 0 the title starts at column 1, where there is no room for such a strip.
        if (titleFrom > 1)
            QVERIFY(!holds(image, QRect(titleFrom - 3, 0, 3, kRow), title));
        // A collapsible section's triangle (expanded: pointing down), none in
        // style 0 and none for a fixed section (row 4).
        const QColor triangleColour = rgb(0x818F9D);
        // Style 2 draws the triangle three pixels further right, so the probe moves from column 7
        // to column 10.
        if (triangle)
            QCOMPARE(at(image, (style == 2 ? 3 : 0) + 7, 8), triangleColour);
        else
            QVERIFY(!holds(image, QRect(0, 0, 20, kRow), triangleColour));
        QVERIFY(!holds(image, QRect(0, 4 * kRow, 20, kRow), triangleColour));
        // With no triangle to make room for, a fixed section's title starts further left than a
        // collapsible one: at 7 in style 2, otherwise at 1.
        QVERIFY(holds(image, QRect(style == 2 ? 7 : 1, 4 * kRow + 2, 40, 20), title));
        Q_UNUSED(background)
    }

    void showHideLabelOnHover() {
        auto list = shownList();
        QVERIFY(list);
        list->AppendSection(QStringLiteral("Main"), false, false, false);
        list->AppendItem(newItem(QStringLiteral("Item")), QStringLiteral("Main"), -1, -1, false);
        fillSimple(*list); // "Section" at row 2
        // The last 70 columns of row 2. The pointer is later put at x = 100, outside this area,
        // which shows that hovering anywhere over the title row is enough.
        const QRect label(kWidth - 70, 2 * kRow, 70, kRow);
        const QColor ink = rgb(0x727481);
        QVERIFY(!holds(shot(*list), label, ink));

        pointTo(*list, QPoint(100, 2 * kRow + 10));
        // Makes sure the move was delivered; otherwise a missing label could be blamed on the
        // painting.
        QCOMPARE(list->MouseY, 2 * kRow + 10);
        QImage image = shot(*list);
        QVERIFY(holds(image, label, ink));
        const int right = rightmostInk(image, label, rgb(0xD1D7DF));
        // The label must end between columns 199 and 203. The small range leaves room for the
        // shape of its last letter.
        QVERIFY2(right <= kWidth - 5 && right >= kWidth - 9, qPrintable(QString::number(right)));
        const QImage hideLabel = image.copy(label);

        // Collapsed, it offers "Show" in the same place.
        list->CollapseSection(QStringLiteral("Section"));
        image = shot(*list);
        QVERIFY(holds(image, label, ink));
        // Both labels use the same ink, so only a difference in the pixels shows that the text has
        // changed.
        QVERIFY(image.copy(label) != hideLabel);

        // A fixed section never shows either.
        pointTo(*list, QPoint(100, 10));
        QVERIFY(!holds(shot(*list), QRect(kWidth - 70, 0, 70, kRow), ink));
    }

    void itemTriangles_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("unselected") << false << rgb(0x818F9D);
        QTest::newRow("selected") << true << rgb(0xE5EEF7);
    }
    void itemTriangles() {
        QFETCH(bool, selected);
        QFETCH(QColor, colour);
        auto list = shownList();
        QVERIFY(list);
        fillSimple(*list);
        // Index 0 is "One". Once that is expanded, the rows are Section, One, Child, Two and
        // Three, so "Two" moves from row 2 to row 3.
        list->AppendItem(newItem(QStringLiteral("Child")), QStringLiteral("Section"), 0, -1, false);
        list->ExpandItemAtIndex(false, QStringLiteral("Section"), 0, -1);
        if (selected)
            list->setListIndex(1);
        const QImage image = shot(*list);
        // "One" (row 1) has a child: its triangle points down; "Two" has none.
        QCOMPARE(at(image, 7, kRow + 8), colour);
        QCOMPARE(at(image, 7, 3 * kRow + 8), rgb(0xD1D7DF));
        // The Level 2 child is indented by 16: icon at 30.
        QCOMPARE(at(image, 30 + 8, 2 * kRow + 2 + 8), rgb(0x6E8296));
        // Where the icon would be without the indent, only background shows.
        QCOMPARE(at(image, 14 + 8, 2 * kRow + 2 + 8), rgb(0xD1D7DF));
    }

    void icons() {
        auto list = shownList();
        QVERIFY(list);
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* both = newItem(QStringLiteral("Both"));
        // The two icons differ in colour, so the painted pixel tells which one was chosen.
        both->Icon = filled(10, Qt::blue);
        both->Icon2x = filled(36, Qt::red, 2.0);
        auto* plain = newItem(QStringLiteral("Plain"));
        plain->Icon = filled(10, Qt::blue);
        list->AppendItem(both, QStringLiteral("S"), -1, -1, false);
        list->AppendItem(plain, QStringLiteral("S"), -1, -1, false);
        const QImage image = shot(*list);
        // The 2x picture scaled into 18 x 18 at (14, 2).
        QCOMPARE(at(image, 14, kRow + 2), QColor(Qt::red));
        QCOMPARE(at(image, 31, kRow + 19), QColor(Qt::red));
        // The scaled icon fills columns 14 to 31, so column 32 is the first one outside.
        QCOMPARE(at(image, 32, kRow + 12), rgb(0xD1D7DF));
        // The plain icon at its own size.
        QCOMPARE(at(image, 23, 2 * kRow + 11), QColor(Qt::blue));
        QCOMPARE(at(image, 24, 2 * kRow + 6), rgb(0xD1D7DF));
        QCOMPARE(at(image, 18, 2 * kRow + 12), rgb(0xD1D7DF));
    }

    void longNamesEndInAnEllipsis_data() {
        QTest::addColumn<bool>("showBadge");
        QTest::addColumn<int>("limit"); // the last column the name may reach
        // With room kept for a badge the name stops 47 pixels short of the width
        // (measured from 35, where it starts); without, it runs to the edge.
        QTest::newRow("room for a badge") << true << 35 + kWidth - 47;
        // The limits come to 196 with room for a badge (35 + 208 - 47) and 207 without.
        QTest::newRow("no badge") << false << kWidth - 1;
    }
    void longNamesEndInAnEllipsis() {
        QFETCH(bool, showBadge);
        QFETCH(int, limit);
        auto list = shownList();
        QVERIFY(list);
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* item = newItem(QStringLiteral("A very long name that cannot fit into the side bar"));
        item->ShowBadge = showBadge;
        list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
        const QImage image = shot(*list);
        // The search starts at column 35, where the name begins, so the icon doesn't count as ink.
        // No BadgeCount is set: a pill would reach column 202 and be taken for the end of the
        // name.
        const int right = rightmostInk(image, QRect(35, kRow, kWidth - 35, kRow), rgb(0xD1D7DF));
        // A shortened name ends wherever its last character fits, so up to 20 pixels may stay
        // unused. The lower bound also catches a name that is cut far too early or not painted.
        QVERIFY2(right <= limit && right > limit - 20, qPrintable(QString::number(right)));
    }

    void badges_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("pill");
        QTest::addColumn<QColor>("number");
        QTest::addColumn<qint64>("shown");
        // Collapsed, the badge adds up the item and its children, 2 + 3 + 4 = 9. Expanded, it
        // shows only the item's own 2.
        QTest::newRow("collapsed: the subtree's total")
            << 0 << false << false << true << rgb(0x99AAC5) << QColor(Qt::white) << qint64(9);
        QTest::newRow("expanded: its own count")
            << 0 << true << false << true << rgb(0x99AAC5) << QColor(Qt::white) << qint64(2);
        QTest::newRow("selected, focused")
            << 0 << false << true << true << QColor(Qt::white) << rgb(0x1C58AE) << qint64(9);
        QTest::newRow("selected, unfocused")
            << 0 << false << true << false << QColor(Qt::white) << rgb(0x8498B6) << qint64(9);
        QTest::newRow("style 1 unfocused")
            << 1 << false << true << false << QColor(Qt::white) << rgb(0x9B9B9B) << qint64(9);
        QTest::newRow("style 2 focused")
            << 2 << false << true << true << QColor(Qt::white) << rgb(0x8296B6) << qint64(9);
        QTest::newRow("style 2 unfocused")
            << 2 << false << true << false << QColor(Qt::white) << rgb(0x9C9C9C) << qint64(9);
    }
    void badges() {
        QFETCH(int, style);
        QFETCH(bool, expanded);
        QFETCH(bool, selected);
        QFETCH(bool, focused);
        QFETCH(QColor, pill);
        QFETCH(QColor, number);
        QFETCH(qint64, shown);
        // The item counted 2 with children counted 3 and 4, and beside it one
        // whose own count is the number that should show: the pills match.
        const auto render = [&](bool withChildren, int& width) {
            // An empty image stands for failure, since QVERIFY can't return one. The caller checks
            // both images before comparing them.
            auto list = shownList();
            if (!list)
                return QImage();
            list->Style = style;
            list->AppendSection(QStringLiteral("S"), true, false, false);
            auto* item = newItem(QStringLiteral("Counted"));
            item->ShowBadge = true;
            item->BadgeCount = withChildren ? 2 : shown;
            list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
            for (const qint64 count : {3, 4}) {
                if (!withChildren)
                    break;
                auto* child = newItem(QStringLiteral("child"));
                // The children keep their own badges off, yet their counts still go into the
                // collapsed parent's total.
                child->BadgeCount = count;
                list->AppendItem(child, QStringLiteral("S"), 0, -1, false);
            }
            if (expanded && withChildren)
                list->ExpandItemAtIndex(false, QStringLiteral("S"), 0, -1);
            if (selected)
                list->setListIndex(1);
            if (!focused) {
                list->clearFocus();
                if (!WAITED_FOR(!list->hasFocus()))
                    return QImage();
            }
            // Read while the list still exists, because it is destroyed when the lambda returns.
            width = item->BadgeWidth();
            return shot(*list);
        };
        int width = 0;
        int referenceWidth = 0;
        const QImage image = render(true, width);
        const QImage reference = render(false, referenceWidth);
        QVERIFY(!image.isNull() && !reference.isNull());
        QCOMPARE(width, referenceWidth);
        // The pill ends five pixels before the edge. A width of 22, for example, would give left =
        // 181 and columns 181 to 202.
        const int left = kWidth - width - 5;
        // Equal pixels prove that the right number is shown without having to read it: the
        // reference simply has that number as its own count.
        QCOMPARE(image.copy(left, kRow, width, kRow), reference.copy(left, kRow, width, kRow));

        // The pill: its colour, its right edge 5 pixels from the cell's,
        // centred in the row, transparent corners.
        const QColor background = at(image, left - 4, kRow + 22);
        QCOMPARE(at(image, left + 3, kRow + 12), pill);
        QCOMPARE(at(image, kWidth - 7, kRow + 12), pill);
        QVERIFY(at(image, kWidth - 5, kRow + 12) != pill);
        QVERIFY(at(image, left - 1, kRow + 12) != pill);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < kRow; ++y) {
            if (at(image, left + 3, kRow + y) == pill) {
                bottom = y;
                if (top < 0)
                    top = y;
            }
        }
        // Covers two cases at once: -1 means the pill colour wasn't found in this column, and 0
        // that the pill touches the top of the row.
        QVERIFY(top > 0);
        // Compares the space above with the space below. With top = 5 and bottom = 18 both are 5;
        // a difference of one is allowed because an odd remainder can't be split evenly.
        QVERIFY(std::abs(top - (kRow - 1 - bottom)) <= 1);
        QCOMPARE(at(image, left, kRow + top - 1), at(image, left - 4, kRow + top - 1));
        // Both pixels are taken from the same line, because a selected row's gradient changes from
        // line to line.
        QCOMPARE(at(image, left, kRow + top), at(image, left - 4, kRow + top));
        Q_UNUSED(background)
        // The number, in the middle.
        QVERIFY(holds(image, QRect(left + width / 2 - 4, kRow + top, 8, bottom - top), number, 12));
    }

    void noBadges_data() {
        QTest::addColumn<bool>("showBadge");
        QTest::addColumn<bool>("eject");
        QTest::newRow("badge off") << false << false;
        QTest::newRow("eject button") << true << true;
    }
    void noBadges() {
        QFETCH(bool, showBadge);
        QFETCH(bool, eject);
        auto list = shownList();
        QVERIFY(list);
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* item = newItem(QStringLiteral("Counted"));
        item->ShowBadge = showBadge;
        item->EjectButton = eject;
        // A count that would give a pill, so only the missing ShowBadge or the eject button can be
        // what suppresses it.
        item->BadgeCount = 7;
        list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
        // Left of where an eject button would sit, no pill.
        QVERIFY(!holds(shot(*list), QRect(kWidth - 60, kRow, 38, kRow), rgb(0x99AAC5)));
        // The area covers columns 148 to 185 and stops before the eject button, whose white glyph
        // would otherwise be found here.
        QVERIFY(!holds(shot(*list), QRect(kWidth - 60, kRow, 38, kRow), Qt::white));
    }

    void badgeColour() {
        auto list = shownList();
        QVERIFY(list);
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* item = newItem(QStringLiteral("Counted"));
        item->ShowBadge = true;
        item->BadgeCount = 12;
        item->SetBadgeColor(QColor(200, 30, 30));
        list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
        const QImage image = shot(*list);
        QCOMPARE(at(image, kWidth - item->BadgeWidth() - 5 + 3, kRow + 12), QColor(200, 30, 30));
        // Same in the dark appearance.
        DarkAppearance dark;
        // The same list is painted again after the palette change, which shows that a colour set
        // on the item wins over the appearance.
        QCOMPARE(at(shot(*list), kWidth - item->BadgeWidth() - 5 + 3, kRow + 12),
                 QColor(200, 30, 30));
    }

    void ejectButton_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("selected");
        // Given as a distance from the right edge: 20 is column 188 and 19 is column 189. The rows
        // on either side of that step pin down where the hover area begins, and 7 is already past
        // its other end.
        QTest::addColumn<int>("pointerFromRight"); // 0: pointer elsewhere
        QTest::addColumn<QColor>("circle");        // invalid: none
        QTest::addColumn<QColor>("absent");        // the circle of the other hover state
        QTest::addColumn<QColor>("glyph");
        const QColor white(Qt::white);
        QTest::newRow("0 resting") << 0 << false << 0 << rgb(0x99AAC5) << rgb(0x6482A0) << white;
        QTest::newRow("0 at W-20: still resting")
            << 0 << false << 20 << rgb(0x99AAC5) << rgb(0x6482A0) << white;
        QTest::newRow("0 at W-19: hover")
            << 0 << false << 19 << rgb(0x6482A0) << rgb(0x99AAC5) << white;
        QTest::newRow("0 at W-7: resting")
            << 0 << false << 7 << rgb(0x99AAC5) << rgb(0x6482A0) << white;
        QTest::newRow("0 selected") << 0 << true << 0 << white << QColor() << rgb(0x1C58AE);
        QTest::newRow("0 selected, hover") << 0 << true << 12 << rgb(0x1C58AE) << QColor() << white;
        // Outside style 0 the resting button is a bare glyph; the circle appears only under the
        // pointer.
        QTest::newRow("1 resting") << 1 << false << 0 << QColor() << rgb(0x7F8285) << rgb(0x4D4F51);
        QTest::newRow("1 hover") << 1 << false << 12 << rgb(0x7F8285) << QColor() << white;
        QTest::newRow("2 selected") << 2 << true << 0 << QColor() << rgb(0x365A7C) << rgb(0xD3E3F2);
        QTest::newRow("2 selected, hover") << 2 << true << 12 << rgb(0x365A7C) << QColor() << white;
    }
    void ejectButton() {
        QFETCH(int, style);
        QFETCH(bool, selected);
        QFETCH(int, pointerFromRight);
        QFETCH(QColor, circle);
        QFETCH(QColor, absent);
        QFETCH(QColor, glyph);
        auto list = shownList();
        QVERIFY(list);
        list->Style = style;
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* item = newItem(QStringLiteral("Disk"));
        item->EjectButton = true;
        list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
        if (selected)
            list->setListIndex(1);
        if (pointerFromRight)
            pointTo(*list, QPoint(kWidth - pointerFromRight, kRow + 10));
        const QImage image = shot(*list);
        // Style 0 uses a 14 x 14 button at columns 187 to 200, the others an 18 x 18 one at
        // columns 186 to 203.
        const QRect button = style == 0 ? QRect(kWidth - 21, kRow + 3, 14, 14)
                                        : QRect(kWidth - 22, kRow + 1, 18, 18);
        // An invalid colour in the data means there is nothing to check, so these rows skip the
        // test instead of searching for black.
        if (circle.isValid())
            QVERIFY(holds(image, button, circle));
        if (absent.isValid())
            QVERIFY(!holds(image, button, absent));
        QVERIFY(holds(image, button, glyph, 40));
    }

    void ejectButtonOtherStyle() {
        auto list = shownList();
        QVERIFY(list);
        list->Style = 3;
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* item = newItem(QStringLiteral("Disk"));
        item->EjectButton = true;
        list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
        list->setListIndex(1);
        const QImage image = shot(*list);
        // No section title, no button, and a black highlight.
        QCOMPARE(rightmostInk(image, QRect(0, 0, kWidth, kRow), rgb(0xD1D7DF)), -1);
        QCOMPARE(at(image, 200, kRow + 12), QColor(Qt::black));
        // Column 196 is where the button would be in the other styles; here the highlight runs
        // straight through.
        QCOMPARE(at(image, kWidth - 12, kRow + 10), QColor(Qt::black));
    }

    void customButton() {
        auto list = shownList();
        QVERIFY(list);
        list->AppendSection(QStringLiteral("S"), true, false, false);
        auto* item = newItem(QStringLiteral("Tool"));
        item->Button = true;
        item->ButtonImage = filled(16, Qt::green);
        item->ButtonHoverImage = filled(16, Qt::magenta);
        list->AppendItem(item, QStringLiteral("S"), -1, -1, false);
        // Resting, at the right edge, its top at 2.
        QImage image = shot(*list);
        QCOMPARE(at(image, kWidth - 21, kRow + 2), QColor(Qt::green));
        QCOMPARE(at(image, kWidth - 6, kRow + 17), QColor(Qt::green));
        // The 16-pixel image covers columns 187 to 202, so 203 is the first column of background
        // after it.
        QCOMPARE(at(image, kWidth - 5, kRow + 10), rgb(0xD1D7DF));
        // Under the pointer.
        pointTo(*list, QPoint(kWidth - 12, kRow + 10));
        image = shot(*list);
        QCOMPARE(at(image, kWidth - 12, kRow + 10), QColor(Qt::magenta));
    }

    void screenshot() {
        QImage pictures[2];
        for (const bool dark : {false, true}) {
            // Declared before the list, so that the list is gone before the light palette comes
            // back for whatever follows.
            std::unique_ptr<DarkAppearance> appearance;
            if (dark)
                appearance = std::make_unique<DarkAppearance>();
            auto list = shownList(QStringLiteral("NavigationList"), 480);
            QVERIFY(list);
            fillSideBar(*list);
            // Done before the row number is looked up, because collapsing moves the later sections
            // up. The preferences title ends up in row 8, so the pointer goes to y = 202.
            list->CollapseSection(Strings::kNav_People());
            list->setListIndex(1);
            // The pointer over the preferences section: its "Hide" label shows.
            const int prefsRow = list->RowNumberOfItem(list->GetSection(Strings::kNav_Prefs()));
            pointTo(*list, QPoint(60, prefsRow * kRow + 10));
            pictures[dark ? 1 : 0] = shot(*list);
            // Of the 18 rows, the collapsed section hides its two items, leaving 16.
            QCOMPARE(list->ListCount(), 16);
        }
        // Two pictures side by side with a gap of 16, 432 pixels in all. A new QImage has
        // undefined contents, so it is filled first and the gap comes out white.
        QImage both(2 * kWidth + 16, pictures[0].height(), QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, pictures[0]);
        painter.drawImage(kWidth + 16, 0, pictures[1]);
        // Painting has to be finished before the image is saved below.
        painter.end();

        QStringList folders{QDir::tempPath()};
        const QString wanted = qEnvironmentVariable("PAWTRAIL_SCREENSHOTS");
        // A folder that can't be created is left out without failing the test, whereas a failed
        // save into a listed folder does fail it.
        if (!wanted.isEmpty() && QDir().mkpath(wanted))
            folders.append(wanted);
        for (const QString& folder : folders)
            QVERIFY(both.save(folder + QStringLiteral("/pawtrail-sidebar.png")));
        // Control center is the selected item, in the light picture's gradient.
        QCOMPARE(at(pictures[0], 200, kRow), rgb(0x4580C8));
        // The dark selection is one flat colour, so its middle line can be compared with a fixed
        // value.
        QCOMPARE(at(pictures[1], 200, kRow + 12), rgb(0x515F6E));
    }
};

// Supplies main() with an application object and runs the class. Because the class with Q_OBJECT
// is defined in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestSourceListPaint)
#include "tst_sourcelist_paint.moc"
