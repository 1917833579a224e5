// The list box's model under Qt's own model checker (QAbstractItemModelTester)
// while a list lives as the pages use it: filled in one step, searched (all
// rows dropped, the matches filled in), rows added, inserted, changed and
// removed, and sorted by texts, by the owner's keys and by the owner's
// comparison, with a row selected. The checker fails the test at the first
// signal or answer of the model that breaks the model/view contract.

#include "app/widgets/myListBox.h"

#include "Patience.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The rows of the list as a search over `names` finds them: those that hold
// `text` (all when empty), each with its name, its number and the number as
// its tag.
std::vector<myListBox::Row> found(const QStringList& names, const QString& text = {}) {
    std::vector<myListBox::Row> rows;
    for (int i = 0; i < names.size(); ++i) {
        if (!text.isEmpty() && !names[i].contains(text, Qt::CaseInsensitive))
            continue;
        myListBox::Row row;
        row.cells = {names[i], QString::number(i * 7 % 10)};
        row.tag = i;
        row.cellTags = {QVariant(), QVariant(double(i * 7 % 10))};
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList column(const myListBox& list, int col) {
    QStringList texts;
    for (int row = 0; row < list.RowCount(); ++row)
        texts.append(list.Cell(row, col));
    return texts;
}

const QStringList kNames = {"Rex", "Bella", "Nelly", "Max", "Luna", "Bello", "Mia", "Oskar"};

} // namespace

class TestListModelTester : public QObject {
    Q_OBJECT

    std::unique_ptr<myListBox> m_list;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    myListBox& list() { return *m_list; }

private Q_SLOTS:
    void init() {
        m_list = std::make_unique<myListBox>();
        m_list->setInitialValue(QStringLiteral("Name\tNumber"));
        m_list->resize(400, 300);
        m_list->show();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        m_tester.reset();
        m_list.reset();
    }

    // Filled, searched twice (the second search narrower, then none), and
    // filled again; the replaced rows freed while idle.
    void fillAndSearch() {
        list().SetRows(found(kNames));
        QCOMPARE(list().RowCount(), kNames.size());
        list().setListIndex(2);

        list().DeleteAllRows();
        list().SetRows(found(kNames, QStringLiteral("bel")));
        QCOMPARE(column(list(), 0), (QStringList{"Bella", "Bello"}));
        QCOMPARE(list().ListIndex(), -1);

        list().DeleteAllRows();
        list().SetRows(found(kNames, QStringLiteral("xyz")));
        QCOMPARE(list().RowCount(), 0);

        list().SetRows(found(kNames));
        WAIT_COMPARE(list().rowsToFree(), size_t(0));
        QCOMPARE(column(list(), 0), kNames);
    }

    // Single rows added, inserted, changed and removed between bulk fills.
    void rowByRow() {
        list().SetRows(found(kNames, QStringLiteral("e")));
        const int added = list().AddRow({QStringLiteral("Zora"), QStringLiteral("3")});
        QCOMPARE(added, list().RowCount() - 1);
        list().InsertRow(0, {QStringLiteral("Aaron"), QStringLiteral("4")});
        list().setCell(1, 0, QStringLiteral("Rexi"));
        list().setRowTag(1, 99);
        list().setCellTag(1, 1, 5.0);
        list().setCellHelpTag(1, 0, QStringLiteral("help"));
        list().setCellCheck(1, 1, true);
        list().setListIndex(1);
        list().RemoveRow(1);
        QCOMPARE(list().Cell(1, 0), QStringLiteral("Bella"));
        list().AddRows(found(kNames, QStringLiteral("m")));
        QCOMPARE(column(list(), 0).first(), QStringLiteral("Aaron"));
        QCOMPARE(column(list(), 0).last(), QStringLiteral("Mia"));
        list().DeleteAllRows();
        QCOMPARE(list().RowCount(), 0);
    }

    // Sorted by the texts, by the owner's keys and by the owner's comparison,
    // both ways, with a row selected that stays selected.
    void sort_data() {
        QTest::addColumn<int>("by"); // 0 texts, 1 keys, 2 comparison
        QTest::addColumn<int>("column");
        QTest::newRow("names") << 0 << 0;
        QTest::newRow("numbers by key") << 1 << 1;
        QTest::newRow("numbers by comparison") << 2 << 1;
    }
    void sort() {
        QFETCH(int, by);
        QFETCH(int, column);
        if (by == 1) {
            list().setSortKeyHook([this](int row, int col, double& key) {
                if (col != 1)
                    return false;
                key = list().CellTag(row, col).toDouble();
                return true;
            });
        } else if (by == 2) {
            list().setCompareRowsHook([this](int row1, int row2, int col, int& result) {
                if (col != 1)
                    return false;
                result = list().Cell(row1, col).toInt() - list().Cell(row2, col).toInt();
                return true;
            });
        }
        list().SetRows(found(kNames));
        const int selectedTag = 3;
        list().setListIndex(selectedTag); // the tags are the first positions
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            list().setHeadingIndex(column);
            list().setSortDirection(order);
            list().Sort();
            QCOMPARE(list().RowTag(list().ListIndex()).toInt(), selectedTag);
            for (int row = 1; row < list().RowCount(); ++row) {
                const QString before = list().Cell(row - 1, column);
                const QString after = list().Cell(row, column);
                const int compared =
                    column == 1 ? before.toInt() - after.toInt()
                                : QString::localeAwareCompare(before.toLower(), after.toLower());
                QVERIFY2(order == Qt::AscendingOrder ? compared <= 0 : compared >= 0,
                         qPrintable(before + " / " + after));
            }
        }
        // A search after the sort: the new rows come as the search found them.
        list().DeleteAllRows();
        list().SetRows(found(kNames, QStringLiteral("l")));
        QCOMPARE(list().HeadingIndex(), column); // kept, not applied
        QCOMPARE(::column(list(), 0), (QStringList{"Bella", "Nelly", "Luna", "Bello"}));
    }
};

QTEST_MAIN(TestListModelTester)
#include "tst_listmodel_tester.moc"
