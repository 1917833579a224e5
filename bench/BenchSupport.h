#pragma once

// What the benchmarks share: their options, a private home folder and
// language, the fixture's database made or copied and the program opened on
// it, picking some rows, printing figures as they come, medians and
// percentiles, timing a step, the machine's load, the memory the process
// holds, a silent desktop whose clock stands still, the idle wait between
// two steps of a page, stepping a statement through the Database wrapper as
// a list fill reads it, the same statement run by the sqlcipher shell, and
// the table of a page's steps beside their statements.
//
// Header only: a benchmark that calls none of the fixture's helpers need not
// link the fixture generator.

#include "Fixture.h"

#include "app/AppCore.h"
#include "base/Services.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/ListRows.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace Bench {

// ---- options

// The command line as "--name value" pairs and lone flags; where a name
// stands twice, the last one counts.
class Arguments {
public:
    Arguments(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

    bool flag(const char* name) const {
        for (int i = 1; i < m_argc; ++i)
            if (std::strcmp(m_argv[i], name) == 0)
                return true;
        return false;
    }
    // The value after `name`, or nullptr.
    const char* value(const char* name) const {
        const char* found = nullptr;
        for (int i = 1; i + 1 < m_argc; ++i)
            if (std::strcmp(m_argv[i], name) == 0)
                found = m_argv[++i];
        return found;
    }
    int number(const char* name, int fallback) const {
        const char* text = value(name);
        return text ? std::atoi(text) : fallback;
    }
    QString text(const char* name, const QString& fallback) const {
        const char* text = value(name);
        return text ? QString::fromLocal8Bit(text) : fallback;
    }
    // A share given as "0.3" or "30%".
    double share(const char* name, double fallback) const {
        const char* text = value(name);
        if (!text)
            return fallback;
        QString share = QString::fromLocal8Bit(text);
        const bool percent = share.endsWith(QLatin1Char('%'));
        return share.remove(QLatin1Char('%')).toDouble() / (percent ? 100.0 : 1.0);
    }

private:
    int m_argc;
    char** m_argv;
};

// ---- the process's surroundings

// The offscreen platform, unless QT_QPA_PLATFORM names another.
inline void useOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The system locale of `language`: "de" German, anything else British English.
inline void useLocale(const QString& language) {
    const QByteArray locale = language == QLatin1String("de") ? "de_DE.UTF-8" : "en_GB.UTF-8";
    qputenv("LANG", locale);
    qputenv("LC_ALL", locale);
}

// Points HOME and the XDG folders at `root`, so that the user's own folders
// stay untouched.
inline void useHome(const QString& root) {
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/.cache")).toUtf8());
}

// The same, with the installation settings file in `root` too (there is none
// there: the built-in defaults hold).
inline void useHomeAndSettings(const QString& root) {
    useHome(root);
    qputenv("PAWTRAIL_SETTINGS", (root + QStringLiteral("/settings.ini")).toUtf8());
}

// What a benchmark of the program does before the App exists: the offscreen
// platform, the British English locale, and `root` as the home folder with
// the installation settings.
inline void useEnglishHome(const QString& root) {
    useOffscreen();
    useLocale(QStringLiteral("en"));
    useHomeAndSettings(root);
}

// ---- figures

inline void print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// One figure of the scale report, in a line `bench/scale-report` collects:
//   @figure <key> <value> <unit> <reference name> <reference value>
//           [<second reference name> <second reference value>]
// tab-separated, the value and the references in the same unit. The
// reference, which the goal judges, is measured in the same run; without
// one, name and value are "-". A second reference is only shown beside it
// (the same statement on a page cache as the program met it, where the
// judged one runs on a cache holding the statement's pages). Keys are short
// dotted names ("list.full", "centre.five"); the scale report knows each
// key's goal. A figure measured in several runs prints one line per run, its
// references of that run beside it: the report takes the median. A
// benchmark prints its own readable lines as well.
inline void figure(const QString& key, double value, const QString& unit,
                   const QString& reference = {}, double referenceValue = -1,
                   const QString& second = {}, double secondValue = -1) {
    const auto name = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    const auto number = [](double amount) {
        return amount < 0 ? QStringLiteral("-") : QString::number(amount, 'f', 2);
    };
    QString line = QStringLiteral("@figure\t%1\t%2\t%3\t%4\t%5")
                       .arg(key, QString::number(value, 'f', 2), unit, name(reference),
                            number(referenceValue));
    if (!second.isEmpty())
        line += QStringLiteral("\t%1\t%2").arg(second, number(secondValue));
    print(line + QLatin1Char('\n'));
}

inline double median(QList<double> samples) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// The median and the 99th percentile of some samples.
struct Spread {
    double median = 0, p99 = 0;
};

inline Spread spread(QList<double> samples) {
    if (samples.isEmpty())
        return {};
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    return {samples[n / 2], samples[std::min(n - 1, qsizetype(n * 0.99))]};
}

// The sample below which a `share` (0.99: 99 %) of them lie.
inline double percentile(QList<double> samples, double share) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype at = qMin(samples.size() - 1, qsizetype(share * samples.size()));
    return samples[at];
}

// Milliseconds as text: three decimals below 10, one above.
inline QString ms(double value) {
    return QString::number(value, 'f', value < 10 ? 3 : 1);
}

inline double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return elapsedMs(timer);
}

// The machine's load average over the last minute ("?" where the system
// does not say), for judging figures: other programs take turns.
inline QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().split(' ').first());
}

// ---- memory

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), -1 where the
// system does not say.
inline long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// The process's resident memory in KiB, -1 where the system does not say.
inline long residentKiB() {
    return statusKiB("VmRSS");
}

// The process's peak resident memory in KiB (since the last resetPeak()).
inline long peakKiB() {
    return statusKiB("VmHWM");
}

// The page faults the process has taken so far (each one a fresh page of
// memory, or a page of a file), -1 where the system does not say.
inline long pageFaults() {
#if defined(__unix__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return usage.ru_minflt + usage.ru_majflt;
#endif
    return -1;
}

// Starts a new peak-memory measurement (Linux: "5" into clear_refs); false
// where the system does not take it.
inline bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

// The command line of the benchmarks that time a statement beside the
// sqlcipher shell: --animals N (default 100,000), --runs N and --sqlcipher
// PATH (default: the shell on PATH), with --help.
struct ShellComparison {
    int animals = 100000;
    int runs = 1;
    QString sqlcipher;
};

inline ShellComparison shellComparison(const QCoreApplication& application,
                                       const QString& description, int runs) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption animalsOption(QStringLiteral("animals"),
                                           QStringLiteral("Animals (default 100000)."),
                                           QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Runs of each figure (default %1).").arg(runs),
        QStringLiteral("N"), QString::number(runs));
    const QCommandLineOption shellOption(QStringLiteral("sqlcipher"),
                                         QStringLiteral("The sqlcipher shell (default: on PATH)."),
                                         QStringLiteral("PATH"));
    parser.addOptions({animalsOption, runsOption, shellOption});
    parser.process(application);
    ShellComparison options;
    options.animals = std::max(1, parser.value(animalsOption).toInt());
    options.runs = std::max(1, parser.value(runsOption).toInt());
    options.sqlcipher = parser.isSet(shellOption)
                            ? parser.value(shellOption)
                            : QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    return options;
}

// ---- the fixture

// The fixture generator's options for `animals` animals, a `pictures` share
// of them with a picture, rows and value lists in `language`.
inline Fixture::Options fixtureOptions(int animals, double pictures, const QString& language) {
    Fixture::Options options;
    options.animals = animals;
    options.pictures = pictures;
    options.language = language;
    return options;
}

// The benchmark's database at AppCore::databasePath(): a copy of `copyFrom`
// (a file of pawtrail-fixture --file) when one is named, else a new one in
// the options' language filled by the fixture generator. Prints the
// "fixture" line (worded by `describe` for a new one) and, when `timed`, how
// long the writing took and the file's size. False, said, when the copy
// fails.
inline bool makeDatabase(const QString& copyFrom, const Fixture::Options& options,
                         const std::function<QString(const Fixture::Result&)>& describe,
                         bool timed = true) {
    QDir().mkpath(AppCore::dataFolder());
    const QString path = AppCore::databasePath();
    if (!copyFrom.isEmpty()) {
        if (!QFile::copy(copyFrom, path)) {
            print(QStringLiteral("cannot copy %1\n").arg(copyFrom));
            return false;
        }
        print(QStringLiteral("fixture   %1 (copied)\n").arg(copyFrom));
    } else {
        Database db;
        const double made = timeMs([&] {
            Fixture::createDatabase(db, path, AppCore::databaseKey(), options.language);
            print(QStringLiteral("fixture   ") + describe(Fixture::fill(db, options)) +
                  QLatin1Char('\n'));
        });
        if (timed)
            print(QStringLiteral("          written in %1 s\n").arg(made / 1000, 0, 'f', 1));
    }
    if (timed)
        print(QStringLiteral("file      %1 MB\n").arg(QFileInfo(path).size() / 1e6, 0, 'f', 1));
    return true;
}

// The fixture's tables and their rows, " table rows" each.
inline QString tableCounts(const Fixture::Result& result) {
    QString counts;
    for (const Fixture::TableCount& table : result.tables)
        counts += QStringLiteral(" %1 %2").arg(table.table).arg(table.rows);
    return counts;
}

// The "fixture" line's wording with every table's rows.
inline QString animalsAndTables(int animals, const Fixture::Result& result) {
    return QStringLiteral("%1 animals;%2").arg(animals).arg(tableCounts(result));
}

// Makes the benchmark's database as makeDatabase() does and opens
// `application` (the program's App) on it. False, said, when either fails.
template <typename Program>
bool openProgram(Program& application, const QString& copyFrom, const Fixture::Options& options,
                 const std::function<QString(const Fixture::Result&)>& describe) {
    if (!makeDatabase(copyFrom, options, describe))
        return false;
    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return false;
    }
    return true;
}

// The GUIDs of every row of `table`, in the order the table gives them.
inline QStringList allGuids(Database& db, const QString& table) {
    const RowSet rows = db.select(QStringLiteral("SELECT GUID FROM ") + table);
    QStringList guids;
    for (int row = 0; row < rows.rowCount(); ++row)
        guids.append(rows.text(row, QStringLiteral("GUID")));
    return guids;
}

// `count` of `guids` drawn at random (repeats allowed), the same every run
// of one `seed`; none from none.
inline QStringList someOf(const QStringList& guids, int count, quint32 seed) {
    QStringList chosen;
    if (guids.isEmpty())
        return chosen;
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i)
        chosen.append(guids.at(int(random.bounded(quint32(guids.size())))));
    return chosen;
}

// `count` random GUIDs of `table`, the same every run of one `seed`.
inline QStringList someGuids(Database& db, const QString& table, int count, quint32 seed) {
    return someOf(allGuids(db, table), count, seed);
}

// Drops the list indexes from the file at `path`, so that its next opening
// builds them again.
inline void dropIndexes(const QString& path) {
    Database db;
    db.open(path, AppCore::databaseKey(), Database::OpenMode::Existing);
    for (const QString& name : Indexes::names())
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
}

// Runs `work` on `db` without its list indexes, and builds them again after.
inline void withoutIndexes(Database& db, const std::function<void()>& work) {
    for (const QString& name : Indexes::names())
        db.execute(QStringLiteral("DROP INDEX ") + name);
    work();
    Indexes::ensure(db);
}

// The database key quoted for the sqlcipher shell's PRAGMA key.
inline QString shellKey() {
    QString key = QString::fromUtf8(AppCore::databaseKey());
    key.replace(QLatin1Char('\''), QStringLiteral("''"));
    return key;
}

// The statement with its values written in, for the shell (which binds
// nothing): texts quoted, numbers as numbers.
inline QString shellLiteral(const ListQuery& query) {
    QString sql;
    int next = 0;
    for (const QChar c : query.sql) {
        if (c != QLatin1Char('?')) {
            sql += c;
            continue;
        }
        const QVariant value = query.values.value(next++);
        if (value.typeId() == QMetaType::Double)
            sql += QString::number(value.toDouble(), 'g', 17);
        else
            sql += QLatin1Char('\'') +
                   value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
    }
    return sql;
}

// The sqlcipher shell's own timer ("Run Time: real", in ms) for every timed
// statement of `body`, run on the file at `path` after the key, the
// program's page cache and a first read of the schema (the key derivation
// paid before any timer starts); empty, said, when the shell fails or there
// is none.
inline QList<double> shellTimes(const QString& sqlcipher, const QString& path,
                                const QString& body) {
    if (sqlcipher.isEmpty())
        return {};
    const QString script = QStringLiteral("PRAGMA key = '%1';\nPRAGMA cache_size = -%2;\n"
                                          "SELECT count(*) FROM sqlite_master;\n")
                               .arg(shellKey())
                               .arg(AppCore::kPageCacheKiB) +
                           body;
    QProcess process;
    process.start(sqlcipher, {path});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        print(QStringLiteral("sqlcipher failed: %1\n")
                  .arg(QString::fromLocal8Bit(process.readAllStandardError())));
        return {};
    }
    static const QRegularExpression timer(QStringLiteral("Run Time: real ([0-9.]+)"));
    QList<double> all;
    auto match = timer.globalMatch(QString::fromLocal8Bit(process.readAllStandardOutput()));
    while (match.hasNext())
        all.append(match.next().captured(1).toDouble() * 1000);
    return all;
}

// The median of the sqlcipher shell's own timer over `runs` runs of each
// statement on the file at `path` (the program's page cache, rows sent to
// /dev/null, the key derivation paid before the timer starts), after one run
// that warms its page cache; -1 without a shell.
inline QList<double> shellMs(const QString& sqlcipher, const QString& path,
                             const QList<ListQuery>& queries, int runs) {
    QList<double> result(queries.size(), -1);
    QString script = QStringLiteral(".output /dev/null\n");
    for (const ListQuery& query : queries) {
        const QString sql = shellLiteral(query);
        script += sql + QStringLiteral(";\n.timer on\n");
        for (int run = 0; run < runs; ++run)
            script += sql + QStringLiteral(";\n");
        script += QStringLiteral(".timer off\n");
    }
    const QList<double> all = shellTimes(sqlcipher, path, script);
    for (int i = 0; i < queries.size() && (i + 1) * runs <= all.size(); ++i)
        result[i] = median(all.mid(i * runs, runs));
    return result;
}

// ---- the desktop

// A silent desktop whose clock stands at the fixture's day; questions get
// `answer`.
class FixedClock final : public Services {
public:
    explicit FixedClock(const QDateTime& now, int answer = Action) : m_now(now), m_answer(answer) {}
    // Noon of the fixture's day.
    explicit FixedClock(const Fixture::Options& fixture, int answer = Action)
        : FixedClock(QDateTime(fixture.today, QTime(12, 0)), answer) {}
    void beep() override {}
    void message(const QString&, const QString&, Icon) override {}
    int alert(Icon, const QString&, const QString&, const QString&, const QString&,
              const QString&) override {
        return m_answer;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QDateTime now() const override { return m_now; }

protected:
    bool launch(const QUrl&) override { return false; }

private:
    QDateTime m_now;
    int m_answer;
};

// A silent desktop whose clock stands still, which prints its messages and
// whose file dialogs answer the paths the benchmark sets.
class Desk final : public Services {
public:
    explicit Desk(const QDateTime& now) : m_now(now) {}
    void beep() override {}
    void message(const QString& text, const QString&, Icon) override {
        print(QStringLiteral("message: %1\n").arg(text));
    }
    int alert(Icon, const QString&, const QString&, const QString&, const QString&,
              const QString&) override {
        return Action;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override {
        return savePath;
    }
    QString openFileName(const QString&, const QString&, const QString&) override {
        return openPath;
    }
    QDateTime now() const override { return m_now; }

    QString savePath;
    QString openPath;

protected:
    bool launch(const QUrl&) override { return false; }

private:
    QDateTime m_now;
};

// Lets the program idle until none of `lists` (the program's list boxes)
// has replaced rows left to free, as between a person's keystrokes or
// clicks.
template <typename List> void idleUntilFreed(const QList<List*>& lists) {
    bool busy = true;
    while (busy) {
        QCoreApplication::processEvents();
        busy = false;
        for (const List* list : lists)
            busy = busy || list->rowsToFree() > 0;
    }
}

// The same, then until the lists have handed the memory of the replaced rows
// back to the system (which they do once the user pauses).
template <typename List> void idleUntilHandedBack(const QList<List*>& lists) {
    bool busy = true;
    while (busy) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        busy = false;
        for (const List* list : lists)
            busy = busy || list->rowsToFree() > 0 || list->handingBack();
    }
}

// Chooses the search mode `text` in the menu of a search field.
template <typename Field> void chooseMode(Field* field, const QString& text) {
    for (auto* item : field->Menu()->actions())
        if (item->text() == text)
            item->trigger();
}

// ---- statements

// Steps a statement through the wrapper, reading every column as text, as a
// list fill reads it; answers the rows.
inline int stepThrough(Database& db, const QString& sql, const SqlValues& values) {
    Statement statement(db, sql);
    statement.bind(values);
    const int columns = statement.columnCount();
    int rows = 0;
    while (statement.step()) {
        for (int column = 0; column < columns; ++column)
            (void)statement.text(column);
        ++rows;
    }
    return rows;
}

inline int stepThrough(Database& db, const ListQuery& query) {
    return stepThrough(db, query.sql, query.values);
}

// The table of a page's steps beside their statements: the page's median,
// the statements' with the indexes, the ratio of the two, the statements'
// without the indexes, and the rows.
inline void printStepHeading() {
    print(QStringLiteral("\n%1 %2 %3 %4 %5 %6\n")
              .arg(QStringLiteral("median of runs, ms"), -34)
              .arg(QStringLiteral("page"), 8)
              .arg(QStringLiteral("indexed"), 8)
              .arg(QStringLiteral("ratio"), 6)
              .arg(QStringLiteral("without"), 8)
              .arg(QStringLiteral("rows"), 7));
}

inline void printStep(const QString& name, const QList<double>& pageMs,
                      const QList<double>& indexedMs, const QList<double>& plainMs, int rows) {
    const double page = median(pageMs);
    const double indexed = median(indexedMs);
    print(QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
              .arg(name, -32)
              .arg(page, 8, 'f', 1)
              .arg(indexed, 8, 'f', 1)
              .arg(indexed > 0 ? page / indexed : 0.0, 6, 'f', 2)
              .arg(median(plainMs), 8, 'f', 1)
              .arg(rows, 7));
}

} // namespace Bench
