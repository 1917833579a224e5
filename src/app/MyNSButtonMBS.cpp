/*
 * Sets up a small "?" button that takes no keyboard focus and opens the help window at "Page0"
 * when clicked.
 */
#include "app/MyNSButtonMBS.h"

#include "controls/HelpWindow.h"

MyNSButtonMBS::MyNSButtonMBS(QWidget* parent) : QToolButton(parent) {
    setText(QStringLiteral("?"));
    setFixedSize(kSize, kSize);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this,
            [] { HelpWindow::showAnchor(QStringLiteral("Page0")); });
}
