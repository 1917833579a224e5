#pragma once

// A double-click acts only on the widget that received its first press.
//
// Qt makes the second press of a pair into a double-click for whatever
// widget lies under the pointer at that moment. When the first click closed
// a dialog, a menu or a popup (a double-click on Save), that is a widget of
// the window beneath: a list would open the row there, a due reminder would
// open its record and delete itself. The application object hands every
// event to note() before delivering it: the check keeps the widget that
// received the last press that began no double-click, and a double-click
// for another widget, or for one that has gone, reaches its widget as the
// plain press it also is (it selects a row, as a single click does), never
// as a double-click. Qt sends a widget the double-click in place of the
// second press, so it is turned back into that press, not dropped.
//
// Compared are the widgets Qt delivers the events to, both times the same
// way (a list's viewport, not the list). A press and a release that make a
// whole click on a button beneath are no double-click and are not judged
// here.

#include <QObject>
#include <QPointer>

class QCoreApplication;
class QEvent;

class DoubleClickCheck final : public QObject {
public:
    // Watches the events of the whole application.
    explicit DoubleClickCheck(QCoreApplication& application);
    ~DoubleClickCheck() override;
    Q_DISABLE_COPY(DoubleClickCheck)

    // Before `event` is delivered to `receiver`: remembers a first press,
    // and marks a double-click that the receiver did not begin.
    void note(QObject* receiver, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> mFirstPress;
    // The double-click marked last and its receiver, until it reaches the
    // receiver as a press.
    const QEvent* mStray = nullptr;
    QPointer<QObject> mStrayReceiver;
};
