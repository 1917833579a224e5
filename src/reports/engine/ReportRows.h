#pragma once

// The rows a report runs over, read forward once: a stepping Statement (the
// list reports over a whole table: nothing but the current row is held), or
// rows a caller already holds (a RowSet). Columns are found by name, letter
// case ignored; a NULL and a column the rows lack read as an invalid value
// and as the empty text.

#include "db/Database.h"

#include <QString>
#include <QVariant>

#include <memory>

class ReportRows {
public:
    virtual ~ReportRows() = default;
    // The column of that name; -1 when the rows have none.
    virtual int columnIndex(const QString& name) const = 0;
    // Moves to the next row (the first on the first call); false at the end.
    // A database error while stepping raises DatabaseError.
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    virtual QString text(int column) const = 0;
};

// A statement's rows as it steps, with one row of look-ahead: isEmpty() asks
// for the first row without losing it, so a command can say "nothing to
// print" before it opens a dialog or a file.
class StatementRows final : public ReportRows {
public:
    // `statement` is prepared and bound; it has not stepped yet.
    explicit StatementRows(std::unique_ptr<Statement> statement);

    bool isEmpty();
    int columnIndex(const QString& name) const override;
    bool next() override;
    QVariant value(int column) const override;
    QString text(int column) const override;

private:
    std::unique_ptr<Statement> mStatement;
    bool mPeeked = false;   // the first row has been asked for by isEmpty()
    bool mHasFirst = false; // and there was one
    bool mStarted = false;  // next() has been called
    bool mEnded = false;    // the last row has gone by
};

// Rows that a caller holds.
class HeldRows final : public ReportRows {
public:
    explicit HeldRows(const RowSet& rows) : mRows(rows) {}

    int columnIndex(const QString& name) const override { return mRows.columnIndex(name); }
    bool next() override { return ++mRow < mRows.rowCount(); }
    QVariant value(int column) const override { return mRows.value(mRow, column); }
    QString text(int column) const override;

private:
    const RowSet& mRows;
    int mRow = -1;
};
