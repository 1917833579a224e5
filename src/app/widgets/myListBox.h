#pragma once

// The list box of the program's lists: rows of cell texts kept in a small
// table model (one vector of rows, so that filling even 100,000 rows is one
// step), each row with a tag (the record's GUID as a rule) and a tag per cell
// (a date column keeps its sort key there).
//
// Every list looks the same: rows 22 points high, every second row (0, 2, 4 …)
// shaded in a colour that follows the light or dark appearance, also on the
// empty positions below the last row; one row at most is selected and shows
// the normal highlight over the shading; no border, no focus ring, no grid.
//
// Row and column indexes are 0-based. An index that names no row or column
// raises OutOfBoundsError.
//
// Events for the owner: the signals Change() (the selected row changed, by
// the user or by code) and openRequested() (a double-click, Return, keypad
// Enter or Space while a row is selected), and the hooks below for the
// events that answer something (a key, the order of two rows, the context
// menu, a click into a cell, painting a cell's text, a claimed mouse press).

#include "base/TracedError.h"
#include "db/ListRows.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMimeData;
class QPainter;
class QTimer;
struct FileType;

// A row or column index that a list or popup does not hold.
class OutOfBoundsError : public TracedError {
public:
    using TracedError::TracedError;
};

class myListBox : public QTreeView {
    Q_OBJECT

public:
    // One row as it is added in bulk: cells, row tag, cell tags and cell help
    // tags (see db/ListRows.h, where the lists' row formats are made).
    using Row = ListRow;

    enum class CellType { Normal, CheckBox };
    // How a column aligns its texts. Decimal lines the texts up at their
    // right ends, which is where the decimal separator stands in texts with
    // a fixed number of decimals (sizes, amounts).
    enum class Alignment { Default, Left, Center, Right, Decimal };

    // What the cell-text painter gets: a painter whose origin is the cell's
    // top left corner, clipped to the cell, with the cell's background and
    // selection already drawn.
    struct CellPaint {
        QPainter& g;
        int row;
        int column;
        QSize size;     // the cell's width and height
        QRect textRect; // where the list would draw the text, in cell coordinates
        bool selected;
    };

    // A key press while the list has the focus; true consumes the key, so the
    // list neither opens the row nor moves the selection.
    using KeyDownHook = std::function<bool(QKeyEvent* event)>;
    // Orders row1 and row2 by `column`: sets `result` (negative, 0 or
    // positive) and answers true, or answers false to let the list compare
    // the cell texts. The rows are those of the list before the sort.
    using CompareRowsHook = std::function<bool(int row1, int row2, int column, int& result)>;
    // The sort key of a cell as a number: sets `key` and answers true, or
    // answers false for a column that sorts otherwise. Asked once per row
    // before a sort, so a date column of 100,000 rows sorts by numbers
    // without a call per comparison. Takes precedence over CompareRows.
    using SortKeyHook = std::function<bool(int row, int column, double& key)>;
    // Fills `menu` for a right-click at `pos` (list coordinates, heading
    // included); `row` is the row under the pointer, -1 where there is none.
    // True shows the menu.
    using ConstructContextualMenuHook = std::function<bool(QMenu* menu, int row, QPoint pos)>;
    // The item chosen from that menu; true when handled.
    using ContextualMenuActionHook = std::function<bool(QAction* item)>;
    // A press of the left button on a cell, `pos` within the cell; true takes
    // the click: no selection change, no check box toggled.
    using CellClickHook = std::function<bool(int row, int column, QPoint pos)>;
    // Draws a cell's content; true when it has drawn it, false lets the list
    // draw the text.
    using CellTextPaintHook = std::function<bool(const CellPaint& cell)>;
    // A press of any mouse button at `pos` (list coordinates); true claims
    // the press: the list does nothing with it and reports the release to
    // the MouseUp hook.
    using MouseDownHook = std::function<bool(QPoint pos)>;
    using MouseUpHook = std::function<void(QPoint pos)>;

    static constexpr int kDefaultRowHeight = 22;

    explicit myListBox(QWidget* parent = nullptr);
    ~myListBox() override;

    // --- Columns and headings

    int ColumnCount() const;
    void setColumnCount(int count);
    // The headings: one text, the column headings joined by tab characters.
    // Further lines, when there are any, become rows (cells joined by tabs).
    // Widens the list to the number of headings.
    void setInitialValue(const QString& text);
    QString Heading(int column) const;
    void setHeading(int column, const QString& heading);
    bool HasHeading() const;
    void setHasHeading(bool shown);
    // The column widths as text: one entry per column, separated by commas;
    // a number is a width in points, "12%" that share of the list's width and
    // "*" a share of what the other columns leave (several "*" split it
    // evenly). A missing or unreadable entry counts as "*". Applied now and
    // whenever the list changes its width; a column that the user has dragged
    // keeps its width until then.
    QString ColumnWidths() const;
    void setColumnWidths(const QString& widths);
    // The widths of `columns` columns in `available` points by that notation.
    static QList<int> columnWidthsFor(const QString& widths, int columns, int available);
    // Keeps columns at least this wide, and, with HeadingsWhole, at least as
    // wide as their headings: the room comes from the "*" columns first, then
    // from the columns with the most to spare beyond their own least width.
    // Where the notation's widths suffice (the designed font), nothing
    // changes.
    void setColumnMinimumWidth(int column, int width);
    bool HeadingsWhole() const { return mHeadingsWhole; }
    void setHeadingsWhole(bool whole);
    // A check-box column shows each cell's check state beside its text.
    CellType ColumnType(int column) const;
    void setColumnType(int column, CellType type);
    // A column's alignment (Default: left) and, for Right and Decimal, how
    // far its texts end from the cell's right edge (negative: to the left).
    Alignment ColumnAlignment(int column) const;
    void setColumnAlignment(int column, Alignment alignment);
    int ColumnAlignmentOffset(int column) const;
    void setColumnAlignmentOffset(int column, int offset);

    // --- Rows

    // Appends a row and answers its index. Cells beyond the column count are
    // kept but not shown.
    int AddRow(const QStringList& cells);
    // Appends all `rows` in one step.
    void AddRows(std::vector<Row> rows);
    // Replaces every row by `rows` in one step (a list's reload): no row
    // stays selected, the sort column is kept but not applied, the view is
    // laid out once. The rows replaced are freed while the program is idle.
    void SetRows(std::vector<Row> rows);
    // The same with the rows in their compact form (a large list read
    // straight from its statement). Such rows carry no checked cells, and
    // help tags only where the block holds them; setting a cell or a tag,
    // or adding or removing a row, turns them into rows of their own first.
    void SetRowBlock(RowBlock rows);
    // Rows replaced and not freed yet.
    size_t rowsToFree() const;
    // True while the memory of replaced rows waits to be handed back to the
    // system (once the user pauses, see bury()).
    bool handingBack() const { return mTrimPending; }
    // The clock that pause is measured by, in milliseconds: a steady clock
    // unless one is set here. The pause's timer (object name "handBack")
    // only wakes the list; the clock says whether the pause is over.
    using Clock = std::function<qint64()>;
    void setPauseClock(Clock clock) { mPauseClock = std::move(clock); }
    void InsertRow(int row, const QStringList& cells);
    void RemoveRow(int row);
    void DeleteAllRows();
    int RowCount() const;
    int ListCount() const { return RowCount(); }
    // The index of the row added last (AddRow, InsertRow), -1 before any.
    int LastIndex() const;

    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    // The text shown while the pointer rests on the cell; empty for none.
    QString CellHelpTag(int row, int column) const;
    void setCellHelpTag(int row, int column, const QString& help);
    bool CellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);

    // --- Selection

    // The selected row, -1 when none. Setting it selects and shows that row;
    // -1 clears the selection.
    int ListIndex() const;
    void setListIndex(int row);
    // A list that requires a selection keeps its selected row when the user
    // clicks into its empty part; other lists clear the selection then.
    bool RequiresSelection() const;
    void setRequiresSelection(bool required);

    // --- Row height (22 unless the owner sets another; uniform for all rows)

    int DefaultRowHeight() const;
    void setDefaultRowHeight(int height);

    // --- Sorting

    // The sort column, -1 for none; a click on a heading makes that column
    // the sort column (a second click reverses the direction) and sorts.
    int HeadingIndex() const;
    void setHeadingIndex(int column);
    Qt::SortOrder SortDirection() const;
    void setSortDirection(Qt::SortOrder order);
    // Sorts the rows by the sort column: by the SortKey hook's numbers when
    // it gives them, else asking the CompareRows hook first and comparing the
    // cell texts (locale order, case ignored) when it declines. Rows that compare equal keep their
    // order; the selected row stays selected. Rows added later are not sorted in.
    // A helper thread of the text sort that the system refuses (see
    // JoinedThread::setStart) leaves its part of the work to the sorting
    // thread.
    void Sort();

    // --- Positions in list coordinates (the heading included)

    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;

    // --- Hooks (empty: the list's own behaviour)

    void setKeyDownHook(KeyDownHook hook);
    void setCompareRowsHook(CompareRowsHook hook);
    void setSortKeyHook(SortKeyHook hook);
    void setConstructContextualMenuHook(ConstructContextualMenuHook hook);
    void setContextualMenuActionHook(ContextualMenuActionHook hook);
    void setCellClickHook(CellClickHook hook);
    void setCellTextPaintHook(CellTextPaintHook hook);
    void setMouseDownHook(MouseDownHook hook);
    void setMouseUpHook(MouseUpHook hook);

    // --- Dropped files

    // Takes dragged files of `type` from now on (a drag is judged by its first
    // local file; with the type of any file, a folder is taken too, for the
    // owner to say why it is not stored). DropObject hands the owner what was
    // dropped.
    void AcceptFileDrop(const FileType& type);
    // Whether a drag carrying `data` would be taken.
    bool acceptsDrop(const QMimeData* data) const;
    // The first local file among the dragged links; empty when there is none.
    static QString droppedFile(const QMimeData* data);

    // The row shading: #F3F6FA in the light and #0C0905 in the dark appearance.
    static QColor shadingColor(bool dark);
    // Whether the dark appearance is in force, asked anew at every paint.
    static bool isDarkAppearance();

Q_SIGNALS:
    // The selected row changed (ListIndex()), by the user or by code.
    void Change();
    // Open the selected row: a double-click anywhere in the list, or Return,
    // keypad Enter or Space, while a row is selected.
    void openRequested(int row);
    // A drag the list takes was dropped on it (AcceptFileDrop).
    void DropObject(const QMimeData* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Shows the context menu and answers the chosen item (nullptr for none).
    virtual QAction* execContextMenu(QMenu* menu, const QPoint& globalPos);

private:
    class Model;
    class Delegate;

    void checkRow(int row) const;
    void checkColumn(int column) const;
    void applyColumnWidths();
    void reportSelection();
    void headingClicked(int column);
    void updateSortIndicator();
    // True when a hook took the press (the release is then not the list's).
    bool pressTaken(QMouseEvent* event);
    // A left press beside the rows: clears the selection, or is taken when
    // the list requires a selection.
    bool pressOnEmptyPart(QMouseEvent* event);

    // Replaced rows, freed in slices while idle (see SetRows).
    static constexpr size_t kSweepSlice = 4000;
    void replaceRows(std::vector<Row> rows, std::unique_ptr<RowBlock> block);
    void bury(std::vector<Row> rows, std::unique_ptr<RowBlock> block, size_t shown);
    void sweep();
    std::vector<std::vector<Row>> mGraveyard;
    std::vector<std::unique_ptr<RowBlock>> mBlockGraveyard;
    // The pause after the last fill before the memory is handed back.
    static constexpr int kHandBackMs = 1000;
    void handBack();
    qint64 pauseClock() const;
    bool mTrimPending = false;
    size_t mFreedSinceTrim = 0;
    Clock mPauseClock;
    qint64 mPauseFrom = 0; // the clock's time at the last fill's sweep
    QTimer* mSweeper = nullptr;
    QTimer* mHandBack = nullptr;

    Model* mModel;
    Delegate* mDelegate;
    QString mColumnWidths;
    QList<int> mMinimumWidths;
    bool mHeadingsWhole = false;
    int mRowHeight = kDefaultRowHeight;
    int mHeadingIndex = -1;
    Qt::SortOrder mSortDirection = Qt::AscendingOrder;
    int mReportedIndex = -1;
    int mLastIndex = -1;
    bool mRequiresSelection = false;
    bool mPressClaimed = false; // MouseDown hook claimed: release goes to MouseUp
    bool mPressTaken = false;   // CellClick hook took it: release is swallowed
    bool mInDoubleClick = false;

    KeyDownHook mKeyDown;
    CompareRowsHook mCompareRows;
    SortKeyHook mSortKey;
    ConstructContextualMenuHook mConstructContextualMenu;
    ContextualMenuActionHook mContextualMenuAction;
    CellClickHook mCellClick;
    CellTextPaintHook mCellTextPaint;
    MouseDownHook mMouseDown;
    MouseUpHook mMouseUp;
    QStringList mDropTypes; // the names of the file types taken by a drop
};
