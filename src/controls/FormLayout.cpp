#include "controls/FormLayout.h"

#include "base/Guard.h"

#include <QEvent>
#include <QStackedWidget>
#include <QWidget>

#include <algorithm>
#include <utility>

using namespace FormAnchors;

FormLayout::FormLayout(QWidget* form, int width, int height)
    : QObject(form), mForm(form), mDesigned(width, height) {
    watch(form);
}

FormLayout::~FormLayout() = default;

void FormLayout::place(QWidget* control, int left, int top, int width, int height, unsigned anchors,
                       int tab, bool tabStop) {
    if (!control || !mForm)
        return;
    if (!mItems.contains(control)) {
        Guard::connect(control, &QObject::destroyed, this,
                       [this, control] { mItems.remove(control); });
    }
    Item& item = mItems[control];
    item.control = control;
    item.designed = QRect(left, top, width, height);
    item.anchors = anchors;
    item.tab = tab;
    item.order = mNextOrder++;

    if (!tabStop) {
        // Still focusable by a click, but skipped by the Tab key; a control made
        // of several widgets passes that on to its parts.
        const auto noTab = [](QWidget* w) {
            if (w->focusPolicy() & Qt::TabFocus)
                w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        };
        noTab(control);
        for (QWidget* part : control->findChildren<QWidget*>())
            noTab(part);
    }

    if (QWidget* parent = control->parentWidget())
        watch(parent);
    watch(containerOf(control));
    layOut(item);

    mFocusDirty = true;
    if (mForm->isVisible())
        buildFocusChain();
}

void FormLayout::place(QWidget* control, int left, int top, int width, int height,
                       unsigned anchors) {
    place(control, left, top, width, height, anchors, -1);
}

void FormLayout::apply() {
    for (const Item& item : std::as_const(mItems))
        layOut(item);
    buildFocusChain();
}

QRect FormLayout::designedRect(const QWidget* control) const {
    const auto it = mItems.constFind(control);
    return it == mItems.constEnd() ? QRect() : it->designed;
}

void FormLayout::setDesignedRect(QWidget* control, const QRect& rect) {
    const auto it = mItems.find(control);
    if (it == mItems.end())
        return;
    it->designed = rect;
    layOut(*it);
}

QWidget* FormLayout::containerOf(const QWidget* control) const {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w == mForm || mItems.contains(w))
            return w;
    }
    return mForm;
}

void FormLayout::layOut(const Item& item) {
    QWidget* control = item.control;
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return;
    QWidget* container = containerOf(control);
    const QRect frame =
        container == mForm ? QRect(QPoint(0, 0), mDesigned) : mItems.value(container).designed;
    // How much the container has grown beyond its design; never less than nothing.
    const int dw = std::max(0, container->width() - frame.width());
    const int dh = std::max(0, container->height() - frame.height());

    QRect r = item.designed;
    const unsigned a = item.anchors;
    if ((a & L) && (a & R))
        r.setWidth(r.width() + dw);
    else if (a & R)
        r.translate(dw, 0);
    if ((a & T) && (a & B))
        r.setHeight(r.height() + dh);
    else if (a & B)
        r.translate(0, dh);

    // From window coordinates to the container's, then to the parent's own (a
    // tab page starts below its tab bar, a page of the page panel at the panel).
    QPoint topLeft = r.topLeft() - frame.topLeft();
    if (parent != container && container->isAncestorOf(parent))
        topLeft = parent->mapFrom(container, topLeft);
    control->setGeometry(QRect(topLeft, r.size()));
}

void FormLayout::layOutChildrenOf(const QWidget* widget) {
    for (const Item& item : std::as_const(mItems)) {
        const QWidget* control = item.control;
        if (control && (control->parentWidget() == widget || containerOf(control) == widget))
            layOut(item);
    }
}

void FormLayout::watch(QWidget* widget) {
    if (!widget || mWatched.contains(widget))
        return;
    mWatched.insert(widget);
    widget->installEventFilter(this);
    Guard::connect(widget, &QObject::destroyed, this, [this, widget] { mWatched.remove(widget); });
}

bool FormLayout::eventFilter(QObject* watched, QEvent* event) {
    Guard::run([&] {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
            layOutChildrenOf(static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
            if (watched == mForm && mFocusDirty)
                apply();
            break;
        default:
            break;
        }
    });
    return QObject::eventFilter(watched, event);
}

// The focus chain of the form, built in one pass: every widget that takes the
// focus, in the order in which Tab should reach it. A widget that hands its
// focus to a part of itself (a tab panel to its tab bar, a date field to its
// tick box) stands right before that part: Tab stops at the widget's own place.
void FormLayout::buildFocusChain() {
    if (!mForm)
        return;
    mFocusDirty = false;
    QList<QWidget*> chain;
    appendFocusChain(mForm, chain);

    // QWidget::setTabOrder() moves a widget with a proxy together with its
    // parts, so the proxies are set aside while the chain is linked.
    QList<std::pair<QWidget*, QPointer<QWidget>>> proxies;
    for (QWidget* w : std::as_const(chain)) {
        if (QWidget* proxy = w->focusProxy()) {
            proxies.append(std::make_pair(w, QPointer<QWidget>(proxy)));
            w->setFocusProxy(nullptr);
        }
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));

    // Setting a proxy that is a part of the widget puts the widget in the chain
    // right before its first child; for the moment that is the part holding the
    // proxy, which already follows the widget, so nothing moves.
    for (const auto& [w, proxy] : std::as_const(proxies)) {
        if (!proxy)
            continue;
        QWidget* holder = proxy;
        while (holder && holder->parentWidget() != w)
            holder = holder->parentWidget();
        QWidget* above = nullptr; // the sibling right above the holder
        if (holder) {
            const QObjectList& siblings = w->children();
            for (qsizetype i = siblings.indexOf(holder) + 1; i < siblings.size() && !above; ++i)
                above = qobject_cast<QWidget*>(siblings.at(i));
            holder->lower();
        }
        w->setFocusProxy(proxy);
        if (above)
            holder->stackUnder(above);
        else if (holder)
            holder->raise();
    }
}

void FormLayout::appendFocusChain(QWidget* widget, QList<QWidget*>& chain) const {
    QList<QWidget*> unplaced;
    QList<const Item*> placed;
    QWidget* proxyHolder = nullptr; // the child that holds the widget's focus proxy
    if (QWidget* proxy = widget->focusProxy(); proxy && widget->isAncestorOf(proxy)) {
        for (proxyHolder = proxy; proxyHolder->parentWidget() != widget;)
            proxyHolder = proxyHolder->parentWidget();
    }
    // The pages of a page panel in page order (showing a page raises it, which
    // reorders the children).
    QList<QWidget*> children;
    if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
        for (int i = 0; i < stack->count(); ++i)
            children.append(stack->widget(i));
    }
    for (QObject* object : widget->children()) {
        if (auto* child = qobject_cast<QWidget*>(object); child && !children.contains(child))
            children.append(child);
    }
    for (QWidget* child : std::as_const(children)) {
        if (child->isWindow())
            continue;
        const auto it = mItems.constFind(child);
        if (it != mItems.constEnd())
            placed.append(&*it);
        else if (child == proxyHolder)
            unplaced.prepend(child);
        else
            unplaced.append(child);
    }
    // Controls with a tab index first, ascending; the others in placing order.
    std::stable_sort(placed.begin(), placed.end(), [](const Item* a, const Item* b) {
        const bool aIndexed = a->tab >= 0;
        const bool bIndexed = b->tab >= 0;
        if (aIndexed != bIndexed)
            return aIndexed;
        return aIndexed && a->tab != b->tab ? a->tab < b->tab : a->order < b->order;
    });

    const auto visit = [&](QWidget* child) {
        if (child->focusPolicy() != Qt::NoFocus)
            chain.append(child);
        appendFocusChain(child, chain);
    };
    for (QWidget* child : std::as_const(unplaced))
        visit(child);
    for (const Item* item : std::as_const(placed))
        visit(item->control);
}
