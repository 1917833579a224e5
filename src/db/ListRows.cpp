#include "db/ListRows.h"

#include "text/Strings.h"

#include <QHash>

#include <utility>

namespace ListRows {

namespace {

constexpr qint64 kJulianDay1970 = 2440588;

// The day cells of one load: a shelter's animals share a few thousand days of
// intake, so each day is parsed and formatted once.
class DayCells {
public:
    explicit DayCells(const QLocale& locale) : m_locale(locale) {}

    // The cell text and the sort key of a stored day.
    const std::pair<QString, double>& operator()(const QString& stored) {
        auto it = m_cache.constFind(stored);
        if (it == m_cache.constEnd()) {
            const QDate day = storedDay(stored);
            it = m_cache.insert(
                stored, day.isValid()
                            ? std::pair{m_locale.toString(day, QLocale::ShortFormat), dayKey(day)}
                            : std::pair{stored, 0.0});
        }
        return *it;
    }

private:
    QLocale m_locale;
    QHash<QString, std::pair<QString, double>> m_cache;
};

} // namespace

double dayKey(const QDate& day) {
    return double(day.toJulianDay() - kJulianDay1970) * 86400.0;
}

QDate storedDay(const QString& text) {
    if (text.size() != 10)
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QDateTime storedDateTime(const QString& text) {
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return {};
    // Read as a plain date and time: no time zone takes part (a local time
    // that a clock change skips is still a time of the list).
    const QDate day = storedDay(text.left(10));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time, Qt::UTC);
}

QString containsFoldingAscii(const QString& text) {
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern.append(QLatin1Char('%'));
    for (QChar c : text)
        pattern.append(c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32)
                                                                      : c);
    pattern.append(QLatin1Char('%'));
    return pattern;
}

bool isTrue(const QString& flag) {
    return flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           flag == QLatin1String("1");
}

std::vector<ListRow> pets(std::vector<PetListRow> rows, const QLocale& locale) {
    const QString crossMark = QStringLiteral(" (") + Strings::kPet_Cross() + QLatin1Char(')');
    DayCells days(locale);
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (PetListRow& row : rows) {
        const auto& [dayText, key] = days(row.intakeDay);
        QString breed = isTrue(row.cross) ? row.breed + crossMark : std::move(row.breed);
        result.push_back({{std::move(row.name), std::move(row.genre), std::move(breed), dayText,
                           std::move(row.state), std::move(row.transponder), std::move(row.petID)},
                          std::move(row.guid),
                          {QVariant(), QVariant(), QVariant(), key},
                          {}});
    }
    return result;
}

std::vector<ListRow> people(std::vector<PeopleListRow> rows, bool withStatus, const QLocale&) {
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (PeopleListRow& row : rows) {
        QStringList cells{std::move(row.lastname), std::move(row.firstname), std::move(row.country),
                          std::move(row.zip), std::move(row.city)};
        if (withStatus)
            cells.append(std::move(row.status));
        result.push_back({std::move(cells), std::move(row.guid), {}, {}});
    }
    return result;
}

std::vector<ListRow> reminders(std::vector<ReminderListRow> rows, const QLocale& locale) {
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (ReminderListRow& row : rows) {
        const QDateTime due = storedDateTime(row.datetime);
        QString when = row.datetime;
        double key = 0;
        if (due.isValid()) {
            when = locale.toString(due.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                   locale.toString(due.time(), QLocale::ShortFormat);
            key = dayKey(due.date()) + due.time().msecsSinceStartOfDay() / 1000;
        }
        QString help = row.ref + QLatin1Char('\n') + row.description;
        result.push_back({{std::move(when), std::move(row.description)},
                          std::move(row.guid),
                          {key},
                          {QString(), std::move(help)}});
    }
    return result;
}

} // namespace ListRows
