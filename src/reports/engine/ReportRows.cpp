/*
 * Feeds a report its rows one at a time, either by stepping a database statement or by walking a
 * row set already in memory.
 */
#include "reports/engine/ReportRows.h"

StatementRows::StatementRows(std::unique_ptr<Statement> statement)
    : mStatement(std::move(statement)) {}

bool StatementRows::isEmpty() {
    // Steps at most once, and not after next() has begun, so no row is lost to the question.
    if (!mStarted && !mPeeked) {
        mHasFirst = mStatement->step();
        mPeeked = true;
    }
    return mPeeked ? !mHasFirst : false;
}

int StatementRows::columnIndex(const QString& name) const {
    return mStatement->columnIndex(name);
}

bool StatementRows::next() {
    if (mEnded)
        return false; // a finished statement would start again
    if (!mStarted) {
        mStarted = true;
        // isEmpty() already stepped onto the first row, so this call only reports it; another step
        // would skip that row.
        if (mPeeked) {
            mEnded = !mHasFirst;
            return mHasFirst;
        }
    }
    mEnded = !mStatement->step();
    return !mEnded;
}

QVariant StatementRows::value(int column) const {
    return mStatement->value(column);
}

QString StatementRows::text(int column) const {
    return mStatement->text(column);
}

QString HeldRows::text(int column) const {
    const QVariant value = mRows.value(mRow, column);
    if (!value.isValid() || value.isNull())
        return {};
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as 0.3, not
    // 0.30000000000000004.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}
