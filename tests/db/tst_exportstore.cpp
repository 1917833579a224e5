// The reads behind the CSV exports: the columns each query names, rows in ID
// order, and one read transaction that ends whatever happens.

#include "FakeServices.h"
#include "TestHome.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "db/ExportStore.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <memory>

using Table = ExportStore::Table;
Q_DECLARE_METATYPE(ExportStore::Table)

namespace {

// A new database with the full schema in a temporary home.
struct Home {
    TestHome home;
    FakeServices services;
    AppCore core;

    Home() {
        QDir().mkpath(AppCore::dataFolder());
        core.DB_Connect();
    }
    Database& db() { return core.DB(); }
};

// The table's columns as the schema declares them.
QStringList schemaColumns(Database& db, const QString& table) {
    const RowSet rows = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("name")));
    return names;
}

// Whether a new write transaction can begin: the reader's has ended.
bool outsideTransaction(Database& db) {
    try {
        Transaction transaction(db);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace

class TestExportStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Database::setTracer({}); }

    // Each query reads the exported columns and nothing else: the picture
    // BLOBs and the PayPal address never leave the database this way.
    void queriesNameExactlyTheExportedColumns_data() {
        QTest::addColumn<Table>("table");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("notRead");
        QTest::newRow("pet") << Table::Pet << 47
                             << QStringList{"agentGUID", "check_open",  "community",   "cost_daily",
                                            "picture",   "rehome_kind", "tasso_refid", "url"};
        QTest::newRow("people") << Table::People << 24 << QStringList{"paypal", "picture"};
        QTest::newRow("treatment") << Table::Treatment << 12 << QStringList{};
        QTest::newRow("medication") << Table::Medication << 10 << QStringList{};
        QTest::newRow("vaccination") << Table::Vaccination << 7 << QStringList{};
        QTest::newRow("test") << Table::Test << 6 << QStringList{};
        QTest::newRow("diary") << Table::Diary << 6 << QStringList{};
    }

    void queriesNameExactlyTheExportedColumns() {
        QFETCH(Table, table);
        QFETCH(int, count);
        QFETCH(QStringList, notRead);
        Home home;
        const QStringList columns = ExportStore::columns(table);
        QCOMPARE(columns.size(), count);
        QCOMPARE(columns.mid(0, 2), (QStringList{"ID", "GUID"}));
        QCOMPARE(QSet<QString>(columns.begin(), columns.end()).size(), count);

        const QStringList schema = schemaColumns(home.db(), ExportStore::tableName(table));
        for (const QString& column : columns)
            QVERIFY2(schema.contains(column), qPrintable(column));
        QStringList left = schema;
        for (const QString& column : columns)
            left.removeAll(column);
        left.sort();
        notRead.sort();
        QCOMPARE(left, notRead);

        const QString query = ExportStore::query(table);
        QVERIFY(!query.contains(QLatin1Char('*')));
        Statement rows(home.db(), query);
        QCOMPARE(rows.columnCount(), count);
        for (int c = 0; c < count; ++c)
            QCOMPARE(rows.columnName(c), columns.at(c));
    }

    // Rows in ID order, whatever order they were written in; the count is
    // the table's; the engine's own text of numbers and NULL as empty.
    void readsRowsInIdOrderWithTheEnginesText() {
        Home home;
        Database& db = home.db();
        const QString insert =
            QStringLiteral("INSERT INTO treatment (ID, GUID, pet_GUID, costs) VALUES (?, ?, ?, ?)");
        db.execute(insert, {9, "G9", "P", 12.5});
        db.execute(insert, {2, "G2", "P", 12.0});
        db.execute(insert, {5, "G5", "P", QVariant()});

        ExportStore store(db);
        const auto reader = store.read(Table::Treatment);
        QCOMPARE(reader->count(), 3);
        QStringList seen;
        while (reader->rows().step()) {
            seen.append(reader->rows().utf8(0).toByteArray() + "|" +
                        reader->rows().utf8(4).toByteArray());
        }
        QCOMPARE(seen, (QStringList{"2|12.0", "5|", "9|12.5"}));
    }

    // The read transaction ends with the reader, also when the reader was
    // left before its last row, and when the query failed.
    void theReadTransactionEndsWhateverHappens() {
        Home home;
        Database& db = home.db();
        for (int i = 0; i < 3; ++i)
            db.execute(QStringLiteral("INSERT INTO diary (GUID, pet_GUID) VALUES (?, ?)"),
                       {QString::number(i), "P"});
        {
            ExportStore store(db);
            const auto reader = store.read(Table::Diary);
            QVERIFY(reader->rows().step());
            QVERIFY(!outsideTransaction(db));
        }
        QVERIFY(outsideTransaction(db));

        Database::setTracer([](const QString& sql) {
            if (sql.contains(QLatin1String("FROM diary")))
                throw DatabaseError(11, QStringLiteral("database disk image is malformed"));
        });
        ExportStore store(db);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.read(Table::Diary));
        Database::setTracer({});
        QVERIFY(outsideTransaction(db));
    }
};

QTEST_GUILESS_MAIN(TestExportStore)
#include "tst_exportstore.moc"
