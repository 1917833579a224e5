#pragma once

// The reads behind the CSV exports of seven tables.
//
// - One query per table names exactly the columns its file holds, in file
//   order; never `*`, so the picture BLOBs (`pet.picture`, `people.picture`)
//   and `people.paypal` are never read.
// - Rows come in `ID` order, the order a plain scan of the table gives.
// - A Reader holds one read transaction: its row count and its rows are the
//   table at one moment, streamed row by row so memory does not grow with it.
//   It lives on the connection it was made on, which must stay open as long
//   (the export holds the database busy: AppCore::DatabaseBusy).

#include "db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ExportStore {
public:
    enum class Table { Pet, People, Treatment, Medication, Vaccination, Test, Diary };

    // The seven tables in the order of the File menu's export items.
    static const QList<Table>& tables();
    // The table's name in the database ("pet").
    static QString tableName(Table table);
    // The columns the export of `table` reads, in file order ("ID", "GUID", ...).
    static QStringList columns(Table table);
    // The export's query: those columns of every row, in `ID` order.
    static QString query(Table table);

    // One table read at one moment. Construction begins the read transaction,
    // counts the rows and prepares the query; a database error is raised
    // before anything has been read. The transaction ends with the Reader.
    class Reader {
    public:
        Reader(Database& db, Table table);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        qint64 count() const { return mCount; }
        // Step through the rows; columns in the order of columns().
        Statement& rows() { return *mRows; }

    private:
        // The query is stopped before the transaction ends.
        void end();

        std::unique_ptr<Transaction> mTransaction;
        qint64 mCount = 0;
        std::unique_ptr<Statement> mRows;
    };

    explicit ExportStore(Database& db) : mDb(db) {}
    std::unique_ptr<Reader> read(Table table) { return std::make_unique<Reader>(mDb, table); }

private:
    Database& mDb;
};
