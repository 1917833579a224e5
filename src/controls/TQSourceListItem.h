#pragma once

// One node of a TQSourceList's tree: the invisible root, a section, or an item
// below a section (Level 1 to 3). A plain data node: it holds what its row
// shows (name, icons, badge, eject and custom button) and where it stands in
// the tree, and knows nothing of rows or of the list. After changing nodes of
// a shown tree, call the list's Rebuild().
//
// Nodes are shared: create one with new (or std::make_shared) and hand it to
// the list (AppendItem, InsertItem, InsertSection), which then holds it. A
// node lives as long as a tree, the list or a caller holds it; a child knows
// its parent without owning it.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <memory>

class TQSourceListItem;
using TQSourceListItemPtr = std::shared_ptr<TQSourceListItem>;

class TQSourceListItem : public std::enable_shared_from_this<TQSourceListItem> {
public:
    // The badge colour while none is set (and for opaque black): 0x99AAC5.
    static QColor DefaultBadgeColor() { return QColor(0x99, 0xAA, 0xC5); }

    TQSourceListItem() = default;
    virtual ~TQSourceListItem();
    TQSourceListItem(const TQSourceListItem&) = delete;
    TQSourceListItem& operator=(const TQSourceListItem&) = delete;

    // ---- what the row shows and how the node behaves

    // The node's children may be reordered by dragging their rows.
    bool AllowChildDragReordering = true;
    // Fill of the badge on an unselected row; opaque black reads as the default.
    QColor BadgeColor() const;
    void SetBadgeColor(const QColor& colour) { mBadgeColor = colour; }
    // The node's own badge number.
    qint64 BadgeCount = 0;
    // Width in pixels of the badge text (own count while expanded, the
    // subtree's total while collapsed) plus 15; 0 when there is none.
    int BadgeWidth() const;
    // The row shows the custom button (only with a ButtonImage).
    bool Button = false;
    // The custom button reacts to clicks; an inactive one is still drawn.
    bool ButtonActive = true;
    QPixmap ButtonHoverImage;
    QPixmap ButtonImage;
    // The child nodes in display order.
    QList<TQSourceListItemPtr> Children;
    // While false, SetExpanded always stores true.
    bool Collapsible = false;
    // The row shows an eject button (and then no badge).
    bool EjectButton = false;
    bool Expanded() const { return mExpanded; }
    void SetExpanded(bool expanded) { mExpanded = Collapsible ? expanded : true; }
    // Drawn at its own size at the left of the row, unless Icon2x is set,
    // which is then drawn scaled into 18 x 18 pixels.
    QPixmap Icon;
    QPixmap Icon2x;
    // 0 for the root and sections, 1 to 3 for items below a section.
    int Level = 0;
    // The row's text; sections are found by it.
    QString Name;
    // Number of all nodes below this one.
    int NumberOfChildren() const;
    // The node whose Children hold this one (it may have let go of it since);
    // nullptr for the root and a node never placed.
    TQSourceListItem* Parent() const { return mParent.lock().get(); }
    void SetParent(TQSourceListItem* parent);
    // Free for the owner; the list never reads it.
    QString RowID;
    bool Section = false;
    bool ShowBadge = true;
    // Free for the owner; the list never reads it.
    QVariant Tag;

    // ---- operations on the subtree (they touch no list and raise nothing)

    // Collapses every node below this one (non-collapsible ones stay expanded).
    virtual void CollapseChildren();
    // Expands every node below this one.
    virtual void ExpandChildren();
    // This node's position in its parent's Children (by identity), or -1.
    virtual int IndexInParent() const;
    // The section above this node, judged by Level; nullptr for a section.
    virtual TQSourceListItem* MySection() const;
    // Takes `node` out of this subtree (depth first, first match by identity).
    // Answers 0 when removed, 5 for no node, 13 when this node has no
    // children, 14 when the node is not below this one.
    virtual int RemoveChild(const TQSourceListItem* node);
    // BadgeCount of this node and every node below it, shown or not.
    virtual qint64 TotalBadgeCount() const;

private:
    QColor mBadgeColor = QColor(0, 0, 0);
    bool mExpanded = false;
    std::weak_ptr<TQSourceListItem> mParent;
};
