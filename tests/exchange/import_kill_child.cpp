// A program that imports animals into the database of the home it is given,
// for the test that kills it on the way:
//
//   import_kill_child mid    stops (forever) inside the transaction, after a
//                            few statements, with pages already written out
//   import_kill_child after  stops (forever) after the import has committed
//
// It prints "ready" when it has reached the point, and then waits to be killed.

#include "app/AppCore.h"
#include "exchange/SpreadsheetImport.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

[[noreturn]] void readyAndWait() {
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool mid = argc > 1 && qstrcmp(argv[1], "mid") == 0;
    AppCore core;
    core.DB_Connect();
    Database& db = core.DB();
    // A tiny page cache: the transaction's pages go to the file before it ends.
    db.execute(QStringLiteral("PRAGMA cache_size = 8"));
    db.setBoundValueLimit(999);

    std::vector<QStringList> rows;
    for (int i = 0; i < 3000; ++i) {
        QStringList cells;
        for (int c = 0; c < SpreadsheetImport::columnCount(ImportTable::Pet); ++c)
            cells << QStringLiteral("row %1 column %2 with some text to fill pages").arg(i).arg(c);
        rows.push_back(cells);
    }
    int statements = 0;
    if (mid) {
        Database::setTracer([&statements](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT")) && ++statements == 60)
                readyAndWait();
        });
    }
    SpreadsheetImport::Import(db, ImportTable::Pet, rows);
    readyAndWait();
}
