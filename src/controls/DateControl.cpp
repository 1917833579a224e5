#include "controls/DateControl.h"

#include "base/Guard.h"
#include "base/Services.h"
#include "base/TypedDate.h"
#include "controls/TypedEdit.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSpacerItem>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The date edit cannot be empty: this day, far before any date in use, stands
// for "no date" and is shown as a blank.
const QDate kNoDate(100, 1, 1);

constexpr int kSignSize = TypedMark::kSignSize;
// Where the field is narrow, the mark shrinks to this, so that the date
// keeps the room to be read beside its arrow.
constexpr int kNarrowSign = 12;
// Between the tick box and what follows it.
constexpr int kGap = 2;
// Where even the narrow mark would leave the date too little room (a tick
// box in a field of 112 points), the mark takes this, a point from the box.
constexpr int kTightSign = 10;
constexpr int kTightGap = 1;
// The line edit's own blank on either side of its text.
constexpr int kTextMargin = 2;
// Where the date needs its room, the drop-down arrow's button narrows to no
// less than this: its separator and the arrow (8 wide in the usual styles)
// with a pixel or two on either side.
constexpr int kArrowButton = 11;
// Longer than any date typed with blanks around its separators.
constexpr int kMaxTyped = 16;

bool mayBeTyped(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

} // namespace

// The date itself: the platform's date edit, whose arrow keys step the day,
// month or year under the cursor and whose drop-down shows the calendar,
// typed as the kit's fields are typed (TypedEdit): the text read whole as a
// date in the field's order when the typing ends.
class DateControl::Edit final : public TypedEdit<QDateEdit> {
public:
    explicit Edit(DateControl* owner) : TypedEdit(owner->mServices, owner), mOwner(owner) {}

    using TypedEdit::clearRefusal;
    using TypedEdit::stopTyping;

    // The width the text part needs to show every date of the format whole.
    // The style asks for it at every layout, paint and hover of the edit: it
    // is worked out again only when the format or the font has changed.
    int textRoom() const {
        const QString format = displayFormat();
        const QFont font = lineEdit()->font();
        if (mRoom < 0 || format != mRoomFormat || font != mRoomFont) {
            const QFontMetrics metrics(font);
            int widest = 0;
            // The 28th of each month (names differ in width), of a year of wide digits.
            for (int month = 1; month <= 12; ++month)
                widest = std::max(
                    widest, metrics.horizontalAdvance(QDate(2088, month, 28).toString(format)));
            mRoom = widest + 2 * kTextMargin;
            mRoomFormat = format;
            mRoomFont = font;
        }
        return mRoom;
    }

private:
    bool mayHold(const QString& text) const override {
        return text.size() <= kMaxTyped && std::all_of(text.cbegin(), text.cend(), mayBeTyped);
    }
    void typingBegins() override { mOwner->mBeforeTyping = mOwner->mDate; }
    void typed(const QString& text) override { mOwner->typed(text); }
    QString typingEnds(const QString& text) override { return mOwner->typingDone(text); }
    void takeBack() override { mOwner->setValue(mOwner->mChecked, mOwner->mBeforeTyping); }
    void showValue() override { mOwner->updateParts(); }
    // The box stands before the date where empty dates are allowed.
    QWidget* tickBox() const override { return mOwner->mEmptyDates ? mOwner->mBox : nullptr; }
    // The day, month or year, as the field's order has them.
    QDateTimeEdit::Section typedPart(const QString& text, int cursor) const override {
        static constexpr QDateTimeEdit::Section kDay = QDateTimeEdit::DaySection,
                                                kMonth = QDateTimeEdit::MonthSection,
                                                kYear = QDateTimeEdit::YearSection;
        static constexpr QDateTimeEdit::Section kDayMonthYear[] = {kDay, kMonth, kYear},
                                                kMonthDayYear[] = {kMonth, kDay, kYear},
                                                kYearMonthDay[] = {kYear, kMonth, kDay};
        const int part = TypedDate::partAt(text, cursor);
        switch (TypedDate::orderOf(displayFormat())) {
        case TypedDate::Order::MonthDayYear:
            return kMonthDayYear[part];
        case TypedDate::Order::YearMonthDay:
            return kYearMonthDay[part];
        default:
            return kDayMonthYear[part];
        }
    }
    // A day picked in the calendar is the field's date, also the day it
    // showed before a refused text (which sets no other date, so the edit
    // says nothing of it).
    void calendarOpened() override {
        if (mCalendar)
            return;
        mCalendar = findChild<QCalendarWidget*>();
        if (!mCalendar)
            return;
        const auto picked = [owner = mOwner](QDate date) { owner->setValue(true, date); };
        Guard::connect(mCalendar, &QCalendarWidget::clicked, mOwner, picked);
        Guard::connect(mCalendar, &QCalendarWidget::activated, mOwner, picked);
    }

    DateControl* mOwner;
    // The calendar, once its picks are heard.
    QCalendarWidget* mCalendar = nullptr;
    // textRoom() as last worked out, and what it was worked out for.
    mutable int mRoom = -1;
    mutable QString mRoomFormat;
    mutable QFont mRoomFont;
};

// The date edit's style: the application's own, but where the edit is too
// narrow to show its whole date beside the drop-down arrow, the text part
// takes the blanks beside the frame and before the arrow, and then the
// arrow's button narrows (to kArrowButton at the least). Where the date has
// its room, nothing changes.
class DateControl::EditStyle final : public QProxyStyle {
public:
    explicit EditStyle(const Edit* edit)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), mEdit(edit) {}

    // The pixels the stock text part of an edit `width` wide lacks for the
    // whole date (0 when it has its room).
    int shortBy(int width) const {
        QStyleOptionComboBox option;
        option.initFrom(mEdit);
        option.rect.setWidth(width);
        option.editable = true;
        const QRect text =
            baseStyle()->subControlRect(CC_ComboBox, &option, SC_ComboBoxEditField, mEdit);
        return std::max(0, mEdit->textRoom() - text.width());
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        return Guard::answer(QRect(), [&] {
            const QRect stock = QProxyStyle::subControlRect(control, option, part, widget);
            if (control != CC_ComboBox || widget != mEdit ||
                (part != SC_ComboBoxEditField && part != SC_ComboBoxArrow))
                return stock;
            const int missing = shortBy(option->rect.width());
            if (missing == 0)
                return stock;
            // Worked out from left to right, and mirrored where the field
            // runs from right to left.
            const auto ltr = [&](const QRect& rect) {
                return visualRect(option->direction, option->rect, rect);
            };
            QRect text =
                ltr(baseStyle()->subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget));
            QRect arrow =
                ltr(baseStyle()->subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget));
            // The blank between the frame's line and the text first.
            const int left = std::min(missing, std::max(0, text.left() - option->rect.left() - 1));
            text.setLeft(text.left() - left);
            // Then the blank before the arrow, then the arrow's button.
            const int narrower = std::clamp(missing - left - (arrow.left() - text.right() - 1), 0,
                                            std::max(0, arrow.width() - kArrowButton));
            arrow.setLeft(arrow.left() + narrower);
            text.setRight(std::min(text.right() + missing - left, arrow.left() - 1));
            return ltr(part == SC_ComboBoxArrow ? arrow : text);
        });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        Guard::run([&] {
            const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            if (control != CC_ComboBox || widget != mEdit || !combo ||
                shortBy(option->rect.width()) == 0) {
                QProxyStyle::drawComplexControl(control, option, painter, widget);
                return;
            }
            // A style may keep its picture of a control by the control's size,
            // state and palette: a palette of this edit's own keeps the
            // narrow arrow's picture apart from the stock one of a field as
            // wide.
            QStyleOptionComboBox narrow = *combo;
            narrow.palette = ownPalette(combo->palette);
            QProxyStyle::drawComplexControl(control, &narrow, painter, widget);
        });
    }

private:
    // `palette`'s colours in a palette made here, whose cache key is its own.
    const QPalette& ownPalette(const QPalette& palette) const {
        if (palette.cacheKey() != mPaletteOf) {
            mPaletteOf = palette.cacheKey();
            QPalette own(palette.color(QPalette::Button), palette.color(QPalette::Window));
            for (int group = 0; group < QPalette::NColorGroups; ++group)
                for (int role = 0; role < QPalette::NColorRoles; ++role) {
                    const auto g = QPalette::ColorGroup(group);
                    const auto r = QPalette::ColorRole(role);
                    own.setBrush(g, r, palette.brush(g, r));
                }
            mPalette = own;
        }
        return mPalette;
    }

    const Edit* mEdit;
    mutable QPalette mPalette;
    mutable qint64 mPaletteOf = -1;
};

DateControl::DateControl(Services& services, QWidget* parent)
    : QWidget(parent), mServices(services), mBox(new QCheckBox(this)),
      mMark(new TypedMark(services, this)), mEdit(new Edit(this)),
      mGap(new QSpacerItem(kGap, 0, QSizePolicy::Fixed)) {
    mRow = new QHBoxLayout(this);
    mRow->setContentsMargins(0, 0, 0, 0);
    mRow->setSpacing(0);
    // The mark comes in beside the tick box, which stays where it is; the
    // date gives it the room, but keeps what it needs to be read whole
    // beside its arrow (the mark narrows first; see fitParts).
    mRow->addWidget(mBox);
    mRow->addItem(mGap);
    mRow->addWidget(mMark, 0, Qt::AlignVCenter);
    mRow->addWidget(mEdit, 1);
    mMark->setFixedHeight(kSignSize);
    mMark->setMinimumWidth(kNarrowSign);
    mMark->setMaximumWidth(kSignSize);
    mBox->setFixedWidth(mBox->sizeHint().width());
    // Owned here, made after the edit: it outlives the edit and its popup.
    mStyle = new EditStyle(mEdit);
    mStyle->setParent(this);
    mEdit->setStyle(mStyle);

    mEdit->setCalendarPopup(true);
    mEdit->setMinimumDate(kNoDate);
    mEdit->setSpecialValueText(QStringLiteral(" "));
    mEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    mEdit->setSizePolicy(QSizePolicy::Preferred, mEdit->sizePolicy().verticalPolicy());
    // Tab reaches the tick box and the date; the field itself passes the focus on.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(mBox);

    SetInitialDate(2000, 0, 0);

    Guard::connect(mBox, &QCheckBox::toggled, this, [this](bool on) {
        if (mUpdating)
            return;
        if (!on && !mEmptyDates) {
            updateParts(); // refused: tick it again
            return;
        }
        setValue(on, on && !mDate.isValid() ? mServices.today() : mDate);
    });
    Guard::connect(mEdit, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (mUpdating || date == kNoDate)
            return;
        setValue(mChecked, date);
    });
}

DateControl::~DateControl() = default;

void DateControl::SetChecked(bool checked) {
    if (!checked && !mEmptyDates)
        return;
    setValue(checked, checked && !mDate.isValid() ? mServices.today() : mDate);
}

void DateControl::SetEmptyDates(bool allowed) {
    mEmptyDates = allowed;
    setFocusProxy(allowed ? static_cast<QWidget*>(mBox) : mEdit);
    if (!allowed)
        SetChecked(true);
    updateParts();
}

void DateControl::SetDate(const QDate& date) {
    if (date.isValid())
        setValue(true, date);
    else if (mEmptyDates)
        setValue(false, QDate());
}

QString DateControl::ErrorMessage() const {
    return mEdit->refusal();
}

bool DateControl::Refused() const {
    return !mEdit->refusal().isEmpty();
}

bool DateControl::EndTyping() {
    return mEdit->endTyping();
}

void DateControl::SetNoDate() {
    setValue(false, QDate());
}

QString DateControl::SQLDate() const {
    return mChecked ? mDate.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void DateControl::SetSQLDate(const QString& text) {
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        SetDate(date);
    else
        SetNoDate();
}

void DateControl::SetInitialDate(int year, int month, int day) {
    const QDate today = mServices.today();
    const int y = year < 0 ? today.year() : year;
    const int m = month <= 0 ? today.month() : month;
    const int lastDay = QDate(y, m, 1).daysInMonth();
    const int d = std::min(day <= 0 ? today.day() : day, lastDay);
    setValue(mChecked, QDate(y, m, d));
}

QString DateControl::DateFormat() const {
    return mEdit->displayFormat();
}

void DateControl::SetDateFormat(const QString& format) {
    mEdit->setDisplayFormat(format);
    // The room the date needs goes with the format: the edit lays out its
    // text part again, as for a style of its own.
    QEvent restyled(QEvent::StyleChange);
    QCoreApplication::sendEvent(mEdit, &restyled);
    fitParts();
}

void DateControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guard::run([&] { fitParts(); });
}

void DateControl::setValue(bool checked, const QDate& date, bool fromTyping) {
    if (!fromTyping) {
        mEdit->stopTyping();
        mEdit->clearRefusal();
    }
    const bool changed = checked != mChecked || date != mDate;
    mChecked = checked;
    mDate = date;
    updateParts();
    if (changed)
        Q_EMIT ValueChanged();
}

void DateControl::typed(const QString& text) {
    Q_EMIT Typed();
    const QDate date = TypedDate::read(text, TypedDate::orderOf(DateFormat()), mServices.today());
    setValue(mChecked, date.isValid() ? date : mBeforeTyping, true);
}

QString DateControl::typingDone(const QString& text) {
    const QDate today = mServices.today();
    const QDate date = TypedDate::read(text, TypedDate::orderOf(DateFormat()), today);
    if (date.isValid()) {
        setValue(true, date); // shown as the field shows dates
        return {};
    }
    setValue(mChecked, mBeforeTyping, true);
    // An example in the field's own order says how.
    return Strings::kError_DateTyped().arg(today.toString(DateFormat()));
}

void DateControl::updateParts() {
    mUpdating = true;
    mMark->setMessage(ErrorMessage());
    mMark->setVisible(Refused());
    // A field that must hold a date but shows none offers the tick box to set one.
    mBox->setVisible(mEmptyDates || !mChecked);
    fitParts();
    mBox->setChecked(mChecked);
    mEdit->setEnabled(mChecked);
    // The text being typed stays as it is.
    if (!mEdit->typing())
        mEdit->setDate(mDate.isValid() ? mDate : kNoDate);
    mUpdating = false;
}

void DateControl::fitParts() {
    const int box = mBox->isHidden() ? 0 : mBox->sizeHint().width();
    // Too tight for the date even beside the narrow mark: the small mark,
    // nearer the box, and the edit narrows its arrow's button for the rest
    // (EditStyle).
    const bool tight = !mMark->isHidden() &&
                       mStyle->shortBy(width() - (box > 0 ? box + kGap : 0) - kNarrowSign) > 0;
    const int gap = box > 0 ? (tight ? kTightGap : kGap) : 0;
    if (mGap->sizeHint().width() != gap) {
        mGap->changeSize(gap, 0, QSizePolicy::Fixed);
        mRow->invalidate();
    }
    mMark->setMinimumWidth(tight ? kTightSign : kNarrowSign);
    mMark->setMaximumWidth(tight ? kTightSign : kSignSize);
}
