/*
 * Sorts key presses for fields whose value is typed as text, and provides the error mark shown
 * inside such a field. The key tests keep no state and their answers overlap: Alt+Down satisfies
 * both opensDropDown and movesInValue, so a caller that must tell them apart has to ask
 * opensDropDown first.
 */
#include "controls/TypedEdit.h"

#include "controls/ErrorProvider.h"

#include <QPainter>

#include <algorithm>

namespace Typing {

bool typesCharacter(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Backspace, Enter and Tab can carry text too, but a control character, which isPrint() turns
    // down.
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool movesInValue(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return isModifier(event->key()) || event->matches(QKeySequence::SelectAll);
    }
}

bool opensDropDown(const QKeyEvent* event) {
    // The keypad flag is dropped so that Down on the keypad works too; the exact comparison then
    // rules out further modifiers such as Ctrl+Alt+Down.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

bool movesFocus(const QKeyEvent* event) {
    // Shift is let through because Shift+Tab arrives as Backtab with Shift held.
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace Typing

TypedMark::TypedMark(Services& services, QWidget* parent) : QWidget(parent), mServices(services) {
    setObjectName(QStringLiteral("ErrorMark"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // An explicit hide keeps the mark from appearing together with its parent.
    hide();
}

void TypedMark::setMessage(const QString& message) {
    mMessage = message;
    setToolTip(message);
}

void TypedMark::paintEvent(QPaintEvent*) {
    Guard::run([&] {
        // The sign at the size the field leaves it, in the middle.
        const int side = std::min({width(), height(), kSignSize});
        QPainter painter(this);
        // In a 10 by 20 widget with a side of 10, the sign moves by 0 and 5.
        painter.translate((width() - side) / 2.0, (height() - side) / 2.0);
        painter.scale(side / qreal(kSignSize), side / qreal(kSignSize));
        ErrorProvider::paintSign(painter, QRect(0, 0, kSignSize, kSignSize));
    });
}

void TypedMark::mousePressEvent(QMouseEvent* event) {
    Guard::run([&] {
        // Accepted before the button is tested, so a right click does not reach the field beneath
        // either.
        event->accept();
        if (event->button() == Qt::LeftButton)
            mServices.message(mMessage);
    });
}
