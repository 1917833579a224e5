/*
 * Turns numbers and dates into the text a report prints. A NumberFormat takes its pattern apart
 * once, into prefix, suffix and digit counts; format() then rounds, lets the locale write the
 * digits and trims or pads them to those counts. Stored date texts pass through leadingDate() to a
 * QDate and on to date(), which needs dateFormat() just for the abbreviated form. The abbreviated
 * patterns stay in a static table between calls.
 */
#include "reports/engine/ReportFormats.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

// ---------------------------------------------------------------- numbers

NumberFormat::NumberFormat(const QString& pattern, const QLocale& locale) : mLocale(locale) {
    QString digits = pattern;
    if (digits.startsWith(QLatin1Char('-')))
        digits.remove(0, 1);
    const auto isDigitMark = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
               c == QLatin1Char('.');
    };
    // What lies outside the outermost digit marks is literal text: "#0.00 kg" has the body "#0.00"
    // and the suffix " kg". A pattern without marks becomes all prefix, and the number still
    // follows it, without decimals.
    qsizetype first = 0;
    while (first < digits.size() && !isDigitMark(digits.at(first)))
        ++first;
    qsizetype last = digits.size();
    while (last > first && !isDigitMark(digits.at(last - 1)))
        --last;
    mPrefix = digits.left(first);
    mSuffix = digits.mid(last);
    const QString body = digits.mid(first, last - first);

    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString decimalPart = point < 0 ? QString() : body.mid(point + 1);
    // '#' before the point adds nothing to the minimum: "#,##0.00" asks for one integer digit, two
    // required decimals and grouping.
    mMinIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    mRequiredDecimals = int(decimalPart.count(QLatin1Char('0')));
    mOptionalDecimals = int(decimalPart.count(QLatin1Char('#')));
    mLocale.setNumberOptions(integerPart.contains(QLatin1Char(',')) ? QLocale::DefaultNumberOptions
                                                                    : QLocale::OmitGroupSeparator);
}

QString NumberFormat::format(double value) const {
    const int decimals = mRequiredDecimals + mOptionalDecimals;
    const double scale = std::pow(10.0, decimals);
    // Halves go away from zero before the locale sees the number: 2.675 with two decimals becomes
    // 267.5, 268, then 2.68.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    QString text = mLocale.toString(rounded, 'f', decimals);
    const QString point = mLocale.decimalPoint();
    if (mOptionalDecimals > 0) {
        // '#' decimals show only when they are not zero.
        qsizetype drop = 0;
        // Stops after the optional places, so required zeros stay: "0.0#" turns 2.00 into 2.0.
        // With "0.##", 3.00 shrinks to "3." and then loses its bare point below.
        while (drop < mOptionalDecimals && text.endsWith(mLocale.zeroDigit())) {
            text.chop(mLocale.zeroDigit().size());
            ++drop;
        }
        if (mRequiredDecimals == 0 && text.endsWith(point))
            text.chop(point.size());
    }
    if (mMinIntegerDigits > 1) {
        const bool negative = text.startsWith(mLocale.negativeSign());
        const qsizetype start = negative ? mLocale.negativeSign().size() : 0;
        qsizetype end = text.indexOf(point, start);
        if (end < 0)
            end = text.size();
        int digits = 0;
        for (qsizetype i = start; i < end; ++i)
            if (text.at(i).isDigit())
                ++digits;
        // The zeros go in behind the sign: "000" writes -7 as -007. Group separators were not
        // counted as digits.
        if (digits < mMinIntegerDigits)
            text.insert(start, QString(mMinIntegerDigits - digits, mLocale.zeroDigit().at(0)));
    } else if (mMinIntegerDigits == 0 && (text.startsWith(mLocale.zeroDigit() + point))) {
        // A zero with no point after it stays, so 0 under "#" still prints 0.
        text.remove(0, mLocale.zeroDigit().size()); // "#.00": .50
    }
    return mPrefix + text + mSuffix;
}

// ---------------------------------------------------------------- dates

namespace ReportFormats {

QString number(double value, const QString& pattern, const QLocale& locale) {
    return NumberFormat(pattern, locale).format(value);
}

QString dateFormat(DateForm form, const QLocale& locale) {
    switch (form) {
    case DateForm::Short:
        return locale.dateFormat(QLocale::ShortFormat);
    case DateForm::Long:
        return locale.dateFormat(QLocale::LongFormat);
    case DateForm::Abbreviated:
        break;
    }
    // The long form without its weekday and with the month's short name. The
    // weekday stands at either end with its separator ("dddd, " in front,
    // ", dddd" behind); both go.
    static QHash<QString, QString> known;
    // The pattern is derived once for each bcp47 name and then reused until the program ends.
    const QString key = locale.bcp47Name();
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Three or four d's are a weekday name; d and dd are the day number and must survive. "dddd,
    // MMMM d, yyyy" leaves "MMMM d, yyyy", and the month step makes it "MMM d, yyyy".
    static const QRegularExpression weekdayFirst(QStringLiteral("^\\s*d{3,4}[\\s,.]*"));
    static const QRegularExpression weekdayLast(QStringLiteral("[\\s,]*d{3,4}\\s*$"));
    static const QRegularExpression weekdayInside(QStringLiteral("(^|[^d])d{3,4}[\\s,]*"));
    format.remove(weekdayFirst);
    // Must run before the inside pattern, which takes only the separators behind a weekday and
    // would leave "yyyy, " from "yyyy, dddd".
    format.remove(weekdayLast);
    format.replace(weekdayInside, QStringLiteral("\\1"));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    known.insert(key, format);
    return format;
}

QString date(const QDate& date, DateForm form, const QLocale& locale) {
    if (!date.isValid())
        return {};
    switch (form) {
    case DateForm::Short:
        return locale.toString(date, QLocale::ShortFormat);
    case DateForm::Long:
        return locale.toString(date, QLocale::LongFormat);
    case DateForm::Abbreviated:
        break;
    }
    return locale.toString(date, dateFormat(form, locale));
}

QDate leadingDate(const QString& text) {
    // The length test keeps the fixed positions read below in range.
    if (text.size() < 10)
        return {};
    const auto digit = [&text](qsizetype at) { return text.at(at).isDigit(); };
    for (const qsizetype at : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(at))
            return {};
    if (text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    if (text.size() > 10 && text.at(10).isDigit())
        return {}; // 2024-03-071: no date
    const auto number = [&text](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i)
            value = value * 10 + text.at(i).digitValue();
        return value;
    };
    // An impossible day such as 2024-02-30 gives an invalid QDate, which makes storedDate() print
    // the text unchanged.
    return QDate(number(0, 4), number(5, 2), number(8, 2));
}

QString storedDate(const QString& text, DateForm form, const QLocale& locale) {
    if (text.isEmpty())
        return text;
    const QDate day = leadingDate(text);
    return day.isValid() ? date(day, form, locale) : text;
}

} // namespace ReportFormats
