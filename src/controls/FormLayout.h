#pragma once

// Places the controls of a window by the coordinates of its design: left, top,
// width and height in window coordinates (the origin is the top left corner of
// the window's content area), also for controls that live on a page of a
// QStackedWidget, on a tab of a QTabWidget or on another control. Each control
// keeps the edges it is locked to when the window grows:
//
//   L and R   stretches horizontally      T and B   stretches vertically
//   R only    moves with the right edge   B only    moves with the bottom edge
//   L only    stays                       T only    stays        (none: stays)
//
// A locked edge keeps its distance to the same edge of the control's container:
// the nearest ancestor that this FormLayout placed too (a page panel, a tab
// panel, a label carrying buttons), or the window itself. A container that grows
// with the window gives the same result as the window's edges. Nothing shrinks
// below its designed size: a window smaller than its design keeps the designed
// geometry.
//
// Keyboard focus moves through the controls of each parent (page, tab, window)
// in ascending tab index. A page is written as one line per control:
//
//   FormLayout form(centralWidget(), 1024, 768);
//   form.place(tf_PrefsName, 320, 60, 240, 22, L | T | R, 3);
//   form.place(pb_pet_Transponder, 923, 373, 22, 22, L | T, 45, NoTabStop);

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>

class QWidget;

namespace FormAnchors {
// The edges a control is locked to; combine with |.
enum Anchor : unsigned { None = 0, L = 1, T = 2, R = 4, B = 8 };
// The last argument of place() for a control that takes the focus by a click
// but is skipped by the Tab key.
inline constexpr bool NoTabStop = false;
} // namespace FormAnchors

class FormLayout final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(FormLayout)

public:
    // `form` is the widget whose top left corner is window coordinate (0, 0): a
    // dialog, or the central widget of a main window. `width` x `height` is the
    // designed size of that area.
    FormLayout(QWidget* form, int width, int height);
    ~FormLayout() override;

    // Places `control` (already a child of its page, tab, container or of the
    // form) at the window coordinates given, keeps `anchors` and gives it the
    // tab index `tab` among the placed controls of the same parent. Placing a
    // control again replaces its earlier settings.
    void place(QWidget* control, int left, int top, int width, int height, unsigned anchors,
               int tab, bool tabStop = true);
    // The same for a control without a tab index of its own (it keeps its
    // creation order after the indexed controls of its parent).
    void place(QWidget* control, int left, int top, int width, int height, unsigned anchors);

    // Lays every control out again and rebuilds the focus order. Runs by itself
    // when the form is shown and whenever a container changes its size; call it
    // after moving a page or tab panel by hand.
    void apply();

    QSize designedSize() const { return mDesigned; }
    // The designed rectangle of a placed control, in window coordinates.
    QRect designedRect(const QWidget* control) const;
    // Gives a placed control another designed rectangle (a text that needs
    // more room in one language), keeping its anchors and tab index.
    void setDesignedRect(QWidget* control, const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> control;
        QRect designed;
        unsigned anchors = 0;
        int tab = -1;
        int order = 0; // placing order, for controls without a tab index
    };

    QWidget* containerOf(const QWidget* control) const;
    void layOut(const Item& item);
    void layOutChildrenOf(const QWidget* container);
    void watch(QWidget* widget);
    void buildFocusChain();
    void appendFocusChain(QWidget* widget, QList<QWidget*>& chain) const;

    QPointer<QWidget> mForm;
    QSize mDesigned;
    QHash<const QWidget*, Item> mItems;
    QSet<const QObject*> mWatched;
    int mNextOrder = 0;
    bool mFocusDirty = false;
};
