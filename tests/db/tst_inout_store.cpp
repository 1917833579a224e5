// The year lists of the intake and rehome page: which animals a year holds,
// newest day first, what each row carries, and how days that are empty, NULL
// or unreadable are treated, in the list and in the rows a printout gets.

#include "ListData.h"

#include "db/MedicalStore.h"

#include <QTest>

#include <memory>

using YearList = MedicalStore::YearList;

class TestInOutStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }
    MedicalStore store() { return MedicalStore(db()); }

    QString animal(const QString& name, const QVariant& intake, const QVariant& rehome = QString(),
                   const QString& intakeKind = QStringLiteral("Found")) {
        return ListData::pet(db(), {{QStringLiteral("name"), name},
                                    {QStringLiteral("genre"), QStringLiteral("Dog")},
                                    {QStringLiteral("breed"), QStringLiteral("Pug")},
                                    {QStringLiteral("transponder"), QStringLiteral("276098")},
                                    {QStringLiteral("intake_day"), intake},
                                    {QStringLiteral("intake_kind"), intakeKind},
                                    {QStringLiteral("rehome_day"), rehome},
                                    {QStringLiteral("rehome_kind"), QStringLiteral("Adoption")}});
    }
    QStringList names(YearList list, const QString& year) {
        QStringList result;
        for (const YearListRow& row : store().year(list, year))
            result.append(row.name);
        return result;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() { m_home.reset(); }

    // One year, newest day first; an animal taken in and rehomed in one year
    // is on both lists; a day that is empty, NULL or not a date the engine
    // reads is in no year.
    void theYearsAnimals() {
        animal(QStringLiteral("Jan"), QStringLiteral("2024-01-15"), QStringLiteral("2024-11-02"));
        animal(QStringLiteral("Dec"), QStringLiteral("2024-12-31"), QStringLiteral("2025-01-01"));
        animal(QStringLiteral("Before"), QStringLiteral("2023-12-31"),
               QStringLiteral("2024-02-01"));
        animal(QStringLiteral("Empty"), QString(), QString());
        animal(QStringLiteral("Null"), QVariant(), QVariant());
        animal(QStringLiteral("Dotted"), QStringLiteral("31.12.2024"),
               QStringLiteral("02.02.2024"));
        QCOMPARE(names(YearList::Intake, QStringLiteral("2024")), (QStringList{"Dec", "Jan"}));
        QCOMPARE(names(YearList::Rehome, QStringLiteral("2024")), (QStringList{"Jan", "Before"}));
        QCOMPARE(names(YearList::Rehome, QStringLiteral("2025")), QStringList{"Dec"});
        QVERIFY(names(YearList::Intake, QStringLiteral("2019")).isEmpty());
        QVERIFY(names(YearList::Intake, QString()).isEmpty());
    }

    // The rows carry the day and kind of their list; the printout's rows are
    // the same animals in the same order, with the columns the reports read.
    void rowsAndPrintedRows_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("kind");
        QTest::newRow("intake") << int(YearList::Intake) << "intake_day"
                                << "intake_kind";
        QTest::newRow("rehome") << int(YearList::Rehome) << "rehome_day"
                                << "rehome_kind";
    }

    void rowsAndPrintedRows() {
        QFETCH(int, list);
        QFETCH(QString, day);
        QFETCH(QString, kind);
        const YearList which = YearList(list);
        const bool intake = which == YearList::Intake;
        const QString guid = animal(QStringLiteral("Rex"), QStringLiteral("2024-03-02"),
                                    QStringLiteral("2024-09-30"));
        animal(QStringLiteral("Mia"), QStringLiteral("2024-01-02"), QStringLiteral("2024-10-30"));
        const std::vector<YearListRow> rows = store().year(which, QStringLiteral("2024"));
        QCOMPARE(rows.size(), size_t(2));
        const YearListRow& rex = rows.at(intake ? 0 : 1);
        QCOMPARE(rex.guid, guid);
        QCOMPARE(rex.day, intake ? QStringLiteral("2024-03-02") : QStringLiteral("2024-09-30"));
        QCOMPARE(rex.kind, intake ? QStringLiteral("Found") : QStringLiteral("Adoption"));
        QCOMPARE(rex.breed, QStringLiteral("Pug"));
        QCOMPARE(rex.transponder, QStringLiteral("276098"));

        const RowSet printed = store().yearRows(which, QStringLiteral("2024"));
        QCOMPARE(printed.columnNames(), (QStringList{"GUID", day, kind, "petID", "name", "genre",
                                                     "breed", "transponder"}));
        QCOMPARE(printed.rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(printed.text(row, QStringLiteral("name")), rows.at(size_t(row)).name);
    }

    // The list's cells: the day as a short date with its key; a day that the
    // engine reads but the list cannot (30 February) shows as stored, with
    // key 0, and the rest of the list is made all the same.
    void cellsAndUnreadableDays() {
        animal(QStringLiteral("Rex"), QStringLiteral("2024-03-02"), QStringLiteral("2024-03-05"),
               QString());
        animal(QStringLiteral("Odd"), QStringLiteral("2024-02-30"), QStringLiteral("2024-02-30"));
        const QLocale locale;
        const QString shown = locale.toString(QDate(2024, 3, 2), QLocale::ShortFormat);
        std::vector<ListRow> intakes =
            ListRows::intakes(store().year(YearList::Intake, QStringLiteral("2024")), locale);
        QCOMPARE(intakes.size(), size_t(2));
        QCOMPARE(intakes.at(0).cells.mid(0, 5),
                 (QStringList{shown, QString(), "Rex", "Dog", "276098"}));
        QCOMPARE(intakes.at(0).cellTags.value(0).toDouble(), ListRows::dayKey(QDate(2024, 3, 2)));
        QCOMPARE(intakes.at(1).cells.mid(0, 5),
                 (QStringList{"2024-02-30", "Found", "Odd", "Dog", "276098"}));
        QCOMPARE(intakes.at(1).cellTags.value(0).toDouble(), 0.0);

        const std::vector<ListRow> rehomes =
            ListRows::rehomes(store().year(YearList::Rehome, QStringLiteral("2024")), locale);
        QCOMPARE(rehomes.at(0).cells.mid(0, 5),
                 (QStringList{locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat), "Rex",
                              "Dog", "Pug", "276098"}));
    }
};

QTEST_GUILESS_MAIN(TestInOutStore)
#include "tst_inout_store.moc"
