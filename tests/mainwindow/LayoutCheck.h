#pragma once

// Where a page's controls stand, at the designed size of the window and when
// it has grown, and the order the Tab key visits them in.

#include "controls/FormLayout.h"
#include "mainwindow/MainWindow.h"

#include "Patience.h"

#include <QApplication>
#include <QStringList>

#include <QTest>
#include <QWidget>
#include <utility>

namespace LayoutCheck {

// A control's designed place (window coordinates) and the edges it keeps.
struct Place {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    unsigned anchors; // FormAnchors
};

// Where `place` should stand in a window grown by dw x dh.
inline QRect expected(const Place& place, int dw, int dh) {
    using namespace FormAnchors;
    QRect rect(place.left, place.top, place.width, place.height);
    const unsigned a = place.anchors;
    if ((a & L) && (a & R))
        rect.setWidth(rect.width() + dw);
    else if (a & R)
        rect.translate(dw, 0);
    if ((a & T) && (a & B))
        rect.setHeight(rect.height() + dh);
    else if (a & B)
        rect.translate(0, dh);
    return rect;
}

// The control's rectangle in window coordinates (the content area below the
// menu bar).
inline QRect actual(MainWindow& window, const char* name) {
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!control)
        return {};
    return QRect(control->mapTo(window.centralWidget(), QPoint(0, 0)), control->size());
}

// Makes the content area `width` x `height` and lets the layout follow.
inline void resizeContent(MainWindow& window, int width, int height) {
    window.setContentFrame(QRect(window.contentFrame().topLeft(), QSize(width, height)));
    QCoreApplication::processEvents();
    window.form().apply();
}

// The controls of `places` that do not stand where they should, at the
// designed size of the window and grown by 400 x 200 ("name: where, not
// where it should"); empty when every one does.
template <size_t N> QStringList misplaced(MainWindow& window, const Place (&places)[N]) {
    QStringList wrong;
    for (const auto& [dw, dh] : {std::pair{0, 0}, std::pair{400, 200}}) {
        resizeContent(window, MainWindow::kDesignedWidth + dw, MainWindow::kDesignedHeight + dh);
        for (const Place& place : places) {
            const QRect is = actual(window, place.name);
            const QRect should = expected(place, dw, dh);
            if (is != should)
                wrong.append(QStringLiteral("%1 (+%2): %3,%4 %5x%6, not %7,%8 %9x%10")
                                 .arg(QLatin1String(place.name))
                                 .arg(dw)
                                 .arg(is.x())
                                 .arg(is.y())
                                 .arg(is.width())
                                 .arg(is.height())
                                 .arg(should.x())
                                 .arg(should.y())
                                 .arg(should.width())
                                 .arg(should.height()));
        }
    }
    resizeContent(window, MainWindow::kDesignedWidth, MainWindow::kDesignedHeight);
    return wrong;
}

// The objectNames the Tab key visits from `first` on, `count` of them.
inline QStringList tabChain(MainWindow& window, const char* first, int count) {
    QStringList names;
    auto* start = window.findChild<QWidget*>(QString::fromLatin1(first));
    if (!start)
        return names;
    window.activateWindow();
    if (!WAITED_FOR_ACTIVE(&window))
        return {QStringLiteral("(window not active)")};
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < count; ++i) {
        QWidget* focus = QApplication::focusWidget();
        names.append(focus ? focus->objectName() : QString());
        QTest::keyClick(focus ? focus : &window, Qt::Key_Tab);
    }
    return names;
}

} // namespace LayoutCheck
