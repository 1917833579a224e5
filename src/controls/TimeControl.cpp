#include "controls/TimeControl.h"

#include "base/Guard.h"
#include "base/TypedTime.h"
#include "text/strings/GeneralStrings.h"

#include <QLineEdit>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Longer than any time typed, so that a slip past its end is refused, not cut.
constexpr int kMaxTyped = 16;
// Between the mark and the time beside it.
constexpr int kMarkGap = 1;

bool mayBeTyped(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':') ||
           c == QLatin1Char('.');
}

} // namespace

TimeControl::TimeControl(Services& services, QWidget* parent)
    : TypedEdit(services, parent), mMark(new TypedMark(services, lineEdit())) {
    setTime(QTime(0, 0, 0));
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // A time stepped or set takes a refusal away, as a new value does.
    Guard::connect(this, &QTimeEdit::timeChanged, this, [this] {
        if (!typing() && Refused()) {
            clearRefusal();
            placeMark();
        }
        Q_EMIT ValueChanged();
    });
}

TimeControl::~TimeControl() = default;

void TimeControl::SetHours(int hours) {
    SetTime(hours, Minutes(), Seconds());
}

void TimeControl::SetMinutes(int minutes) {
    SetTime(Hours(), minutes, Seconds());
}

void TimeControl::SetSeconds(int seconds) {
    SetTime(Hours(), Minutes(), seconds);
}

void TimeControl::SetTime(int hours, int minutes, int seconds) {
    if (!QTime::isValid(hours, minutes, seconds))
        return;
    stopTyping();
    clearRefusal();
    setTime(QTime(hours, minutes, seconds));
    showValue();
}

void TimeControl::SetShowSeconds(bool show) {
    mShowSeconds = show;
    setDisplayFormat(show ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

void TimeControl::resizeEvent(QResizeEvent* event) {
    TypedEdit::resizeEvent(event);
    Guard::run([&] { placeMark(); });
}

bool TimeControl::mayHold(const QString& text) const {
    return text.size() <= kMaxTyped && std::all_of(text.cbegin(), text.cend(), mayBeTyped);
}

void TimeControl::typed(const QString&) {
    Q_EMIT Typed();
}

QString TimeControl::typingEnds(const QString& text) {
    const QTime typedTime = TypedTime::read(text);
    if (!typedTime.isValid())
        // The time as the clock shows it now says how.
        return Strings::kError_TimeTyped().arg(
            services().now().time().toString(QStringLiteral("HH:mm")));
    SetTime(typedTime.hour(), typedTime.minute(), typedTime.second());
    return {};
}

QDateTimeEdit::Section TimeControl::typedPart(const QString& text, int cursor) const {
    static constexpr QDateTimeEdit::Section kParts[] = {
        QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection, QDateTimeEdit::SecondSection};
    return kParts[TypedTime::partAt(text, cursor)];
}

void TimeControl::takeBack() {
    stopTyping();
    clearRefusal();
    showValue();
}

void TimeControl::showValue() {
    placeMark();
    // The text shows the time again, unless it is still being typed.
    if (!typing())
        setTime(time());
}

void TimeControl::placeMark() {
    QLineEdit* text = lineEdit();
    mMark->setMessage(refusal());
    mMark->setVisible(Refused());
    const int side = std::min(TypedMark::kSignSize, text->height());
    mMark->setGeometry(0, (text->height() - side) / 2, side, side);
    // The time moves over for the mark, and keeps its own room.
    text->setTextMargins(mMark->isHidden() ? 0 : side + kMarkGap, 0, 0, 0);
}
