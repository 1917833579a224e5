#pragma once

// How the reports write numbers and dates: the output formats of their fields
// ("#0.00", "#,##0.00", "###0.00") with the separators of the user's locale,
// and the date forms of the user's system settings (short, long, and the
// abbreviated form: the long one without the weekday and with a short month,
// "Apr 5, 2023" or "5. Apr. 2023").
//
// Stored dates are texts that begin with yyyy-MM-dd. storedDate() is the one
// rule every report follows for them: an empty text prints empty, a text that
// begins with a real date prints that date in the asked form, and anything
// else (an imported "7.3.2024", a typo) prints as it is stored, so that no
// value is lost and no run ends over it.

#include <QDate>
#include <QLocale>
#include <QString>

enum class DateForm {
    Short,       // the locale's short form: 3/7/24, 07.03.24
    Long,        // the locale's long form: Thursday, March 7, 2024
    Abbreviated, // the long form without the weekday, short month: Mar 7, 2024
};

// An output format, read once and applied to many numbers.
//   '0' a digit that always shows, '#' a digit that shows when it counts,
//   ',' before the decimal point: digits in groups, '.' the decimal point.
// The locale gives the separators. A leading '-' (a sign for negative
// numbers) is accepted; a negative number always shows its sign. Other
// characters before or after the digits are printed as they stand.
class NumberFormat {
public:
    NumberFormat(const QString& pattern, const QLocale& locale = QLocale());
    QString format(double value) const;

private:
    QLocale mLocale;
    QString mPrefix;
    QString mSuffix;
    int mRequiredDecimals = 0;
    int mOptionalDecimals = 0;
    int mMinIntegerDigits = 0;
};

namespace ReportFormats {

// `value` through the output format `pattern` (see NumberFormat).
QString number(double value, const QString& pattern, const QLocale& locale = QLocale());

// `date` in the form of the locale's settings.
QString date(const QDate& date, DateForm form, const QLocale& locale = QLocale());

// The date format string of a form ("MMM d, yyyy" for the abbreviated form in
// en_US).
QString dateFormat(DateForm form, const QLocale& locale = QLocale());

// A stored date text as the reports print it (see the top of this file).
QString storedDate(const QString& text, DateForm form, const QLocale& locale = QLocale());

// The date at the start of a stored text (yyyy-MM-dd, then anything); an
// invalid date when the text does not begin with a real one.
QDate leadingDate(const QString& text);

} // namespace ReportFormats
