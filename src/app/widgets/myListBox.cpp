/*
 * Implements a multi-column list on QTreeView whose rows live in a private model, either as a
 * vector of rows or, for a large list, as one compact block. Reading serves both forms; a change
 * to a single row first turns the block into plain rows. Inserting, removing, replacing and
 * sorting end in reportSelection(), which emits Change() only if the selected index differs from
 * the one last reported. Replaced rows are freed in slices by a timer. Keys and mouse presses go
 * to the owner's hooks first, and two flags carry the fate of a press on to its move and release.
 */
#include "app/widgets/myListBox.h"

#include "app/FileTypes.h"
#include "app/widgets/App.h"
#include "base/Guard.h"
#include "db/Database.h"
#include "db/TextRanks.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// ---------------------------------------------------------------------------
// The rows: one vector, so that a fill is one step and a row costs its cells
// and nothing more.

class myListBox::Model final : public QAbstractTableModel {
public:
    // Check states of the check-box columns, one bit per column.
    static constexpr int kMaxCheckColumns = 64;

    // A row as the model keeps it: the row itself (its check-box cells
    // included), so that a reload hands its rows over without a copy.
    using Stored = myListBox::Row;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return Guard::answer(0, [&] { return parent.isValid() ? 0 : count(); });
    }
    // Exactly one form holds the rows at a time, so the presence of `block` decides where to
    // count. Everything that asks for the number of rows, RowCount() included, ends here.
    int count() const { return block ? int(block->rowCount()) : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return Guard::answer(0, [&] { return parent.isValid() ? 0 : columns; });
    }

    QVariant data(const QModelIndex& index, int role) const override {
        return Guard::answer(QVariant(), [&] { return cell(index, role); });
    }

    // Answers the view from whichever form holds the rows. Indexes are not checked against the row
    // count here: a valid index is taken to come from this model as it stands now.
    QVariant cell(const QModelIndex& index, int role) const {
        if (!index.isValid())
            return {};
        if (block) {
            switch (role) {
            case Qt::DisplayRole:
                return block->text(size_t(index.row()), index.column());
            case Qt::CheckStateRole:
                // A block carries no check states, so its check boxes all show unchecked. The
                // first setChecked() turns the block into rows, which have room for the bits.
                return isCheckColumn(index.column()) ? QVariant(Qt::Unchecked) : QVariant();
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(textAlignment(index.column()));
            case Qt::ToolTipRole: {
                const QString help = block->help(size_t(index.row()), index.column());
                // An empty help text is answered as an invalid value, which Qt reads as "no tool
                // tip", rather than as a tip without text.
                return help.isEmpty() ? QVariant() : QVariant(help);
            }
            default:
                return {};
            }
        }
        const Stored& stored = rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            // A row may hold fewer cells than the list has columns; value() then answers an empty
            // text instead of reading past the end.
            return stored.cells.value(index.column());
        case Qt::CheckStateRole:
            if (isCheckColumn(index.column()))
                return checked(stored, index.column()) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(textAlignment(index.column()));
        case Qt::ToolTipRole: {
            const QString help = stored.helpTags.value(index.column());
            return help.isEmpty() ? QVariant() : QVariant(help);
        }
        default:
            return {};
        }
    }

    // The list's type-ahead (QTreeView::keyboardSearch asks for the first
    // row, from the current one on, whose text begins with the typed
    // letters) compares as the searches do (Database::fold): "STRASS" reaches
    // "Straße", "ipek" "İpek", "über" "Über".
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override {
        return Guard::answer(QModelIndexList(), [&] {
            // Only the type-ahead's kind of question is answered here: display text, begins with,
            // case ignored. Other roles and match types keep Qt's own behaviour. In an empty list
            // `start` is invalid, so `at % total` below never divides by zero.
            if (role != Qt::DisplayRole || !start.isValid() || start.model() != this ||
                (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
                flags.testFlag(Qt::MatchCaseSensitive))
                return QAbstractTableModel::match(start, role, value, hits, flags);
            const QString typed = Database::fold(value.toString());
            const int total = count();
            // With wrapping the loop runs past the last row and the modulo brings it back: with 5
            // rows and a start at 3, `at` goes from 3 to 7 and visits rows 3, 4, 0, 1, 2, each
            // once. A negative `hits` asks for all matches.
            const int end = flags.testFlag(Qt::MatchWrap) ? start.row() + total : total;
            QModelIndexList found;
            for (int at = start.row(); at < end && (hits < 0 || found.size() < hits); ++at) {
                const QModelIndex cell = index(at % total, start.column());
                if (Database::fold(data(cell, role).toString()).startsWith(typed))
                    found.append(cell);
            }
            return found;
        });
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        return Guard::answer(false, [&] {
            // Check states are the sole thing the view may write. Texts change through setCell(),
            // so any other role is refused and the view learns that nothing was stored.
            if (!index.isValid() || role != Qt::CheckStateRole || !isCheckColumn(index.column()))
                return false;
            setChecked(index.row(), index.column(), value.toInt() == Qt::Checked);
            return true;
        });
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return Guard::answer(Qt::ItemFlags(), [&]() -> Qt::ItemFlags {
            if (!index.isValid())
                return Qt::NoItemFlags; // the root is no row
            Qt::ItemFlags flags =
                Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
            if (isCheckColumn(index.column()))
                flags |= Qt::ItemIsUserCheckable;
            return flags;
        });
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return Guard::answer(QVariant(), [&]() -> QVariant {
            if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
                return headings.value(section);
            return {};
        });
    }

    Qt::Alignment textAlignment(int column) const {
        switch (alignments.value(column, Alignment::Default)) {
        case Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Right:
        case Alignment::Decimal:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Alignment::Default:
        case Alignment::Left:
            break;
        }
        return Qt::AlignLeft | Qt::AlignVCenter;
    }

    bool isCheckColumn(int column) const {
        return types.value(column, CellType::Normal) == CellType::CheckBox;
    }
    static bool checked(const Stored& stored, int column) {
        // The column test comes before the shift, because shifting a 64-bit value by 64 or more is
        // undefined. Columns beyond the last bit therefore read as unchecked.
        return column < kMaxCheckColumns && (stored.checks >> column) & 1U;
    }
    void setChecked(int row, int column, bool on) {
        // stored() may turn a block into rows first. `column` must be below kMaxCheckColumns;
        // setColumnType() and setCellCheck() refuse higher ones before a call gets here. For
        // column 2 the bit is 4: checks 1 becomes 5 when set and 1 again when cleared.
        quint64& checks = stored(row).checks;
        const quint64 bit = quint64(1) << column;
        checks = on ? (checks | bit) : (checks & ~bit);
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
    }

    // The view may ask for data while the insertion is being announced, before the per-column
    // lists below have grown. That works because the lists are read with value() and a default.
    // Rows are not touched: cells beyond a smaller count stay stored and are just no longer shown.
    void setColumns(int count) {
        if (count > columns) {
            beginInsertColumns({}, columns, count - 1);
            columns = count;
            endInsertColumns();
        } else if (count < columns) {
            beginRemoveColumns({}, count, columns - 1);
            columns = count;
            endRemoveColumns();
        }
        types.resize(count, CellType::Normal);
        alignments.resize(count, Alignment::Default);
        offsets.resize(count, 0);
    }

    void setHeading(int column, const QString& heading) {
        // A heading may be set for a column whose predecessors have none yet; these get empty
        // texts so that the position in the list stays the column number.
        while (headings.size() <= column)
            headings.append(QString());
        headings[column] = heading;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }

    void append(std::vector<Row> added) {
        if (added.empty())
            return;
        // A block cannot grow by single rows, so it becomes plain rows before the emptiness test;
        // otherwise `rows` would look empty while the block still shows its rows.
        materialize();
        if (rows.empty()) {
            // One reset instead of an insertion: the view lays the rows out
            // once, at its next paint.
            beginResetModel();
            rows.swap(added);
            endResetModel();
            return;
        }
        // No reserve() here: rows added one by one must keep the vector's
        // own growth, or every row would copy all earlier ones.
        const int first = int(rows.size());
        // Qt wants the first and the last new row, both included: 3 rows added to 10 are announced
        // as 10 to 12. An empty `added` would give a last row before the first, which is why it
        // was turned away above.
        beginInsertRows({}, first, first + int(added.size()) - 1);
        for (Row& row : added)
            rows.push_back(std::move(row));
        endInsertRows();
    }

    // `at` may equal the number of rows, which appends. The range is checked by InsertRow(), not
    // here. materialize() has to come before the announcement, since it exchanges the storage that
    // the iterator points into.
    void insert(int at, Row row) {
        materialize();
        beginInsertRows({}, at, at);
        rows.insert(rows.begin() + at, std::move(row));
        endInsertRows();
    }

    void remove(int at) {
        materialize();
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }

    // What a reset replaced, handed back: freeing 100,000 rows of strings
    // takes longer than filling them, and the caller decides when that
    // happens.
    struct Replaced {
        std::vector<Stored> rows;
        std::unique_ptr<RowBlock> block;
    };

    // Replaces all rows in one reset.
    Replaced replace(std::vector<Row> added, std::unique_ptr<RowBlock> addedBlock = {}) {
        Replaced old;
        beginResetModel();
        // After the swap `added` holds the former rows, so moving it into `old` hands them to the
        // caller without freeing a string inside the reset. The former block goes the same way
        // before the new one takes its place.
        rows.swap(added);
        old.rows = std::move(added);
        old.block = std::move(block);
        block = std::move(addedBlock);
        endResetModel();
        return old;
    }

    // The rows of a block turned into rows of their own, for the few
    // changes a block cannot take (a cell set, a row added or removed).
    void materialize() {
        if (!block)
            return;
        std::unique_ptr<RowBlock> from = std::move(block);
        const size_t count = from->rowCount();
        const int width = from->columnCount();
        std::vector<Stored> made;
        made.reserve(count);
        for (size_t row = 0; row < count; ++row) {
            Stored line;
            line.cells.reserve(width);
            for (int column = 0; column < width; ++column) {
                line.cells.append(from->text(row, column));
                const QVariant tag = from->cellTag(row, column);
                if (tag.isValid()) {
                    // Tag lists are filled only as far as they are needed. A row with a tag in
                    // column 2 alone gets two invalid fillers and then the tag; a row without tags
                    // keeps an empty list and costs nothing more. Help texts below follow the same
                    // pattern.
                    while (line.cellTags.size() < column)
                        line.cellTags.append(QVariant());
                    line.cellTags.append(tag);
                }
            }
            line.tag = from->tag(row);
            for (int column = 0; column < width; ++column) {
                const QString help = from->help(row, column);
                if (help.isEmpty())
                    continue;
                while (line.helpTags.size() < column)
                    line.helpTags.append(QString());
                line.helpTags.append(help);
            }
            made.push_back(std::move(line));
        }
        rows.swap(made);
    }

    // The way to every change of a single row. The reference points into the vector, so it must be
    // used before rows are added, removed or replaced.
    Stored& stored(int row) {
        materialize();
        return rows[size_t(row)];
    }
    QString cell(int row, int column) const {
        return block ? block->text(size_t(row), column) : rows[size_t(row)].cells.value(column);
    }
    // Every row's text of `column`, for a sort: views of the rows' own
    // texts, or of texts made into `made` for rows in their compact form.
    std::vector<QStringView> columnTexts(int column, std::vector<QString>& made) const {
        // The views own no text. Those of a block point into `made`, so the caller must keep
        // `made` alive and unchanged for as long as it uses the result; the others point into the
        // rows themselves.
        std::vector<QStringView> texts;
        if (block) {
            made.reserve(block->rowCount());
            // All texts are made before the first view is taken, so that the vector is complete
            // when its strings are looked at.
            for (size_t row = 0; row < block->rowCount(); ++row)
                made.push_back(block->text(row, column));
            texts.assign(made.begin(), made.end());
        } else {
            texts.reserve(rows.size());
            // The result needs one entry for each row, since the sort reads it by row number; a
            // row too short for the column gets an empty view.
            for (const Stored& row : rows)
                texts.push_back(column < row.cells.size() ? QStringView(row.cells.at(column))
                                                          : QStringView());
        }
        return texts;
    }
    QVariant rowTag(int row) const {
        return block ? QVariant(block->tag(size_t(row))) : rows[size_t(row)].tag;
    }
    QVariant cellTag(int row, int column) const {
        return block ? block->cellTag(size_t(row), column)
                     : rows[size_t(row)].cellTags.value(column);
    }
    QString helpTag(int row, int column) const {
        return block ? block->help(size_t(row), column) : rows[size_t(row)].helpTags.value(column);
    }
    bool checkedAt(int row, int column) const {
        // A block has no check states, so each of its cells answers false without being turned
        // into rows.
        return !block && checked(rows[size_t(row)], column);
    }

    void cellChanged(int row, int column) {
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
    }

    // Puts the rows into the order `order` (new position -> old row); the
    // selection and every other kept index move with their rows.
    void reorder(const std::vector<int>& order) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The inverse of `order`, needed to move kept indexes: for order {2, 0, 1} it is {1, 2,
        // 0}, so old row 0 is now at position 1. `order` must name each row exactly once, or both
        // this and the cycles below go wrong.
        std::vector<int> newPosition(order.size());
        for (size_t position = 0; position < order.size(); ++position)
            newPosition[size_t(order[position])] = int(position);
        if (block) {
            block->reorder(order);
        } else {
            // In place, cycle by cycle: a second vector of 100,000 rows is
            // fresh memory, and its page faults cost more than the moves.
            std::vector<bool> placed(rows.size(), false);
            for (size_t start = 0; start < rows.size(); ++start) {
                if (placed[start] || size_t(order[start]) == start)
                    continue;
                // Traced for order {2, 0, 1}: row 0 is set aside, old row 2 moves to 0, old row 1
                // moves to 2, and then order[1] names the start, so the row set aside goes to 1.
                // Each position is filled just after its former row has moved on.
                Stored first = std::move(rows[start]);
                size_t at = start;
                while (size_t(order[at]) != start) {
                    rows[at] = std::move(rows[size_t(order[at])]);
                    placed[at] = true;
                    at = size_t(order[at]);
                }
                rows[at] = std::move(first);
                placed[at] = true;
            }
        }
        // Selection and current row are kept by the view as persistent indexes. Without this step
        // they would stay at their old positions and point at other records after the sort.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& old : from)
            to.append(index(newPosition[size_t(old.row())], old.column()));
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    std::vector<Stored> rows;
    // The rows of a large list in their compact form (SetRows(RowBlock));
    // `rows` is empty meanwhile.
    std::unique_ptr<RowBlock> block;
    QStringList headings;
    QList<CellType> types{CellType::Normal};
    QList<Alignment> alignments{Alignment::Default};
    QList<int> offsets{0};
    int columns = 1;
};

// ---------------------------------------------------------------------------
// Row height, no focus ring, and the owner's cell painting.

namespace {

// A painter's state kept for a scope: restored on the way out, by an error
// too.
class SavedPainter {
public:
    explicit SavedPainter(QPainter& painter) : mPainter(painter) { mPainter.save(); }
    ~SavedPainter() { mPainter.restore(); }
    SavedPainter(const SavedPainter&) = delete;
    SavedPainter& operator=(const SavedPainter&) = delete;

private:
    QPainter& mPainter;
};

} // namespace

// Draws the cells in one of three ways: through the owner's hook, with a shifted text for a
// right-aligned column with an offset, or as Qt does. It reads the row height, the hook and the
// offsets from the list at each call, so the setters have no need to inform it.
class myListBox::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(myListBox* list) : QStyledItemDelegate(list), mList(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return Guard::answer(QSize(), [&] {
            // Width follows the content, height is the list's own. Since the view is set to
            // uniform row heights, this height holds for all rows.
            return QSize(QStyledItemDelegate::sizeHint(option, index).width(), mList->mRowHeight);
        });
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        Guard::run([&] {
            QStyleOptionViewItem opt(option);
            // Without the focus state the style draws no focus ring around the current cell.
            opt.state &= ~QStyle::State_HasFocus;
            if (!mList->mCellTextPaint) {
                const int offset = mList->mModel->offsets.value(index.column(), 0);
                // The alignment role answers the right side for Decimal columns too, so both kinds
                // are shifted. Left and centred columns ignore their offset.
                if (offset != 0 &&
                    index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight) {
                    // The background across the whole cell, the text ending
                    // `offset` points from its right edge.
                    initStyleOption(&opt, index);
                    const QWidget* widget = opt.widget;
                    QStyle* style = widget ? widget->style() : QApplication::style();
                    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
                    QStyleOptionViewItem shifted(opt);
                    // A negative offset moves the text inwards: a cell whose right edge is 99 with
                    // offset -12 lays its text out up to 87, while the background above was drawn
                    // up to 99.
                    shifted.rect.setRight(opt.rect.right() + offset);
                    style->drawControl(QStyle::CE_ItemViewItem, &shifted, painter, widget);
                    return;
                }
                QStyledItemDelegate::paint(painter, opt, index);
                return;
            }
            initStyleOption(&opt, index);
            const QWidget* widget = opt.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            // The background and the selection first, then the owner's content.
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
            // The hook gets its positions relative to the cell: the painter is moved to the cell's
            // corner below, and the text rectangle is moved back by the same amount to match.
            const bool selected = opt.state & QStyle::State_Selected;
            const QPoint origin = opt.rect.topLeft();
            const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                                       .translated(-origin);
            {
                // The painter is restored whatever the owner's painting does;
                // an error of it ends the cell's painting.
                const SavedPainter saved(*painter);
                painter->translate(origin);
                // Intersecting keeps the clip the view has already set, so the owner can paint
                // neither into neighbouring cells nor outside the area being redrawn.
                painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()), Qt::IntersectClip);
                painter->setFont(opt.font);
                painter->setPen(
                    opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
                // True from the hook means that the content is complete. With false the scope
                // ends, the painter is back in the view's coordinates, and the normal content is
                // drawn over the background.
                if (mList->mCellTextPaint(CellPaint{*painter, index.row(), index.column(),
                                                    opt.rect.size(), textRect, selected}))
                    return;
            }
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        });
    }

private:
    myListBox* mList;
};

// ---------------------------------------------------------------------------

myListBox::myListBox(QWidget* parent)
    : QTreeView(parent), mModel(new Model(this)), mDelegate(new Delegate(this)) {
    // The model has to be set before the selection model is connected below: setModel() makes a
    // new selection model, and a connection to an earlier one would report nothing.
    setModel(mModel);
    setItemDelegate(mDelegate);

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Spares the view from asking each row for its height, which matters in lists of 100,000 rows.
    // It is true because the delegate answers the same height for each row.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSortingEnabled(false); // the list sorts its own rows, see Sort()
    // paintEvent() takes the vertical offset as pixels when it places the stripes; scrolling by
    // item would make it count rows instead.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);

    QHeaderView* heading = header();
    heading->setStretchLastSection(false);
    heading->setSectionsMovable(false);
    heading->setSectionResizeMode(QHeaderView::Interactive);
    heading->setSectionsClickable(true);
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setSortIndicatorShown(false);
    Guard::connect(heading, &QHeaderView::sectionClicked, this, &myListBox::headingClicked);
    // Covers selection changes by the user and by setListIndex(). Rows that only shift the
    // selected one send no such signal, so those methods call reportSelection() themselves.
    Guard::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &myListBox::reportSelection);
}

myListBox::~myListBox() = default;

// The row accessors call this before they touch the model, so a wrong index raises an error and
// leaves the list as it was. -1, the answer for "no row", is refused as well.
void myListBox::checkRow(int row) const {
    if (row < 0 || row >= RowCount())
        throw OutOfBoundsError(
            QStringLiteral("%1: row %2 of %3").arg(objectName()).arg(row).arg(RowCount()));
}

void myListBox::checkColumn(int column) const {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsError(
            QStringLiteral("%1: column %2 of %3").arg(objectName()).arg(column).arg(ColumnCount()));
}

// --- Columns and headings

int myListBox::ColumnCount() const {
    return mModel->columns;
}

void myListBox::setColumnCount(int count) {
    // At least one column remains, whatever is asked for, since the tree view needs one to show
    // rows at all.
    mModel->setColumns(std::max(count, 1));
    applyColumnWidths();
}

void myListBox::setInitialValue(const QString& text) {
    QString normalized = text;
    // The two-character line end goes first; replacing the single carriage return first would turn
    // each "\r\n" into two line ends and so add empty rows.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    // The first line holds the headings, the others the rows, with tabs between cells:
    // "Name\tAge\nRex\t3" gives two headings and one row. The number of columns grows if needed
    // but is never reduced, rows already present stay, and a final line end adds a row with one
    // empty cell.
    const QStringList headings = lines.first().split(QLatin1Char('\t'));
    if (headings.size() > ColumnCount())
        setColumnCount(int(headings.size()));
    for (int column = 0; column < headings.size(); ++column)
        mModel->setHeading(column, headings.at(column));
    for (qsizetype line = 1; line < lines.size(); ++line)
        AddRow(lines.at(line).split(QLatin1Char('\t')));
}

QString myListBox::Heading(int column) const {
    checkColumn(column);
    return mModel->headings.value(column);
}

void myListBox::setHeading(int column, const QString& heading) {
    checkColumn(column);
    mModel->setHeading(column, heading);
}

bool myListBox::HasHeading() const {
    return !isHeaderHidden();
}

void myListBox::setHasHeading(bool shown) {
    setHeaderHidden(!shown);
}

QString myListBox::ColumnWidths() const {
    return mColumnWidths;
}

void myListBox::setColumnWidths(const QString& widths) {
    mColumnWidths = widths;
    applyColumnWidths();
}

// Works out widths from a text such as "50%,*,*" without touching the widget. For 3 columns in 301
// points: the first gets floor(150.5) = 150, 151 remain, each star gets 75 and the first star the
// odd point, so the result is 150, 76, 75.
QList<int> myListBox::columnWidthsFor(const QString& widths, int columns, int available) {
    const QStringList entries = widths.split(QLatin1Char(','));
    QList<int> result(columns, 0);
    QList<int> stars;
    int used = 0;
    for (int column = 0; column < columns; ++column) {
        // Missing entries count as "*", and so do entries that are no number or are negative: they
        // fall through to the star list. No text is refused.
        const QString entry = column < entries.size() ? entries.at(column).trimmed() : QString();
        bool ok = false;
        if (entry.endsWith(QLatin1Char('%'))) {
            const double share = entry.chopped(1).trimmed().toDouble(&ok);
            if (ok && share >= 0) {
                result[column] = int(std::floor(share * available / 100.0));
                used += result[column];
                continue;
            }
        } else if (entry != QLatin1String("*")) {
            const double points = entry.toDouble(&ok);
            if (ok && points >= 0) {
                result[column] = int(std::lround(points));
                used += result[column];
                continue;
            }
        }
        stars.append(column);
    }
    if (!stars.isEmpty()) {
        // What the others leave, split evenly; the first columns get the odd points.
        const int rest = std::max(available - used, 0);
        const int share = rest / int(stars.size());
        int odd = rest % int(stars.size());
        for (int column : stars)
            result[column] = share + (odd-- > 0 ? 1 : 0);
    }
    return result;
}

void myListBox::setColumnMinimumWidth(int column, int width) {
    checkColumn(column);
    while (mMinimumWidths.size() <= column)
        mMinimumWidths.append(0);
    // Columns without a minimum of their own hold 0 here, which asks for nothing. The new value
    // takes effect at once and again at each later layout.
    mMinimumWidths[column] = width;
    applyColumnWidths();
}

void myListBox::setHeadingsWhole(bool whole) {
    mHeadingsWhole = whole;
    applyColumnWidths();
}

void myListBox::applyColumnWidths() {
    // Starts from the plain distribution on each call, so earlier corrections do not add up. Runs
    // again whenever widths, minimums, the number of columns or the size change.
    QList<int> widths = columnWidthsFor(mColumnWidths, ColumnCount(), viewport()->width());
    if (mHeadingsWhole || !mMinimumWidths.isEmpty()) {
        const QStringList entries = mColumnWidths.split(QLatin1Char(','));
        QList<int> least(widths.size(), 0);
        QList<int> stars;
        for (int column = 0; column < widths.size(); ++column) {
            // A column's least width is the larger of its set minimum and, if headings must be
            // whole, the room its heading asks for. A hidden heading asks for none.
            least[column] = mMinimumWidths.value(column);
            if (mHeadingsWhole && HasHeading())
                least[column] = std::max(least[column], header()->sectionSizeHint(column));
            const QString entry = entries.value(column).trimmed();
            bool number = false;
            if (entry.endsWith(QLatin1Char('%')))
                entry.chopped(1).toDouble(&number);
            else
                entry.toDouble(&number);
            if (!number)
                stars.append(column);
        }
        // Room comes first from the "*" columns, then from the columns with
        // the most to spare.
        for (int column = 0; column < widths.size(); ++column) {
            // Widths 50, 150, 100 with a minimum of 80 for the first and a star in the third give
            // 80, 150, 70: the star pays the 30 although the second has more to spare. The sum
            // never changes, since each point given is taken from another column.
            int missing = least[column] - widths[column];
            while (missing > 0) {
                int donor = -1;
                int most = 0;
                for (int other = 0; other < widths.size(); ++other) {
                    // Only what a column has above its own least width can be taken, so helping
                    // one column never pushes another below its minimum. Each round either meets
                    // the need or uses up a donor, which ends the loop.
                    const int spare = widths[other] - least[other];
                    if (other == column || spare <= 0)
                        continue;
                    const bool star = stars.contains(other);
                    const bool donorStar = donor >= 0 && stars.contains(donor);
                    if (donor < 0 || (star && !donorStar) || (star == donorStar && spare > most)) {
                        donor = other;
                        most = spare;
                    }
                }
                if (donor < 0)
                    break; // nobody has room to spare: the column stays short
                const int taken = std::min(most, missing);
                widths[donor] -= taken;
                widths[column] += taken;
                missing -= taken;
            }
        }
    }
    for (int column = 0; column < widths.size(); ++column)
        header()->resizeSection(column, widths.at(column));
}

myListBox::CellType myListBox::ColumnType(int column) const {
    checkColumn(column);
    return mModel->types.value(column, CellType::Normal);
}

void myListBox::setColumnType(int column, CellType type) {
    checkColumn(column);
    // Each row keeps its check states in the bits of one number, so a check box column beyond the
    // last bit could not store anything and is refused here.
    if (type == CellType::CheckBox && column >= Model::kMaxCheckColumns)
        throw OutOfBoundsError(
            QStringLiteral("%1: no check boxes in column %2").arg(objectName()).arg(column));
    mModel->types[column] = type;
    // An empty list has no last row to name in the signal. The check bits stay when a column
    // changes its type, so a column turned back into check boxes shows its former states.
    if (RowCount() > 0)
        Q_EMIT mModel->dataChanged(mModel->index(0, column), mModel->index(RowCount() - 1, column));
}

myListBox::Alignment myListBox::ColumnAlignment(int column) const {
    checkColumn(column);
    return mModel->alignments.value(column, Alignment::Default);
}

void myListBox::setColumnAlignment(int column, Alignment alignment) {
    checkColumn(column);
    mModel->alignments[column] = alignment;
    if (RowCount() > 0)
        Q_EMIT mModel->dataChanged(mModel->index(0, column), mModel->index(RowCount() - 1, column));
}

int myListBox::ColumnAlignmentOffset(int column) const {
    checkColumn(column);
    return mModel->offsets.value(column, 0);
}

void myListBox::setColumnAlignmentOffset(int column, int offset) {
    checkColumn(column);
    mModel->offsets[column] = offset;
    // The offset matters to the delegate's painting alone, not to the model's answers, so a
    // repaint is enough.
    viewport()->update();
}

// --- Rows

int myListBox::AddRow(const QStringList& cells) {
    std::vector<Row> rows;
    rows.push_back(Row{cells, {}, {}, {}});
    mModel->append(std::move(rows));
    // No reportSelection() here: a row added at the end shifts no other row, so the selected index
    // stays as it was.
    mLastIndex = RowCount() - 1;
    return mLastIndex;
}

void myListBox::AddRows(std::vector<Row> rows) {
    if (rows.empty())
        return;
    mModel->append(std::move(rows));
    mLastIndex = RowCount() - 1;
}

void myListBox::InsertRow(int row, const QStringList& cells) {
    // Unlike checkRow(), this allows the row just past the end, which appends.
    if (row < 0 || row > RowCount())
        throw OutOfBoundsError(QStringLiteral("%1: cannot insert at row %2 of %3")
                                   .arg(objectName())
                                   .arg(row)
                                   .arg(RowCount()));
    mModel->insert(row, Row{cells, {}, {}, {}});
    mLastIndex = row;
    // A row inserted above the selected one moves it without a signal from the selection model:
    // with row 4 selected, an insertion at 2 makes it 5, and this call reports that.
    reportSelection();
}

void myListBox::RemoveRow(int row) {
    checkRow(row);
    mModel->remove(row);
    // LastIndex() must not point past the end. After the last remaining row is removed it becomes
    // -1.
    if (mLastIndex >= RowCount())
        mLastIndex = RowCount() - 1;
    reportSelection();
}

void myListBox::DeleteAllRows() {
    replaceRows({}, {});
}

void myListBox::SetRows(std::vector<Row> rows) {
    replaceRows(std::move(rows), {});
}

void myListBox::SetRowBlock(RowBlock rows) {
    replaceRows({}, std::make_unique<RowBlock>(std::move(rows)));
}

// The shared path of DeleteAllRows(), SetRows() and SetRowBlock(); at most one of the two
// arguments holds rows. Headings, widths and the sort column stay, and the new rows are not sorted
// here.
void myListBox::replaceRows(std::vector<Row> rows, std::unique_ptr<RowBlock> block) {
    const int before = ListIndex();
    // The selection goes with the rows; the model's reset clears it quietly.
    selectionModel()->clear();
    Model::Replaced old = mModel->replace(std::move(rows), std::move(block));
    bury(std::move(old.rows), std::move(old.block), size_t(RowCount()));
    mLastIndex = RowCount() - 1;
    // The clear() above may have reported the loss of the selection already; reportSelection()
    // compares with the last reported index, so it does not emit a second time.
    if (before != -1 || mReportedIndex != -1)
        reportSelection();
}

// The rows a reload replaced are freed a slice at a time while the program
// waits for the user: freeing 100,000 rows of strings takes about as long as
// filling them, and a keystroke should not wait for the rows it threw away.
// When the list has grown back to at least the rows it replaced (a search
// returning to the full list), the memory the replaced rows held is handed
// back to the system once the user pauses (kHandBackMs without a fill), so
// that repeated searches leave the process no larger. Until then, and while
// a list narrows, the memory stays for the next keystroke's rows: taking
// fresh pages from the system costs more than filling them.
void myListBox::bury(std::vector<Row> rows, std::unique_ptr<RowBlock> block, size_t shown) {
    // `count` is what was thrown away, `shown` what the list holds now. The running total lets
    // many small refills add up until giving memory back is worthwhile; a list that has just
    // become shorter does not ask for it.
    const size_t count = rows.size() + (block ? block->rowCount() : 0);
    mFreedSinceTrim += count;
    if (shown >= count && mFreedSinceTrim >= kSweepSlice)
        mTrimPending = true;
    if (count >= kSweepSlice) {
        if (!rows.empty())
            mGraveyard.push_back(std::move(rows));
        if (block)
            mBlockGraveyard.push_back(std::move(block));
    } // a small list: freed at once, here
    if (mGraveyard.empty() && mBlockGraveyard.empty() && !mTrimPending)
        return;
    // Made on first need, so lists that never hold many rows carry no timer. An interval of 0 runs
    // sweep() once per pass of the event loop, between the user's events.
    if (!mSweeper) {
        mSweeper = new QTimer(this);
        mSweeper->setInterval(0);
        Guard::connect(mSweeper, &QTimer::timeout, this, &myListBox::sweep);
    }
    mSweeper->start();
}

void myListBox::sweep() {
    // A block is a few large pieces: freed at once.
    mBlockGraveyard.clear();
    for (size_t freed = 0; !mGraveyard.empty() && freed < kSweepSlice;) {
        std::vector<Row>& rows = mGraveyard.back();
        // Takes rows from the end, where erasing moves nothing. With a slice of 5 and buried
        // vectors of 3 and 4 rows, the first pass frees the 4 and one of the 3, and the next pass
        // frees the remaining 2.
        const size_t slice = std::min(rows.size(), kSweepSlice - freed);
        rows.erase(rows.end() - std::ptrdiff_t(slice), rows.end());
        freed += slice;
        if (rows.empty())
            mGraveyard.pop_back();
    }
    // The timer repeats, so returning here without stopping it is what brings the next slice.
    if (!mGraveyard.empty())
        return;
    if (mTrimPending) {
        // Each fill's sweep starts the pause again.
        if (!mHandBack) {
            mHandBack = new QTimer(this);
            mHandBack->setObjectName(QStringLiteral("handBack"));
            mHandBack->setSingleShot(true);
            Guard::connect(mHandBack, &QTimer::timeout, this, &myListBox::handBack);
        }
        // The start is noted by the same clock that handBack() reads later, since the timer's own
        // idea of the interval is not relied on. Starting a timer that is already running begins
        // its wait anew.
        mPauseFrom = pauseClock();
        mHandBack->start(kHandBackMs);
    }
    mSweeper->stop();
}

void myListBox::handBack() {
    if (!mGraveyard.empty() || !mBlockGraveyard.empty())
        return; // the sweep is not through; it starts the pause again
    // A timer may fire a little early: the clock decides (a clock set back
    // ends the pause).
    const qint64 paused = pauseClock() - mPauseFrom;
    if (paused >= 0 && paused < kHandBackMs) {
        // Waits for just the missing part: if the timer fires 5 ms early, it is set again for 5 ms
        // and not for the whole pause.
        mHandBack->start(int(kHandBackMs - paused));
        return;
    }
    // Both marks are reset together, so the next request needs a full slice of newly freed rows
    // before memory is handed back again.
    mTrimPending = false;
    mFreedSinceTrim = 0;
    RowBlock::releaseSpareChunks();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

qint64 myListBox::pauseClock() const {
    // A clock set from outside takes precedence, which lets the pause be run through without
    // waiting. Otherwise a steady clock is used, so a change of the system's time does not matter.
    if (mPauseClock)
        return mPauseClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Counts the replaced rows that still wait for sweep(), in both forms. Small lists are freed
// directly in bury() and never appear here.
size_t myListBox::rowsToFree() const {
    size_t rows = 0;
    for (const std::vector<Row>& buried : mGraveyard)
        rows += buried.size();
    for (const auto& block : mBlockGraveyard)
        rows += block->rowCount();
    return rows;
}

int myListBox::RowCount() const {
    return mModel->count();
}

int myListBox::LastIndex() const {
    return mLastIndex;
}

QString myListBox::Cell(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return mModel->cell(row, column);
}

void myListBox::setCell(int row, int column, const QString& text) {
    checkRow(row);
    checkColumn(column);
    // Turns a block into rows at the first call. A row with 1 cell that gets a text in column 3 is
    // filled up to 4 cells, with columns 1 and 2 empty.
    QStringList& cells = mModel->stored(row).cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    mModel->cellChanged(row, column);
}

QVariant myListBox::RowTag(int row) const {
    checkRow(row);
    return mModel->rowTag(row);
}

void myListBox::setRowTag(int row, const QVariant& tag) {
    checkRow(row);
    // Tags are not shown, so no signal is sent to the view.
    mModel->stored(row).tag = tag;
}

QVariant myListBox::CellTag(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return mModel->cellTag(row, column);
}

void myListBox::setCellTag(int row, int column, const QVariant& tag) {
    checkRow(row);
    checkColumn(column);
    QVariantList& tags = mModel->stored(row).cellTags;
    while (tags.size() <= column)
        tags.append(QVariant());
    tags[column] = tag;
}

QString myListBox::CellHelpTag(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return mModel->helpTag(row, column);
}

void myListBox::setCellHelpTag(int row, int column, const QString& help) {
    checkRow(row);
    checkColumn(column);
    QStringList& tags = mModel->stored(row).helpTags;
    while (tags.size() <= column)
        tags.append(QString());
    // The view asks for help texts only when a tool tip is due, so the new text is found then and
    // needs no signal.
    tags[column] = help;
}

bool myListBox::CellCheck(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return mModel->checkedAt(row, column);
}

void myListBox::setCellCheck(int row, int column, bool checked) {
    checkRow(row);
    checkColumn(column);
    // checkColumn() alone is not enough: a list may have more columns than a row has bits. In a
    // column of another type the state is stored but not drawn.
    if (column >= Model::kMaxCheckColumns)
        throw OutOfBoundsError(
            QStringLiteral("%1: no check boxes in column %2").arg(objectName()).arg(column));
    mModel->setChecked(row, column, checked);
}

// --- Selection

int myListBox::ListIndex() const {
    // Asks for the selection and not for the current index, because a row can remain current
    // without being selected. Single selection makes the first range the only one.
    const QItemSelection selection = selectionModel()->selection();
    return selection.isEmpty() ? -1 : selection.first().top();
}

void myListBox::setListIndex(int row) {
    if (row == -1) {
        selectionModel()->clear();
        return;
    }
    checkRow(row);
    const QModelIndex index = mModel->index(row, 0);
    // Goes through the selection model, so a choice made in code is reported by Change() like one
    // made by the user. The row is also scrolled into view.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

bool myListBox::RequiresSelection() const {
    return mRequiresSelection;
}

// Stores the wish only and selects nothing. It takes effect in pressOnEmptyPart(); code can still
// clear the selection.
void myListBox::setRequiresSelection(bool required) {
    mRequiresSelection = required;
}

void myListBox::reportSelection() {
    const int now = ListIndex();
    if (now != mReportedIndex) {
        // Noted before the signal goes out: a receiver that selects another row comes back in here
        // and must be compared with the new index, not with the old one.
        mReportedIndex = now;
        Q_EMIT Change();
    }
}

// --- Row height

int myListBox::DefaultRowHeight() const {
    return mRowHeight;
}

void myListBox::setDefaultRowHeight(int height) {
    // Zero and negative heights are ignored, because paintEvent() divides by this value and steps
    // down by it.
    if (height <= 0 || height == mRowHeight)
        return;
    mRowHeight = height;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// --- Sorting

int myListBox::HeadingIndex() const {
    return mHeadingIndex;
}

void myListBox::setHeadingIndex(int column) {
    if (column != -1)
        checkColumn(column);
    // Sets the column for the next Sort() and its arrow, but moves no row. -1 means no sort
    // column: the arrow disappears and Sort() does nothing.
    mHeadingIndex = column;
    updateSortIndicator();
}

Qt::SortOrder myListBox::SortDirection() const {
    return mSortDirection;
}

void myListBox::setSortDirection(Qt::SortOrder order) {
    mSortDirection = order;
    updateSortIndicator();
}

void myListBox::updateSortIndicator() {
    header()->setSortIndicatorShown(mHeadingIndex >= 0);
    header()->setSortIndicator(mHeadingIndex, mSortDirection);
}

void myListBox::headingClicked(int column) {
    // A second click on the same heading turns the direction round; another heading starts
    // ascending again.
    if (column == mHeadingIndex)
        mSortDirection =
            mSortDirection == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        mSortDirection = Qt::AscendingOrder;
    mHeadingIndex = column;
    updateSortIndicator();
    Sort();
}

namespace {

// The rows by rank, rows of one rank in their order.
std::vector<int> orderByRank(const std::vector<int>& rank, bool ascending) {
    std::vector<int> order(rank.size());
    // Needs at least one rank, and none below 0. Sort() leaves early with fewer than two rows, so
    // there is always a largest one.
    const int top = *std::max_element(rank.begin(), rank.end());
    // A counting sort, linear in the number of rows. After the sums below, start[r] is the first
    // position of rank r. Ranks {1, 0, 1} ascending give start {0, 1, 3} and the order {1, 0, 2}.
    std::vector<int> start(size_t(top) + 2, 0);
    for (const int r : rank)
        ++start[size_t(ascending ? r : top - r) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    // Rows are placed from first to last and each use moves the start on by one, which keeps rows
    // of equal rank in their old order. Descending mirrors the ranks instead of reversing the
    // result: {1, 0, 1} gives {0, 2, 1}, with row 0 still before row 2.
    for (size_t row = 0; row < rank.size(); ++row)
        order[size_t(start[size_t(ascending ? rank[row] : top - rank[row])]++)] = int(row);
    return order;
}

} // namespace

// Finds the new order first and moves the rows once at the end. The sort keys have precedence,
// then the comparing hook, then the texts. In all three ways rows that compare equal stay in their
// present order.
void myListBox::Sort() {
    const int column = mHeadingIndex;
    const int count = RowCount();
    if (column < 0 || column >= ColumnCount() || count < 2)
        return;

    // The texts' ranks are made on the first comparison that needs them:
    // a hook that orders every pair (a date column) needs none.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<int> ranks;
    const auto textRanks = [&]() -> const std::vector<int>& {
        if (ranks.empty()) {
            // `made` only has to live until the ranks are there, since they are plain numbers that
            // refer to no text.
            std::vector<QString> made;
            ranks = TextRanks(collator)(mModel->columnTexts(column, made));
        }
        return ranks;
    };

    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const bool ascending = mSortDirection == Qt::AscendingOrder;
    // The answer for row 0 decides for the whole column. If the hook declines it, the other ways
    // are tried; if it declines a later row, that row sorts as 0.
    if (double first = 0; mSortKey && mSortKey(0, column, first)) {
        // One key per row, then numbers only.
        std::vector<double> numbers(size_t(count), 0.0);
        numbers[0] = first;
        for (int row = 1; row < count; ++row) {
            double key = 0;
            numbers[size_t(row)] = mSortKey(row, column, key) ? key : 0.0;
        }
        // Descending swaps the two sides of the comparison. Reversing an ascending result instead
        // would also turn round the order of equal rows.
        if (ascending)
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return numbers[size_t(b)] < numbers[size_t(a)]; });
    } else if (mCompareRows) {
        // The hook sees the rows as they stand before the sort: nothing
        // moves until the order is known.
        const auto compare = [&](int row1, int row2) {
            int result = 0;
            if (mCompareRows(row1, row2, column, result))
                return result;
            const std::vector<int>& rank = textRanks();
            return rank[size_t(row1)] - rank[size_t(row2)];
        };
        // A hook that leaves this column to the texts (or agrees with them)
        // is asked once per neighbouring pair of the texts' order instead of
        // for every comparison of a sort: where each pair stands in order,
        // equal rows in their old order, that is the sorted order.
        bool sorted = false;
        // One probe with the first two rows tells whether the short way is worth trying. A hook
        // that decides this pair most likely decides others too, and then the normal sort below
        // runs.
        if (int result = 0; !mCompareRows(order[0], order[1], column, result)) {
            std::vector<int> byText = orderByRank(textRanks(), ascending);
            sorted = true;
            for (size_t i = 1; sorted && i < byText.size(); ++i) {
                const int before = byText[i - 1];
                const int after = byText[i];
                const int order2 = ascending ? compare(before, after) : compare(after, before);
                // Equal neighbours must also stand in their old order, as a stable sort would
                // leave them. One pair out of place discards the whole attempt, and the sort
                // starts from the untouched `order`.
                sorted = order2 < 0 || (order2 == 0 && before < after);
            }
            if (sorted)
                order.swap(byText);
        }
        if (!sorted) {
            if (ascending)
                std::stable_sort(order.begin(), order.end(),
                                 [&](int a, int b) { return compare(a, b) < 0; });
            else
                std::stable_sort(order.begin(), order.end(),
                                 [&](int a, int b) { return compare(b, a) < 0; });
        }
    } else {
        order = orderByRank(textRanks(), ascending);
    }
    mModel->reorder(order);
    // The selected record keeps its selection but may stand in another place, and that move sends
    // no signal of its own. With order {2, 0, 1} a selected row 0 is now reported as 1.
    reportSelection();
}

// --- Positions

int myListBox::RowFromXY(int x, int y) const {
    // Callers give positions within the whole list, heading included; the rows are laid out in the
    // viewport below it. A point on the heading or below the last row gives -1.
    const QPoint at = viewport()->mapFrom(this, QPoint(x, y));
    if (!viewport()->rect().contains(at))
        return -1;
    const QModelIndex index = indexAt(at);
    return index.isValid() ? index.row() : -1;
}

int myListBox::ColumnFromXY(int x, int y) const {
    const QPoint at = viewport()->mapFrom(this, QPoint(x, y));
    // Only the horizontal position is tested, so a point on the heading or below the last row
    // still has a column. Right of the last column the header itself answers -1.
    if (at.x() < 0 || at.x() >= viewport()->width())
        return -1;
    return header()->logicalIndexAt(at.x());
}

// --- Hooks

void myListBox::setKeyDownHook(KeyDownHook hook) {
    // This hook and the ones below are optional: each is tested before it is called, so an empty
    // one restores the list's own behaviour.
    mKeyDown = std::move(hook);
}
void myListBox::setCompareRowsHook(CompareRowsHook hook) {
    mCompareRows = std::move(hook);
}
void myListBox::setSortKeyHook(SortKeyHook hook) {
    mSortKey = std::move(hook);
}
void myListBox::setConstructContextualMenuHook(ConstructContextualMenuHook hook) {
    mConstructContextualMenu = std::move(hook);
}
void myListBox::setContextualMenuActionHook(ContextualMenuActionHook hook) {
    mContextualMenuAction = std::move(hook);
}
void myListBox::setCellClickHook(CellClickHook hook) {
    mCellClick = std::move(hook);
}
void myListBox::setCellTextPaintHook(CellTextPaintHook hook) {
    mCellTextPaint = std::move(hook);
    // The cells look different with another painter, or without one, so they are drawn again at
    // once.
    viewport()->update();
}
void myListBox::setMouseDownHook(MouseDownHook hook) {
    mMouseDown = std::move(hook);
}
void myListBox::setMouseUpHook(MouseUpHook hook) {
    mMouseUp = std::move(hook);
}

// --- Appearance

QColor myListBox::shadingColor(bool dark) {
    return dark ? QColor(0x0C, 0x09, 0x05) : QColor(0xF3, 0xF6, 0xFA);
}

bool myListBox::isDarkAppearance() {
    if (const auto* application = qobject_cast<const App*>(QCoreApplication::instance()))
        return application->isMacOSDarkMode();
    // Without the program's application object (tests, tools) the same rule.
    return QApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}

void myListBox::paintEvent(QPaintEvent* event) {
    Guard::run([&] {
        {
            // Every even row position is shaded, whether it holds a row or not:
            // the empty part below the last row continues the stripes.
            QPainter painter(viewport());
            const QColor shade = shadingColor(isDarkAppearance());
            const QRect area = event->rect();
            const int height = mRowHeight;
            const int offset = verticalOffset();
            // Starts at the row position that holds the top of the area: with height 20 and an
            // offset of 50 that is row 2, drawn from -10. Counting from the scrolled start keeps
            // the stripes fixed to their rows.
            for (int row = std::max(0, (area.top() + offset) / height);; ++row) {
                const int top = row * height - offset;
                if (top > area.bottom())
                    break;
                if (row % 2 == 0)
                    painter.fillRect(QRect(area.left(), top, area.width(), height), shade);
            }
        }
        QTreeView::paintEvent(event);
    });
}

void myListBox::resizeEvent(QResizeEvent* event) {
    Guard::run([&] {
        QTreeView::resizeEvent(event);
        // Comes after the base class, because percent and star columns are worked out from the
        // viewport's new width.
        applyColumnWidths();
    });
}

// --- Keys and mouse

void myListBox::keyPressEvent(QKeyEvent* event) {
    Guard::run([&] {
        // The owner sees each key first, and true ends the matter: neither opening, nor moving,
        // nor type-ahead follows.
        if (mKeyDown && mKeyDown(event)) {
            event->accept();
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Without a selected row there is nothing to open, and the key goes on to the tree
            // view.
            if (const int row = ListIndex(); row >= 0) {
                event->accept();
                Q_EMIT openRequested(row);
                return;
            }
            break;
        default:
            break;
        }
        QTreeView::keyPressEvent(event);
    });
}

bool myListBox::pressTaken(QMouseEvent* event) {
    // Both marks belong to one press, so they are cleared here, in case the release of an earlier
    // press never arrived. Claimed means that the mouse-down hook took the press and will be told
    // of its release; taken means that the release is merely swallowed.
    mPressClaimed = false;
    mPressTaken = false;
    const QPoint at = event->position().toPoint();
    if (mMouseDown && mMouseDown(viewport()->mapTo(this, at))) {
        mPressClaimed = true;
        return true;
    }
    if (mCellClick && event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(at);
        if (index.isValid() &&
            mCellClick(index.row(), index.column(), at - visualRect(index).topLeft())) {
            mPressTaken = true;
            return true;
        }
    }
    return false;
}

void myListBox::mousePressEvent(QMouseEvent* event) {
    Guard::run([&] {
        // QTreeView passes the second press of a double-click on another row
        // back here; the hooks have seen it already.
        if (!mInDoubleClick && pressTaken(event)) {
            event->accept();
            return;
        }
        if (pressOnEmptyPart(event)) {
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    });
}

// True means that the press is finished and must not reach the tree view. False covers two cases:
// a press on a row or with another button, and one on the empty part that has just cleared the
// selection.
bool myListBox::pressOnEmptyPart(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || indexAt(event->position().toPoint()).isValid())
        return false;
    if (mRequiresSelection) {
        mPressTaken = true; // nor may the release clear it
        return true;
    }
    selectionModel()->clear();
    return false;
}

void myListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    Guard::run([&] {
        // The hooks are asked first; the empty part is looked at only if they decline. The base
        // class runs only if neither took the press.
        if (pressTaken(event) || pressOnEmptyPart(event)) {
            event->accept();
        } else {
            // Keeps mousePressEvent() from asking the hooks a second time if the base class calls
            // it for this same press.
            mInDoubleClick = true;
            QTreeView::mouseDoubleClickEvent(event);
            mInDoubleClick = false;
        }
        // Only a press claimed by the mouse-down hook prevents the opening; one taken by the cell
        // hook does not. The row is read after the press was handled, so it is the one selected by
        // now.
        if (event->button() == Qt::LeftButton && !mPressClaimed) {
            if (const int row = ListIndex(); row >= 0)
                Q_EMIT openRequested(row);
        }
    });
}

void myListBox::mouseMoveEvent(QMouseEvent* event) {
    Guard::run([&] {
        // A press that a hook has taken must not select rows while the mouse is dragged, so its
        // moves are kept from the tree view.
        if (mPressClaimed || mPressTaken) {
            event->accept();
            return;
        }
        QTreeView::mouseMoveEvent(event);
    });
}

void myListBox::mouseReleaseEvent(QMouseEvent* event) {
    Guard::run([&] {
        if (mPressClaimed) {
            // Cleared before the hook runs, so the press is over even if the hook opens a window
            // or does not return normally.
            mPressClaimed = false;
            if (mMouseUp)
                mMouseUp(viewport()->mapTo(this, event->position().toPoint()));
            event->accept();
            return;
        }
        if (mPressTaken) {
            mPressTaken = false;
            event->accept();
            return;
        }
        QTreeView::mouseReleaseEvent(event);
    });
}

void myListBox::contextMenuEvent(QContextMenuEvent* event) {
    Guard::run([&] {
        if (!mConstructContextualMenu) {
            event->ignore();
            return;
        }
        event->accept();
        const QModelIndex index = indexAt(event->pos());
        QMenu menu(this);
        // The hook fills the menu and may refuse it by answering false; a menu left empty is not
        // shown either. A click beside the rows passes -1 as the row, so the owner can still offer
        // entries that need none.
        if (!mConstructContextualMenu(&menu, index.isValid() ? index.row() : -1,
                                      viewport()->mapTo(this, event->pos())) ||
            menu.isEmpty())
            return;
        // Returns only when the menu is closed, with null if nothing was chosen. The action is
        // handed on while `menu` still exists, because actions added by the menu end with it.
        QAction* chosen = execContextMenu(&menu, event->globalPos());
        if (chosen && mContextualMenuAction)
            mContextualMenuAction(chosen);
    });
}

QAction* myListBox::execContextMenu(QMenu* menu, const QPoint& globalPos) {
    return menu->exec(globalPos);
}

// ---------------------------------------------------------------- dropped files

void myListBox::AcceptFileDrop(const FileType& type) {
    // Only the name is kept, once for each type; acceptsDrop() looks the type up anew at each drag
    // and passes over a name that is no longer known.
    if (!mDropTypes.contains(type.Name))
        mDropTypes.append(type.Name);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

QString myListBox::droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    // The first local file decides and later ones are not looked at; web links are skipped. An
    // empty answer means that there is no file to drop.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

bool myListBox::acceptsDrop(const QMimeData* data) const {
    const QString file = droppedFile(data);
    if (file.isEmpty())
        return false;
    for (const QString& name : mDropTypes) {
        const FileType* type = FileTypes::byName(name);
        if (type && (type->isAny() || type->covers(file)))
            return true;
    }
    return false;
}

void myListBox::dragEnterEvent(QDragEnterEvent* event) {
    Guard::run([&] {
        if (acceptsDrop(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    });
}

void myListBox::dragMoveEvent(QDragMoveEvent* event) {
    Guard::run([&] {
        // Asked again while the mouse moves over the list. The base class is left out, since it
        // would judge the drop by what the model accepts, and the model knows nothing of files.
        if (acceptsDrop(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    });
}

void myListBox::dropEvent(QDropEvent* event) {
    Guard::run([&] {
        if (!acceptsDrop(event->mimeData())) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        // Receivers get all the dragged data, not just the file that was tested. The data belongs
        // to the drag, so they must read it during the signal and not keep the pointer.
        Q_EMIT DropObject(event->mimeData());
    });
}
