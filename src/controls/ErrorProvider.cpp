/*
 * Keeps one small sign per marked control, as a sibling widget placed to the right of it.
 * ShowError creates or reuses the sign and starts watching the control; from then on the event
 * filter calls follow whenever the control or its chosen neighbour moves, resizes, shows or hides.
 * The marks and neighbours are keyed by plain widget pointers, so a control's destruction has to
 * drop its mark. Clear undoes what ShowError set up, but a neighbour set for the control is kept
 * for its next mark.
 */
#include "controls/ErrorProvider.h"

#include "base/Guard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kSize = 16;  // the sign, square
constexpr int kGap = 3;    // between the control and its sign
constexpr int kBlinks = 6; // on/off changes of a new sign
constexpr int kBlinkMs = 250;
} // namespace

// The sign itself: a red disc with a white exclamation mark.
class ErrorProvider::Sign final : public QWidget {
public:
    Sign(ErrorProvider* provider, QWidget* source)
        : QWidget(source->parentWidget()), mProvider(provider), mSource(source) {
        setObjectName(QStringLiteral("ErrorMark"));
        setFixedSize(kSize, kSize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        mBlink.setInterval(kBlinkMs);
        // Six changes at 250 ms make a blink last 1.5 seconds, after which the sign is left at
        // full strength.
        Guard::connect(&mBlink, &QTimer::timeout, this, [this] {
            mDim = !mDim;
            if (++mChanges >= kBlinks) {
                mBlink.stop();
                mDim = false;
            }
            update();
        });
    }

    // Starting over resets the count, so a message replaced in mid-blink gets the full number of
    // changes again.
    void blink() {
        mChanges = 0;
        mDim = false;
        mBlink.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        Guard::run([&] {
            QPainter p(this);
            paintSign(p, rect(), mDim);
        });
    }

    void mousePressEvent(QMouseEvent* event) override {
        Guard::run([&] {
            if (event->button() == Qt::LeftButton && mSource) {
                const QPoint at = event->position().toPoint();
                Q_EMIT mProvider->MouseDown(mSource, at.x(), at.y());
            }
            // Accepting every button keeps the press from going on to the parent widget.
            event->accept();
        });
    }

private:
    ErrorProvider* mProvider;
    QPointer<QWidget> mSource;
    QTimer mBlink;
    int mChanges = 0;
    bool mDim = false;
};

void ErrorProvider::paintSign(QPainter& p, const QRect& area, bool dim) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(dim ? 0.25 : 1.0);
    // The inset leaves room for the outline: a 16-pixel area gives a disc 14 wide, centred at 8.
    const QRectF disc = QRectF(area).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(0x9f, 0x12, 0x12), 1));
    p.setBrush(QColor(0xd9, 0x2b, 0x2b));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal cx = disc.center().x();
    const qreal top = area.top();
    p.drawRoundedRect(QRectF(cx - 1.1, top + 3.6, 2.2, 5.6), 1.1, 1.1);
    p.drawEllipse(QPointF(cx, top + 11.4), 1.25, 1.25);
    p.restore();
}

ErrorProvider::ErrorProvider(QObject* parent) : QObject(parent) {}

ErrorProvider::~ErrorProvider() {
    // The signs are children of the controls' parents, not of the provider, so they would outlive
    // it and keep a dangling pointer to it.
    ClearAll();
}

void ErrorProvider::ShowError(QWidget* source, const QString& message, bool centerVertically) {
    // The sign is a sibling of the control, so a control without a parent cannot be marked.
    if (!source || !source->parentWidget())
        return;
    // Must be asked before the next line, which inserts an entry when there is none. Only a new
    // entry needs the filter and the connection.
    const bool known = mMarks.contains(source);
    Entry& entry = mMarks[source];
    entry.message = message;
    entry.centred = centerVertically;
    if (!known) {
        source->installEventFilter(this);
        // By now only the QObject part of the control is left, so the pointer serves purely as a
        // key here.
        Guard::connect(source, &QObject::destroyed, this, [this, source] {
            if (auto it = mMarks.find(source); it != mMarks.end()) {
                delete it->sign;
                mMarks.erase(it);
            }
        });
    }
    // The sign may already be gone, deleted with its parent or when the control lost its parent.
    if (!entry.sign || entry.sign->parentWidget() != source->parentWidget()) {
        delete entry.sign;
        entry.sign = new Sign(this, source);
    }
    entry.sign->setToolTip(message);
    follow(source);
    if (!mDisableBlink)
        entry.sign->blink();
}

void ErrorProvider::SetMarkBeside(QWidget* source, QWidget* neighbour) {
    if (!source)
        return;
    if (QWidget* before = mBeside.value(source))
        before->removeEventFilter(this);
    if (neighbour) {
        mBeside.insert(source, neighbour);
        // The mark follows the neighbour too.
        neighbour->installEventFilter(this);
    } else {
        mBeside.remove(source);
    }
    follow(source);
}

QString ErrorProvider::GetMessage(const QWidget* source) const {
    // The cast only matches the key type of the hash; the control is not changed.
    const auto it = mMarks.constFind(const_cast<QWidget*>(source));
    return it == mMarks.constEnd() ? QString() : it->message;
}

void ErrorProvider::Clear(QWidget* source) {
    const auto it = mMarks.find(source);
    if (it == mMarks.end())
        return;
    delete it->sign;
    mMarks.erase(it);
    bool neighbour = false;
    for (const QPointer<QWidget>& beside : std::as_const(mBeside))
        neighbour = neighbour || beside == source;
    if (!neighbour) // a neighbour's moves still move another control's mark
        source->removeEventFilter(this);
    // The next ShowError treats the control as new and connects again, so connections would pile
    // up without this.
    disconnect(source, &QObject::destroyed, this, nullptr);
}

void ErrorProvider::ClearAll() {
    // Works on a copy of the keys because Clear erases from the hash.
    const QList<QWidget*> sources = mMarks.keys();
    for (QWidget* source : sources)
        Clear(source);
}

QWidget* ErrorProvider::Mark(const QWidget* source) const {
    const auto it = mMarks.constFind(const_cast<QWidget*>(source));
    return it == mMarks.constEnd() ? nullptr : it->sign.data();
}

void ErrorProvider::follow(QWidget* source) {
    const auto it = mMarks.constFind(source);
    if (it == mMarks.constEnd() || !it->sign)
        return;
    Sign* sign = it->sign;
    const QRect g = source->geometry();
    // A control at top 10 with height 24 puts a centred sign at 10 + (24 - 16) / 2 = 14.
    const int y = it->centred ? g.top() + (g.height() - kSize) / 2 : g.top();
    int right = g.right();
    const QWidget* neighbour = mBeside.value(source);
    // Geometry is relative to the parent, so the neighbour counts only under the same one. Taking
    // the larger edge keeps a neighbour on the left from pulling the sign over the control.
    if (neighbour && neighbour->parentWidget() == source->parentWidget())
        right = std::max(right, neighbour->geometry().right());
    // QRect::right() is the last pixel inside: a control at x 100, 80 wide, has right 179, so the
    // sign starts at 183 with three pixels free.
    sign->move(right + 1 + kGap, y);
    // isHidden, unlike isVisible, ignores hidden ancestors, so a control marked on a hidden page
    // has its sign appear along with the page.
    sign->setVisible(!source->isHidden());
    sign->raise();
}

bool ErrorProvider::eventFilter(QObject* watched, QEvent* event) {
    Guard::run([&] {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The watched widget may be a marked control, a neighbour or both. The call does
            // nothing for one without a mark, and the loop then moves the signs that stand beside
            // it.
            follow(static_cast<QWidget*>(watched));
            for (auto it = mBeside.cbegin(); it != mBeside.cend(); ++it) {
                if (it.value() == watched)
                    follow(it.key());
            }
            break;
        case QEvent::ParentChange: {
            // A control moved to another parent takes its mark along.
            auto* source = static_cast<QWidget*>(watched);
            if (auto it = mMarks.find(source); it != mMarks.end() && it->sign) {
                if (source->parentWidget()) {
                    // setParent hides the sign, and follow places it and shows it again.
                    it->sign->setParent(source->parentWidget());
                    follow(source);
                } else {
                    delete it->sign; // nowhere to show it; ShowError makes a new one
                }
            }
            break;
        }
        default:
            break;
        }
    });
    // The events are only observed; the base class answers false, so the widget still receives
    // them.
    return QObject::eventFilter(watched, event);
}
