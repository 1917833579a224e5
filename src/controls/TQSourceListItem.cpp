/*
 * Answers questions about one node by walking its tree: counts, badge totals and removal recurse
 * down through Children, while section and position are found through the weak parent link. The
 * two directions are kept separately: SetParent does not touch the parent's Children, and
 * RemoveChild leaves the removed node's parent link as it was. A node can therefore still name a
 * parent that no longer lists it.
 */
#include "controls/TQSourceListItem.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

TQSourceListItem::~TQSourceListItem() = default;

QColor TQSourceListItem::BadgeColor() const {
    // The comparison covers alpha too, so a translucent black is kept as set.
    if (mBadgeColor == QColor(0, 0, 0))
        return DefaultBadgeColor();
    return mBadgeColor;
}

int TQSourceListItem::BadgeWidth() const {
    const qint64 total = TotalBadgeCount();
    if (total == 0)
        return 0;
    // With no count of its own and children counting 3 and 4, a collapsed node measures "7" and an
    // expanded one gives 0.
    if (mExpanded && BadgeCount == 0)
        return 0;
    const qint64 shown = mExpanded && BadgeCount > 0 ? BadgeCount : total;
    // Measured in the default text font; the pill itself draws its number in
    // its own font and centres it.
    const QFontMetricsF metrics(QGuiApplication::font());
    return int(std::trunc(metrics.horizontalAdvance(QString::number(shown)) + 15.0));
}

int TQSourceListItem::NumberOfChildren() const {
    int count = 0;
    for (const TQSourceListItemPtr& child : Children)
        count += 1 + child->NumberOfChildren();
    return count;
}

void TQSourceListItem::SetParent(TQSourceListItem* parent) {
    // The link stays empty unless a shared_ptr already owns the parent, so Parent() would then
    // answer nullptr.
    if (parent)
        mParent = parent->weak_from_this();
    else
        mParent.reset();
}

void TQSourceListItem::CollapseChildren() {
    for (const TQSourceListItemPtr& child : Children) {
        child->SetExpanded(false);
        child->CollapseChildren();
    }
}

void TQSourceListItem::ExpandChildren() {
    for (const TQSourceListItemPtr& child : Children) {
        child->SetExpanded(true);
        child->ExpandChildren();
    }
}

int TQSourceListItem::IndexInParent() const {
    const TQSourceListItem* parent = Parent();
    if (!parent || parent->Children.isEmpty())
        return -1;
    for (qsizetype i = 0; i < parent->Children.size(); ++i) {
        if (parent->Children.at(i).get() == this)
            return int(i);
    }
    return -1;
}

TQSourceListItem* TQSourceListItem::MySection() const {
    TQSourceListItem* parent = Parent();
    if (Section || !parent)
        return nullptr;
    // Level decides how many links are climbed, so it must match the node's real depth.
    switch (Level) {
    case 1:
        return parent;
    case 2:
        return parent->Parent();
    case 3:
        if (TQSourceListItem* grandparent = parent->Parent())
            return grandparent->Parent();
        return nullptr;
    default:
        return nullptr;
    }
}

int TQSourceListItem::RemoveChild(const TQSourceListItem* node) {
    if (!node)
        return 5;
    if (Children.isEmpty())
        return 13;
    for (qsizetype i = 0; i < Children.size(); ++i) {
        // Keep the child alive while its own subtree is searched.
        const TQSourceListItemPtr child = Children.at(i);
        if (child.get() == node) {
            Children.removeAt(i);
            return 0;
        }
        // Both 13 and 14 from a child just mean that the search goes on with the next one.
        if (child->RemoveChild(node) == 0)
            return 0;
    }
    return 14;
}

qint64 TQSourceListItem::TotalBadgeCount() const {
    qint64 total = BadgeCount;
    for (const TQSourceListItemPtr& child : Children)
        total += child->TotalBadgeCount();
    return total;
}
