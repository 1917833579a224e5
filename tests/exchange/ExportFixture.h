#pragma once

// What the export tests share: a database with the full schema in a temporary
// home, rows written column by column, and a reader of the export's format.

#include "FakeServices.h"
#include "TestHome.h"

#include "app/AppCore.h"
#include "db/Database.h"
#include "db/ExportStore.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QVariantMap>

// Writes one row; the keys are the columns.
inline void insertRow(Database& db, const QString& table, const QVariantMap& row) {
    QStringList columns;
    QStringList marks;
    SqlValues values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        columns.append(QLatin1Char('"') + it.key() + QLatin1Char('"'));
        marks.append(QStringLiteral("?"));
        values.append(it.value());
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               values);
}

// The text every text column of the fixture holds: everything that could
// break a record (a quote, a semicolon, CR, LF, CR LF) and an umlaut.
inline QString awkwardText(const QString& column, int row) {
    return QStringLiteral("%1 \"%2\"; Müller\r\nzwei\rdrei\nvier \"\"").arg(column).arg(row);
}

// Fills each of the seven tables with two rows: the first with every column
// set (texts from awkwardText, numbers where the schema keeps numbers, and
// markers in the columns that must never be exported), the second with only
// what the schema requires.
inline void fillAllTables(Database& db) {
    Transaction transaction(db);
    for (const ExportStore::Table table : ExportStore::tables()) {
        const QString name = ExportStore::tableName(table);
        const RowSet info = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(name));
        QVariantMap full;
        QVariantMap sparse;
        for (int row = 0; row < info.rowCount(); ++row) {
            const QString column = info.text(row, QStringLiteral("name"));
            const QString type = info.text(row, QStringLiteral("type"));
            if (column == QLatin1String("ID"))
                continue;
            if (type == QLatin1String("DOUBLE") || type == QLatin1String("FLOAT"))
                full.insert(column, 1234.5);
            else if (type == QLatin1String("BLOB") || column == QLatin1String("picture") ||
                     column == QLatin1String("paypal"))
                full.insert(column, QByteArray("SECRET-MARKER-") + column.toLatin1());
            else
                full.insert(column, awkwardText(column, 1));
            if (info.integer(row, QStringLiteral("notnull")) != 0)
                sparse.insert(column, QStringLiteral("required"));
        }
        // Markers in the animal columns that the export leaves out.
        if (table == ExportStore::Table::Pet) {
            for (const char* left :
                 {"agentGUID", "check_open", "community", "rehome_kind", "tasso_refid", "url"})
                full.insert(QLatin1String(left), QByteArray("SECRET-MARKER-") + left);
            full.insert(QStringLiteral("cost_daily"), 987654.25);
        }
        sparse.insert(QStringLiteral("GUID"), QStringLiteral("SPARSE"));
        insertRow(db, name, full);
        insertRow(db, name, sparse);
    }
    transaction.commit();
}

// A database with the full schema in a temporary home.
struct ExportHome {
    TestHome home;
    FakeServices services;
    AppCore core;

    ExportHome() {
        QDir().mkpath(AppCore::dataFolder());
        core.DB_Connect();
    }
    Database& db() { return core.DB(); }
    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }
};

// Reads the export format strictly: every field quoted with doubled quotes
// inside and followed by a semicolon, records joined by CR. Answers false
// (and says where) for anything else.
inline bool readExport(const QByteArray& bytes, QList<QStringList>* records, QString* error) {
    records->clear();
    QStringList record;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        if (bytes.at(i) != '"') {
            *error = QStringLiteral("a field does not begin with a quote at byte %1").arg(i);
            return false;
        }
        ++i;
        QByteArray field;
        for (;;) {
            if (i >= n) {
                *error = QStringLiteral("the file ends inside a field");
                return false;
            }
            if (bytes.at(i) == '"') {
                if (i + 1 < n && bytes.at(i + 1) == '"') {
                    field.append('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            field.append(bytes.at(i++));
        }
        if (i >= n || bytes.at(i) != ';') {
            *error = QStringLiteral("a field is not followed by a semicolon at byte %1").arg(i);
            return false;
        }
        ++i;
        record.append(QString::fromUtf8(field));
        if (i < n && bytes.at(i) == '\r') {
            if (i + 1 >= n) {
                *error = QStringLiteral("a carriage return follows the last record");
                return false;
            }
            records->append(record);
            record.clear();
            ++i;
        }
    }
    records->append(record);
    return true;
}
