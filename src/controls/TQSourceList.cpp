/*
 * Shows a tree of sections and nested items as a flat list of rows of equal height. Root holds the
 * tree and mRows just the texts of the visible rows; walk() ties the two together by counting
 * nodes in the order in which Rebuild() lays them out, so rows and tree agree once a change of the
 * tree is followed by its change of the rows. The selection is a row number, while
 * mLastItemClicked remembers the node, outlives a rebuild and keeps the same item from being
 * reported twice. Mouse input runs through press() to the Event_ methods, and painting looks up
 * the node by row number.
 */
#include "controls/TQSourceList.h"

#include "base/Guard.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

QColor rgb(unsigned value) {
    // Takes the colour apart by bytes, red first: 0x1C58AE gives 28, 88 and 174.
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Section names and the object name are compared without regard to case, so two sections cannot
// differ by case alone.
bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The first installed family of a list; the later ones keep the metrics (or
// at least the look) of the first where it is missing.
QString installedFamily(const QStringList& families) {
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    // With none installed the first name is returned all the same, and Qt picks a substitute for
    // it. The list must not be empty.
    return families.constFirst();
}

// The eject button's font: Lucida Grande, else a humanist sans serif that
// carries the eject symbol.
QString ejectFamily() {
    return installedFamily({QStringLiteral("Lucida Grande"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
}

// The badge's font: Arial, else a family with Arial's metrics.
QString badgeFamily() {
    return installedFamily({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Arimo"), QStringLiteral("Helvetica"),
                            QStringLiteral("DejaVu Sans")});
}

// Sizes are given as on the desktop the side bar was laid out for, where a
// point is a pixel: pixel sizes keep them fitting the 24-pixel rows.
void setText(QPainter& g, int size, bool bold) {
    // Changes size and weight of the painter's present font and keeps its family. Callers measure
    // with textHeight() afterwards, as the text position depends on the size set here.
    QFont font = g.font();
    font.setPixelSize(size);
    font.setBold(bold);
    g.setFont(font);
}

void setFamily(QPainter& g, const QString& family) {
    QFont font = g.font();
    font.setFamily(family);
    font.setFamilies({family});
    g.setFont(font);
}

int textHeight(const QPainter& g) {
    return QFontMetrics(g.font()).height();
}

void fillTriangle(QPainter& g, const std::array<int, 7>& points, const QColor& colour) {
    // Element 0 of the array is not read; the corners follow as x and y in turn from element 1.
    // The painter state is saved, so antialiasing does not reach the texts drawn after it.
    const QPolygon polygon(
        {QPoint(points[1], points[2]), QPoint(points[3], points[4]), QPoint(points[5], points[6])});
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPolygon(polygon);
    g.restore();
}

} // namespace

// ---------------------------------------------------------------- Colors

namespace {
// Qt 6.4 has no colour-scheme query: a dark window background is the sign,
// as for the application object.
bool darkAppearance() {
    return QApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}
} // namespace

QColor Colors::BottomBar_Fill() {
    return darkAppearance() ? rgb(0x191A1B) : rgb(0xBCBCBC);
}

QColor Colors::Listbox_RowAlternate_1() {
    return darkAppearance() ? rgb(0x1D1D1C) : rgb(0xEDF3FE);
}

// ---------------------------------------------------------------- creation

TQSourceList::TQSourceList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hover effects on rows and buttons need moves without a pressed button.
    viewport()->setMouseTracking(true);
    // Nothing needs to be erased beforehand, as painting fills the row positions down to the lower
    // edge itself.
    viewport()->setAutoFillBackground(false);
    // The tree exists from the start, so that an owner may fill the list
    // before it is first shown.
    Initialise();
}

TQSourceList::~TQSourceList() = default;

void TQSourceList::Initialise() {
    // Root is an invisible node above the sections. It gets no row, and walk() starts with its
    // children.
    Root = std::make_shared<TQSourceListItem>();
    Root->Name = QStringLiteral("root");
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDefaultRowHeight(kRowHeight);
    HasFocus = true;
}

void TQSourceList::Event_Open() {
    Q_EMIT Open();
}

bool TQSourceList::event(QEvent* event) {
    Guard::run([&] {
        if (event->type() == QEvent::Polish && !mOpened) {
            // Set before the owner's handler runs, so that polishing the widget again does not
            // fill the list a second time.
            mOpened = true;
            Event_Open();
        }
    });
    return QAbstractScrollArea::event(event);
}

QSize TQSourceList::sizeHint() const {
    return {208, 400};
}

// ---------------------------------------------------------------- errors

void TQSourceList::ResetErrors() {
    mErrorCode = kErrorNone;
    mErrorMessage.clear();
}

// Holds the latest error alone. Many lookups clear it, those made while painting included, so it
// has to be read directly after the call it belongs to.
void TQSourceList::setError(int code, const QString& message) {
    mErrorCode = code;
    mErrorMessage = message;
}

// ---------------------------------------------------------------- sections

int TQSourceList::SectionCount() {
    // Even this plain count clears the error. Methods that check a section by name therefore set
    // their own error after the check, not before it.
    ResetErrors();
    return int(Root->Children.size());
}

bool TQSourceList::SectionWithNameExists(const QString& name) {
    if (SectionCount() == 0)
        return false;
    return sectionNamed(name) != nullptr;
}

// Returns a shared pointer and leaves the error untouched, unlike GetSection(), which hands out a
// plain pointer that stays valid as long as something holds the node.
TQSourceListItemPtr TQSourceList::sectionNamed(const QString& name) const {
    for (const TQSourceListItemPtr& section : Root->Children) {
        if (sameText(section->Name, name))
            return section;
    }
    return nullptr;
}

TQSourceListItem* TQSourceList::GetSection(const QString& name) {
    ResetErrors();
    if (SectionWithNameExists(name))
        return sectionNamed(name).get();
    setError(kErrorNoSuchSection,
             QStringLiteral("There is no section named ") + quoted(name) + QLatin1Char('.'));
    return nullptr;
}

// ---------------------------------------------------------------- building

TQSourceListItemPtr TQSourceList::adopt(TQSourceListItem* node) {
    // A node that already belongs to shared pointers joins them; a second, separate owner would
    // delete it twice. A bare node is taken over here, so it must have been made with new. The
    // callers do this after their last check, which leaves a refused node with whoever passed it.
    if (TQSourceListItemPtr shared = node->weak_from_this().lock())
        return shared;
    return TQSourceListItemPtr(node);
}

bool TQSourceList::misplaced(const TQSourceListItem* node, const TQSourceListItem* parent) const {
    // Refuses a node that stands in a parent's list already, and one that is the intended parent
    // or lies above it. The latter would close a circle in which the walks do not end and the
    // shared pointers do not let go.
    if (node->IndexInParent() != -1)
        return true;
    for (const TQSourceListItem* above = parent; above; above = above->Parent()) {
        if (above == node)
            return true;
    }
    return false;
}

void TQSourceList::AppendSection(const QString& name, bool collapsible,
                                 bool allowChildDragReordering, bool noRow) {
    ResetErrors();
    if (name.isEmpty()) {
        setError(kErrorEmptySectionName, QStringLiteral("Section names cannot be nil."));
        return;
    }
    // Sections are found by their name, so an empty or a repeated one would leave a section that
    // cannot be addressed.
    if (SectionWithNameExists(name)) {
        setError(kErrorDuplicateSection,
                 QStringLiteral("Section names must be unique within a source list."));
        return;
    }
    auto section = std::make_shared<TQSourceListItem>();
    section->Name = name;
    section->Collapsible = collapsible;
    section->AllowChildDragReordering = allowChildDragReordering;
    section->SetExpanded(true); // a new section starts expanded, collapsible or not
    section->Level = 0;
    section->SetParent(Root.get());
    section->Section = true;
    // A new last section also belongs in the last row, so appending its name is enough and no
    // rebuild is needed; the selection stays. With noRow the tree is ahead of the rows until the
    // next Rebuild().
    Root->Children.append(section);
    if (!noRow)
        AddRow(name);
    mLastItemIndex = int(Root->Children.size()) - 1;
}

void TQSourceList::AppendItem(TQSourceListItem* item, const QString& sectionName, int Level1Index,
                              int Level2Index, bool skipRebuild) {
    ResetErrors();
    if (!item) {
        setError(kErrorNilItem, QStringLiteral("Unable to append the passed item as item = nil."));
        return;
    }
    if (item->Name.isEmpty()) {
        setError(kErrorInvalidItemName, QStringLiteral("Invalid item name."));
        return;
    }
    if (item->Icon.isNull()) {
        setError(kErrorNoIcon, QStringLiteral("You must specify an icon for this item."));
        return;
    }
    if (!SectionWithNameExists(sectionName)) {
        setError(kErrorNoSuchSection,
                 QStringLiteral("Unable to append the passed item to the section named ") +
                     quoted(sectionName) +
                     QStringLiteral(" as this section does not exist in the source list."));
        return;
    }
    const TQSourceListItemPtr section = sectionNamed(sectionName);

    TQSourceListItemPtr parent;
    int level = 1;
    // The indexes name the parent, not the new item's place: -1 and -1 append to the section at
    // level 1, 0 and -1 to its first child at level 2, 0 and 2 to the third child of that one at
    // level 3. The item goes to the end of the parent's children.
    if (Level1Index == -1 && Level2Index == -1) {
        parent = section;
    } else {
        if (Level1Index < 0 || Level1Index >= section->Children.size()) {
            setError(kErrorNoParentAtIndex, QStringLiteral("Invalid Level1Index parameter."));
            return;
        }
        const TQSourceListItemPtr child = section->Children.at(Level1Index);
        if (Level2Index == -1) {
            parent = child;
            level = 2;
        } else {
            if (Level2Index < 0 || Level2Index >= child->Children.size()) {
                setError(kErrorNoParentAtIndex, QStringLiteral("Invalid Level2Index parameter."));
                return;
            }
            parent = child->Children.at(Level2Index);
            level = 3;
        }
    }
    // The tree has not been touched up to here, so a refusal leaves both the list and the item as
    // they were.
    if (misplaced(item, parent.get())) {
        setError(kErrorItemInTree,
                 QStringLiteral(
                     "Unable to append the passed item as it is already part of a source list."));
        return;
    }

    item->Level = level;
    item->SetParent(parent.get());
    // An item at level 1 keeps the children it brings. Below that it is appended bare, its
    // children are dropped, and at level 3 it cannot be collapsed either.
    if (level == 1) {
        item->Collapsible = true;
    } else {
        item->Section = false;
        item->Collapsible = level == 2;
        item->Children.clear();
    }
    parent->Children.append(adopt(item));
    mLastItemIndex = int(parent->Children.size()) - 1;
    // Skipping lets an owner append many items and lay the rows out once at the end with
    // Rebuild(), which also clears the selection each time.
    if (!skipRebuild)
        Rebuild();
}

void TQSourceList::Rebuild() {
    if (!Root)
        return;
    // Dropping the rows takes the selection with it and raises NoSelection if there was one. The
    // node last reported stays remembered, so selecting it again after the rebuild does not report
    // it once more.
    DeleteAllRows();
    if (SectionCount() == 0)
        return;
    // Copied: an owner must not change the sections while they are laid out,
    // but a copy keeps the walk safe if it does.
    const QList<TQSourceListItemPtr> sections = Root->Children;
    for (const TQSourceListItemPtr& section : sections)
        AddToSourceList(section);
}

void TQSourceList::AddToSourceList(const TQSourceListItemPtr& node) {
    if (!node)
        return;
    // The row is added before the children are looked at, since ExpandRow() finds the node by its
    // row number. All nodes before it have their rows by then, so the number that the walk gives
    // is that of the row just added.
    AddRow(node->Name);
    if (node->Expanded())
        ExpandRow(RowNumberOfItem(node.get()));
}

// Works together with AddToSourceList(), each calling the other one level deeper. It adds the
// children's rows at the end of the list, which is right during a rebuild, when the expanded row
// is the last.
void TQSourceList::ExpandRow(int row) {
    const TQSourceListItemPtr item = itemAt(row);
    if (!item)
        return;
    item->SetExpanded(true);
    if (item->NumberOfChildren() > 0) {
        const QList<TQSourceListItemPtr> children = item->Children;
        for (const TQSourceListItemPtr& child : children)
            AddToSourceList(child);
    }
}

void TQSourceList::Clear() {
    // The item last clicked is still held by mLastItemClicked and survives this; nodes that nobody
    // else holds are destroyed.
    Root->Children.clear();
    Rebuild();
}

// ---------------------------------------------------------------- inserting and removing

void TQSourceList::InsertEmptySection(const QString& name, int index, bool collapsible) {
    ResetErrors();
    if (name.isEmpty()) {
        setError(kErrorEmptySectionName, QStringLiteral("Section names cannot be nil."));
        return;
    }
    if (SectionWithNameExists(name)) {
        setError(kErrorDuplicateSection,
                 QStringLiteral("Section names must be unique within a source list."));
        return;
    }
    // The number of sections is a valid index too and means the end.
    if (index < 0 || index > Root->Children.size()) {
        setError(kErrorInvalidIndex,
                 QStringLiteral("Cannot insert section as specified index is invalid."));
        return;
    }
    auto section = std::make_shared<TQSourceListItem>();
    section->Name = name;
    section->Collapsible = collapsible;
    section->SetExpanded(true);
    section->Level = 0;
    section->SetParent(Root.get());
    section->Section = true;
    Root->Children.insert(index, section);
    // The row is asked for once the section is in the tree, so expanded sections before it are
    // counted with their items. The section has no children, so a single row does, and an existing
    // selection moves along instead of being lost in a rebuild.
    InsertRow(RowNumberOfItem(section.get()), name);
    mLastItemIndex = index;
}

void TQSourceList::InsertSection(TQSourceListItem* section, int index) {
    ResetErrors();
    if (!section) {
        setError(kErrorNilItem,
                 QStringLiteral("Unable to insert the passed section as section = nil."));
        return;
    }
    if (section->Name.isEmpty()) {
        setError(kErrorEmptySectionName, QStringLiteral("Section names cannot be nil."));
        return;
    }
    if (SectionWithNameExists(section->Name)) {
        setError(kErrorDuplicateSection,
                 QStringLiteral("Section names must be unique within a source list."));
        return;
    }
    if (index < 0 || index > Root->Children.size()) {
        setError(kErrorInvalidIndex,
                 QStringLiteral("Cannot insert section as specified index is invalid."));
        return;
    }
    // Checked last, since the pointer is then known not to be null and the name to be free.
    if (misplaced(section, Root.get())) {
        setError(
            kErrorItemInTree,
            QStringLiteral(
                "Unable to insert the passed section as it is already part of a source list."));
        return;
    }
    section->Level = 0;
    section->SetParent(Root.get());
    section->Section = true;
    Root->Children.insert(index, adopt(section));
    mLastItemIndex = index;
    // The section may bring children with it, whose rows are needed as well; hence the full
    // rebuild, unlike for an empty section.
    Rebuild();
}

void TQSourceList::InsertItem(TQSourceListItem* item, const QString& sectionName, int Level1Index,
                              int Level2Index, int Level3Index) {
    ResetErrors();
    const TQSourceListItemPtr section = sectionNamed(sectionName);
    if (!section) {
        setError(kErrorNoSuchSection,
                 QStringLiteral("Unable to insert item as the section named ") +
                     quoted(sectionName) + QStringLiteral(" does not exist in the source list."));
        return;
    }
    if (!item) {
        setError(kErrorNilItem, QStringLiteral("Unable to insert the passed item as item = nil."));
        return;
    }
    if (item->Name.isEmpty()) {
        setError(kErrorInvalidItemName,
                 QStringLiteral("Unable to insert item as it's name is invalid"));
        return;
    }

    TQSourceListItemPtr parent;
    int position = 0;
    int level = 1;
    // Here the last index given is the new item's own place and may equal the number of children,
    // which appends. The indexes before it must name existing nodes. So 0, 2 and -1 insert at
    // place 2 below the section's first child, at level 2.
    if (Level2Index == -1) {
        if (Level1Index < 0 || Level1Index > section->Children.size()) {
            setError(kErrorInvalidIndex,
                     QStringLiteral("Unable to insert item as Level1Index is invalid."));
            return;
        }
        parent = section;
        position = Level1Index;
    } else {
        if (Level1Index < 0 || Level1Index >= section->Children.size()) {
            setError(kErrorNoParentAtIndex, QStringLiteral("Invalid Level1Index."));
            return;
        }
        const TQSourceListItemPtr child = section->Children.at(Level1Index);
        if (Level3Index == -1) {
            if (Level2Index < 0 || Level2Index > child->Children.size()) {
                setError(kErrorInvalidIndex,
                         QStringLiteral("Unable to insert item as Level2Index is invalid."));
                return;
            }
            parent = child;
            position = Level2Index;
            level = 2;
        } else {
            if (Level2Index < 0 || Level2Index >= child->Children.size()) {
                setError(kErrorNoItemAtIndex,
                         QStringLiteral("There is no item at the specified Level2Index."));
                return;
            }
            const TQSourceListItemPtr grandchild = child->Children.at(Level2Index);
            if (Level3Index < 0 || Level3Index > grandchild->Children.size()) {
                setError(kErrorInvalidIndex,
                         QStringLiteral("Unable to insert item as Level3Index is invalid."));
                return;
            }
            parent = grandchild;
            position = Level3Index;
            level = 3;
        }
    }
    if (misplaced(item, parent.get())) {
        setError(kErrorItemInTree,
                 QStringLiteral(
                     "Unable to insert the passed item as it is already part of a source list."));
        return;
    }
    // Sets level and parent alone; whether the item can collapse, and which children it has, stays
    // as the caller made it. An icon is not demanded either, and DrawItem() copes without one.
    item->Level = level;
    item->SetParent(parent.get());
    parent->Children.insert(position, adopt(item));
    Rebuild();
}

void TQSourceList::RemoveItem(TQSourceListItem* item) {
    ResetErrors();
    if (!item) {
        setError(kErrorNilItem,
                 QStringLiteral("Unable to remove item from source list as item = nil."));
        return;
    }
    if (item == Root.get()) {
        setError(kErrorRemoveRoot, QStringLiteral("You cannot remove the root item."));
        return;
    }
    // Searches the tree from Root and translates the result code into this list's error. The rows
    // are not laid out again here; Event_DragReorderRows() puts the node back at its new place
    // first and then rebuilds once.
    switch (Root->RemoveChild(item)) {
    case 0:
        break;
    case kErrorEmptyList:
        setError(kErrorEmptyList,
                 QStringLiteral("Unable to remove item as the source list is empty."));
        break;
    default:
        setError(kErrorItemNotInList,
                 QStringLiteral("Unable to remove item as it is not present in the source list."));
        break;
    }
}

void TQSourceList::RemoveItem(const QString& sectionName, int Level1Index, int Level2Index,
                              int Level3Index) {
    ResetErrors();
    const TQSourceListItemPtr section = sectionNamed(sectionName);
    if (!section) {
        setError(kErrorNoSuchSection,
                 QStringLiteral("Unable to remove item as the section named ") +
                     quoted(sectionName) + QStringLiteral(" does not exist in the source list."));
        return;
    }
    // The last index that is not -1 names the item to remove, and the ones before it its parents:
    // 1, -1, -1 removes the second item of the section, 1, 0, -1 the first child of that item. The
    // children go with it.
    if (Level2Index == -1) {
        if (Level1Index < 0 || Level1Index >= section->Children.size()) {
            setError(kErrorNoItemAtIndex,
                     QStringLiteral("There is no item at the specified Level1Index."));
            return;
        }
        section->Children.removeAt(Level1Index);
    } else {
        if (Level1Index < 0 || Level1Index >= section->Children.size()) {
            setError(kErrorNoParentAtIndex, QStringLiteral("Invalid Level1Index."));
            return;
        }
        const TQSourceListItemPtr child = section->Children.at(Level1Index);
        if (Level2Index < 0 || Level2Index >= child->Children.size()) {
            setError(kErrorNoItemAtIndex,
                     QStringLiteral("There is no item at the specified Level2Index."));
            return;
        }
        if (Level3Index == -1) {
            child->Children.removeAt(Level2Index);
        } else {
            const TQSourceListItemPtr grandchild = child->Children.at(Level2Index);
            if (Level3Index < 0 || Level3Index >= grandchild->Children.size()) {
                setError(kErrorNoItemAtIndex,
                         QStringLiteral("There is no item at the specified Level3Index."));
                return;
            }
            grandchild->Children.removeAt(Level3Index);
        }
    }
    Rebuild();
}

void TQSourceList::RemoveSection(const QString& name) {
    ResetErrors();
    for (qsizetype i = 0; i < Root->Children.size(); ++i) {
        if (sameText(Root->Children.at(i)->Name, name)) {
            // The loop is left right after the removal, as the remaining indexes have shifted.
            // Names are unique, so there is no second match to look for.
            Root->Children.removeAt(i);
            Rebuild();
            return;
        }
    }
    setError(kErrorNoSuchSection, QStringLiteral("Cannot remove section named ") + quoted(name) +
                                      QStringLiteral(" as it does not exist in the source list."));
}

// ---------------------------------------------------------------- rows and items

int TQSourceList::walk(const std::function<bool(const TQSourceListItemPtr&)>& stop) const {
    // Sections, their children, grandchildren and great-grandchildren: four
    // levels, each node followed by its children while it is expanded.
    int counter = -1;
    const std::function<bool(const TQSourceListItemPtr&, int)> visit =
        [&](const TQSourceListItemPtr& node, int depth) {
            // Counts a node before asking for it, so the first section is row 0. With an expanded
            // section of two items followed by another section, the second section is row 3.
            ++counter;
            if (stop(node))
                return true;
            // Children of a collapsed node have no rows and are passed over without counting. This
            // condition must match the one by which AddToSourceList() creates rows, or clicks and
            // painting would reach the wrong node.
            if (depth < 3 && !node->Children.isEmpty() && node->Expanded()) {
                for (const TQSourceListItemPtr& child : node->Children) {
                    if (visit(child, depth + 1))
                        return true;
                }
            }
            return false;
        };
    for (const TQSourceListItemPtr& section : Root->Children) {
        if (visit(section, 0))
            return counter;
    }
    // The node was not met: it is in another tree or hidden below a collapsed one.
    return -1;
}

TQSourceListItemPtr TQSourceList::itemAt(int row) {
    ResetErrors();
    // Checked against the rows, not the tree, so that a node whose row has not been added yet is
    // not handed out.
    if (row < 0 || row >= ListCount()) {
        setError(kErrorInvalidRow, QStringLiteral("ItemAtRowNumber: invalid row number"));
        return nullptr;
    }
    if (Root->Children.isEmpty())
        return nullptr;
    TQSourceListItemPtr found;
    int counter = -1;
    walk([&](const TQSourceListItemPtr& node) {
        // Counts along with the walk in the same order. The shared pointer returned keeps the node
        // alive even if a handler called later removes it from the tree.
        if (++counter != row)
            return false;
        found = node;
        return true;
    });
    return found;
}

TQSourceListItem* TQSourceList::ItemAtRowNumber(int row) {
    return itemAt(row).get();
}

int TQSourceList::RowNumberOfItem(const TQSourceListItem* item) {
    ResetErrors();
    // A null item sets an error, while an item that is merely hidden gives -1 without one.
    // InvalidateCell() takes that -1 as the whole list.
    if (!item) {
        setError(kErrorInvalidRow, QStringLiteral("RowNumberOfItem: item = nil."));
        return -1;
    }
    if (Root->Children.isEmpty())
        return -1;
    return walk([item](const TQSourceListItemPtr& node) { return node.get() == item; });
}

TQSourceListItem* TQSourceList::ItemUnderMouse() {
    // Negative coordinates mean that the pointer is outside, as Event_MouseExit() leaves them.
    if (MouseX < 0 || MouseY < 0)
        return nullptr;
    const int row = int(std::floor(double(MouseY) / double(mRowHeight)));
    if (row > ListCount() - 1)
        return nullptr;
    return ItemAtRowNumber(row);
}

TQSourceListItem* TQSourceList::selectedItem() {
    if (mListIndex == -1)
        return nullptr;
    TQSourceListItem* node = ItemAtRowNumber(mListIndex);
    if (!node)
        return nullptr;
    // A heading's row can be the current one by keyboard; it counts as a selection just when
    // sections are selectable.
    if (node->Section && !SelectableSections)
        return nullptr;
    return node;
}

bool TQSourceList::SelectItem(TQSourceListItem* item) {
    const int row = RowNumberOfItem(item);
    // An item below a collapsed node has no row: the answer is false and the present selection
    // stays.
    if (row < 0 || row >= ListCount())
        return false;
    if (row != mListIndex) {
        setListIndex(row);
        return true;
    }
    // The row stands selected after a click whose page was not shown (or an
    // item of the same row was reported otherwise): its item is reported now
    // unless it was the last one.
    ++mSelectionRequests;
    if (item != mLastItemClicked.get())
        Event_Change();
    return true;
}

void TQSourceList::SelectItemQuietly(TQSourceListItem* item) {
    // Counted as a request, so that a click whose handler calls this is not followed by press()
    // selecting the clicked row over it.
    ++mSelectionRequests;
    const int row = RowNumberOfItem(item);
    // Only a node of the tree is remembered; it is remembered first, so that
    // the selection of its row reports nothing.
    if (TQSourceListItemPtr node = item ? item->weak_from_this().lock() : nullptr; node)
        mLastItemClicked = node;
    // Goes round setListIndex(), since the request is counted already. A hidden item or nullptr
    // removes the selection, and that does raise NoSelection if a row was selected.
    changeSelection(row >= 0 && row < ListCount() ? row : -1);
}

// ---------------------------------------------------------------- expanding and collapsing

void TQSourceList::setSectionStore(SectionStore store) {
    mSectionStore = std::move(store);
}

void TQSourceList::ExpandSection(const QString& name) {
    ResetErrors();
    if (!SectionWithNameExists(name)) {
        setError(kErrorNoSuchSection,
                 QStringLiteral("Unable to expand section ") + quoted(name) +
                     QStringLiteral(" as there is no section with this name in the source list."));
        return;
    }
    const TQSourceListItemPtr section = sectionNamed(name);
    // The order matters to handlers: the rows are laid out anew before the signal, so row numbers
    // asked for in a handler are the new ones. The store comes last and gets the name as the
    // section spells it, not as the caller did.
    section->SetExpanded(true);
    Rebuild();
    Q_EMIT ExpandedItem(section.get());
    if (mSectionStore)
        mSectionStore(section->Name, true);
}

void TQSourceList::CollapseSection(const QString& name) {
    ResetErrors();
    if (!SectionWithNameExists(name)) {
        setError(kErrorNoSuchSection,
                 QStringLiteral("Unable to collapse section ") + quoted(name) +
                     QStringLiteral(" as there is no section with this name in the source list."));
        return;
    }
    const TQSourceListItemPtr section = sectionNamed(name);
    // Only collapsing asks for this; a section that cannot collapse may still be expanded.
    if (!section->Collapsible) {
        setError(kErrorNotCollapsible, QStringLiteral("Section ") + quoted(name) +
                                           QStringLiteral(" is not collapsible."));
        return;
    }
    section->SetExpanded(false);
    Rebuild();
    Q_EMIT CollapsedItem(section.get());
    if (mSectionStore)
        mSectionStore(section->Name, false);
}

// The node that a section name and one or two level indexes name, or nullptr
// (with the error set) when there is none.
TQSourceListItemPtr TQSourceList::nodeAtIndex(const QString& name, int Level1Index,
                                              int Level2Index) {
    ResetErrors();
    if (!SectionWithNameExists(name)) {
        setError(kErrorNoSuchSection, QStringLiteral("There is no section named ") + quoted(name) +
                                          QStringLiteral(" in the source list."));
        return nullptr;
    }
    const TQSourceListItemPtr section = sectionNamed(name);
    if (Level1Index < 0 || Level1Index >= section->Children.size()) {
        setError(kErrorInvalidIndex, QStringLiteral("Invalid Level1Index."));
        return nullptr;
    }
    TQSourceListItemPtr target = section->Children.at(Level1Index);
    if (Level2Index != -1) {
        if (Level2Index < 0 || Level2Index >= target->Children.size()) {
            setError(kErrorInvalidIndex, QStringLiteral("Invalid Level1Index."));
            return nullptr;
        }
        target = target->Children.at(Level2Index);
    }
    return target;
}

void TQSourceList::ExpandItemAtIndex(bool flag, const QString& name, int Level1Index,
                                     int Level2Index) {
    const TQSourceListItemPtr target = nodeAtIndex(name, Level1Index, Level2Index);
    if (!target)
        return;
    // With the flag set the children are expanded as well. Unlike the methods that take a row,
    // this one raises no signal.
    target->SetExpanded(true);
    if (flag)
        target->ExpandChildren();
    Rebuild();
}

void TQSourceList::CollapseItemAtIndex(bool flag, const QString& name, int Level1Index,
                                       int Level2Index) {
    const TQSourceListItemPtr target = nodeAtIndex(name, Level1Index, Level2Index);
    if (!target)
        return;
    target->SetExpanded(false);
    if (flag)
        target->CollapseChildren();
    Rebuild();
}

void TQSourceList::ExpandItemAtRow(int row) {
    // Holds the node across the rebuild, which renumbers the rows; afterwards the row number may
    // belong to another node. For an invalid row the signal still goes out with nullptr, so
    // handlers have to expect that.
    const TQSourceListItemPtr item = itemAt(row);
    if (item)
        item->SetExpanded(true);
    Rebuild();
    Q_EMIT ExpandedItem(item.get());
}

void TQSourceList::CollapseItemAtRow(int row) {
    // The counterpart of ExpandItemAtRow(): the node is fetched before its children's rows vanish,
    // and an invalid row raises the signal with nullptr here too.
    const TQSourceListItemPtr item = itemAt(row);
    if (item)
        item->SetExpanded(false);
    Rebuild();
    Q_EMIT CollapsedItem(item.get());
}

std::array<int, 7> TQSourceList::ExpandedDisclosedTriangle(int x) const {
    // The corners after the unused first element, pointing down. For x = 16 they are (19, 6), (27,
    // 6) and (23, 14), which is the area that Event_CellClick() tests for an item with that
    // indent.
    return {0, x + 3, 6, x + 11, 6, x + 7, 14};
}

std::array<int, 7> TQSourceList::CollapsedDisclosedTriangle(int x) const {
    // Points to the right within the same box of 8 by 8 as the expanded form, so one click zone
    // serves both.
    return {0, x + 3, 6, x + 3, 14, x + 11, 10};
}

// ---------------------------------------------------------------- selection, focus, pointer

QString TQSourceList::EjectIcon() const {
    return QString(QChar(0x23CF));
}

void TQSourceList::Event_Change() {
    const int row = mListIndex;
    if (row == -1) {
        Q_EMIT NoSelection();
        return;
    }
    const TQSourceListItemPtr item = itemAt(row);
    // An unselectable heading can become the current row, but the owner is told that nothing is
    // selected.
    if (!item || (item->Section && !SelectableSections)) {
        Q_EMIT NoSelection();
        return;
    }
    // Reports an item when it differs from the last one reported or clicked. Methods that must not
    // cause a report set mLastItemClicked before they change the row.
    if (item != mLastItemClicked) {
        mLastItemClicked = item;
        Q_EMIT SelectedItem(item.get());
    }
}

void TQSourceList::Event_DoubleClick() {
    // The item comes from the press that Qt's double click begins with. The local pointer keeps it
    // alive while handlers run.
    if (const TQSourceListItemPtr item = mLastItemClicked)
        Q_EMIT DoubleClickedItem(item.get());
}

void TQSourceList::Event_GotFocus() {
    HasFocus = true;
    // The highlight colours depend on HasFocus, so the rows are painted again in both directions
    // of the change.
    for (int row = 0; row < ListCount(); ++row)
        InvalidateCell(row, 0);
    Q_EMIT GotFocus();
}

void TQSourceList::Event_LostFocus() {
    HasFocus = false;
    for (int row = 0; row < ListCount(); ++row)
        InvalidateCell(row, 0);
    Q_EMIT LostFocus();
}

bool TQSourceList::Event_MouseDown(int x, int y) {
    Q_UNUSED(x)
    Q_UNUSED(y)
    const TQSourceListItem* item = ItemUnderMouse();
    // True ends the click here, so such a press neither reaches Event_CellClick() nor starts a
    // drag.
    if (!item || (item->Section && !item->Collapsible)) {
        // Empty space and fixed headings keep (or bring back) the selection
        // of the item reported last.
        setListIndex(RowNumberOfItem(mLastItemClicked.get()));
        return true;
    }
    return false;
}

void TQSourceList::Event_MouseEnter() {
    InvalidateCell(RowNumberOfItem(ItemUnderMouse()), 0);
    Q_EMIT MouseEnter();
}

void TQSourceList::Event_MouseExit() {
    // The row is looked up while the position is still known. The coordinates are then set to -1,
    // and as painting comes later, it finds no item under the pointer and draws no hover effect.
    InvalidateCell(RowNumberOfItem(ItemUnderMouse()), 0);
    MouseX = -1;
    MouseY = -1;
    Q_EMIT MouseExit();
}

void TQSourceList::Event_MouseMove(int x, int y) {
    MouseX = x;
    MouseY = y;
    const int row = int(std::floor(double(y) / double(mRowHeight)));
    if (row >= 1 && row <= ListCount() - 1) {
        // Both, also for the same row: the buttons' hover depends on x too.
        InvalidateCell(LastRowInvalidated, 0);
        InvalidateCell(row, 0);
        LastRowInvalidated = row;
    }
    Q_EMIT MouseMove(x, y);
}

bool TQSourceList::Event_DragRow(int row) {
    // Held as a shared pointer, since the drop takes the item out of the tree before it is put
    // back.
    ItemBeingDragged = itemAt(row);
    Q_EMIT DraggingItem(ItemBeingDragged.get());
    return true;
}

// ---------------------------------------------------------------- clicks

int TQSourceList::disclosureIndent(int level) const {
    // The offset in pixels by which a level moves to the right. In styles 0 and 1 the first item
    // level stands flush with its section, in style 2 it is set in by 15. Click zones and drawing
    // both take it from here, so a change moves them together.
    if (Style == 0 || Style == 1) {
        switch (level) {
        case 2:
            return 16;
        case 3:
            return 32;
        default:
            return 0;
        }
    }
    if (Style == 2) {
        switch (level) {
        case 1:
            return 15;
        case 2:
            return 29;
        case 3:
            return 45;
        default:
            return 0;
        }
    }
    return 0;
}

int TQSourceList::itemIndent(int level) const {
    // The same steps place the item's triangle, icon and name.
    return disclosureIndent(level);
}

void TQSourceList::releaseRow(int row) {
    // Undoes the selection for clicks that worked a control in the row; the second call repaints a
    // row that was not selected.
    setSelected(row, false);
    InvalidateCell(row, 0);
}

bool TQSourceList::Event_CellClick(int row, int column, int x, int y) {
    Q_UNUSED(column)
    const TQSourceListItemPtr item = itemAt(row);
    if (!item) {
        Q_EMIT NoSelection();
        return false;
    }
    // Remembered before anything is reported. SelectedItem is raised directly below, and when
    // press() selects the row afterwards, Event_Change() finds the same item and does not report
    // it a second time.
    mLastItemClicked = item;
    const int indent = disclosureIndent(item->Level);
    const bool contextual = IsContextualClick();
    const int W = width();

    // Disclosure: the show/hide label, the triangle, the strip left of it.
    if (item->Collapsible && (!item->Section || Style == 1 || Style == 2)) {
        bool inTriangle = false;
        // At level 2 in style 0 the indent is 16, so the triangle answers from x = 19 to 27 and y
        // = 6 to 14; y is counted from the top of the row, not of the list.
        if (!item->Section)
            inTriangle = indent + 3 <= x && x <= indent + 11 && 6 <= y && y <= 14;
        else if (Style == 1)
            inTriangle = 3 <= x && x <= 11 && 6 <= y && y <= 14;
        else
            inTriangle = 9 <= x && x <= 17 && 6 <= y && y <= 14;
        if (inTriangle && !contextual) {
            // The state is switched first, which lays the rows out again and drops the selection.
            // True then tells press() not to select the row number, which by now stands in the new
            // layout.
            if (item->Expanded())
                CollapseItemAtRow(row);
            else
                ExpandItemAtRow(row);
            releaseRow(row);
            Q_EMIT NoSelection();
            return true;
        }
        // A click left of the triangle belongs to no item; it is used up without selecting.
        if (x <= indent) {
            releaseRow(row);
            Q_EMIT NoSelection();
            return true;
        }
    } else if (item->Collapsible && item->Section && Style == 0) {
        // Sections in style 0 carry a word instead of a triangle. In a list 208 wide it answers
        // from x = 147 to 202, and the click then goes on to the selection rules below.
        if (W - 62 < x && x < W - 5 && !contextual) {
            if (item->Expanded())
                CollapseSection(item->Name);
            else
                ExpandSection(item->Name);
        }
    }

    // The eject button.
    if (item->EjectButton && W - 21 < x && x < W - 5 && !contextual) {
        // The right edge comes first, because the custom button moves to the left when an eject
        // button is there. True keeps the row from being selected by this click.
        Q_EMIT ClickedEjectButton(item.get());
        releaseRow(row);
        return true;
    }

    // The custom button: one zone, picked by what else the row shows.
    if (item->Button && !item->ButtonImage.isNull() && item->ButtonActive && !contextual) {
        // Measured in logical pixels, so a picture of 32 device pixels at ratio 2 counts as 16. In
        // a list 208 wide such a button alone answers from x = 188 to 202, and beside an eject
        // button from 167 to 181. DrawCustomButton() uses the same offsets, and both have to
        // change together.
        const int bw = item->ButtonImage.deviceIndependentSize().toSize().width();
        bool hit = false;
        if (item->EjectButton) {
            hit = W - bw - 26 < x && x < W - 26;
        } else if (item->ShowBadge && item->BadgeCount >= 1) {
            const int badge = item->BadgeWidth();
            hit = W - bw - badge - 10 < x && x < W - badge - 10;
        } else {
            hit = W - bw - 5 < x && x < W - 5;
        }
        if (hit) {
            Q_EMIT ClickedButton(item.get());
            // The owner may want a button click to count as choosing the item too. Even then true
            // is returned, and press() does not move the selection to the row.
            if (ClickedButtonTriggerASelectedItem)
                Q_EMIT SelectedItem(item.get());
            else
                releaseRow(row);
            return true;
        }
    }

    // Selection and the context menu.
    if (item->Section && SelectableSections) {
        Q_EMIT SelectedItem(item.get());
        return false;
    }
    if (!item->Section && !contextual) {
        // False lets press() select the row, unless a handler of this signal has asked for a
        // selection itself.
        Q_EMIT SelectedItem(item.get());
        return false;
    }
    if (contextual) {
        // The owner gets the item first and may show its menu from the handler; afterwards the row
        // is left without a selection, and true keeps press() from setting one.
        Q_EMIT ContextualClickedItem(item.get());
        setSelected(row, false);
        setListIndex(-1);
        InvalidateCell(row, 0);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- drag reordering

bool TQSourceList::Event_DragReorderRows(int newPosition, int parentRow) {
    Q_UNUSED(parentRow)
    RowNumberOfItem(ItemBeingDragged.get());
    const TQSourceListItemPtr dragged = ItemBeingDragged;
    // From here on true means that the move is refused and the tree unchanged. An item may move
    // among its siblings only: target and item must share section, parent and level, and both the
    // section and the direct parent must allow it.
    if (!dragged || dragged->Section)
        return true;
    const TQSourceListItem* section = dragged->MySection();
    if (!section || !section->AllowChildDragReordering)
        return true;
    TQSourceListItem* parent = dragged->Parent();
    if (!parent || !parent->AllowChildDragReordering)
        return true;
    const TQSourceListItemPtr target = itemAt(newPosition);
    if (!target || target == dragged)
        return true;
    if (target->MySection() != section)
        return true;
    if (target->Parent() != parent)
        return true;
    if (target->Level != dragged->Level || target->IndexInParent() == -1)
        return true;

    // The target's place is read before the removal shifts it, and the item then takes that place
    // in either direction. Of four siblings, dragging place 0 onto 2 puts it behind the old
    // target, dragging 3 onto 1 puts it before. The limit keeps the index inside the list, which
    // is one shorter by then.
    const int index = target->IndexInParent();
    RemoveItem(dragged.get());
    parent->Children.insert(qMin<qsizetype>(index, parent->Children.size()), dragged);
    // Let go before the rebuild, whose handlers then find no drag pending.
    ItemBeingDragged.reset();
    Rebuild();
    return false;
}

// ---------------------------------------------------------------- painting

bool TQSourceList::isSideBar() const {
    // The look hangs on the widget's object name; renaming the widget switches it to the plain
    // list colours and to the highlight painted by paintEvent().
    return sameText(objectName(), QStringLiteral("NavigationList"));
}

bool TQSourceList::isDark() const {
    return darkAppearance();
}

bool TQSourceList::IsActive() const {
    return isActiveWindow();
}

bool TQSourceList::isFocusedLook() const {
    // The stronger highlight needs all three: an active window, an enabled list and the focus.
    return IsActive() && isEnabled() && HasFocus;
}

bool TQSourceList::Event_CellBackgroundPaint(QPainter& g, int row, int column) {
    const bool sideBar = isSideBar();
    const bool dark = isDark();
    QColor fill;
    if (sideBar) {
        if (!dark)
            fill = rgb(0xD1D7DF);
        else if (IsActive() && isEnabled())
            fill = Colors::BottomBar_Fill();
        else
            fill = rgb(0x131314);
    } else {
        fill = Colors::Listbox_RowAlternate_1();
    }
    // Filled for positions below the last row as well; they have no item, and just the fill and
    // the signal follow for them.
    g.fillRect(QRect(QPoint(0, 0), mCell), fill);

    if (const TQSourceListItem* item = ItemAtRowNumber(row)) {
        const bool selected = Selected(row) && !(item->Section && !SelectableSections);
        if (selected) {
            if (!sideBar) {
                // False asks paintEvent() to lay the system's highlight over this row. The side
                // bar paints its own and returns true.
                Q_EMIT CellBackgroundPaint(&g, row, column);
                return false;
            }
            if (!dark)
                HighlightRow(g);
            else
                g.fillRect(QRect(QPoint(0, 0), mCell), IsActive() ? rgb(0x515F6E) : rgb(0x555555));
        }
    }
    Q_EMIT CellBackgroundPaint(&g, row, column);
    return true;
}

void TQSourceList::HighlightRow(QPainter& g) {
    struct Look {
        unsigned top, gradientTop, gradientBottom;
    };
    const bool focused = isFocusedLook();
    Look look{0x000000, 0x000000, 0x000000};
    switch (Style) {
    case 0:
        look = focused ? Look{0x4580C8, 0x5B92D5, 0x1C58AE} : Look{0xA2B0CA, 0xB0BED6, 0x8498B6};
        break;
    case 1:
        look = focused ? Look{0x4580C8, 0x5B92D5, 0x1C58AE} : Look{0xA8A8A8, 0xC2C2C2, 0x9B9B9B};
        break;
    case 2:
        look = focused ? Look{0xA2B0C9, 0xADBBD4, 0x8296B6} : Look{0xA8A8A8, 0xBEBEBE, 0x9C9C9C};
        break;
    default:
        break;
    }
    const QColor top = rgb(look.gradientTop);
    const QColor bottom = rgb(look.gradientBottom);
    const int height = mCell.height();
    const int width = mCell.width();
    const auto blend = [&](int lower, int upper, int y) {
        // Mixes the two colours by height: y = 0 gives the upper one, y = height the lower one.
        // Halfway in a row of 24 in style 0 with focus, red is 28 * 12 / 24 + 91 * 12 / 24 = 59.5,
        // cut to 59.
        return int(double(lower) * y / height + double(upper) * (height - y) / height);
    };
    for (int y = 0; y <= height; ++y) {
        g.setPen(QColor(blend(bottom.red(), top.red(), y), blend(bottom.green(), top.green(), y),
                        blend(bottom.blue(), top.blue(), y)));
        g.drawLine(0, y, width, y);
    }
    // Drawn after the gradient, whose first line it replaces with the edge colour.
    g.setPen(rgb(look.top));
    g.drawLine(0, 0, width, 0);
}

bool TQSourceList::Event_CellTextPaint(QPainter& g, int row, int column, int x, int y) {
    const TQSourceListItemPtr item = itemAt(row);
    if (!item) {
        // True even without an item, so that paintEvent() does not draw the plain row text in its
        // place.
        setError(kErrorInvalidRow, QStringLiteral("CellTextPaint: item = nil."));
        return true;
    }
    if (item->Section)
        DrawSection(item.get(), g, row);
    else
        DrawItem(item.get(), g, row);
    Q_EMIT CellTextPaint(&g, row, column, x, y);
    return true;
}

void TQSourceList::DrawSection(TQSourceListItem* item, QPainter& g, int row) {
    Q_UNUSED(row)
    const QColor title = isDark() ? rgb(0x909090) : rgb(0x515F6E);
    switch (Style) {
    case 0: {
        setText(g, 11, true);
        g.setPen(title);
        g.drawText(1, textHeight(g) + 2, item->Name);
        // The word appears while the pointer is over the heading. It is measured in its own
        // smaller font before it is set 5 pixels from the right edge.
        if (item->Collapsible && ItemUnderMouse() == item) {
            g.setPen(rgb(0x727481));
            setText(g, 10, true);
            const QString label = item->Expanded() ? Strings::kHide() : Strings::kShow();
            const int labelWidth = QFontMetrics(g.font()).horizontalAdvance(label);
            g.drawText(mCell.width() - labelWidth - 5, textHeight(g) + 2, label);
        }
        break;
    }
    case 1: {
        int offset = 0;
        if (item->Collapsible) {
            fillTriangle(
                g, item->Expanded() ? ExpandedDisclosedTriangle(0) : CollapsedDisclosedTriangle(0),
                rgb(0x818F9D));
            // The title moves clear of the triangle, whose right corner is at x = 11.
            offset = 14;
        }
        setText(g, 11, true);
        g.setPen(title);
        g.drawText(offset + 1, textHeight(g) + 1, item->Name);
        break;
    }
    case 2: {
        int x = 7;
        if (item->Collapsible) {
            fillTriangle(
                g, item->Expanded() ? ExpandedDisclosedTriangle(3) : CollapsedDisclosedTriangle(3),
                rgb(0x818F9D));
            x = 18;
        }
        // Style 2 keeps its title colour in the dark appearance.
        setText(g, 11, true);
        g.setPen(rgb(0x515F6E));
        g.drawText(x, textHeight(g) + 1, item->Name);
        break;
    }
    default:
        break;
    }
}

void TQSourceList::DrawItem(TQSourceListItem* item, QPainter& g, int row) {
    const int indent = itemIndent(item->Level);
    const bool selected = Selected(row);

    // The triangle depends on children being there, not on whether the item may collapse.
    if (item->NumberOfChildren() > 0)
        fillTriangle(g,
                     item->Expanded() ? ExpandedDisclosedTriangle(indent)
                                      : CollapsedDisclosedTriangle(indent),
                     selected ? rgb(0xE5EEF7) : rgb(0x818F9D));
    if (item->EjectButton)
        DrawEjectButton(g, item, selected);
    // An eject button takes the badge's place at the right edge, so the two are not drawn
    // together.
    if (item->TotalBadgeCount() > 0 && item->ShowBadge && !item->EjectButton)
        DrawBadge(item, g, selected);
    if (item->Button)
        DrawCustomButton(g, item);

    // Set after the buttons and the badge, since drawing the eject button changes the painter's
    // font and pen.
    setText(g, 12, selected);
    g.setPen(selected ? QColor(Qt::white) : palette().color(QPalette::Text));

    // The icon; an inserted item may come without one.
    const QPoint iconAt(indent + 14, 2);
    // The larger picture is scaled into 18 by 18 and preferred; the plain icon is drawn in its own
    // size.
    if (!item->Icon2x.isNull()) {
        g.save();
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawPixmap(QRect(iconAt, QSize(18, 18)), item->Icon2x);
        g.restore();
    } else if (!item->Icon.isNull()) {
        g.drawPixmap(iconAt, item->Icon);
    }

    const int W = width();
    const bool buttonImage = item->Button && !item->ButtonImage.isNull();
    const int bw = buttonImage ? item->ButtonImage.deviceIndependentSize().toSize().width() : 0;
    // The room left for the name, less what stands at the right. In a list 208 wide, an item with
    // indent 16 and a badge 20 wide gets 208 - 16 - 20 - 47 = 125: the name starts at 51 and ends
    // by 176, before the badge at 183.
    int K = 0;
    if (item->EjectButton && buttonImage)
        K = W - indent - bw - 65;
    else if (item->EjectButton)
        K = W - indent - 65;
    else if (item->ShowBadge && buttonImage)
        K = W - indent - item->BadgeWidth() - bw - 55;
    else if (item->ShowBadge)
        K = W - indent - item->BadgeWidth() - 47;
    else if (buttonImage)
        K = W - indent - bw - 45;
    else
        K = W - indent;
    // In a very narrow list the room comes out negative; 0 is then the limit.
    const QString name =
        QFontMetrics(g.font()).elidedText(item->Name, Qt::ElideRight, std::max(0, K));
    g.drawText(indent + 35, 16, name);
}

void TQSourceList::DrawBadge(TQSourceListItem* item, QPainter& g, bool selected) {
    // An expanded item shows its own count, a collapsed one TotalBadgeCount(). An expanded item
    // whose own count is 0 therefore has no badge even though the total is not 0.
    const qint64 count = item->Expanded() ? item->BadgeCount : item->TotalBadgeCount();
    if (count == 0)
        return;
    setText(g, 11, true);
    const int width = item->BadgeWidth();
    // Taken from the font just set on the painter; the pill uses the same size and weight, so
    // number and pill fit each other.
    const int height = int(QFontMetricsF(g.font()).height() + 1.0);
    if (width <= 0 || height <= 0)
        return;

    // The pill: opaque inside a rounded rectangle with 13 x 13 corner arcs,
    // transparent outside it, so the row shows through the corners.
    QImage pill(width, height, QImage::Format_ARGB32_Premultiplied);
    pill.fill(Qt::transparent);
    QPainter p(&pill);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width, height), 6.5, 6.5);
    p.fillPath(shape, selected ? QColor(Qt::white) : item->BadgeColor());

    QFont font(badgeFamily());
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    QColor text(Qt::black);
    const bool focused = isFocusedLook();
    // On a selected row the colours are swapped: white pill, number in the lower colour of the
    // row's gradient from HighlightRow().
    if (!selected) {
        text = Qt::white;
    } else if (Style == 0) {
        text = focused ? rgb(0x1C58AE) : rgb(0x8498B6);
    } else if (Style == 1) {
        text = focused ? rgb(0x1C58AE) : rgb(0x9B9B9B);
    } else if (Style == 2) {
        text = focused ? rgb(0x8296B6) : rgb(0x9C9C9C);
    }
    p.setPen(text);
    const QString number = QString::number(count);
    const double textWidth = std::trunc(QFontMetricsF(font).horizontalAdvance(number));
    // Centred across by the measured width. For the baseline a pill 14 high gives 5.5 + 7 - 1 =
    // 11.5.
    p.drawText(QPointF(width / 2.0 - textWidth / 2.0, 11 / 2.0 + height / 2.0 - 1.0), number);
    // The painter has to let go of the image before the image is drawn onto the row.
    p.end();

    const int y = int(mCell.height() / 2.0 - height / 2.0);
    g.drawImage(QPoint(mCell.width() - width - 5, y), pill);
}

void TQSourceList::DrawEjectButton(QPainter& g, TQSourceListItem* item, bool rowSelected) {
    setFamily(g, ejectFamily());
    // The weight is passed on as found, so just family and size change. A style other than 0, 1
    // and 2 gets no eject button.
    if (Style == 0)
        setText(g, 12, g.font().bold());
    else if (Style == 1 || Style == 2)
        setText(g, 14, g.font().bold());
    else
        return;

    const int W = width();
    // The hover zone is narrower than the zone that takes the click.
    const bool hover = ItemUnderMouse() == item && W - 20 < MouseX && MouseX < W - 7;
    // Circle (none where invalid) and glyph, by style, selection and hover.
    QColor circle;
    QColor glyph(Qt::white);
    if (Style == 0) {
        if (!rowSelected) {
            circle = hover ? rgb(0x6482A0) : rgb(0x99AAC5);
        } else if (hover) {
            circle = rgb(0x1C58AE);
        } else {
            circle = rgb(0xFFFFFF);
            glyph = rgb(0x1C58AE);
        }
    } else if (hover) {
        circle = rowSelected ? rgb(0x365A7C) : rgb(0x7F8285);
    } else {
        glyph = rowSelected ? rgb(0xD3E3F2) : rgb(0x4D4F51);
    }

    const int gw = mCell.width();
    // In styles 1 and 2 the circle appears under the pointer alone; at rest the colour was left
    // invalid and the glyph stands by itself.
    if (circle.isValid()) {
        g.save();
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        g.setBrush(circle);
        if (Style == 0)
            g.drawEllipse(QRect(gw - 21, 3, 14, 14));
        else
            g.drawEllipse(QRect(gw - 22, 1, 18, 18));
        g.restore();
    }
    g.setPen(glyph);
    const int h = textHeight(g);
    g.drawText(gw - 19, Style == 0 ? h - 1 : h - 2, EjectIcon());
}

void TQSourceList::DrawCustomButton(QPainter& g, TQSourceListItem* item) {
    if (item->ButtonImage.isNull())
        return;
    const int W = width();
    const int gw = mCell.width();
    const int bw = item->ButtonImage.deviceIndependentSize().toSize().width();
    // The same test as in Event_CellClick(): a badge moves the button to the left if the item's
    // own count is at least 1, and an eject button overrides that.
    const bool badgeSide = item->BadgeCount >= 1 && item->ShowBadge;
    const int badge = badgeSide && !item->EjectButton ? item->BadgeWidth() : 0;

    bool hover = false;
    if (!item->ButtonHoverImage.isNull() && ItemUnderMouse() == item) {
        if (item->EjectButton)
            hover = W - bw - 26 < MouseX && MouseX < W - 26;
        else if (badgeSide)
            hover = W - bw - badge - 10 < MouseX && MouseX < W - badge - 10;
        else
            hover = W - bw - 5 < MouseX && MouseX < W - 5;
    }
    const QPixmap& picture = hover ? item->ButtonHoverImage : item->ButtonImage;
    // The hover picture may have another width, so the place is worked out again from the picture
    // chosen, keeping its right edge fixed.
    const int pw = picture.deviceIndependentSize().toSize().width();
    int x = gw - pw - 5;
    if (item->EjectButton)
        x = gw - pw - 26;
    else if (badgeSide)
        x = gw - pw - badge - 10;
    g.drawPixmap(QPoint(x, 2), picture);
}

// ---------------------------------------------------------------- the list box

QString TQSourceList::List(int row) const {
    return row >= 0 && row < mRows.size() ? mRows.at(row) : QString();
}

void TQSourceList::AddRow(const QString& text) {
    mRows.append(text);
    updateScrollBars();
    viewport()->update();
}

void TQSourceList::InsertRow(int row, const QString& text) {
    // A row beyond the end is appended, a negative one goes to the top.
    row = std::clamp(row, 0, ListCount());
    mRows.insert(row, text);
    // The selected row keeps its text: it moves down with it.
    if (mListIndex >= row)
        ++mListIndex;
    updateScrollBars();
    viewport()->update();
}

void TQSourceList::DeleteAllRows() {
    // The rows go first and the selection after them, so a handler of NoSelection already sees an
    // empty list.
    mRows.clear();
    mDropRow = -1;
    updateScrollBars();
    viewport()->update();
    if (mListIndex != -1)
        changeSelection(-1);
}

void TQSourceList::changeSelection(int row) {
    // Selecting the current row again reports nothing. SelectItem() relies on this and raises the
    // report itself in that case.
    if (row == mListIndex)
        return;
    InvalidateCell(mListIndex, 0);
    mListIndex = row;
    InvalidateCell(mListIndex, 0);
    Event_Change();
}

void TQSourceList::setListIndex(int row) {
    // Counted even when the row does not change: press() compares the number before and after the
    // owner's handlers to see whether one of them chose a row. A row outside the list clears the
    // selection.
    ++mSelectionRequests;
    if (row < 0 || row >= ListCount())
        row = -1;
    changeSelection(row);
}

void TQSourceList::setSelected(int row, bool selected) {
    ++mSelectionRequests;
    // Unlike setListIndex(), a row outside the list is ignored, and deselecting a row that is not
    // the selected one leaves the selection.
    if (row < 0 || row >= ListCount())
        return;
    if (selected)
        changeSelection(row);
    else if (row == mListIndex)
        changeSelection(-1);
}

void TQSourceList::setDefaultRowHeight(int height) {
    // At least 1, since row numbers are found by dividing by the height.
    mRowHeight = std::max(1, height);
    updateScrollBars();
    viewport()->update();
}

void TQSourceList::InvalidateCell(int row, int column) {
    Q_UNUSED(column)
    if (row == -1)
        viewport()->update();
    else if (row >= 0 && row < ListCount())
        viewport()->update(rowRect(row));
}

void TQSourceList::setFocusRingVisible(bool visible) {
    mFocusRing = visible;
    viewport()->update();
}

void TQSourceList::setVerticalScrollBarShown(bool shown) {
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TQSourceList::rowAtY(int y) const {
    // Rounds down also for negative values: 5 pixels above the first row gives -1, where plain
    // integer division would give 0. That happens when a drag leaves the list at the top.
    return int(std::floor(double(y + verticalScrollBar()->value()) / double(mRowHeight)));
}

QRect TQSourceList::rowRect(int row) const {
    // In viewport coordinates: row 3 of height 24, scrolled by 30, has its top at 72 - 30 = 42.
    return {0, row * mRowHeight - verticalScrollBar()->value(), viewport()->width(), mRowHeight};
}

void TQSourceList::updateScrollBars() {
    const int content = ListCount() * mRowHeight;
    const int page = viewport()->height();
    // Ten rows of 24 in a viewport 200 high leave 40 pixels to scroll; if the rows fit, the range
    // is 0. To be called whenever the rows, their height or the viewport change.
    verticalScrollBar()->setRange(0, std::max(0, content - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(mRowHeight);
}

void TQSourceList::resizeEvent(QResizeEvent* event) {
    Guard::run([&] {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBars();
    });
}

void TQSourceList::scrollContentsBy(int dx, int dy) {
    Guard::run([&] {
        Q_UNUSED(dx)
        Q_UNUSED(dy)
        viewport()->update();
    });
}

void TQSourceList::changeEvent(QEvent* event) {
    Guard::run([&] {
        // The colours of rows and highlight follow window activation, enabled state and palette,
        // none of which repaints the viewport through this class otherwise.
        QAbstractScrollArea::changeEvent(event);
        switch (event->type()) {
        case QEvent::ActivationChange:
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
            viewport()->update();
            break;
        default:
            break;
        }
    });
}

void TQSourceList::paintEvent(QPaintEvent* event) {
    Guard::run([&] {
        QPainter painter(viewport());
        const QRect area = event->rect();
        const int offset = verticalScrollBar()->value();
        const int width = viewport()->width();
        // Every row position is painted, also the empty ones below the last row.
        for (int row = std::max(0, (area.top() + offset) / mRowHeight);; ++row) {
            // Scrolled by 30 with rows of 24, painting a viewport 200 high starts at row 1 with
            // its top at -6 and ends with row 9 at 186.
            const int top = row * mRowHeight - offset;
            if (top > area.bottom())
                break;
            // The drawing methods take the cell's size from mCell, so it has to be set before they
            // are called.
            mCell = QSize(width, mRowHeight);
            // Run separately for background and text, so that what the first pass or an owner's
            // handler does to the painter is undone before the second. Coordinates then start at
            // the row's corner, and the clip keeps long texts out of the neighbours.
            const auto prepare = [&] {
                painter.save();
                painter.translate(0, top);
                painter.setClipRect(QRect(QPoint(0, 0), mCell));
                painter.setFont(font());
                painter.setPen(palette().color(QPalette::Text));
            };
            prepare();
            const bool ownBackground = !Event_CellBackgroundPaint(painter, row, 0);
            if (ownBackground && Selected(row))
                painter.fillRect(QRect(QPoint(0, 0), mCell),
                                 palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                                 QPalette::Highlight));
            painter.restore();
            if (row < ListCount()) {
                prepare();
                const int baseline =
                    (mRowHeight + QFontMetrics(font()).ascent() - QFontMetrics(font()).descent()) /
                    2;
                if (!Event_CellTextPaint(painter, row, 0, 4, baseline))
                    painter.drawText(4, baseline, mRows.at(row));
                painter.restore();
            }
        }
        // The drop row follows the pointer unchecked, so it is tested here. The painter is back in
        // viewport coordinates, as rowRect() needs.
        if (mDragging && mDropRow >= 0 && mDropRow < ListCount()) {
            // Where the dragged row would go.
            QColor mark = palette().color(QPalette::Highlight);
            painter.setPen(QPen(mark, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rowRect(mDropRow).adjusted(1, 1, -1, -1));
        }
        if (mFocusRing && hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
        }
    });
}

// ---------------------------------------------------------------- Qt input

void TQSourceList::press(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    mContextualClick = button == Qt::RightButton;
    mDragRow = -1;
    mDragging = false;
    // Clears the flag on each way out of this method, an exception included; IsContextualClick()
    // is true just while a right press is being handled.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mContextualClick};

    if (Event_MouseDown(pos.x(), pos.y()))
        return;
    const int row = rowAtY(pos.y());
    if (row < 0 || row >= ListCount()) {
        setListIndex(-1);
        return;
    }
    // Turns the position into one inside the row: y = 50 scrolled by 30 is 80, row 3 of height 24,
    // and 8 pixels into it.
    const int cellY = pos.y() + verticalScrollBar()->value() - row * mRowHeight;
    const quint64 requestsBefore = mSelectionRequests;
    if (Event_CellClick(row, 0, pos.x(), cellY))
        return;
    // The list box's own handling: select the row, unless the owner's handler
    // of the click has selected a row itself, another one (a page that sends
    // the user elsewhere) or the one selected before (a page that was not
    // left); the click must not undo that.
    if (row < ListCount() && mSelectionRequests == requestsBefore)
        setListIndex(row);
    // Merely prepares a drag; it begins in mouseMoveEvent() once the pointer has moved far enough.
    // Clicks that a control in the row has used up do not get here.
    if (button == Qt::LeftButton && mEnableDragReorder) {
        mDragRow = row;
        mPressPos = pos;
    }
}

void TQSourceList::mousePressEvent(QMouseEvent* event) {
    Guard::run([&] {
        press(event);
        event->accept();
    });
}

void TQSourceList::mouseDoubleClickEvent(QMouseEvent* event) {
    Guard::run([&] {
        // Qt sends this event in place of the second press, so the click is handled in full before
        // the double click is reported for its item.
        press(event);
        if (event->button() == Qt::LeftButton)
            Event_DoubleClick();
        event->accept();
    });
}

void TQSourceList::mouseMoveEvent(QMouseEvent* event) {
    Guard::run([&] {
        const QPoint pos = event->position().toPoint();
        if (mDragRow >= 0 && (event->buttons() & Qt::LeftButton)) {
            if (!mDragging &&
                (pos - mPressPos).manhattanLength() >= QApplication::startDragDistance()) {
                if (Event_DragRow(mDragRow))
                    mDragging = true;
                else
                    mDragRow = -1;
            }
            if (mDragging) {
                mDropRow = rowAtY(pos.y());
                viewport()->update();
            }
        }
        // Reported during a drag as well, so hover and the stored position stay up to date.
        Event_MouseMove(pos.x(), pos.y());
    });
}

void TQSourceList::mouseReleaseEvent(QMouseEvent* event) {
    Guard::run([&] {
        if (mDragging && event->button() == Qt::LeftButton) {
            // The drag state is cleared before the move, since the rebuild raises signals whose
            // handlers should find the drag finished. A drop outside the rows finds no target and
            // is refused.
            mDragging = false;
            mDragRow = -1;
            mDropRow = -1;
            Event_DragReorderRows(rowAtY(event->position().toPoint().y()), -1);
            viewport()->update();
        } else if (event->button() == Qt::LeftButton) {
            mDragRow = -1;
        }
        event->accept();
    });
}

void TQSourceList::keyPressEvent(QKeyEvent* event) {
    Guard::run([&] {
        if (ListCount() == 0) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        int row = mListIndex;
        switch (event->key()) {
        case Qt::Key_Up:
            // Without a selection both arrows begin at the first row, and they stop at the ends.
            // Headings are rows like others here and are not skipped.
            row = row <= 0 ? 0 : row - 1;
            break;
        case Qt::Key_Down:
            row = row < 0 ? 0 : std::min(row + 1, ListCount() - 1);
            break;
        case Qt::Key_Home:
            row = 0;
            break;
        case Qt::Key_End:
            row = ListCount() - 1;
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        setListIndex(row);
        // Keep the selected row in view: the one the owner went back to when
        // it did not show the row's page.
        if (mListIndex >= 0)
            row = mListIndex;
        const QRect shown = rowRect(row);
        QScrollBar* bar = verticalScrollBar();
        // Scrolls just as far as needed. A row whose bottom lies at 210 in a viewport 200 high
        // moves up by 11, so its last pixel line is 199, the last visible one.
        if (shown.top() < 0)
            bar->setValue(bar->value() + shown.top());
        else if (shown.bottom() > viewport()->height())
            bar->setValue(bar->value() + shown.bottom() - viewport()->height() + 1);
        event->accept();
    });
}

void TQSourceList::focusInEvent(QFocusEvent* event) {
    Guard::run([&] {
        QAbstractScrollArea::focusInEvent(event);
        Event_GotFocus();
    });
}

void TQSourceList::focusOutEvent(QFocusEvent* event) {
    Guard::run([&] {
        QAbstractScrollArea::focusOutEvent(event);
        Event_LostFocus();
    });
}

void TQSourceList::enterEvent(QEnterEvent* event) {
    Guard::run([&] {
        QAbstractScrollArea::enterEvent(event);
        Event_MouseEnter();
    });
}

void TQSourceList::leaveEvent(QEvent* event) {
    Guard::run([&] {
        QAbstractScrollArea::leaveEvent(event);
        Event_MouseExit();
    });
}

// Accepting the event keeps Qt from passing it on to the parent widget, which could open a menu of
// its own.
void TQSourceList::contextMenuEvent(QContextMenuEvent* event) {
    Guard::run([&] {
        // The press has been reported as ContextualClickedItem already.
        event->accept();
    });
}
