// The animal and people lists as models: a search whose statement fails
// leaves the rows shown before it (their cells, tags and day keys) and the
// next search works again; and Qt's model checker watches each list while it
// is filled, searched, sorted and filled again, with rows of its own taken
// over by a change of a cell.

#include "FailingStatements.h"
#include "PageFixture.h"
#include "PostedEvents.h"

#include "app/widgets/App.h"
#include "app/widgets/QRV_clsBugReporter.h"
#include "controls/SearchControl.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PetListPage.h"

#include <QAbstractItemModelTester>

#include <sqlite3.h>

namespace {

struct Shown {
    QStringList cells;
    QStringList tags;
    QList<double> days;
    bool operator==(const Shown&) const = default;
};

Shown shown(const myListBox& list) {
    Shown rows;
    for (int row = 0; row < list.RowCount(); ++row) {
        for (int column = 0; column < list.ColumnCount(); ++column)
            rows.cells.append(list.Cell(row, column));
        rows.tags.append(list.RowTag(row).toString());
        rows.days.append(list.CellTag(row, std::min(3, list.ColumnCount() - 1)).toDouble());
    }
    return rows;
}

} // namespace

class TestListModels : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;

    Database& db() { return m_fixture->db(); }

    // The list, its search field and its page method for a row of the data.
    struct Page {
        myListBox* list;
        SearchControl* field;
    };
    static Page page(MainWindow& window, bool animals) {
        if (animals) {
            window.DoPanel_PetList();
            return {control<myListBox>(window, "lb_Pet"), control<SearchControl>(window, "sc_Pet")};
        }
        window.DoPanel_PeopleList();
        return {control<myListBox>(window, "lb_People"),
                control<SearchControl>(window, "sc_People")};
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        const char* const names[] = {"Bella", "bello", "Rex", "Ömer", "Ella", "Zora", "Anton"};
        int n = 0;
        for (const char* name : names) {
            ListData::pet(
                db(), {{QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("genre"), n % 2 ? "Dog" : "Cat"},
                       {QStringLiteral("breed"), n % 3 ? "Lab" : ""},
                       {QStringLiteral("cross"), n % 2 ? "True" : "False"},
                       {QStringLiteral("state"), "Shelter"},
                       {QStringLiteral("intake_day"),
                        n == 3 ? QString() : QStringLiteral("2020-01-0%1").arg(n + 1)},
                       {QStringLiteral("transponder"), QStringLiteral("2760981000000%1").arg(n)}});
            ListData::person(db(), {{QStringLiteral("lastname"), QString::fromUtf8(name)},
                                    {QStringLiteral("firstname"), "Kim"},
                                    {QStringLiteral("country"), "DE"},
                                    {QStringLiteral("zip"), QStringLiteral("1000%1").arg(n)},
                                    {QStringLiteral("city"), n % 2 ? "Berlin" : "Bern"},
                                    {QStringLiteral("status"), "Member"}});
            ++n;
        }
    }
    void cleanup() {
        Database::setTracer({});
        m_fixture.reset();
    }

    void aFailingSearchKeepsTheRows_data() {
        QTest::addColumn<bool>("animals");
        QTest::addColumn<QString>("statement"); // a part of the list's statement
        QTest::newRow("animal list") << true << QStringLiteral("FROM pet");
        QTest::newRow("people list") << false << QStringLiteral("FROM people");
    }

    void aFailingSearchKeepsTheRows() {
        QFETCH(bool, animals);
        QFETCH(QString, statement);
        MainWindow window{app()->windowServices()};
        const Page shownPage = page(window, animals);
        QTest::keyClicks(shownPage.field, animals ? QStringLiteral("e") : QStringLiteral("B"));
        const Shown before = shown(*shownPage.list);
        QVERIFY(before.tags.size() >= 2);

        refuseStatements(statement, SQLITE_IOERR, QStringLiteral("disk I/O error"));
        QTest::keyClicks(shownPage.field, QStringLiteral("l"));
        QCOMPARE(bugAlerts(m_fixture->services), 1);
        QCOMPARE(shown(*shownPage.list), before);

        Database::setTracer({});
        shownPage.field->clear();
        QCOMPARE(shownPage.list->RowCount(), 7);
    }

    void theModelHoldsTogether_data() {
        QTest::addColumn<bool>("animals");
        QTest::newRow("animal list") << true;
        QTest::newRow("people list") << false;
    }

    void theModelHoldsTogether() {
        QFETCH(bool, animals);
        MainWindow window{app()->windowServices()};
        window.show();
        myListBox* list = animals ? control<myListBox>(window, "lb_Pet")
                                  : control<myListBox>(window, "lb_People");
        QAbstractItemModelTester tester(list->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Page shownPage = page(window, animals);
        QCOMPARE(list->RowCount(), 7);
        QTest::keyClicks(shownPage.field, animals ? QStringLiteral("el") : QStringLiteral("Be"));
        QVERIFY(list->RowCount() >= 2);
        shownPage.field->clear();
        for (const int column : {0, 3, 5}) {
            list->setHeadingIndex(column);
            for (const auto direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                list->setSortDirection(direction);
                list->setListIndex(1);
                const QString selected = list->RowTag(1).toString();
                list->Sort();
                QCOMPARE(list->RowTag(list->ListIndex()).toString(), selected);
            }
        }
        // A cell set on the compact rows: they become rows of their own,
        // every other cell as it was.
        const Shown before = shown(*list);
        list->setCell(0, 1, QStringLiteral("changed"));
        Shown after = before;
        after.cells[1] = QStringLiteral("changed");
        QCOMPARE(shown(*list), after);
        list->RemoveRow(0);
        QCOMPARE(list->RowCount(), 6);
        page(window, animals);
        QCOMPARE(list->RowCount(), 7);
        list->DeleteAllRows();
        QCOMPARE(list->RowCount(), 0);
        // What the last changes posted (the view's layout and repaint, which
        // read the model) is delivered while the checker still watches.
        QVERIFY(postedEventsDelivered());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestListModels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_list_models.moc"
