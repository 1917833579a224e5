#include "controls/MyNSButtonMBS.h"

#include "base/Guard.h"
#include "controls/HelpWindow.h"

MyNSButtonMBS::MyNSButtonMBS(QWidget* parent) : QToolButton(parent) {
    setText(QStringLiteral("?"));
    setFixedSize(kSize, kSize);
    setFocusPolicy(Qt::NoFocus);
    Guard::connect(this, &QToolButton::clicked, this,
                   [] { HelpWindow::showAnchor(QStringLiteral("Page0")); });
}
