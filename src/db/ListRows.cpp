/*
 * Turns rows read from the database into list lines (cell texts, a GUID, sort keys for days, help
 * texts) and builds the LIKE conditions of searches. There are two paths: one makes a ListRow of
 * QStrings per record, the other writes UTF-8 pieces into a RowBlock, where repeated texts are
 * stored once and referred to by ID. Both read dates by fixed character positions and show a text
 * that is no date as it is stored. Formatting a day is costly, so results are kept per format
 * object, per load or per thread; the per-thread cache is checked against the locale when a
 * PetBlockFormat is constructed, which must come before its use.
 */
#include "db/ListRows.h"

#include "text/strings/AnimalIdentityStrings.h"

#include <QHash>

#include <string>
#include <string_view>
#include <unordered_map>

#include <utility>

namespace ListRows {

namespace {
// Julian day number of 1970-01-01, the day whose sort key is 0.
constexpr qint64 kJulianDay1970 = 2440588;
} // namespace

double dayKey(const QDate& day) {
    // Seconds since 1970 as a number that sorts by time: 2024-01-01 is day 19723 and gives
    // 1704067200, and earlier days than 1970 give negative keys. The date must be valid; callers
    // test that first and use 0 or no key otherwise.
    return double(day.toJulianDay() - kJulianDay1970) * 86400.0;
}

namespace {

// The number of `count` decimal digits from `at`, or -1.
int digits(const QString& text, int at, int count) {
    // The caller makes sure that `text` reaches to at + count. Signs and blanks are refused like
    // letters, so "-1" gives -1 as a failure, not as a value.
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" at the start of `text` (read without the slower format
// parser: a due list may hold thousands of them).
QDate dayAt(const QString& text) {
    // The length is tested first, which keeps the fixed positions below inside the text. Anything
    // after the tenth character is ignored here; the callers settle the full length.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // invalid for 2020-13-01, 2021-02-30
}

} // namespace

QDate storedDay(const QString& text) {
    // Exactly ten characters: a day followed by a time is no plain day here, and lists that accept
    // both forms try storedDateTime() next.
    return text.size() == 10 ? dayAt(text) : QDate();
}

QDateTime storedDateTime(const QString& text) {
    // Read as a plain date and time: no time zone takes part (a local time
    // that a clock change skips is still a time of the list).
    if (text.size() != 19 || text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':') ||
        text.at(16) != QLatin1Char(':'))
        return {};
    const QDate day = dayAt(text);
    // A part that is not two digits comes back as -1, which QTime::isValid() refuses together with
    // values out of range such as 24:00:00.
    const int hours = digits(text, 11, 2);
    const int minutes = digits(text, 14, 2);
    const int seconds = digits(text, 17, 2);
    if (!day.isValid() || !QTime::isValid(hours, minutes, seconds))
        return {};
    return QDateTime(day, QTime(hours, minutes, seconds), Qt::UTC);
}

// Tells whether SQLite's own LIKE, which ignores case for A to Z alone, could miss a match that
// full case folding finds. Plain patterns such as "Bello" stay on the built-in comparison and
// avoid a call of pt_fold() per row.
bool needsFolding(const QString& pattern) {
    char16_t previous = 0;
    for (QChar c : pattern) {
        char16_t letter = c.unicode();
        if (letter >= 0x80)
            return true;
        if (letter >= u'A' && letter <= u'Z')
            letter += u'a' - u'A';
        // "i" may meet "İ", "ı" or "i" with a combining dot; "ss" "ß" and "ẞ".
        if (letter == u'i' || (letter == u's' && previous == u's'))
            return true;
        // Kept in lower case, so "SS", "Ss" and "sS" are recognised as well as "ss". "Ross"
        // therefore needs folding, "Rosa" does not.
        previous = letter;
    }
    return false;
}

Like like(const QString& expression, const QString& pattern) {
    if (!needsFolding(pattern))
        return {expression + QStringLiteral(" LIKE ?"), pattern};
    // Column and pattern have to be folded by the same rules; folding one side alone would lose
    // matches.
    return {QStringLiteral("pt_fold(%1) LIKE ?").arg(expression), Database::fold(pattern)};
}

Like findLike(const QString& column, const QString& text) {
    // The text goes in unescaped and the condition has no ESCAPE, so a "%" or "_" typed by the
    // user acts as a wildcard.
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (needsFolding(text))
        return like(column, pattern);
    // What gets here is plain ASCII, because needsFolding() sends anything else to like().
    // Lowering A to Z is then the same change that the built-in lower() makes to the column: "Rex"
    // becomes "%rex%".
    QString lowered = pattern;
    for (QChar& c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return {QStringLiteral("lower(%1) LIKE ?").arg(column), lowered};
}

void addLike(QStringList& conditions, SqlValues& values, const QString& column,
             const QString& pattern) {
    // An empty pattern asks for rows where the column is empty. IFNULL lets a NULL count as empty
    // too, since NULL LIKE '' is not true.
    if (pattern.isEmpty()) {
        conditions.append(QStringLiteral("IFNULL(%1, '') LIKE ?").arg(column));
        values.append(pattern);
        return;
    }
    // A pattern of nothing but "%" adds no condition at all, which keeps rows whose column is
    // NULL; NULL LIKE '%' would drop them. The first other character settles it, and one condition
    // is added together with its one value, so placeholders and values stay in step.
    for (QChar c : pattern) {
        if (c != QLatin1Char('%')) {
            Like comparison = like(column, pattern);
            conditions.append(std::move(comparison.condition));
            values.append(std::move(comparison.value));
            return;
        }
    }
}

bool isTrue(const QString& flag) {
    // Blanks are not trimmed, and other words such as "yes" count as false.
    return flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           flag == QLatin1String("1");
}

// A day of intake as the list shows it: the cell, and the row's cell tags
// with the day's sort key, shared by every row of that day.
struct PetRowFormat::Day {
    QString cell;
    QVariantList tags;
};

PetRowFormat::PetRowFormat(const QLocale& locale)
    : m_locale(locale),
      m_crossMark(QStringLiteral(" (") + Strings::kPet_Cross() + QLatin1Char(')')),
      m_days(std::make_unique<QHash<QString, Day>>()) {}

// Defined here, after Day, because destroying the hash needs the complete type.
PetRowFormat::~PetRowFormat() = default;

// The reference points into the hash and may become invalid when a later call inserts another day,
// so it has to be used up before the next row.
const PetRowFormat::Day& PetRowFormat::day(const QString& stored) {
    // A shelter's animals share a few thousand days of intake: each is read
    // and formatted once.
    auto it = m_days->constFind(stored);
    if (it == m_days->constEnd()) {
        const QDate date = storedDay(stored);
        const bool valid = date.isValid();
        // Three empty tags come first so that the key lands on column 3, the day, after name,
        // genre and breed. A text that is no date keeps its own wording and gets key 0.
        it = m_days->insert(stored,
                            {valid ? m_locale.toString(date, QLocale::ShortFormat) : stored,
                             {QVariant(), QVariant(), QVariant(), valid ? dayKey(date) : 0.0}});
    }
    return *it;
}

ListRow PetRowFormat::operator()(PetListRow&& row) {
    const Day& intake = day(row.intakeDay);
    QStringList cells;
    cells.reserve(7);
    cells.append(std::move(row.name));
    cells.append(std::move(row.genre));
    // Compares buffers, not characters: rows that share one stored text skip the parsing, and
    // equal texts in separate buffers are simply parsed again. The copy in m_lastCross keeps the
    // buffer alive, so its address cannot come to hold another text meanwhile.
    if (!row.cross.isSharedWith(m_lastCross)) {
        m_lastCross = row.cross;
        m_lastCrossSet = isTrue(row.cross);
    }
    cells.append(m_lastCrossSet ? row.breed + m_crossMark : std::move(row.breed));
    cells.append(intake.cell);
    cells.append(std::move(row.state));
    cells.append(std::move(row.transponder));
    cells.append(std::move(row.petID));
    return {std::move(cells), std::move(row.guid), intake.tags, {}};
}

namespace {

// Table numbers of the shared texts in an animal block.
enum PetTables { kGenre = 1, kBreed = 2, kDay = 3, kState = 4, kBreedCross = 7 };

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

RowBlock::Shared plainText(std::string_view utf8) {
    return {fromUtf8(utf8), {}};
}

// The byte form of isTrue(). The two must accept the same texts, or an animal would be marked as a
// cross in one kind of list and not in the other.
bool isTrueUtf8(std::string_view flag) {
    if (flag == "1")
        return true;
    if (flag.size() != 4)
        return false;
    static const char kTrue[] = "true";
    for (size_t i = 0; i < 4; ++i) {
        char c = flag[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != kTrue[i])
            return false;
    }
    return true;
}

// The day cells of the last loads, for the locale they were made in: every
// keystroke of a search shows the same days again, and a date written in the
// locale's format is the dearest cell of a row.
struct KeptDays {
    struct Hash {
        using is_transparent = void;
        // Lets the map be searched with a string_view without building a std::string per look-up;
        // the standard gives both types the same hash for the same characters.
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    static constexpr size_t kMostDays = 100000;
    QString made;
    std::unordered_map<std::string, RowBlock::Shared, Hash, std::equal_to<>> cells;
};

KeptDays& dayCells() {
    // One cache per thread, so no lock is needed. The locale is compared in the constructor of
    // PetBlockFormat alone, hence a format object belongs on the thread that made it, and two with
    // different locales must not take turns on one thread.
    thread_local KeptDays kept;
    return kept;
}

} // namespace

PetBlockFormat::PetBlockFormat(const QLocale& locale)
    : m_locale(locale),
      m_crossMark((QStringLiteral(" (") + Strings::kPet_Cross() + QLatin1Char(')')).toStdString()) {
    KeptDays& days = dayCells();
    // The date format is part of the mark because it can differ while the locale's name stays the
    // same. The size is also tested just here, so one load may pass the limit and the next begins
    // with an empty cache.
    const QString made =
        m_locale.name() + QLatin1Char('|') + m_locale.dateFormat(QLocale::ShortFormat);
    if (days.made != made || days.cells.size() > KeptDays::kMostDays) {
        days.cells.clear();
        days.made = made;
    }
}

RowBlock::Shared PetBlockFormat::dayCell(std::string_view stored) const {
    KeptDays& days = dayCells();
    if (const auto found = days.cells.find(stored); found != days.cells.end())
        return found->second;
    const QString text = fromUtf8(stored);
    const QDate date = storedDay(text);
    RowBlock::Shared cell =
        date.isValid()
            ? RowBlock::Shared{m_locale.toString(date, QLocale::ShortFormat), dayKey(date)}
            : RowBlock::Shared{text, 0.0};
    // The key is copied, since `stored` is a view of bytes that this cache does not own. Texts
    // that are no date are kept too, the empty one included.
    days.cells.emplace(std::string(stored), cell);
    return cell;
}

namespace {

// A day stored as "YYYY-MM-DD" as a number that keeps every such text apart
// (months of 31 days); -1 for any other text.
int dayPlace(std::string_view stored) {
    if (stored.size() != 10 || stored[4] != '-' || stored[7] != '-')
        return -1;
    int digits[8];
    int n = 0;
    for (const size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char c = stored[at];
        if (c < '0' || c > '9')
            return -1;
        digits[n++] = c - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // Without these limits two texts could share a number: month 13 would fall on January of the
    // next year.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    // For "2024-03-05": (2024 * 12 + 2) * 31 + 4 = 752994. Days that do not exist, such as 02-30,
    // get a number of their own as well; dayCell() then shows them as stored.
    return (year * 12 + month - 1) * 31 + day - 1;
}

// Marks a day that has no ID in the block yet.
constexpr quint32 kNoDay = 0xFFFFFFFFu;
// The range of days held at first (about 22 years), and at most (about 2,800).
constexpr int kFirstDayRange = 8192;
// Caps the array at 1,048,576 IDs of four bytes, 4 MiB, however far apart the stored days lie.
constexpr int kMostDayRange = 1 << 20;

} // namespace

// Finds a day's ID in the block by array index instead of by hashing its text. The IDs in m_dayIds
// belong to the block they were added to, so one format object serves one block.
quint32 PetBlockFormat::dayId(RowBlock& block, std::string_view stored) {
    const auto made = [&](std::string_view text) { return dayCell(text); };
    const int place = dayPlace(stored);
    if (place < 0)
        return block.shared(kDay, stored, made);
    if (m_dayIds.empty()) {
        // The first day seen is put in the middle: 752994 makes the array start at 748898 and
        // reach to 757089.
        m_firstDay = place - kFirstDayRange / 2;
        m_dayIds.assign(kFirstDayRange, kNoDay);
    }
    const int size = int(m_dayIds.size());
    if (place < m_firstDay || place >= m_firstDay + size) {
        // Grown to hold the day beside the ones held, unless that is far.
        const int first = std::min(place, m_firstDay);
        const int end = std::max(place + 1, m_firstDay + size);
        // With the array of the example above, 9999-12-31 (3719999) would need 2,971,102 places.
        // Such a day goes through the block's look-up by text, and the array stays as it is.
        if (end - first > kMostDayRange)
            return block.shared(kDay, stored, made);
        std::vector<quint32> grown(size_t(end - first), kNoDay);
        // The old IDs move up by as many places as were added in front, none when the array grew
        // at its end. m_firstDay may change only after this copy, which needs its old value.
        std::copy(m_dayIds.begin(), m_dayIds.end(), grown.begin() + (m_firstDay - first));
        m_dayIds.swap(grown);
        m_firstDay = first;
    }
    // Taken after any growth, because the swap above would leave an earlier reference pointing at
    // the old array.
    quint32& id = m_dayIds[size_t(place - m_firstDay)];
    if (id == kNoDay)
        id = block.add(dayCell(stored));
    return id;
}

void PetBlockFormat::add(RowBlock& block, const PetListBytes& row) {
    block.addRow();
    block.setText(0, row.name);
    if (!row.genre.empty())
        block.setShared(1, block.shared(kGenre, row.genre, plainText));
    if (isTrueUtf8(row.cross)) {
        // The scratch text is reused from row to row to save allocations. The mark is added even
        // to an empty breed, as in PetRowFormat.
        m_scratch.assign(row.breed);
        m_scratch += m_crossMark;
        // Looked up by the bare breed in a table of its own: in the table of plain breeds, a cross
        // would get the same entry as a pure animal of that breed and lose its mark.
        block.setShared(2, block.shared(kBreedCross, row.breed,
                                        [&](std::string_view) { return plainText(m_scratch); }));
    } else if (!row.breed.empty()) {
        block.setShared(2, block.shared(kBreed, row.breed, plainText));
    }
    // Set for an empty day too, unlike the texts around it, so that an animal without a day still
    // carries sort key 0.
    block.setShared(3, dayId(block, row.intakeDay));
    if (!row.state.empty())
        block.setShared(4, block.shared(kState, row.state, plainText));
    block.setText(5, row.transponder);
    block.setText(6, row.petID);
    block.setTag(row.guid);
}

// The columns match those of personRow(), so a change to one needs the same change in the other.
// Column numbers double as the numbers of the shared tables, which keeps countries, towns and
// states apart.
void addPerson(RowBlock& block, const PeopleListBytes& row, bool withStatus) {
    block.addRow();
    block.setText(0, row.lastname);
    block.setText(1, row.firstname);
    if (!row.country.empty())
        block.setShared(2, block.shared(2, row.country, plainText));
    block.setText(3, row.zip);
    if (!row.city.empty())
        block.setShared(4, block.shared(4, row.city, plainText));
    if (withStatus && !row.status.empty())
        block.setShared(5, block.shared(5, row.status, plainText));
    block.setTag(row.guid);
}

ListRow personRow(PeopleListRow&& row, bool withStatus) {
    QStringList cells;
    cells.reserve(withStatus ? 6 : 5);
    cells.append(std::move(row.lastname));
    cells.append(std::move(row.firstname));
    cells.append(std::move(row.country));
    cells.append(std::move(row.zip));
    cells.append(std::move(row.city));
    // The cell is added even when the status is empty, so that all rows of one list have the same
    // number of cells.
    if (withStatus)
        cells.append(std::move(row.status));
    return {std::move(cells), std::move(row.guid), {}, {}};
}

// Leaves out the country, so postcode and town stand in columns 2 and 3, not 3 and 4 as in
// personRow().
ListRow pickerRow(PeopleListRow&& row) {
    QStringList cells;
    cells.reserve(4);
    cells.append(std::move(row.lastname));
    cells.append(std::move(row.firstname));
    cells.append(std::move(row.zip));
    cells.append(std::move(row.city));
    return {std::move(cells), std::move(row.guid), {}, {}};
}

std::vector<ListRow> pets(std::vector<PetListRow> rows, const QLocale& locale) {
    // One format for the whole list, so that its kept days serve all the rows.
    PetRowFormat format(locale);
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (PetListRow& row : rows)
        result.push_back(format(std::move(row)));
    return result;
}

std::vector<ListRow> people(std::vector<PeopleListRow> rows, bool withStatus) {
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (PeopleListRow& row : rows)
        result.push_back(personRow(std::move(row), withStatus));
    return result;
}

std::vector<ListRow> reminders(std::vector<ReminderListRow> rows, const QLocale& locale) {
    // Reminders share days, times of day and whole due times: each is read
    // and formatted once.
    struct Due {
        QString cell;
        QVariantList tags;
    };
    QHash<QString, Due> dues;
    QHash<QDate, QString> days;
    QHash<int, QString> times;
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (ReminderListRow& row : rows) {
        auto due = dues.constFind(row.datetime);
        if (due == dues.constEnd()) {
            const QDateTime when = storedDateTime(row.datetime);
            QString cell = row.datetime;
            double key = 0;
            if (when.isValid()) {
                const QDate day = when.date();
                const QTime time = when.time();
                auto dayText = days.constFind(day);
                if (dayText == days.constEnd())
                    dayText = days.insert(day, locale.toString(day, QLocale::ShortFormat));
                // The minute of the day is the key, 845 for 14:05:30, so times within one minute
                // share the text made for the first of them. This relies on a short time format
                // that shows no seconds.
                const int minute = time.hour() * 60 + time.minute();
                auto timeText = times.constFind(minute);
                if (timeText == times.constEnd())
                    timeText = times.insert(minute, locale.toString(time, QLocale::ShortFormat));
                cell = *dayText + QLatin1Char(' ') + *timeText;
                // The key counts whole seconds although the cell shows less: 2024-01-01 08:30:00
                // gives 1704067200 + 30600 = 1704097800.
                key = dayKey(day) + time.msecsSinceStartOfDay() / 1000;
            }
            due = dues.insert(row.datetime, {cell, {key}});
        }
        // Built before the description is moved into its cell below; afterwards the text would be
        // gone. It becomes the help of column 1, and column 0 gets none.
        QString help = row.ref + QLatin1Char('\n') + row.description;
        result.push_back({{due->cell, std::move(row.description)},
                          std::move(row.guid),
                          due->tags,
                          {QString(), std::move(help)}});
    }
    return result;
}

namespace {

// A day column's cell: the stored day (or the day of a stored date and time)
// as a short date with its sort key; anything else as stored, sorting first.
RowBlock::Shared dayCell(const QString& stored, const QLocale& locale) {
    // The two readers want 10 and 19 characters, so at most one of them succeeds. The time does
    // not enter the key: entries of one day sort as equal.
    QDate date = storedDay(stored);
    if (!date.isValid())
        date = storedDateTime(stored).date(); // a day stored with its time
    return date.isValid()
               ? RowBlock::Shared{locale.toString(date, QLocale::ShortFormat), dayKey(date)}
               : RowBlock::Shared{stored, 0.0};
}

// The days of one load, each read and formatted once: a shelter's lists share
// a few hundred days among thousands of rows.
class DayCells {
public:
    struct Cell {
        QString text;
        double key;
    };

    explicit DayCells(const QLocale& locale) : m_locale(locale) {}

    // The cell returned lies in the hash and is good until a later call adds another day;
    // yearRows() is done with it before it asks for the next.
    const Cell& operator()(const QString& stored) {
        auto it = m_cells.constFind(stored);
        if (it == m_cells.constEnd()) {
            RowBlock::Shared cell = dayCell(stored, m_locale);
            it = m_cells.insert(stored, Cell{std::move(cell.text), cell.tag.toDouble()});
        }
        return *it;
    }

private:
    QLocale m_locale;
    QHash<QString, Cell> m_cells;
};

std::vector<ListRow> yearRows(std::vector<YearListRow> rows, const QLocale& locale, bool intake) {
    DayCells days(locale);
    std::vector<ListRow> result;
    result.reserve(rows.size());
    for (YearListRow& row : rows) {
        const DayCells::Cell& day = days(row.day);
        QStringList cells;
        cells.reserve(6);
        cells.append(day.text);
        // Both lists have six columns but differ in the middle: intakes show kind, name and genre,
        // rehomings name, genre and breed.
        if (intake) {
            cells.append(std::move(row.kind));
            cells.append(std::move(row.name));
            cells.append(std::move(row.genre));
        } else {
            cells.append(std::move(row.name));
            cells.append(std::move(row.genre));
            cells.append(std::move(row.breed));
        }
        cells.append(std::move(row.transponder));
        cells.append(std::move(row.petID));
        result.push_back({std::move(cells), std::move(row.guid), {day.key}, {}});
    }
    return result;
}

} // namespace

VaccinationBlockFormat::VaccinationBlockFormat(const QLocale& locale) : m_locale(locale) {}

void VaccinationBlockFormat::add(RowBlock& block, const VaccinationListBytes& row) {
    block.addRow();
    block.setText(0, row.name);
    if (!row.vaccination.empty())
        block.setShared(1, block.shared(1, row.vaccination, plainText));
    // Shared even when empty, so that a row without a due day still gets sort key 0. This
    // dayCell() takes a day with a time as well and does not use the per-thread cache.
    block.setShared(2, block.shared(2, row.reminder, [&](std::string_view stored) {
        return dayCell(fromUtf8(stored), m_locale);
    }));
    block.setTag(row.guid);
}

void MedicationBlockFormat::add(RowBlock& block, const MedicationListBytes& row) {
    block.addRow();
    block.setText(0, row.name);
    if (!row.medication.empty())
        block.setShared(1, block.shared(1, row.medication, plainText));
    if (!row.dosage.empty())
        block.setShared(2, block.shared(2, row.dosage, plainText));
    block.setTag(row.guid);
    // The engine's UTF-8 pieces joined make the same text as the pieces'
    // own texts joined.
    m_help.assign(row.genre).append(" / ").append(row.breed).append(" (").append(row.petID) += ')';
    // For genre "Dog", breed "Beagle" and number "24-7" the help on the name cell reads "Dog /
    // Beagle (24-7)". The buffer is reused for the next row.
    block.setHelp(0, m_help);
}

std::vector<ListRow> intakes(std::vector<YearListRow> rows, const QLocale& locale) {
    return yearRows(std::move(rows), locale, true);
}

std::vector<ListRow> rehomes(std::vector<YearListRow> rows, const QLocale& locale) {
    return yearRows(std::move(rows), locale, false);
}

std::vector<ListRow> linkedAnimals(std::vector<LinkedAnimalRow> rows, const QLocale& locale) {
    // Rows arrive sorted by the date as text, newest first, where a text such as "unknown" would
    // stand above every date beginning with a digit. Splitting them moves whatever is no date to
    // the end and keeps the given order within both groups.
    std::vector<ListRow> dated;
    std::vector<ListRow> undated;
    // Room for all rows, because the undated ones are appended to this list at the end.
    dated.reserve(rows.size());
    for (LinkedAnimalRow& row : rows) {
        // A day, or a day with its time; the key counts the time as well.
        QDate day = storedDay(row.date);
        double key = 0;
        if (day.isValid()) {
            key = dayKey(day);
        } else if (const QDateTime when = storedDateTime(row.date); when.isValid()) {
            day = when.date();
            key = dayKey(day) + when.time().msecsSinceStartOfDay() / 1000;
        }
        const bool hasDay = day.isValid();
        // The cell shows the day without its time even where the key includes it. A row without a
        // valid date gets no tag at all, rather than the 0 used in the other lists.
        ListRow line{{hasDay ? locale.toString(day, QLocale::ShortFormat) : row.date,
                      std::move(row.name), std::move(row.genre), std::move(row.state),
                      std::move(row.petID)},
                     std::move(row.petGuid),
                     hasDay ? QVariantList{key} : QVariantList{}};
        (hasDay ? dated : undated).push_back(std::move(line));
    }
    for (ListRow& row : undated)
        dated.push_back(std::move(row));
    return dated;
}

} // namespace ListRows
