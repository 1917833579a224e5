#pragma once

// A double-click acts only on the widget that received its first press.
//
// Qt makes the second press of a pair into a double-click for whatever
// widget lies under the pointer at that moment. When the first click closed
// a dialog, a menu or a popup (a double-click on Save), that is a widget of
// the window beneath: a list would open or select the row there, a "+" or a
// "-" would act, a tick box would toggle, a tab bar would switch. Both
// clicks were aimed at the control that has gone, so the second acts on
// nothing: the application object asks withholds() before it delivers an
// event, and delivers none of these.
//
// Withheld, each at its delivery to the widget (where Qt has already
// cleared its record of the widget that holds the mouse, so the moves after
// it go where the pointer is):
// - a double-click for another widget than the one that received the last
//   press that began no double-click, or for one that has gone; nor does
//   the widget get it as a press, and the focus stays where it was. The
//   context menu that Qt asks for with the pair's second press (of the
//   right button), before the double-click exists, goes to the same widget
//   and is judged the same way;
// - the next plain press, when it comes within the double-click interval
//   of the withheld double-click and before the pointer has moved farther
//   than the double-click distance from it (Qt pairs the press after a
//   double-click with none, and the double-click it pairs with this one is
//   withheld by the first rule);
// - the next plain press after an ordinary double-click, as near to it in
//   time and place, when it reaches another window than the double-click
//   did: one the double-click opened under the pointer (a row's record
//   dialog), whose button there would close it again. It begins no pair
//   either. On the double-click's own window it acts (a triple-click);
// - the release of a button whose press was withheld, the moves while that
//   button is held, and the context menu asked for with a withheld press or
//   release.
// Everything else reaches its widget as Qt delivers it: an ordinary
// double-click, two clicks farther apart or slower than a double-click, a
// context menu of the keyboard (the Menu key), the keys.
//
// Compared are the widgets Qt delivers the events to, both times the same
// way (a list's viewport, not the list). A widget whose first press shows,
// moves or re-creates the widget under the pointer loses its double-click
// (the second press finds another widget there); none of the program's
// does. Such a widget would make its pair known here, at its press, by
// naming the widget that takes the pair over as the first press kept.

#include <QObject>
#include <QPointF>
#include <QPointer>

class QCoreApplication;
class QEvent;
class QMouseEvent;
class QWidget;

class DoubleClickCheck final : public QObject {
public:
    // Judges the events of the whole application, owned by it.
    explicit DoubleClickCheck(QCoreApplication& application);
    ~DoubleClickCheck() override;
    Q_DISABLE_COPY(DoubleClickCheck)

    // Before `event` is delivered to `receiver`: whether to withhold it (the
    // caller delivers nothing and counts it as handled).
    bool withholds(QObject* receiver, QEvent* event);

private:
    // What the last double-click leaves behind it for the press that follows.
    enum class After {
        Nothing,
        Stray,       // withheld: any press there is stray
        DoubleClick, // delivered: a press there on another window is stray
    };
    // What the next context menu of the mouse comes with.
    enum class MenuOf {
        Nothing,
        Pair,     // the second press of a pair, delivered to no widget
        Withheld, // a press or release that was withheld
    };

    bool near(const QMouseEvent& event) const;
    bool withholdsMouse(QWidget& receiver, const QMouseEvent& mouse);

    // The widget that received the last press that began no double-click.
    QPointer<QObject> mFirstPress;
    // The buttons whose press was withheld, until their release is.
    Qt::MouseButtons mHeld;
    // The last double-click, while a press there may be stray.
    After mAfter = After::Nothing;
    QPointF mAfterAt;
    quint64 mAfterTime = 0;
    // The window of the last ordinary double-click.
    QPointer<QWidget> mDoubleClickWindow;
    MenuOf mMenuOf = MenuOf::Nothing;
};
