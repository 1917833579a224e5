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
//   the widget get it as a press, and the focus stays where it was;
// - the next plain press, when it comes within the double-click interval
//   of the withheld double-click and before the pointer has moved farther
//   than the double-click distance from it (Qt pairs the press after a
//   double-click with none, and the double-click it pairs with this one is
//   withheld by the first rule);
// - the release of a button whose press was withheld, and the moves while
//   that button is held.
// Everything else reaches its widget as Qt delivers it: an ordinary
// double-click, two clicks farther apart or slower than a double-click,
// the keys.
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
    bool nearStray(const QMouseEvent& event) const;

    // The widget that received the last press that began no double-click.
    QPointer<QObject> mFirstPress;
    // The buttons whose press was withheld, until their release is.
    Qt::MouseButtons mHeld;
    // The last double-click withheld, while a press there would be stray.
    bool mNear = false;
    QPointF mStrayAt;
    quint64 mStrayTime = 0;
};
