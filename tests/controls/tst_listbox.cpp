// The program's list box: row shading in the light and dark appearance, row
// height, the column-width notation, sorting (also through the owner's row
// comparison), opening a row, the context-menu request, the owner's hooks and
// rows with their tags, column alignment.

#include "app/widgets/myListBox.h"
#include "base/Guard.h"

#include "Patience.h"
#include "RefusedThreads.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolTip>

#include <QCollator>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

Q_DECLARE_METATYPE(myListBox::Alignment)

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A shown list of `rows` rows with empty cells, kWidth x kHeight, so that
// nothing but the background shows in its rows.
std::unique_ptr<myListBox> shownList(int rows, int columns = 2) {
    auto list = std::make_unique<myListBox>();
    list->setColumnCount(columns);
    QStringList headings;
    for (int col = 0; col < columns; ++col)
        headings.append(QStringLiteral("Heading %1").arg(col));
    list->setInitialValue(headings.join(QLatin1Char('\t')));
    list->resize(kWidth, kHeight);
    std::vector<myListBox::Row> filled(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        filled[size_t(row)].tag = row;
    list->AddRows(std::move(filled));
    list->show();
    if (!WAITED_FOR_EXPOSED(list.get()))
        return nullptr;
    return list;
}

QImage viewportImage(myListBox& list) {
    return list.viewport()->grab().toImage();
}

// The colour in the middle of a row position (also below the last row).
QColor rowColour(const QImage& image, int row, int rowHeight = myListBox::kDefaultRowHeight) {
    return image.pixelColor(kWidth / 2, row * rowHeight + rowHeight / 2);
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0, 90, 200));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The list's context menu answered without a person: the first item, or none.
class AnsweringListBox : public myListBox {
public:
    QAction* execContextMenu(QMenu* menu, const QPoint&) override {
        shownItems = menu->actions().size();
        return menu->actions().isEmpty() ? nullptr : menu->actions().first();
    }
    qsizetype shownItems = -1;
};

void sendContextMenu(myListBox& list, QPoint atViewport) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, atViewport,
                            list.viewport()->mapToGlobal(atViewport));
    QApplication::sendEvent(list.viewport(), &event);
}

QPoint rowCentre(myListBox& list, int row) {
    return list.visualRect(list.model()->index(row, 0)).center();
}

QStringList column(const myListBox& list, int col) {
    QStringList texts;
    for (int row = 0; row < list.RowCount(); ++row)
        texts.append(list.Cell(row, col));
    return texts;
}

void clickHeading(myListBox& list, int col) {
    QHeaderView* heading = list.header();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(col) + 5, heading->height() / 2));
}

} // namespace

class TestListBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { mLightPalette = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(mLightPalette); }

    void shadingFollowsTheAppearance();
    void selectedRowShowsTheHighlight();
    void rowHeight();
    void columnWidths_data();
    void columnWidths();
    void columnWidthsFollowTheListWidth();
    void sortByHeading();
    void sortWithCompareHook();
    void open_data();
    void open();
    void keyDownHookConsumesKeys();
    void typeAheadFoldsAsTheSearches_data();
    void typeAheadFoldsAsTheSearches();
    void contextMenuRequest_data();
    void contextMenuRequest();
    void cellHooks();
    void cellPaintLeavesThePainterAsItWas_data();
    void cellPaintLeavesThePainterAsItWas();
    void rowsAndTags();
    void changeFollowsTheSelection();
    void reloadReplacesAllRows();
    void sortByKeys();
    void helpTags();
    void leastColumnWidths_data();
    void leastColumnWidths();
    void columnAlignment_data();
    void columnAlignment();
    void textSortKeepsTheCollatorsOrder_data();
    void textSortKeepsTheCollatorsOrder();
    void compactRows();
    void compactRowsWithHelp();
    void largeBlocksKeepEveryText();
    void sharedTextsFoundByTheirWholeKey();
    void memoryHandedBackOncePaused();

private:
    QPalette mLightPalette;
};

void TestListBox::shadingFollowsTheAppearance() {
    // Five rows in a list that has room for more than thirteen: rows 0, 2, 4
    // and the empty positions 6, 8 … are shaded, the others show the base.
    auto list = shownList(5);
    QVERIFY(list);
    QVERIFY(!myListBox::isDarkAppearance());

    const auto checkStripes = [&](const QColor& shade) {
        const QImage image = viewportImage(*list);
        const QColor base = list->palette().color(QPalette::Base);
        QVERIFY(shade != base);
        for (int row = 0; row < 12; ++row) {
            const QColor expected = row % 2 == 0 ? shade : base;
            if (rowColour(image, row) != expected)
                QFAIL(qPrintable(QStringLiteral("row position %1: %2, expected %3")
                                     .arg(row)
                                     .arg(rowColour(image, row).name(), expected.name())));
        }
    };

    checkStripes(QColor(0xF3, 0xF6, 0xFA));
    if (QTest::currentTestFailed())
        return;
    // The appearance changes while the list is shown: the next paint follows.
    QApplication::setPalette(darkPalette());
    QVERIFY(myListBox::isDarkAppearance());
    checkStripes(QColor(0x0C, 0x09, 0x05));
    if (QTest::currentTestFailed())
        return;
    QApplication::setPalette(mLightPalette);
    checkStripes(QColor(0xF3, 0xF6, 0xFA));
}

void TestListBox::selectedRowShowsTheHighlight() {
    auto list = shownList(5);
    QVERIFY(list);
    list->setListIndex(2);
    const QImage image = viewportImage(*list);
    const QColor highlight = rowColour(image, 2);
    QVERIFY(highlight == list->palette().color(QPalette::Active, QPalette::Highlight) ||
            highlight == list->palette().color(QPalette::Inactive, QPalette::Highlight));
    // The rows around it keep their stripes.
    QCOMPARE(rowColour(image, 0), myListBox::shadingColor(false));
    QCOMPARE(rowColour(image, 4), myListBox::shadingColor(false));
}

void TestListBox::rowHeight() {
    auto list = shownList(3);
    QVERIFY(list);
    QCOMPARE(list->DefaultRowHeight(), 22);
    QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), 22);
    QCOMPARE(list->visualRect(list->model()->index(2, 0)).top(), 44);

    // The pictures list paints rows 160 points high; the stripes follow.
    list->setDefaultRowHeight(160);
    const QImage image = viewportImage(*list);
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).top(), 160);
    QCOMPARE(image.pixelColor(kWidth / 2, 150), myListBox::shadingColor(false));
    QCOMPARE(image.pixelColor(kWidth / 2, 170), list->palette().color(QPalette::Base));
}

void TestListBox::columnWidths_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("* alone") << "*" << 1 << QList<int>{400};
    QTest::newRow("* for the columns without an entry") << "*" << 3 << QList<int>{134, 133, 133};
    QTest::newRow("no notation") << "" << 2 << QList<int>{200, 200};
    QTest::newRow("points and the rest") << "100,*" << 2 << QList<int>{100, 300};
    QTest::newRow("share, rest, points") << "20%,*,30" << 3 << QList<int>{80, 290, 30};
    QTest::newRow("two * split the rest") << "*,*" << 2 << QList<int>{200, 200};
    QTest::newRow("blanks after the commas") << "*, 25%, 50" << 3 << QList<int>{250, 100, 50};
    QTest::newRow("animal list") << "*, 12%, 23%, 11%, 12%, 14%, 15%" << 7
                                 << QList<int>{52, 48, 92, 44, 48, 56, 60};
    QTest::newRow("people list") << "150,150,38,60,*,150" << 6
                                 << QList<int>{150, 150, 38, 60, 0, 150};
    QTest::newRow("points beyond the list leave * nothing")
        << "300,200,*" << 3 << QList<int>{300, 200, 0};
    QTest::newRow("shares beyond the list stay") << "60%,60%" << 2 << QList<int>{240, 240};
    QTest::newRow("unreadable entry counts as *") << "abc,100" << 2 << QList<int>{300, 100};
}

void TestListBox::columnWidths() {
    QFETCH(QString, widths);
    QFETCH(int, columns);
    QFETCH(QList<int>, expected);

    auto list = shownList(0, columns);
    QVERIFY(list);
    QCOMPARE(list->viewport()->width(), kWidth);
    list->setColumnWidths(widths);
    QCOMPARE(list->ColumnWidths(), widths);
    QList<int> actual;
    for (int col = 0; col < columns; ++col)
        actual.append(list->header()->sectionSize(col));
    QCOMPARE(actual, expected);
    QCOMPARE(myListBox::columnWidthsFor(widths, columns, kWidth), expected);
}

void TestListBox::columnWidthsFollowTheListWidth() {
    auto list = shownList(0, 3);
    QVERIFY(list);
    list->setColumnWidths(QStringLiteral("100,*,25%"));
    QCOMPARE(list->header()->sectionSize(1), 200);
    list->resize(800, kHeight);
    WAIT_COMPARE(list->header()->sectionSize(1), 500);
    QCOMPARE(list->header()->sectionSize(2), 200);

    // Rows enough for a scroll bar narrow the room for the columns.
    std::vector<myListBox::Row> rows(100);
    list->AddRows(std::move(rows));
    WAIT_VERIFY(list->verticalScrollBar()->isVisible());
    const int room = list->viewport()->width();
    QVERIFY(room < 800);
    WAIT_COMPARE(list->header()->sectionSize(1), room - 100 - room / 4);
}

void TestListBox::sortByHeading() {
    auto list = shownList(0);
    QVERIFY(list);
    const QStringList names{"beta", "Alpha", "gamma", "delta"};
    for (const QString& name : names) {
        const int row = list->AddRow({name, QString()});
        list->setRowTag(row, name.toUpper());
    }
    list->setListIndex(2); // gamma
    QCOMPARE(list->HeadingIndex(), -1);

    clickHeading(*list, 0);
    QCOMPARE(list->HeadingIndex(), 0);
    QCOMPARE(list->SortDirection(), Qt::AscendingOrder);
    QCOMPARE(column(*list, 0), (QStringList{"Alpha", "beta", "delta", "gamma"}));
    // Tags and the selection move with their rows.
    QCOMPARE(list->RowTag(1).toString(), QStringLiteral("BETA"));
    QCOMPARE(list->ListIndex(), 3);

    clickHeading(*list, 0);
    QCOMPARE(list->SortDirection(), Qt::DescendingOrder);
    QCOMPARE(column(*list, 0), (QStringList{"gamma", "delta", "beta", "Alpha"}));
    QCOMPARE(list->ListIndex(), 0);

    // A row added later is not sorted in.
    list->AddRow({QStringLiteral("epsilon")});
    QCOMPARE(list->Cell(4, 0), QStringLiteral("epsilon"));
}

void TestListBox::sortWithCompareHook() {
    // The date column shows day.month.year; its cell tags keep the day as a
    // number, which is the order the hook sorts by.
    auto list = shownList(0);
    QVERIFY(list);
    const QList<QDate> days{QDate(2020, 1, 2), QDate(2019, 12, 31), QDate(2019, 6, 15),
                            QDate(2019, 12, 31)};
    const QStringList names{"Rex", "Bello", "Mia", "Luna"};
    for (qsizetype i = 0; i < days.size(); ++i) {
        const int row =
            list->AddRow({names.at(i), days.at(i).toString(QStringLiteral("dd.MM.yyyy"))});
        list->setCellTag(row, 1, double(days.at(i).startOfDay().toSecsSinceEpoch()));
    }
    int asked = 0;
    list->setCompareRowsHook([&](int row1, int row2, int col, int& result) {
        ++asked;
        if (col != 1)
            return false;
        const double a = list->CellTag(row1, 1).toDouble();
        const double b = list->CellTag(row2, 1).toDouble();
        result = a < b ? -1 : (a > b ? 1 : 0);
        return true;
    });

    list->setHeadingIndex(1);
    list->Sort();
    QVERIFY(asked > 0);
    // In date order, not in the order of the texts; equal days keep their order.
    QCOMPARE(column(*list, 0), (QStringList{"Mia", "Bello", "Luna", "Rex"}));

    list->setSortDirection(Qt::DescendingOrder);
    list->Sort();
    QCOMPARE(column(*list, 0), (QStringList{"Rex", "Bello", "Luna", "Mia"}));

    // The hook declines the name column: the texts decide.
    list->setHeadingIndex(0);
    list->setSortDirection(Qt::AscendingOrder);
    list->Sort();
    QCOMPARE(column(*list, 0), (QStringList{"Bello", "Luna", "Mia", "Rex"}));
}

void TestListBox::open_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("requiresSelection");
    QTest::addColumn<int>("opened"); // -1: nothing opens

    QTest::newRow("double-click on a row") << "double-click row 1" << -1 << false << 1;
    QTest::newRow("double-click on another row") << "double-click row 1" << 3 << false << 1;
    QTest::newRow("double-click below the rows, none selected")
        << "double-click below" << -1 << false << -1;
    QTest::newRow("double-click below the rows clears the selection")
        << "double-click below" << 2 << false << -1;
    QTest::newRow("double-click below the rows, selection required")
        << "double-click below" << 2 << true << 2;
    QTest::newRow("Return") << "Return" << 2 << false << 2;
    QTest::newRow("Return without selection") << "Return" << -1 << false << -1;
    QTest::newRow("keypad Enter") << "Enter" << 0 << false << 0;
    QTest::newRow("keypad Enter without selection") << "Enter" << -1 << false << -1;
    QTest::newRow("Space") << "Space" << 3 << false << 3;
    QTest::newRow("Space without selection") << "Space" << -1 << false << -1;
    QTest::newRow("arrow key moves, opens nothing") << "Down" << 1 << false << -1;
}

void TestListBox::open() {
    QFETCH(QString, action);
    QFETCH(int, selected);
    QFETCH(bool, requiresSelection);
    QFETCH(int, opened);

    auto list = shownList(4);
    QVERIFY(list);
    list->setRequiresSelection(requiresSelection);
    list->setListIndex(selected);
    QSignalSpy spy(list.get(), &myListBox::openRequested);

    if (action == QLatin1String("double-click row 1"))
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 1));
    else if (action == QLatin1String("double-click below"))
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(kWidth / 2, 200));
    else if (action == QLatin1String("Return"))
        QTest::keyClick(list.get(), Qt::Key_Return);
    else if (action == QLatin1String("Enter"))
        QTest::keyClick(list.get(), Qt::Key_Enter, Qt::KeypadModifier);
    else if (action == QLatin1String("Space"))
        QTest::keyClick(list.get(), Qt::Key_Space);
    else if (action == QLatin1String("Down"))
        QTest::keyClick(list.get(), Qt::Key_Down);

    if (opened < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), opened);
    }
    if (action == QLatin1String("Down"))
        QCOMPARE(list->ListIndex(), 2);
}

void TestListBox::keyDownHookConsumesKeys() {
    auto list = shownList(4);
    QVERIFY(list);
    list->setListIndex(1);
    QStringList keys;
    list->setKeyDownHook([&](QKeyEvent* event) {
        keys.append(event->text());
        return event->key() == Qt::Key_Return;
    });
    QSignalSpy spy(list.get(), &myListBox::openRequested);

    QTest::keyClick(list.get(), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(list.get(), Qt::Key_Down);
    QCOMPARE(list->ListIndex(), 2);
    QTest::keyClick(list.get(), Qt::Key_Space);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(keys, (QStringList{"\r", "", " "}));
}

// Letters typed into the list select the first row that begins with them,
// every letter in either case, ß as "ss", İ and ı as "i".
void TestListBox::typeAheadFoldsAsTheSearches_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");
    QTest::newRow("plain letters") << "BE" << 0;
    QTest::newRow("umlaut in the other case") << "über" << 1;
    // Each of the next rows is found only through its folded letters: the
    // row before it begins with the letters typed up to there.
    QTest::newRow("ss for ß") << "STRASSE" << 3;
    QTest::newRow("ẞ for ss") << "weiẞ" << 5;
    QTest::newRow("I for İ") << "IPEKÇ" << 6;
    QTest::newRow("ı for I") << "ıls" << 7;
    QTest::newRow("no row begins so") << "x" << -1;
}

void TestListBox::typeAheadFoldsAsTheSearches() {
    QFETCH(QString, typed);
    QFETCH(int, selected);
    myListBox list;
    list.setColumnCount(1);
    for (const char* name :
         {"Bello", "Übermut", "Strasbourg", "Straße", "Weiler", "Weiss", "İpekçi", "Ilse"})
        list.AddRow({QString::fromUtf8(name)});
    list.resize(kWidth, kHeight);
    list.show();
    WAIT_EXPOSED(&list);
    list.setFocus();
    // Each letter as the keyboard sends it (QTest::keyClicks sends Latin-1
    // only).
    for (QChar letter : typed)
        QTest::sendKeyEvent(QTest::Click, &list, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QCOMPARE(list.ListIndex(), selected);
}

void TestListBox::contextMenuRequest_data() {
    QTest::addColumn<int>("pointerRow"); // -1: below the last row
    QTest::addColumn<int>("selected");

    QTest::newRow("on a row") << 2 << -1;
    QTest::newRow("on a row, another selected") << 3 << 1;
    QTest::newRow("below the last row") << -1 << 1;
}

void TestListBox::contextMenuRequest() {
    QFETCH(int, pointerRow);
    QFETCH(int, selected);

    AnsweringListBox list;
    list.setInitialValue(QStringLiteral("Name"));
    list.resize(kWidth, kHeight);
    for (int row = 0; row < 5; ++row)
        list.AddRow({QStringLiteral("row %1").arg(row)});
    list.show();
    WAIT_EXPOSED(&list);
    list.setListIndex(selected);

    int reportedRow = -2;
    QPoint reportedPos;
    list.setConstructContextualMenuHook([&](QMenu* menu, int row, QPoint pos) {
        reportedRow = row;
        reportedPos = pos;
        menu->addAction(row >= 0 ? QStringLiteral("Edit") : QStringLiteral("Create new pet"));
        return true;
    });
    QString chosen;
    list.setContextualMenuActionHook([&](QAction* item) {
        chosen = item->text();
        return true;
    });

    const QPoint at = pointerRow >= 0 ? rowCentre(list, pointerRow) : QPoint(kWidth / 2, 250);
    sendContextMenu(list, at);
    QCOMPARE(reportedRow, pointerRow);
    QCOMPARE(reportedPos, list.viewport()->mapTo(&list, at));
    QCOMPARE(list.RowFromXY(reportedPos.x(), reportedPos.y()), pointerRow);
    QCOMPARE(list.shownItems, 1);
    QCOMPARE(chosen, pointerRow >= 0 ? QStringLiteral("Edit") : QStringLiteral("Create new pet"));
    // Building the menu leaves the selection alone.
    QCOMPARE(list.ListIndex(), selected);

    // A hook that answers false shows no menu.
    list.shownItems = -1;
    list.setConstructContextualMenuHook([](QMenu* menu, int, QPoint) {
        menu->addAction(QStringLiteral("Delete"));
        return false;
    });
    sendContextMenu(list, at);
    QCOMPARE(list.shownItems, -1);
}

void TestListBox::cellHooks() {
    auto list = shownList(3, 3);
    QVERIFY(list);
    list->setColumnWidths(QStringLiteral("100,100,*"));
    list->setColumnType(2, myListBox::CellType::CheckBox);

    // CellTextPaint: the cell's own coordinates; true means drawn.
    QSize painted;
    list->setCellTextPaintHook([&](const myListBox::CellPaint& cell) {
        if (cell.column != 1)
            return false;
        painted = cell.size;
        cell.g.fillRect(QRect(QPoint(0, 0), cell.size), Qt::red);
        return true;
    });
    const QImage image = viewportImage(*list);
    QCOMPARE(painted, QSize(100, 22));
    QCOMPARE(image.pixelColor(150, 33), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 33), list->palette().color(QPalette::Base));

    // CellClick: a taken click neither selects nor toggles a check box.
    QList<int> clicked;
    list->setCellClickHook([&](int row, int col, QPoint pos) {
        clicked = {row, col, pos.x(), pos.y()};
        return col == 2;
    });
    const QRect checkCell = list->visualRect(list->model()->index(1, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkCell.topLeft() + QPoint(10, 11));
    QCOMPARE(clicked, (QList<int>{1, 2, 10, 11}));
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(list->CellCheck(1, 2), false);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(50, 11));
    QCOMPARE(list->ListIndex(), 0);

    // MouseDown claims a press; the release goes to MouseUp, not the list.
    QPoint released;
    list->setMouseDownHook([&](QPoint pos) { return list->ColumnFromXY(pos.x(), pos.y()) == 1; });
    list->setMouseUpHook([&](QPoint pos) { released = pos; });
    const QPoint inColumn1(150, 55);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inColumn1);
    QCOMPARE(released, list->viewport()->mapTo(list.get(), inColumn1));
    QCOMPARE(list->ListIndex(), 0);
}

void TestListBox::cellPaintLeavesThePainterAsItWas_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("errors");
    QTest::newRow("draws the cell") << QStringLiteral("draws") << 0;
    QTest::newRow("leaves it to the list") << QStringLiteral("leaves") << 0;
    QTest::newRow("raises an error") << QStringLiteral("throws") << 1;
}

// Whatever the owner's painting does to the painter, the next cell is painted
// with the painter as it was; an error of it ends at the list.
void TestListBox::cellPaintLeavesThePainterAsItWas() {
    QFETCH(QString, owner);
    QFETCH(int, errors);
    auto list = shownList(2, 2);
    QVERIFY(list);
    list->setCellTextPaintHook([&](const myListBox::CellPaint& cell) {
        cell.g.translate(7, 9);
        cell.g.setClipRect(QRect(0, 0, 3, 3));
        cell.g.setPen(Qt::green);
        cell.g.setFont(QFont(QStringLiteral("Serif"), 31));
        if (owner == QLatin1String("throws"))
            throw std::runtime_error("owner's painting");
        return owner == QLatin1String("draws");
    });
    int reported = 0;
    Guard::setHandler([&](const std::exception_ptr&) { ++reported; });
    const auto noHandler = qScopeGuard([] { Guard::setHandler({}); });

    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(Qt::blue);
    const QTransform transform = painter.transform();
    const QFont font = painter.font();
    const QModelIndex index = list->model()->index(1, 1);
    QStyleOptionViewItem option;
    option.rect = list->visualRect(index);
    option.widget = list.get();
    list->itemDelegate()->paint(&painter, option, index);

    QCOMPARE(reported, errors);
    QCOMPARE(painter.transform(), transform);
    QVERIFY(!painter.hasClipping());
    QCOMPARE(painter.pen().color(), QColor(Qt::blue));
    QCOMPARE(painter.font(), font);
}

void TestListBox::rowsAndTags() {
    myListBox list;
    list.setColumnCount(3);
    QSignalSpy change(&list, &myListBox::Change);

    std::vector<myListBox::Row> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({{QStringLiteral("name %1").arg(i), QStringLiteral("x"), QString()},
                        QStringLiteral("GUID-%1").arg(i),
                        {QVariant(), QVariant(), i * 2.5}});
    list.AddRows(std::move(rows));
    QCOMPARE(list.RowCount(), 1000);
    QCOMPARE(list.LastIndex(), 999);
    QCOMPARE(list.RowTag(0).toString(), QStringLiteral("GUID-0"));
    QCOMPARE(list.RowTag(734).toString(), QStringLiteral("GUID-734"));
    QCOMPARE(list.Cell(734, 0), QStringLiteral("name 734"));
    QCOMPARE(list.CellTag(734, 2).toDouble(), 734 * 2.5);
    QVERIFY(!list.CellTag(734, 0).isValid());
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(change.count(), 0);

    // A second bulk fill appends; a single row and its tags.
    list.AddRows({{{QStringLiteral("appended")}, QStringLiteral("GUID-A"), {}}});
    QCOMPARE(list.RowCount(), 1001);
    QCOMPARE(list.RowTag(1000).toString(), QStringLiteral("GUID-A"));
    QCOMPARE(list.Cell(1000, 1), QString());
    const int added = list.AddRow({QStringLiteral("one")});
    QCOMPARE(added, 1001);
    QCOMPARE(list.LastIndex(), 1001);
    list.setRowTag(added, QStringLiteral("GUID-B"));
    list.setCell(added, 2, QStringLiteral("third"));
    QCOMPARE(list.Cell(added, 2), QStringLiteral("third"));
    QCOMPARE(list.Cell(added, 0), QStringLiteral("one"));

    list.RemoveRow(0);
    QCOMPARE(list.RowTag(0).toString(), QStringLiteral("GUID-1"));
    QCOMPARE(list.RowCount(), 1001);

    // Indexes outside the list are errors, not guesses.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError, list.Cell(1001, 0));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError, list.RowTag(-1));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError, list.Cell(0, 3));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError, list.setListIndex(5000));

    list.setListIndex(10);
    QCOMPARE(change.count(), 1);
    list.DeleteAllRows();
    QCOMPARE(list.RowCount(), 0);
    QCOMPARE(list.LastIndex(), -1);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(change.count(), 2);
}

void TestListBox::changeFollowsTheSelection() {
    auto list = shownList(4);
    QVERIFY(list);
    QSignalSpy change(list.get(), &myListBox::Change);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 1));
    QCOMPARE(list->ListIndex(), 1);
    QCOMPARE(change.count(), 1);
    list->setListIndex(1); // no change
    QCOMPARE(change.count(), 1);
    list->RemoveRow(0); // the selected row moves up
    QCOMPARE(list->ListIndex(), 0);
    QCOMPARE(change.count(), 2);
    // A click into the empty part clears the selection …
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(kWidth / 2, 250));
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(change.count(), 3);
    // … unless the list requires one.
    list->setListIndex(2);
    list->setRequiresSelection(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(kWidth / 2, 250));
    QCOMPARE(list->ListIndex(), 2);
    QCOMPARE(change.count(), 4);
}

// A reload: every row replaced in one step, no row selected afterwards; the
// replaced rows are freed while the program waits.
void TestListBox::reloadReplacesAllRows() {
    auto list = shownList(5000, 2);
    QVERIFY(list);
    list->setListIndex(3);
    QSignalSpy change(list.get(), &myListBox::Change);
    std::vector<myListBox::Row> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({{QStringLiteral("new %1").arg(i)}, i, {}, {}});
    list->SetRows(std::move(rows));
    QCOMPARE(list->RowCount(), 3);
    QCOMPARE(list->LastIndex(), 2);
    QCOMPARE(list->Cell(2, 0), QStringLiteral("new 2"));
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(change.count(), 1);
    QCOMPARE(list->rowsToFree(), size_t(5000));
    WAIT_COMPARE(list->rowsToFree(), size_t(0));

    // Nothing selected before: no Change; an empty reload empties the list.
    change.clear();
    list->SetRows({});
    QCOMPARE(list->RowCount(), 0);
    QCOMPARE(change.count(), 0);
}

// One key per row instead of a comparison per pair: the same order, also
// for rows without a key (0) and for equal keys (they keep their order).
void TestListBox::sortByKeys() {
    myListBox list;
    list.setColumnCount(2);
    const QList<double> keys = {3.0, 0.0, 2.0, 3.0, -1.0};
    std::vector<myListBox::Row> rows;
    for (int i = 0; i < keys.size(); ++i)
        rows.push_back({{QString::number(i), QString()}, i, {QVariant(), keys.at(i)}, {}});
    rows[1].cellTags.clear(); // no key: sorts as 0
    list.AddRows(std::move(rows));
    int asked = 0;
    list.setSortKeyHook([&](int row, int column, double& key) {
        if (column != 1)
            return false;
        ++asked;
        key = list.CellTag(row, 1).toDouble();
        return true;
    });
    list.setHeadingIndex(1);
    list.Sort();
    QCOMPARE(column(list, 0), (QStringList{"4", "1", "2", "0", "3"}));
    QCOMPARE(asked, 5);
    list.setSortDirection(Qt::DescendingOrder);
    list.Sort();
    QCOMPARE(column(list, 0), (QStringList{"0", "3", "2", "1", "4"}));
    // Another column: the texts decide.
    list.setHeadingIndex(0);
    list.setSortDirection(Qt::AscendingOrder);
    list.Sort();
    QCOMPARE(column(list, 0), (QStringList{"0", "1", "2", "3", "4"}));
}

void TestListBox::helpTags() {
    myListBox list;
    list.setColumnCount(2);
    list.AddRows(
        {{{QStringLiteral("a"), QStringLiteral("b")}, {}, {}, {QString(), "Dog Rex\nCall"}}});
    QCOMPARE(list.CellHelpTag(0, 1), QStringLiteral("Dog Rex\nCall"));
    QVERIFY(list.CellHelpTag(0, 0).isEmpty());
    QCOMPARE(list.model()->index(0, 1).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Dog Rex\nCall"));
    QVERIFY(!list.model()->index(0, 0).data(Qt::ToolTipRole).isValid());
    list.setCellHelpTag(0, 0, QStringLiteral("more"));
    QCOMPARE(list.model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("more"));
}

// Columns kept whole: the room comes from the "*" column first, then from
// the column with the most to spare; with room enough nothing changes.
void TestListBox::leastColumnWidths_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QList<int>>("least"); // -1: none
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("room enough") << "100,*,100" << QList<int>{80, -1, -1}
                                 << QList<int>{100, 200, 100};
    QTest::newRow("from the * column")
        << "100,*,100" << QList<int>{150, -1, -1} << QList<int>{150, 150, 100};
    QTest::newRow("then from the widest")
        << "100,50,*,150" << QList<int>{100, 120, 100, 50} << QList<int>{100, 120, 100, 80};
    QTest::newRow("nobody to spare") << "200,200" << QList<int>{300, 200} << QList<int>{200, 200};
}

void TestListBox::leastColumnWidths() {
    QFETCH(QString, widths);
    QFETCH(QList<int>, least);
    QFETCH(QList<int>, expected);
    auto list = shownList(0, int(expected.size()));
    QVERIFY(list);
    list->setColumnWidths(widths);
    for (int col = 0; col < least.size(); ++col)
        if (least.at(col) >= 0)
            list->setColumnMinimumWidth(col, least.at(col));
    QList<int> actual;
    for (int col = 0; col < expected.size(); ++col)
        actual.append(list->header()->sectionSize(col));
    QCOMPARE(actual, expected);

    // Headings kept whole: a longer heading in a narrow column takes its
    // room from the "*" column.
    auto headed = shownList(0, 3);
    QVERIFY(headed);
    headed->setHeading(0, QStringLiteral("A longer heading"));
    headed->setColumnWidths(QStringLiteral("20,*,100"));
    const int heading = headed->header()->sectionSizeHint(0);
    QVERIFY(heading > 20);
    headed->setHeadingsWhole(true);
    QCOMPARE(headed->header()->sectionSize(0), heading);
    QCOMPARE(headed->header()->sectionSize(1), kWidth - 100 - heading);
    QCOMPARE(headed->header()->sectionSize(2), 100);
}

void TestListBox::columnAlignment_data() {
    QTest::addColumn<myListBox::Alignment>("alignment");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("inkFrom"); // the text's ink lies within [inkFrom, inkTo]
    QTest::addColumn<int>("inkTo");
    QTest::newRow("default: left") << myListBox::Alignment::Default << 0 << 0 << kWidth / 3;
    QTest::newRow("left") << myListBox::Alignment::Left << -40 << 0 << kWidth / 3;
    QTest::newRow("centred") << myListBox::Alignment::Center << 0 << kWidth / 3 << 2 * kWidth / 3;
    QTest::newRow("right") << myListBox::Alignment::Right << 0 << 2 * kWidth / 3 << kWidth;
    // Decimal: the texts end 40 points before the cell's right edge.
    QTest::newRow("decimal, offset -40")
        << myListBox::Alignment::Decimal << -40 << 2 * kWidth / 3 - 40 << kWidth - 40;
}

void TestListBox::columnAlignment() {
    QFETCH(myListBox::Alignment, alignment);
    QFETCH(int, offset);
    QFETCH(int, inkFrom);
    QFETCH(int, inkTo);
    auto list = shownList(0, 1);
    QVERIFY(list);
    list->setColumnWidths(QStringLiteral("*"));
    list->AddRow({QStringLiteral("1,024.00 kB")});
    list->AddRow({QStringLiteral("0.00 kB")});
    list->setColumnAlignment(0, alignment);
    list->setColumnAlignmentOffset(0, offset);
    QCOMPARE(list->ColumnAlignment(0), alignment);
    QCOMPARE(list->ColumnAlignmentOffset(0), offset);
    const QImage image = viewportImage(*list);
    // The dark pixels of both rows' texts.
    int left = kWidth;
    int right = -1;
    int rightEnds[2] = {-1, -1};
    for (int row = 0; row < 2; ++row) {
        for (int y = row * 22; y < row * 22 + 22; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).lightness() < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    rightEnds[row] = std::max(rightEnds[row], x);
                }
            }
        }
    }
    QVERIFY2(left >= inkFrom && right <= inkTo,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(left).arg(right)));
    if (alignment == myListBox::Alignment::Right || alignment == myListBox::Alignment::Decimal)
        QVERIFY(std::abs(rightEnds[0] - rightEnds[1]) <= 2); // lined up at their ends
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError,
                             list->setColumnAlignment(1, myListBox::Alignment::Right));
}

// Sorting by texts gives the order of the collator's sort keys (locale
// order, case ignored, equal texts in their order) in every locale, also
// where texts of printable ASCII characters are ordered by their
// characters' weights, where the C locale's texts are ordered by their code
// points, and where a column large enough has its keys made on several
// threads. A compare hook that leaves the column to the texts changes
// nothing; one that orders some pairs itself (shorter texts first; texts
// by their first letter alone, equal where it is the same) is heeded for
// those pairs and the texts decide the rest.
void TestListBox::textSortKeepsTheCollatorsOrder_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("beyondAscii");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("hook");
    QTest::addColumn<int>("refuseFrom"); // the first thread start refused; -1 none
    QTest::newRow("English") << "en_GB" << false << 400 << "" << -1;
    QTest::newRow("German") << "de_DE" << false << 400 << "" << -1;
    QTest::newRow("German, umlauts") << "de_DE" << true << 400 << "" << -1;
    QTest::newRow("Danish") << "da_DK" << false << 400 << "" << -1;
    QTest::newRow("C") << "C" << false << 400 << "" << -1;
    QTest::newRow("C, beyond ASCII") << "C" << true << 400 << "" << -1;
    QTest::newRow("German, umlauts, many rows") << "de_DE" << true << 20000 << "" << -1;
    QTest::newRow("Danish, many rows") << "da_DK" << false << 20000 << "" << -1;
    QTest::newRow("English, hook leaves the texts") << "en_GB" << false << 3000 << "declines" << -1;
    QTest::newRow("German, umlauts, hook leaves the texts")
        << "de_DE" << true << 3000 << "declines" << -1;
    QTest::newRow("English, hook orders by length") << "en_GB" << false << 3000 << "length" << -1;
    QTest::newRow("C, hook orders by length") << "C" << true << 3000 << "length" << -1;
    QTest::newRow("English, hook orders by first letter")
        << "en_GB" << false << 3000 << "first" << -1;
    QTest::newRow("Danish, many rows, no helper thread starts")
        << "da_DK" << false << 20000 << "" << 0;
    QTest::newRow("Danish, many rows, the second helper thread refused")
        << "da_DK" << false << 20000 << "" << 1;
}

void TestListBox::textSortKeepsTheCollatorsOrder() {
    QFETCH(QString, locale);
    QFETCH(bool, beyondAscii);
    QFETCH(int, count);
    QFETCH(QString, hook);
    QFETCH(int, refuseFrom);
    const RefusedThreads refused(refuseFrom);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QRandomGenerator random(7);
    const QString alphabet = QStringLiteral(" -_.,'()/&+#0123456789aAbBcCdDhHlLmMsSzZ");
    QStringList texts = {QString(),
                         QStringLiteral("Aa"),
                         QStringLiteral("aa"),
                         QStringLiteral("Aaron"),
                         QStringLiteral("Ab"),
                         QStringLiteral("a b"),
                         QStringLiteral("a-b"),
                         QStringLiteral("ab")};
    for (int i = 0; i < count; ++i) {
        QString text;
        const int length = int(random.bounded(6));
        for (int c = 0; c < length; ++c)
            text += alphabet.at(int(random.bounded(quint32(alphabet.size()))));
        texts.append(text);
    }
    if (beyondAscii) {
        QString zero = QStringLiteral("ab");
        zero.insert(1, QChar(0));
        texts += {QStringLiteral("Äpfel"),  QStringLiteral("apfel"),
                  QStringLiteral("Özil"),   QStringLiteral("Ozon"),
                  QStringLiteral("Straße"), QStringLiteral("Strasse"),
                  QStringLiteral("\uffee"), QString::fromUtf8("\xf0\x9f\x90\xb6 Hund"),
                  QStringLiteral("Åse"),    zero,
                  QStringLiteral("a"),      QStringLiteral("Aa\u00ad")};
        // Long texts that start alike.
        for (int i = 0; i < 40; ++i)
            texts += QStringLiteral("Übernahme aus dem Tierheim %1").arg(random.bounded(20));
    }

    myListBox list;
    std::vector<myListBox::Row> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.push_back({{texts.at(i)}, i, {}, {}});
    list.AddRows(std::move(rows));
    int asked = 0;
    QCollator firstLetters;
    firstLetters.setCaseSensitivity(Qt::CaseInsensitive);
    if (!hook.isEmpty()) {
        list.setCompareRowsHook([&](int row1, int row2, int column, int& result) {
            ++asked;
            const QString text1 = list.Cell(row1, column);
            const QString text2 = list.Cell(row2, column);
            if (hook == QLatin1String("first")) {
                if (text1.isEmpty() || text2.isEmpty())
                    return false;
                result = firstLetters.compare(text1.left(1), text2.left(1));
                return true;
            }
            if (hook == QLatin1String("declines") || text1.size() == text2.size())
                return false;
            result = text1.size() < text2.size() ? -1 : 1;
            return true;
        });
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    for (const QString& text : texts)
        keys.push_back(collator.sortKey(text));
    const auto order = [&](int a, int b) {
        const QString& text1 = texts.at(a);
        const QString& text2 = texts.at(b);
        if (hook == QLatin1String("length") && text1.size() != text2.size())
            return text1.size() < text2.size() ? -1 : 1;
        if (hook == QLatin1String("first") && !text1.isEmpty() && !text2.isEmpty())
            return collator.compare(text1.left(1), text2.left(1));
        return keys[size_t(a)].compare(keys[size_t(b)]);
    };
    for (const auto direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        std::vector<int> expected(size_t(texts.size()));
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return direction == Qt::AscendingOrder ? order(a, b) < 0 : order(a, b) > 0;
        });
        // From the order the rows were added in.
        list.setHeadingIndex(-1);
        list.SetRows({});
        std::vector<myListBox::Row> again;
        for (int i = 0; i < texts.size(); ++i)
            again.push_back({{texts.at(i)}, i, {}, {}});
        list.AddRows(std::move(again));
        list.setHeadingIndex(0);
        list.setSortDirection(direction);
        list.Sort();
        QList<int> got, want;
        for (int row = 0; row < list.RowCount(); ++row) {
            got.append(list.RowTag(row).toInt());
            want.append(expected[size_t(row)]);
        }
        QCOMPARE(got, want);
    }
    if (!hook.isEmpty())
        QVERIFY(asked > 0);
    // The refusal was met: the sort asked for more threads than it got
    // (on a machine with cores enough for the refused helper thread).
    if (refuseFrom >= 0 && std::thread::hardware_concurrency() > unsigned(refuseFrom) + 1)
        QVERIFY(refused.starts() > refuseFrom);
    QLocale::setDefault(before);
}

// Rows in their compact form: texts of their own and shared ones with their
// tags, read, shown, sorted; a change of a cell makes them rows of their own.
void TestListBox::compactRows() {
    RowBlock block(3);
    const quint32 dog = block.add({QStringLiteral("Dog"), 2.0});
    const quint32 cat = block.add({QStringLiteral("Cat"), 1.0});
    const char* const names[] = {"Rex", "Bella", "", "Max"};
    int n = 0;
    for (const char* name : names) {
        block.addRow();
        block.setText(0, name);
        block.setShared(1, n % 2 ? cat : dog);
        block.setTag(QStringLiteral("G%1").arg(n).toStdString());
        ++n;
    }
    myListBox list;
    list.setColumnCount(3);
    list.SetRowBlock(std::move(block));
    QCOMPARE(list.RowCount(), 4);
    QCOMPARE(column(list, 0), (QStringList{"Rex", "Bella", "", "Max"}));
    QCOMPARE(column(list, 1), (QStringList{"Dog", "Cat", "Dog", "Cat"}));
    QCOMPARE(list.Cell(0, 2), QString());
    QCOMPARE(list.CellTag(1, 1).toDouble(), 1.0);
    QVERIFY(!list.CellTag(1, 0).isValid());
    QCOMPARE(list.RowTag(3).toString(), QStringLiteral("G3"));
    QCOMPARE(list.model()->index(3, 0).data().toString(), QStringLiteral("Max"));
    QVERIFY(list.CellHelpTag(0, 0).isEmpty());
    QVERIFY(!list.CellCheck(0, 0));

    list.setHeadingIndex(0);
    list.Sort();
    QCOMPARE(column(list, 0), (QStringList{"", "Bella", "Max", "Rex"}));
    QCOMPARE(list.RowTag(0).toString(), QStringLiteral("G2"));

    list.setCell(1, 2, QStringLiteral("x"));
    QCOMPARE(column(list, 0), (QStringList{"", "Bella", "Max", "Rex"}));
    QCOMPARE(list.Cell(1, 2), QStringLiteral("x"));
    QCOMPARE(list.CellTag(3, 1).toDouble(), 2.0);
    QCOMPARE(list.RowTag(3).toString(), QStringLiteral("G0"));
    QCOMPARE(list.AddRow({QStringLiteral("Zora")}), 4);

    // A large block replaced: freed while idle.
    RowBlock large(1);
    for (int row = 0; row < 5000; ++row) {
        large.addRow();
        large.setText(0, "row");
    }
    list.SetRowBlock(std::move(large));
    list.SetRows({});
    QCOMPARE(list.rowsToFree(), size_t(5000));
    WAIT_COMPARE(list.rowsToFree(), size_t(0));
}

// Help texts kept in the compact rows: shown as the cell's tooltip, moved
// with their row by a sort, kept when a change makes the rows their own;
// only the columns the block was made with help for carry one.
void TestListBox::compactRowsWithHelp() {
    RowBlock block(2, 1);
    const char* const names[] = {"Rex", "Bella", "Max"};
    for (const char* name : names) {
        block.addRow();
        block.setText(0, name);
        block.setHelp(0, std::string("Dog / ") + name);
        block.setHelp(1, "ignored");
    }
    block.addRow();
    block.setText(0, "Zora"); // no help
    myListBox list;
    list.setColumnCount(2);
    list.SetRowBlock(std::move(block));
    QCOMPARE(list.CellHelpTag(1, 0), QStringLiteral("Dog / Bella"));
    QVERIFY(list.CellHelpTag(1, 1).isEmpty());
    QVERIFY(list.CellHelpTag(3, 0).isEmpty());
    QCOMPARE(list.model()->index(0, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Dog / Rex"));
    QVERIFY(!list.model()->index(0, 1).data(Qt::ToolTipRole).isValid());
    QVERIFY(!list.model()->index(3, 0).data(Qt::ToolTipRole).isValid());

    list.setHeadingIndex(0);
    list.Sort();
    QCOMPARE(column(list, 0), (QStringList{"Bella", "Max", "Rex", "Zora"}));
    QCOMPARE(list.CellHelpTag(2, 0), QStringLiteral("Dog / Rex"));

    list.setCell(0, 1, QStringLiteral("x"));
    QCOMPARE(list.CellHelpTag(0, 0), QStringLiteral("Dog / Bella"));
    QCOMPARE(list.CellHelpTag(1, 0), QStringLiteral("Dog / Max"));
    QVERIFY(list.CellHelpTag(3, 0).isEmpty());
    QCOMPARE(list.model()->index(2, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Dog / Rex"));
}

// Blocks larger than one piece of memory, with texts of every length (long
// ones included), built one after another on the memory the earlier ones
// gave back, read back whole, reordered and read again.
void TestListBox::largeBlocksKeepEveryText() {
    const auto text = [](int round, size_t row, int column) {
        std::string made =
            std::to_string(round) + "/" + std::to_string(row) + "/" + std::to_string(column);
        if (row % 9973 == 5)
            made.append(300 + size_t(column), 'x'); // past the one-byte length
        if (row == 70001 && column == 2)
            made.append(size_t(3) << 20, 'y'); // longer than a piece
        if (row == 0 && column < 2)
            // Two long texts first: together more than the first piece may grow to.
            made.append(column == 0 ? size_t(1200) << 10 : size_t(1) << 20, 'z');
        return made;
    };
    const size_t rows = 150000;
    for (int round = 0; round < 3; ++round) {
        RowBlock block(4);
        const quint32 shared = block.add({QStringLiteral("shared"), round});
        for (size_t row = 0; row < rows; ++row) {
            block.addRow();
            for (int column = 0; column < 3; ++column)
                block.setText(column, text(round, row, column));
            if (row % 2)
                block.setShared(3, shared);
            block.setTag(std::to_string(row));
        }
        block.finish();
        const auto check = [&](size_t position, size_t row) {
            for (int column = 0; column < 3; ++column)
                if (block.text(position, column).toStdString() != text(round, row, column))
                    return false;
            return block.text(position, 3) == (row % 2 ? QStringLiteral("shared") : QString()) &&
                   block.tag(position) == QString::number(row);
        };
        QCOMPARE(block.rowCount(), rows);
        for (size_t row = 0; row < rows; ++row)
            QVERIFY2(check(row, row), qPrintable(QStringLiteral("row %1").arg(row)));
        std::vector<int> reversed(rows);
        std::iota(reversed.rbegin(), reversed.rend(), 0);
        block.reorder(reversed);
        for (size_t position = 0; position < rows; ++position)
            QVERIFY2(check(position, rows - 1 - position),
                     qPrintable(QStringLiteral("position %1").arg(position)));
        if (round == 1)
            RowBlock::releaseSpare(); // the last round on fresh memory again
    }
}

// The shared texts of a block are found by their whole key in their own
// table: keys that differ in one byte anywhere, in length alone, or only
// beyond their first 16 bytes are told apart; a second block (which builds
// on the table and the room of values the first one left) meets none of the
// first one's keys or values.
void TestListBox::sharedTextsFoundByTheirWholeKey() {
    std::vector<std::string> keys;
    for (size_t length = 0; length <= 40; ++length) {
        const std::string base(length, 'a');
        keys.push_back(base);
        for (size_t at = 0; at < length; ++at) {
            std::string changed = base;
            changed[at] = 'b';
            keys.push_back(changed);
        }
    }
    keys.push_back("M\xC3\xBCller"); // beyond ASCII
    keys.push_back("M\xC3\xBCllerin");
    for (int round = 0; round < 2; ++round) {
        RowBlock block(1);
        std::map<std::pair<int, std::string>, quint32> ids;
        int made = 0;
        // The second round asks for every other key, in the other order.
        std::vector<std::string> asked;
        for (size_t at = 0; at < keys.size(); at += size_t(round + 1))
            asked.push_back(keys[at]);
        if (round == 1)
            std::reverse(asked.begin(), asked.end());
        for (int pass = 0; pass < 2; ++pass) {
            for (int table = 0; table < 2; ++table) {
                for (const std::string& key : asked) {
                    const quint32 id = block.shared(table, key, [&](std::string_view text) {
                        ++made;
                        return RowBlock::Shared{
                            QString::number(table) + QLatin1Char(':') +
                                QString::fromUtf8(text.data(), qsizetype(text.size())),
                            {}};
                    });
                    const auto [found, added] = ids.try_emplace({table, key}, id);
                    QVERIFY2(added ? pass == 0 : found->second == id, key.c_str());
                    block.addRow();
                    block.setShared(0, id);
                }
            }
        }
        QCOMPARE(made, int(asked.size()) * 2); // once per key and table
        QCOMPARE(block.sharedCount(), size_t(made));
        size_t row = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int table = 0; table < 2; ++table)
                for (const std::string& key : asked)
                    QCOMPARE(block.text(row++, 0), QString::number(table) + QLatin1Char(':') +
                                                       QString::fromStdString(key));
        block.finish();
    }
}

// The memory of replaced rows goes back to the system only once the user
// pauses after the list grew back to the rows it replaced: not while a
// search narrows the list, and not between two quick fills. The pause is
// measured by the test's clock, which stands still unless the test moves
// it; the pause's timer, delivered at once, shows what the list decides at
// the clock's time.
void TestListBox::memoryHandedBackOncePaused() {
    const auto rows = [](int count) {
        RowBlock block(1);
        for (int row = 0; row < count; ++row) {
            block.addRow();
            block.setText(0, "row " + std::to_string(row));
        }
        block.finish();
        return block;
    };
    qint64 now = 0;
    myListBox list;
    list.setPauseClock([&now] { return now; });
    list.setColumnCount(1);
    const auto pauseTimer = [&list] { return list.findChild<QTimer*>(QStringLiteral("handBack")); };
    const auto pauseRunning = [&pauseTimer] {
        const QTimer* timer = pauseTimer();
        return timer && timer->isActive();
    };
    const auto pauseTimerFires = [&pauseTimer] {
        QTimer* timer = pauseTimer();
        if (!timer || !timer->isActive())
            return false;
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
        return true;
    };
    list.SetRowBlock(rows(6000));
    list.SetRowBlock(rows(10)); // a narrowing search
    WAIT_COMPARE(list.rowsToFree(), size_t(0));
    QVERIFY(!list.handingBack());
    QVERIFY(!pauseRunning());
    list.SetRowBlock(rows(6000)); // back to all
    QVERIFY(list.handingBack());
    WAIT_VERIFY(pauseRunning()); // the replaced rows are freed, the pause begins
    QCOMPARE(list.rowsToFree(), size_t(0));
    now += 900;
    QVERIFY(pauseTimerFires());
    QVERIFY(list.handingBack());  // the memory kept for now
    list.SetRowBlock(rows(6000)); // another fill starts the pause again
    WAIT_COMPARE(list.rowsToFree(), size_t(0));
    now += 900; // 1.8 s after the first fill, 0.9 s after this one
    QVERIFY(pauseTimerFires());
    QVERIFY(list.handingBack());
    now += 100; // the pause is over: the timer as it runs hands it back
    WAIT_VERIFY(!list.handingBack());
    QCOMPARE(list.rowsToFree(), size_t(0));
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
