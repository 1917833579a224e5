#pragma once

// Rows held in the test, for running a report without a database: each row
// a map of column to value (a missing or invalid value reads as NULL).

#include "reports/engine/ReportRows.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class MemoryRows final : public ReportRows {
public:
    MemoryRows(QStringList columns, QList<QVariantMap> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    int columnIndex(const QString& name) const override {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool next() override {
        ++m_row;
        if (failAt >= 0 && m_row == failAt)
            throw DatabaseError(13, QStringLiteral("database or disk is full"));
        return m_row < m_rows.size();
    }
    QVariant value(int column) const override {
        if (column < 0 || m_row >= m_rows.size())
            return {};
        return m_rows.at(m_row).value(m_columns.at(column));
    }
    QString text(int column) const override {
        const QVariant v = value(column);
        return v.isNull() ? QString() : v.toString();
    }

    // The row (from 0) whose step fails as a full disk would; -1: none.
    int failAt = -1;

private:
    QStringList m_columns;
    QList<QVariantMap> m_rows;
    int m_row = -1;
};

// `count` rows with a name "Row 1" … and a number.
inline QList<QVariantMap> numberedRows(int count) {
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{QStringLiteral("name"), QStringLiteral("Row %1").arg(i)},
                     {QStringLiteral("number"), i}});
    return rows;
}
