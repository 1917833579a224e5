/*
 * Paints a row of segments side by side and turns mouse and keyboard input into Pressed with the
 * segment's index. The shown widths decide where a segment lies; painting, hit testing and help
 * texts all get their rectangles from SegmentRect, so they agree after a resize. Mouse state is
 * kept as indexes, with -1 for none, and whether a segment may be pressed is asked again at the
 * moment of use, so a change of its enabled state takes effect at once.
 */
#include "controls/SegmentedButton.h"

#include "base/Guard.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves have to arrive without a button held, or the segment under the pointer could not be
    // lightened.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

SegmentedButton::~SegmentedButton() = default;

void SegmentedButton::SetButtonStyle(int style) {
    mStyle = style;
    update();
}

void SegmentedButton::AddSegment(const QString& title, int width) {
    Segment segment;
    segment.title = title;
    // A width of 0 or less is replaced by the title's width in the current font plus 16. The shown
    // width starts equal to it and is fitted at the next resize or call of SizeToFit().
    segment.width = width > 0 ? width : fontMetrics().horizontalAdvance(title) + 16;
    segment.shown = segment.width;
    mSegments.append(segment);
    updateGeometry();
    update();
}

QString SegmentedButton::SegmentTitle(int index) const {
    return valid(index) ? mSegments.at(index).title : QString();
}

// Changes the text alone: a width that was taken from the old title stays as it was.
void SegmentedButton::SetSegmentTitle(int index, const QString& title) {
    if (valid(index)) {
        mSegments[index].title = title;
        update();
    }
}

int SegmentedButton::SegmentWidth(int index) const {
    return valid(index) ? mSegments.at(index).shown : 0;
}

QString SegmentedButton::SegmentHelp(int index) const {
    return valid(index) ? mSegments.at(index).help : QString();
}

void SegmentedButton::SetSegmentHelp(int index, const QString& help) {
    if (valid(index))
        mSegments[index].help = help;
}

bool SegmentedButton::SegmentEnabled(int index) const {
    return valid(index) && mSegments.at(index).enabled;
}

void SegmentedButton::SetSegmentEnabled(int index, bool enabled) {
    if (!valid(index))
        return;
    mSegments[index].enabled = enabled;
    // Forgets a press under way, so that enabling the segment again before the button is let go
    // does not let the old press count.
    if (!enabled && mDown == index)
        mDown = -1;
    update();
}

void SegmentedButton::SizeToFit() {
    int total = 0;
    for (const Segment& s : std::as_const(mSegments))
        total += s.width;
    // Without this a total of 0 would be divided by below.
    if (mSegments.isEmpty() || total <= 0)
        return;
    // Proportional shares; the last segment takes what rounding leaves.
    int left = width();
    for (qsizetype i = 0; i < mSegments.size(); ++i) {
        Segment& s = mSegments[i];
        // The shares are taken from the widths as added, not from the last fitting, so rounding
        // does not pile up over many resizes. Two segments of 24 in a button 51 wide: the first
        // gets 24 * 51 / 48 = 25.5, rounded to 26, and the last the remaining 25.
        s.shown = i + 1 == mSegments.size() ? left : qRound(double(s.width) * width() / total);
        left -= s.shown;
    }
    update();
}

// Gives -1 also inside the button where no segment reaches, as when the shown widths have not been
// fitted to the button yet.
int SegmentedButton::SegmentAt(const QPoint& pos) const {
    if (!rect().contains(pos))
        return -1;
    for (int i = 0; i < SegmentCount(); ++i) {
        if (SegmentRect(i).contains(pos))
            return i;
    }
    return -1;
}

QRect SegmentedButton::SegmentRect(int index) const {
    if (!valid(index))
        return {};
    int x = 0;
    // The left edge is the sum of the shown widths before it, so the segments touch without gaps.
    for (int i = 0; i < index; ++i)
        x += mSegments.at(i).shown;
    return QRect(x, 0, mSegments.at(index).shown, height());
}

QSize SegmentedButton::sizeHint() const {
    return Guard::answer(QSize(), [&] {
        int w = 0;
        // Uses the widths as added: taking the fitted ones would make the hint follow the button's
        // present size.
        for (const Segment& s : mSegments)
            w += s.width;
        return QSize(std::max(w, 24), mStyle == 3 ? 22 : 24);
    });
}

bool SegmentedButton::pressable(int index) const {
    return isEnabled() && SegmentEnabled(index);
}

// The common end of a mouse click and of Space; a disabled segment or button stays silent here.
void SegmentedButton::press(int index) {
    if (pressable(index))
        Q_EMIT Pressed(index);
}

bool SegmentedButton::event(QEvent* event) {
    return Guard::answer(true, [&] {
        switch (event->type()) {
        case QEvent::Polish:
            if (!mOpened) {
                mOpened = true;
                // An error of the owner's opening leaves the polishing to go on.
                Guard::run([&] { Q_EMIT Open(); });
            }
            break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = SegmentAt(help->pos());
            // The segment's rectangle goes along with the text, so that Qt takes the tip down when
            // the pointer leaves the segment and the neighbour can show its own.
            if (index >= 0 && !mSegments.at(index).help.isEmpty())
                QToolTip::showText(help->globalPos(), mSegments.at(index).help, this,
                                   SegmentRect(index));
            else
                QToolTip::hideText();
            return true;
        }
        default:
            break;
        }
        return QWidget::event(event);
    });
}

void SegmentedButton::paintEvent(QPaintEvent*) {
    Guard::run([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const bool dark = pal.color(QPalette::Window).lightness() < 128;
        const qreal radius = mStyle == 3 ? 3.0 : 5.0;
        // Half a pixel inward puts the one-pixel outline on pixel centres, where antialiasing does
        // not smear it over two.
        const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(outline, radius, radius);

        // Body: the button colour with a slight gradient; darker where held down,
        // lighter under the pointer.
        p.save();
        // The segments are filled as plain rectangles; the clip cuts the outer ones to the rounded
        // corners. It is lifted again before the outline, which would lose half its width to it.
        p.setClipPath(shape);
        for (int i = 0; i < SegmentCount(); ++i) {
            const QRect r = SegmentRect(i);
            QColor base = pal.color(QPalette::Button);
            // Held down wins over hover, as the pointer is normally over the segment it holds.
            if (mDown == i && pressable(i))
                base = dark ? base.lighter(140) : base.darker(120);
            else if (mHover == i && pressable(i))
                base = dark ? base.lighter(118) : base.lighter(104);
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            fill.setColorAt(0, base.lighter(dark ? 112 : 106));
            fill.setColorAt(1, base.darker(dark ? 104 : 103));
            p.fillRect(r, fill);
        }
        p.restore();

        const QColor line = pal.color(dark ? QPalette::Light : QPalette::Mid);
        p.setPen(QPen(line, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        for (int i = 1; i < SegmentCount(); ++i) {
            const qreal x = SegmentRect(i).left() + 0.5;
            p.drawLine(QPointF(x, 1), QPointF(x, height() - 1));
        }

        // Titles, greyed when the segment cannot be pressed.
        QFont font = this->font();
        if (mStyle == 3)
            font.setBold(true);
        p.setFont(font);
        for (int i = 0; i < SegmentCount(); ++i) {
            const auto group = pressable(i) ? QPalette::Active : QPalette::Disabled;
            p.setPen(pal.color(group, QPalette::ButtonText));
            // A lone hyphen ("-" beside "+") is drawn as the wider minus sign.
            const QString& title = mSegments.at(i).title;
            p.drawText(SegmentRect(i), Qt::AlignCenter,
                       title == QLatin1String("-") ? QString(QChar(0x2212)) : title);
        }

        if (hasFocus() && valid(mFocus)) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = SegmentRect(mFocus).adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        }
    });
}

void SegmentedButton::mousePressEvent(QMouseEvent* event) {
    Guard::run([&] {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        const int index = SegmentAt(event->position().toPoint());
        // Pressing beside the segments or on a disabled one leaves -1, and the release then does
        // nothing.
        mDown = pressable(index) ? index : -1;
        update();
    });
}

void SegmentedButton::mouseMoveEvent(QMouseEvent* event) {
    Guard::run([&] {
        const int index = SegmentAt(event->position().toPoint());
        if (index != mHover) {
            mHover = index;
            update();
        }
    });
}

void SegmentedButton::mouseReleaseEvent(QMouseEvent* event) {
    Guard::run([&] {
        if (event->button() != Qt::LeftButton) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        // The pressed index is taken and cleared before Pressed goes out, so the button is no
        // longer drawn as held while the owner's handler runs.
        const int down = mDown;
        mDown = -1;
        update();
        // A press counts when the button is let go over the segment it began on.
        if (down >= 0 && SegmentAt(event->position().toPoint()) == down)
            press(down);
    });
}

void SegmentedButton::keyPressEvent(QKeyEvent* event) {
    Guard::run([&] {
        const int count = SegmentCount();
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (count > 0) {
                // Moves round in a circle: with three segments, Left from 0 gives (0 + 2) % 3 = 2
                // and Right from 2 gives 0. Disabled segments are not skipped; Space does nothing
                // on them.
                mFocus = (mFocus + (event->key() == Qt::Key_Left ? count - 1 : 1)) % count;
                update();
            }
            return;
        case Qt::Key_Space:
            press(mFocus);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    });
}

void SegmentedButton::resizeEvent(QResizeEvent* event) {
    Guard::run([&] {
        QWidget::resizeEvent(event);
        // Shares the new width out, which also replaces the unfitted widths that AddSegment left.
        SizeToFit();
    });
}

void SegmentedButton::leaveEvent(QEvent* event) {
    Guard::run([&] {
        // No move event tells that the pointer has left, so the highlight is taken back here.
        mHover = -1;
        update();
        QWidget::leaveEvent(event);
    });
}
