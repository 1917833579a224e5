// bench_listbox: fills the program's list box with 100,000 rows of 8 columns
// and prints the time of the fill and of the first paint (which lays the rows
// out) and the memory that the filled list holds, beside a QTreeWidget filled
// with the same rows, one item per row.
//
//   bench_listbox [--rows N] [--runs N]
//
// Each variant runs in a child process of its own, so that one variant's freed
// memory cannot hide the next one's. Memory is the growth of the resident set
// (VmRSS of /proc/self/status) from before the rows were made to after the
// first paint, with the rows' source copies freed: the texts, the rows and the
// view's own bookkeeping. Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise.

#include "BenchSupport.h"

#include "app/widgets/myListBox.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTreeWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 8;

using Bench::elapsedMs;
using Bench::residentKiB;

// Rows as an animal list shows them: name, genre, breed, day of intake (with
// its sort key), state, chip number, animal number, a note.
struct SourceRow {
    QStringList cells;
    QString guid;
    double dayKey;
};

std::vector<SourceRow> makeRows(int count) {
    static const char* const names[] = {"Bello", "Luna",   "Rex",  "Mia",   "Balu",  "Kira", "Max",
                                        "Nala",  "Charly", "Emma", "Sammy", "Lucky", "Felix"};
    static const char* const genres[] = {"Dog", "Cat", "Rabbit", "Guinea pig", "Bird", "Horse"};
    static const char* const breeds[] = {"Labrador Retriever",
                                         "European Shorthair",
                                         "German Shepherd",
                                         "Maine Coon",
                                         "Lop",
                                         "Budgerigar",
                                         "Jack Russell Terrier (Cross)",
                                         "Unknown"};
    static const char* const states[] = {"In the shelter", "Rehomed", "Foster home",
                                         "Boarding",       "Dead",    "Unknown"};
    QRandomGenerator random(4711);
    std::vector<SourceRow> rows;
    rows.reserve(size_t(count));
    const QDate first(2005, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(random.bounded(7000));
        rows.push_back(
            {{QStringLiteral("%1 %2").arg(QLatin1String(names[random.bounded(13)])).arg(i),
              QLatin1String(genres[random.bounded(6)]), QLatin1String(breeds[random.bounded(8)]),
              day.toString(QStringLiteral("dd.MM.yyyy")), QLatin1String(states[random.bounded(6)]),
              QStringLiteral("276098%1").arg(random.bounded(100000000, 999999999)),
              QStringLiteral("%1-%2").arg(day.year()).arg(i % 100000, 5, 10, QLatin1Char('0')),
              QStringLiteral("Note %1").arg(random.bounded(1000))},
             QStringLiteral("%1").arg(random.generate64(), 16, 16, QLatin1Char('0')).repeated(2),
             double(day.startOfDay().toSecsSinceEpoch())});
    }
    return rows;
}

struct Figures {
    double fill = 0;
    double paint = 0;
    long heldKiB = 0;
    std::vector<std::pair<std::string, double>> extra;
};

void firstPaint(QWidget& widget) {
    // grab() lays the rows out and paints the visible part, as showing does.
    const QImage image = widget.grab().toImage();
    if (image.isNull())
        std::fprintf(stderr, "nothing painted\n");
}

Figures listBoxBulk(int count) {
    Figures figures;
    const long before = residentKiB();
    std::vector<SourceRow> source = makeRows(count);
    myListBox list;
    list.setInitialValue(QStringLiteral("Name\tGenre\tBreed\tDay\tState\tChip\tNo.\tNote"));
    list.setColumnWidths(QStringLiteral("*,10%,16%,10%,12%,14%,10%,10%"));
    list.resize(1000, 700);
    list.show();
    firstPaint(list);

    QElapsedTimer timer;
    timer.start();
    std::vector<myListBox::Row> rows;
    rows.reserve(source.size());
    for (SourceRow& row : source)
        rows.push_back({std::move(row.cells), row.guid, {{}, {}, {}, row.dayKey}, {}});
    list.AddRows(std::move(rows));
    figures.fill = elapsedMs(timer);
    timer.restart();
    firstPaint(list);
    figures.paint = elapsedMs(timer);
    source.clear();
    source.shrink_to_fit();
    figures.heldKiB = residentKiB() - before;

    list.setCompareRowsHook([&list](int row1, int row2, int column, int& result) {
        if (column != 3)
            return false;
        const double a = list.CellTag(row1, 3).toDouble();
        const double b = list.CellTag(row2, 3).toDouble();
        result = a < b ? -1 : (a > b ? 1 : 0);
        return true;
    });
    for (int column : {0, 3}) {
        timer.restart();
        list.setHeadingIndex(column);
        list.Sort();
        firstPaint(list);
        figures.extra.emplace_back(column == 0 ? "sort by name (texts) + paint"
                                               : "sort by day (compare hook) + paint",
                                   elapsedMs(timer));
        if (column == 0)
            Bench::figure(QStringLiteral("list.sort_text"), figures.extra.back().second,
                          QStringLiteral("ms"));
    }
    // The pages' way: one number per row, then numbers only.
    list.setSortKeyHook([&list](int row, int column, double& key) {
        if (column != 3)
            return false;
        key = list.CellTag(row, 3).toDouble();
        return true;
    });
    list.setSortDirection(Qt::DescendingOrder);
    timer.restart();
    list.Sort();
    firstPaint(list);
    figures.extra.emplace_back("sort by day (sort keys) + paint", elapsedMs(timer));

    // A reload as every keystroke in a search field makes it: all rows
    // replaced by new ones in one step.
    std::vector<SourceRow> again = makeRows(count);
    std::vector<myListBox::Row> next;
    next.reserve(again.size());
    for (SourceRow& row : again)
        next.push_back({std::move(row.cells), row.guid, {{}, {}, {}, row.dayKey}, {}});
    timer.restart();
    list.SetRows(std::move(next));
    firstPaint(list);
    figures.extra.emplace_back("SetRows (replace all) + paint", elapsedMs(timer));

    timer.restart();
    list.DeleteAllRows();
    firstPaint(list);
    figures.extra.emplace_back("DeleteAllRows + paint", elapsedMs(timer));

    // The same text sort in a user's locale (the figure above runs in the
    // process's, which is C in the scale report): English and German
    // names of ASCII letters, then German with every seventh name holding
    // an umlaut, which the collator's keys order.
    static const char* const umlauts[] = {"J\u00fcrgen", "\u00d6hrchen", "M\u00e4xchen",
                                          "S\u00fc\u00dfe", "B\u00e4r"};
    const std::pair<const char*, bool> locales[] = {
        {"en_GB", false}, {"de_DE", false}, {"de_DE", true}};
    for (const auto& [locale, withUmlauts] : locales) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        std::vector<SourceRow> named = makeRows(count);
        if (withUmlauts) {
            for (size_t i = 0; i < named.size(); i += 7)
                named[i].cells[0] =
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(umlauts[(i / 7) % 5])).arg(i);
        }
        std::vector<myListBox::Row> rowsNamed;
        rowsNamed.reserve(named.size());
        for (SourceRow& row : named)
            rowsNamed.push_back({std::move(row.cells), row.guid, {{}, {}, {}, row.dayKey}, {}});
        list.setHeadingIndex(-1);
        list.SetRows(std::move(rowsNamed));
        firstPaint(list);
        list.setSortDirection(Qt::AscendingOrder);
        timer.restart();
        list.setHeadingIndex(0);
        list.Sort();
        firstPaint(list);
        figures.extra.emplace_back(std::string("sort by name, ") + locale +
                                       (withUmlauts ? " with umlauts" : "") + " + paint",
                                   elapsedMs(timer));
    }
    QLocale::setDefault(QLocale::system());
    return figures;
}

Figures listBoxPerRow(int count) {
    // As the page loaders write it: hide the list, AddRow, set the tags, show.
    Figures figures;
    const long before = residentKiB();
    std::vector<SourceRow> source = makeRows(count);
    myListBox list;
    list.setInitialValue(QStringLiteral("Name\tGenre\tBreed\tDay\tState\tChip\tNo.\tNote"));
    list.resize(1000, 700);
    list.show();
    firstPaint(list);

    QElapsedTimer timer;
    timer.start();
    list.hide();
    for (const SourceRow& row : source) {
        const int index = list.AddRow(row.cells);
        list.setCellTag(index, 3, row.dayKey);
        list.setRowTag(index, row.guid);
    }
    list.show();
    figures.fill = elapsedMs(timer);
    timer.restart();
    firstPaint(list);
    figures.paint = elapsedMs(timer);
    source.clear();
    source.shrink_to_fit();
    figures.heldKiB = residentKiB() - before;
    return figures;
}

Figures treeWidget(int count) {
    Figures figures;
    const long before = residentKiB();
    std::vector<SourceRow> source = makeRows(count);
    QTreeWidget tree;
    tree.setColumnCount(kColumns);
    tree.setHeaderLabels({"Name", "Genre", "Breed", "Day", "State", "Chip", "No.", "Note"});
    tree.setRootIsDecorated(false);
    tree.setUniformRowHeights(true);
    tree.resize(1000, 700);
    tree.show();
    firstPaint(tree);

    QElapsedTimer timer;
    timer.start();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(source.size()));
    for (const SourceRow& row : source) {
        auto* item = new QTreeWidgetItem(row.cells);
        item->setData(0, Qt::UserRole, row.guid);
        item->setData(3, Qt::UserRole, row.dayKey);
        items.append(item);
    }
    tree.addTopLevelItems(items);
    figures.fill = elapsedMs(timer);
    timer.restart();
    firstPaint(tree);
    figures.paint = elapsedMs(timer);
    source.clear();
    source.shrink_to_fit();
    figures.heldKiB = residentKiB() - before;

    timer.restart();
    tree.sortItems(0, Qt::AscendingOrder);
    firstPaint(tree);
    figures.extra.emplace_back("sortItems by name + paint", elapsedMs(timer));
    timer.restart();
    tree.clear();
    firstPaint(tree);
    figures.extra.emplace_back("clear + paint", elapsedMs(timer));
    return figures;
}

struct Variant {
    const char* name;
    std::function<Figures(int)> run;
};

int runChild(const Variant& variant, int count, int argc, char** argv) {
    QApplication application(argc, argv);
    const Figures figures = variant.run(count);
    std::printf("  %-34s fill %8.1f ms   first paint %7.1f ms   held %8.1f MiB\n", variant.name,
                figures.fill, figures.paint, double(figures.heldKiB) / 1024.0);
    for (const auto& [what, time] : figures.extra)
        std::printf("  %-34s   %-36s %8.1f ms\n", "", what.c_str(), time);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int count = std::max(1, arguments.number("--rows", 100000));
    const int runs = std::max(1, arguments.number("--runs", 3));
    Bench::useOffscreen();

    const Variant variants[] = {
        {"myListBox, AddRows (one step)", listBoxBulk},
        {"myListBox, AddRow per row", listBoxPerRow},
        {"QTreeWidget, addTopLevelItems", treeWidget},
    };
    std::printf("%d rows x %d columns, %d run(s) per variant, each in its own process\n", count,
                kColumns, runs);
    std::fflush(stdout);
    for (const Variant& variant : variants) {
        for (int run = 0; run < runs; ++run) {
            const pid_t child = fork();
            if (child == 0)
                _exit(runChild(variant, count, argc, argv));
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "%s failed\n", variant.name);
                return 1;
            }
        }
    }
    return 0;
}
