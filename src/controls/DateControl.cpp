#include "controls/DateControl.h"

#include "app/Guard.h"
#include "app/Services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

#include <algorithm>

namespace {
// The date edit cannot be empty: this day, far before any date in use, stands
// for "no date" and is shown as a blank.
const QDate kNoDate(100, 1, 1);
} // namespace

DateControl::DateControl(QWidget* parent)
    : QWidget(parent), mBox(new QCheckBox(this)), mEdit(new QDateEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(mBox);
    row->addWidget(mEdit, 1);

    mEdit->setCalendarPopup(true);
    mEdit->setMinimumDate(kNoDate);
    mEdit->setSpecialValueText(QStringLiteral(" "));
    mEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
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
        setValue(on, on && !mDate.isValid() ? Services::get().today() : mDate);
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
    setValue(checked, checked && !mDate.isValid() ? Services::get().today() : mDate);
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
    const QDate today = Services::get().today();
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
}

void DateControl::setValue(bool checked, const QDate& date) {
    const bool changed = checked != mChecked || date != mDate;
    mChecked = checked;
    mDate = date;
    updateParts();
    if (changed)
        Q_EMIT ValueChanged();
}

void DateControl::updateParts() {
    mUpdating = true;
    // A field that must hold a date but shows none offers the tick box to set one.
    mBox->setVisible(mEmptyDates || !mChecked);
    mBox->setChecked(mChecked);
    mEdit->setEnabled(mChecked);
    mEdit->setDate(mDate.isValid() ? mDate : kNoDate);
    mUpdating = false;
}
