/*
 * Keeps a tool button's look and its reaction to a press in step with its picture, caption and
 * menu. Each setter, like each resize, ends in updateStyle, which derives style and icon size from
 * the present state. A click is passed on as Action only without a menu; with one, the chosen
 * entry is reported instead.
 */
#include "controls/PictureButton.h"

#include "base/Guard.h"

#include <QEvent>
#include <QMenu>

#include <algorithm>

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
    Guard::connect(this, &QToolButton::clicked, this, [this] {
        if (!HasMenu())
            Q_EMIT Action();
    });
    updateStyle();
}

PictureButton::~PictureButton() = default;

void PictureButton::SetIcon(const QPixmap& picture) {
    mPicture = picture;
    setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    updateStyle();
}

void PictureButton::SetCaption(const QString& caption) {
    setText(caption);
    updateStyle();
}

void PictureButton::SetHasMenu(bool hasMenu) {
    if (hasMenu) {
        setMenu(Menu());
        setPopupMode(QToolButton::InstantPopup);
    } else {
        // The QMenu stays in mMenu with its entries, so a later SetHasMenu(true) brings them back.
        setMenu(nullptr);
    }
    updateStyle();
}

QMenu* PictureButton::Menu() {
    if (!mMenu) {
        mMenu = new QMenu(this);
        connect(mMenu, &QMenu::triggered, this, &PictureButton::MenuAction);
    }
    return mMenu;
}

bool PictureButton::event(QEvent* event) {
    Guard::run([&] {
        if (event->type() == QEvent::Polish && !mOpened) {
            // Set before the signal, so that another Polish event, even one during Open, does not
            // raise it again.
            mOpened = true;
            Q_EMIT Open();
        }
    });
    return QToolButton::event(event);
}

void PictureButton::resizeEvent(QResizeEvent* event) {
    Guard::run([&] {
        QToolButton::resizeEvent(event);
        updateStyle();
    });
}

void PictureButton::updateStyle() {
    const bool picture = !mPicture.isNull();
    const bool caption = !text().isEmpty();
    setToolButtonStyle(picture && caption ? Qt::ToolButtonTextBesideIcon
                       : caption          ? Qt::ToolButtonTextOnly
                                          : Qt::ToolButtonIconOnly);
    if (picture) {
        // The picture at its own size, but inside the button's frame.
        const QSize own = mPicture.deviceIndependentSize().toSize();
        // A 22 x 22 button leaves 16 pixels, so a 32 x 32 picture is drawn at 16 x 16; a 10 x 10
        // button still gets 8.
        const int room = std::max(8, std::min(width(), height()) - 6);
        setIconSize(own.boundedTo(QSize(room, room)));
    }
}
