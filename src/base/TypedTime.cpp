#include "base/TypedTime.h"

#include <QStringList>

#include <algorithm>

namespace TypedTime {

namespace {

bool digits(const QString& part) {
    return !part.isEmpty() && std::all_of(part.cbegin(), part.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Hours of one or two digits, minutes and seconds (when given) of two.
QTime fromParts(const QString& hours, const QString& minutes, const QString& seconds) {
    if (!digits(hours) || hours.size() > 2 || !digits(minutes) || minutes.size() != 2)
        return {};
    if (!seconds.isNull() && (!digits(seconds) || seconds.size() != 2))
        return {};
    const int h = hours.toInt();
    const int m = minutes.toInt();
    const int s = seconds.isNull() ? 0 : seconds.toInt();
    return QTime::isValid(h, m, s) ? QTime(h, m, s) : QTime();
}

} // namespace

QTime read(const QString& text) {
    QString separated = text;
    separated.replace(QLatin1Char('.'), QLatin1Char(':'));
    const QStringList parts = separated.split(QLatin1Char(':'));
    if (parts.size() == 2)
        return fromParts(parts.at(0), parts.at(1), QString());
    if (parts.size() == 3)
        return fromParts(parts.at(0), parts.at(1), parts.at(2));
    if (parts.size() != 1 || !digits(text))
        return {};
    // The digits alone: the last two the minutes (or the last four minutes
    // and seconds), the one or two before them the hours.
    switch (text.size()) {
    case 3:
    case 4:
        return fromParts(text.chopped(2), text.right(2), QString());
    case 5:
    case 6:
        return fromParts(text.chopped(4), text.mid(text.size() - 4, 2), text.right(2));
    default:
        return {};
    }
}

int partAt(const QString& text, int cursor) {
    const QString before = text.left(std::max(0, cursor));
    if (text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('.')))
        return std::min<int>(2, before.count(QLatin1Char(':')) + before.count(QLatin1Char('.')));
    // The digits alone: the hours are what read() leaves before the minutes
    // (and seconds).
    const int size = int(text.size());
    const int hours = size >= 5 ? size - 4 : size >= 3 ? size - 2 : size;
    if (cursor <= hours)
        return 0;
    return cursor <= hours + 2 ? 1 : 2;
}

} // namespace TypedTime
