/*
 * A line edit with a leading magnifier action that opens a menu, and with signals that tell the
 * owner when to search. Text changes and Return both end in TextChange; the whole-string flag
 * decides which of the two raises it. The magnifier is a pixmap painted in a fixed colour, so it
 * is made again when the palette, the enabled state or the menu flag changes.
 */
#include "controls/SearchControl.h"

#include "base/Guard.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// The magnifier, drawn in the placeholder colour so that it suits light and
// dark windows; with a menu a small arrow stands beside it. The field shows
// its icons 16 points square.
QIcon magnifier(const QColor& colour, bool withArrow, qreal ratio) {
    // The pixmap is sized in device pixels while the drawing stays in 16 by 16 units: a ratio of 2
    // gives 32 by 32 pixels and sharp lines.
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Without the arrow the glass moves 2 units to the right, which centres it in the icon.
    const qreal shift = withArrow ? 0.0 : 2.0;
    p.drawEllipse(QPointF(5.5 + shift, 6.5), 3.6, 3.6);
    p.drawLine(QPointF(8.2 + shift, 9.2), QPointF(11.0 + shift, 12.0));
    if (withArrow) {
        QPainterPath arrow;
        arrow.moveTo(11.0, 5.5);
        arrow.lineTo(15.5, 5.5);
        arrow.lineTo(13.25, 8.2);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(arrow);
    }
    return QIcon(pixmap);
}

} // namespace

SearchControl::SearchControl(QWidget* parent)
    : QLineEdit(parent), mMenu(new QMenu(this)), mMagnifier(new QAction(this)) {
    setClearButtonEnabled(true);
    addAction(mMagnifier, QLineEdit::LeadingPosition);
    updateIcon();

    Guard::connect(mMagnifier, &QAction::triggered, this, [this] {
        if (mHasMenu)
            ShowMenu();
    });
    // The index counts separators too, as they are actions of the menu like the items.
    Guard::connect(mMenu, &QMenu::triggered, this, [this](QAction* item) {
        Q_EMIT MenuClick(item, int(mMenu->actions().indexOf(item)));
    });
    // textChanged also comes from setText, so a text set by code is reported like a typed one.
    Guard::connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The clear button is reported in every mode.
        if (!mWholeString || text.isEmpty())
            Q_EMIT TextChange();
    });
    // An empty text is left out here because emptying the field was reported when it happened.
    Guard::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (mWholeString && !text().isEmpty())
            Q_EMIT TextChange();
    });
}

SearchControl::~SearchControl() = default;

void SearchControl::SetHasMenu(bool hasMenu) {
    mHasMenu = hasMenu;
    updateIcon();
}

QAction* SearchControl::AddMenuItem(const QString& text) {
    if (text == QLatin1String("-"))
        return mMenu->addSeparator();
    return mMenu->addAction(text);
}

void SearchControl::ShowMenu() {
    mMenu->popup(mapToGlobal(QPoint(0, height())));
}

bool SearchControl::event(QEvent* event) {
    Guard::run([&] {
        switch (event->type()) {
        case QEvent::Polish:
            // The flag is set before the signal goes out, so a further polish, even one caused by
            // the owner's handler, does not fill the menu twice.
            if (!mOpened) {
                mOpened = true;
                Q_EMIT Open();
            }
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
            updateIcon();
            break;
        default:
            break;
        }
    });
    return QLineEdit::event(event);
}

void SearchControl::updateIcon() {
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                          QPalette::PlaceholderText);
    mMagnifier->setIcon(magnifier(colour, mHasMenu, devicePixelRatioF()));
}
