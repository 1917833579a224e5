/*
 * Sets up a fixed square button whose click opens the help; the handler holds `services` by
 * reference, so that object must outlive the button.
 */
#include "controls/MyNSButtonMBS.h"

#include "base/Guard.h"
#include "controls/HelpWindow.h"

MyNSButtonMBS::MyNSButtonMBS(Services& services, QWidget* parent) : QToolButton(parent) {
    setText(QStringLiteral("?"));
    setFixedSize(kSize, kSize);
    setFocusPolicy(Qt::NoFocus);
    Guard::connect(this, &QToolButton::clicked, this,
                   [&services] { HelpWindow::showAnchor(services, QStringLiteral("Page0")); });
}
