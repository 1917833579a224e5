#pragma once

// A side bar in the manner of a source list: a tree of TQSourceListItem nodes
// (an invisible root, sections below it, items below each section on up to
// three levels) shown as a flat list of rows that the control paints itself,
// 24 pixels high. The main window's NavigationList is one.
//
// Rows are derived from the tree: one row per visible node in display order,
// holding only the node's name. No row keeps its node: every question from a
// row to a node or back walks the tree again, and the rows follow a change of
// the tree only through Rebuild() (the building operations call it).
//
// Filling it:
//     list->AppendSection(Strings::kNav_Main(), false, false, false);
//     auto* item = new TQSourceListItem;
//     item->Name = Strings::kNav_Central();
//     item->Icon = Pictures::PTLIcon();
//     item->Icon2x = Pictures::PTLIcon2x();
//     item->ShowBadge = false;
//     item->Tag = item->Name;
//     list->AppendItem(item, Strings::kNav_Main(), -1, -1, false);
// and later list->SelectItem(item) selects that item's row, wherever
// collapsed sections have moved it.
//
// Nodes: the list takes a node that it accepts (AppendItem, InsertItem,
// InsertSection) and keeps it alive as long as the tree, or the list's memory
// of the last clicked or dragged item, holds it; never delete such a node. A
// node made with new is adopted then; one made with std::make_shared is
// shared. A refused node stays the caller's. Nodes are handed out as plain
// pointers, valid while the list holds them.
//
// Misuse never raises: the operation changes nothing and leaves a code (the
// kError* constants) and a message in ErrorCode() / ErrorMessage(); every
// public operation clears them first, so read them right after the call.
//
// The owner hears of the user's doings only through the signals, which are
// raised synchronously in the middle of the operation that raises them.
// Expanding or collapsing a section by name also hands its state to the
// owner's section store (the main window keeps its four collapsible sections
// in the preferences: NavigationState).

#include "controls/TQSourceListItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QPainter;

// Appearance-dependent colours of the row backgrounds.
namespace Colors {
// The side bar's background while its window is active (dark appearance).
QColor BottomBar_Fill();
// The background of every row of a source list not named "NavigationList".
QColor Listbox_RowAlternate_1();
} // namespace Colors

class TQSourceList : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY(TQSourceList)

public:
    // ErrorCode() values.
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorDuplicateSection = 1; // a section of that name exists
    static constexpr int kErrorInvalidRow = 2;       // no such row, or no item given for its row
    static constexpr int kErrorEmptySectionName = 3;
    static constexpr int kErrorNoSuchSection = 4;
    static constexpr int kErrorNilItem = 5;
    static constexpr int kErrorNotCollapsible = 6;
    static constexpr int kErrorNoParentAtIndex = 7; // a Level1/2Index that names no node
    static constexpr int kErrorInvalidItemName = 8;
    static constexpr int kErrorNoIcon = 9;
    static constexpr int kErrorInvalidIndex = 10;  // an index out of its range
    static constexpr int kErrorNoItemAtIndex = 11; // no node at the given index
    static constexpr int kErrorRemoveRoot = 12;
    static constexpr int kErrorEmptyList = 13; // nothing to remove from
    static constexpr int kErrorItemNotInList = 14;
    // The node is in a tree already (or would come to lie below itself):
    // placing it would put it in two places or make the tree cyclic.
    static constexpr int kErrorItemInTree = 15;

    static constexpr int kRowHeight = 24;

    explicit TQSourceList(QWidget* parent = nullptr);
    ~TQSourceList() override;

    // ---- settings

    // A click on an item's custom button also reports the item as selected
    // (instead of releasing its row).
    bool ClickedButtonTriggerASelectedItem = false;
    // Section rows can be selected and are reported like items.
    bool SelectableSections = false;
    // Drawing style 0, 1 or 2 (the side bar uses 0); others draw bare rows.
    int Style = 0;

    int ErrorCode() const { return mErrorCode; }
    QString ErrorMessage() const { return mErrorMessage; }
    // Position, within its parent's children, of the node last placed by
    // AppendItem, AppendSection, InsertEmptySection or InsertSection.
    int LastItemIndex() const { return mLastItemIndex; }
    // The item last reported as selected or clicked; never cleared.
    TQSourceListItem* LastItemClicked() const { return mLastItemClicked.get(); }

    // ---- building and changing the tree

    // Appends `item` to the named section: both indexes -1 as the section's
    // last child (Level 1); Level1Index alone as the last child of that child
    // (Level 2); both as the last child of that grandchild (Level 3).
    void AppendItem(TQSourceListItem* item, const QString& sectionName, int Level1Index,
                    int Level2Index, bool skipRebuild);
    // Appends an expanded section; noRow leaves its row to the next Rebuild.
    void AppendSection(const QString& name, bool collapsible, bool allowChildDragReordering,
                       bool noRow);
    // Takes every section out and deletes every row.
    void Clear();
    void InsertEmptySection(const QString& name, int index, bool collapsible);
    void InsertSection(TQSourceListItem* section, int index);
    // Level2Index -1: into the section's children at Level1Index; Level3Index
    // -1: into the children of child Level1Index at Level2Index; else into the
    // children of that grandchild at Level3Index.
    void InsertItem(TQSourceListItem* item, const QString& sectionName, int Level1Index,
                    int Level2Index, int Level3Index);
    // Takes the node out of the tree but leaves the rows until Rebuild.
    void RemoveItem(TQSourceListItem* item);
    void RemoveItem(const QString& sectionName, int Level1Index, int Level2Index, int Level3Index);
    void RemoveSection(const QString& name);
    // Deletes every row and adds them anew from the tree, with no selection.
    void Rebuild();

    // ---- sections

    int SectionCount();
    bool SectionWithNameExists(const QString& name); // letter case ignored
    TQSourceListItem* GetSection(const QString& name);

    // ---- expanding and collapsing

    // Expand or collapse a section, rebuild, raise ExpandedItem/CollapsedItem,
    // then hand the section's name and state to the section store.
    void ExpandSection(const QString& name);
    void CollapseSection(const QString& name);
    // Where ExpandSection and CollapseSection leave a section's state: the
    // owner keeps it (the main window in the preferences). None by default.
    using SectionStore = std::function<void(const QString& name, bool expanded)>;
    void setSectionStore(SectionStore store);
    // The item at Level1Index of the section, or its child Level2Index (-1:
    // the child itself); flag also expands (collapses) everything below it.
    // No event, no preference.
    void ExpandItemAtIndex(bool flag, const QString& name, int Level1Index, int Level2Index);
    void CollapseItemAtIndex(bool flag, const QString& name, int Level1Index, int Level2Index);
    // The row's item, rebuilt and reported (with nullptr for no item).
    void ExpandItemAtRow(int row);
    void CollapseItemAtRow(int row);

    // ---- rows and items

    // The item shown in a row, or nullptr.
    TQSourceListItem* ItemAtRowNumber(int row);
    // The row of an item (by identity), -1 when it has none.
    int RowNumberOfItem(const TQSourceListItem* item);
    // The item of the selected row; nullptr for none and for a section row
    // while sections are not selectable. (The signal SelectedItem reports a
    // change; this answers the question.)
    TQSourceListItem* selectedItem();
    // Selects the row of `item`, found by identity. Reported through
    // SelectedItem only when it is not the item reported last, also when its
    // row is selected already. False (and the selection unchanged) when the
    // item has no row, e.g. in a collapsed section.
    bool SelectItem(TQSourceListItem* item);
    // Takes `item` for the item reported last and selects its row, reporting
    // nothing: the owner shows that item's page, also when it has just
    // refused to leave it for the item clicked. An item without a row (its
    // section collapsed) leaves no row selected. The click being handled
    // selects nothing after it.
    void SelectItemQuietly(TQSourceListItem* item);

    // ---- the list box underneath

    int ListCount() const { return int(mRows.size()); }
    // The row text.
    QString List(int row) const;
    // The selected row, -1 for none. Setting it reports the change (Change).
    // A row that does not exist deselects. A selection made by the owner's
    // handler of a click stands: the click does not select its own row then.
    int ListIndex() const { return mListIndex; }
    void setListIndex(int row);
    bool Selected(int row) const { return row >= 0 && row == mListIndex; }
    void setSelected(int row, bool selected);
    int DefaultRowHeight() const { return mRowHeight; }
    void setDefaultRowHeight(int height);
    // Repaints one row; -1 repaints every row.
    void InvalidateCell(int row, int column);
    // Rows can be dragged onto each other to reorder the tree (off by default).
    bool EnableDragReorder() const { return mEnableDragReorder; }
    void setEnableDragReorder(bool enable) { mEnableDragReorder = enable; }
    // A frame in the highlight colour while the list has the focus.
    bool focusRingVisible() const { return mFocusRing; }
    void setFocusRingVisible(bool visible);
    // Shows the vertical scroll bar while the rows need it, or never.
    void setVerticalScrollBarShown(bool shown);

    QSize sizeHint() const override;

Q_SIGNALS:
    // After the control's own drawing of a row's background or content; the
    // painter's origin is the cell's top left, clipped to the cell.
    void CellBackgroundPaint(QPainter* g, int row, int column);
    void CellTextPaint(QPainter* g, int row, int column, int x, int y);
    void ClickedButton(TQSourceListItem* item);
    void ClickedEjectButton(TQSourceListItem* item);
    void CollapsedItem(TQSourceListItem* item);
    void ContextualClickedItem(TQSourceListItem* item);
    void DoubleClickedItem(TQSourceListItem* item);
    void DraggingItem(TQSourceListItem* item);
    void ExpandedItem(TQSourceListItem* item);
    void GotFocus();
    void LostFocus();
    void MouseEnter();
    void MouseExit();
    void MouseMove(int x, int y);
    void NoSelection();
    // Once, before the control is first shown (or when ensurePolished() is
    // called): the owner fills the list here.
    void Open();
    // Another item became the selected one (or an item's row was clicked).
    void SelectedItem(TQSourceListItem* item);

protected:
    // ---- the list box's events, handled by the control

    virtual void Event_Open();
    // True: no background of the list box's own; false (a selected row of a
    // list not named "NavigationList"): the list box draws its selection.
    virtual bool Event_CellBackgroundPaint(QPainter& g, int row, int column);
    virtual bool Event_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    // x, y within the cell. True consumes the click: the row is not selected.
    virtual bool Event_CellClick(int row, int column, int x, int y);
    virtual void Event_Change();
    virtual void Event_DoubleClick();
    // True lets the drag start.
    virtual bool Event_DragRow(int row);
    // True refuses the drop.
    virtual bool Event_DragReorderRows(int newPosition, int parentRow);
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();
    // True consumes the press (no cell click, no selection by the list box).
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual void Event_MouseMove(int x, int y);

    // The press being handled opens a context menu (the secondary button).
    bool IsContextualClick() const { return mContextualClick; }
    // The list's window is the active one.
    bool IsActive() const;

    // ---- drawing

    void DrawSection(TQSourceListItem* item, QPainter& g, int row);
    void DrawItem(TQSourceListItem* item, QPainter& g, int row);
    void HighlightRow(QPainter& g);
    void DrawBadge(TQSourceListItem* item, QPainter& g, bool selected);
    void DrawEjectButton(QPainter& g, TQSourceListItem* item, bool rowSelected);
    void DrawCustomButton(QPainter& g, TQSourceListItem* item);
    // The three corners of a disclosure triangle at offset x, as
    // {0, x1, y1, x2, y2, x3, y3} in cell coordinates.
    std::array<int, 7> ExpandedDisclosedTriangle(int x) const;
    std::array<int, 7> CollapsedDisclosedTriangle(int x) const;
    // The eject symbol U+23CF.
    QString EjectIcon() const;
    // The item under the pointer (from MouseX / MouseY), or nullptr.
    TQSourceListItem* ItemUnderMouse();

    // ---- state that the events keep (the painting and hit tests read it)

    // The invisible root; its children are the sections.
    TQSourceListItemPtr Root;
    bool HasFocus = false;
    TQSourceListItemPtr ItemBeingDragged;
    int LastRowInvalidated = 0;
    // The last pointer position in the control; -1, -1 after it has left.
    int MouseX = 0;
    int MouseY = 0;

    // ---- Qt
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    SectionStore mSectionStore;
    void Initialise();
    void ResetErrors();
    void setError(int code, const QString& message);
    void AddToSourceList(const TQSourceListItemPtr& node);
    void ExpandRow(int row);

    // Visits the rows' nodes in display order until `stop` answers true, and
    // answers that node's row number; -1 when it never does. Sets no error.
    int walk(const std::function<bool(const TQSourceListItemPtr&)>& stop) const;
    // ItemAtRowNumber, keeping the node.
    TQSourceListItemPtr itemAt(int row);
    TQSourceListItemPtr sectionNamed(const QString& name) const;
    // The shared node of an accepted item (adopting one made with new).
    static TQSourceListItemPtr adopt(TQSourceListItem* node);
    // Refuses a node that a tree holds already, or one that `parent` lies
    // below (it would hold itself).
    bool misplaced(const TQSourceListItem* node, const TQSourceListItem* parent) const;
    int disclosureIndent(int level) const;
    int itemIndent(int level) const;
    bool isSideBar() const;
    bool isDark() const;
    // The highlight counts as focused: window active, list enabled and focused.
    bool isFocusedLook() const;
    void releaseRow(int row);

    // List box.
    TQSourceListItemPtr nodeAtIndex(const QString& name, int Level1Index, int Level2Index);
    void AddRow(const QString& text);
    void InsertRow(int row, const QString& text);
    void DeleteAllRows();
    void changeSelection(int row);
    int rowAtY(int y) const; // viewport y, scrolling included
    QRect rowRect(int row) const;
    void updateScrollBars();
    void press(QMouseEvent* event);

    int mErrorCode = 0;
    QString mErrorMessage;
    int mLastItemIndex = 0;
    TQSourceListItemPtr mLastItemClicked;
    // Counts the selections asked for from outside the press being handled,
    // the same row again included: the press tells by it whether the owner
    // chose a row while it handled the click.
    quint64 mSelectionRequests = 0;

    QStringList mRows;
    int mListIndex = -1;
    int mRowHeight = 0;
    QSize mCell; // the cell being painted
    bool mOpened = false;
    bool mContextualClick = false;
    bool mEnableDragReorder = false;
    bool mFocusRing = false;
    int mDragRow = -1; // the row pressed while a drag may begin
    QPoint mPressPos;
    bool mDragging = false;
    int mDropRow = -1;
};
