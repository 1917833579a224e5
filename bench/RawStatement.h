#pragma once

// The reference of the list figures: a list's own statement stepped through
// the bare engine, every column's text read as sqlite3_column_text hands it
// (no QString, no row kept), on a read-only connection of its own keyed like
// the program's, with the program's cipher settings, SQL functions (pt_fold)
// and page cache. What a list costs above this is the program's.
//
// Only for benchmarks that link SQLCipher themselves.

#include "BenchSupport.h"

#include "app/AppCore.h"
#include "db/Database.h"

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

#include <QString>

namespace Bench {

class RawConnection {
public:
    explicit RawConnection(const QString& path) {
        const QByteArray native = QFile::encodeName(path);
        if (sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            fail("open");
        const QByteArray key = AppCore::databaseKey();
        sqlite3_key(m_db, key.constData(), int(key.size()));
        for (const QByteArray& setting : Database::cipherSettings())
            exec(setting.constData());
        if (Database::registerFunctions(m_db) != SQLITE_OK)
            fail("functions");
        exec(QStringLiteral("PRAGMA cache_size = -%1").arg(AppCore::kPageCacheKiB).toUtf8());
        exec("SELECT count(*) FROM sqlite_master");
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Steps `query` to its end reading every column's text; answers the rows.
    int step(const ListQuery& query) {
        const QByteArray sql = query.sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            fail("prepare");
        int at = 1;
        for (const QVariant& value : query.values) {
            if (value.isNull()) {
                sqlite3_bind_null(statement, at);
            } else if (value.typeId() == QMetaType::Double) {
                sqlite3_bind_double(statement, at, value.toDouble());
            } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(statement, at, value.toLongLong());
            } else {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(statement, at, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
            ++at;
        }
        const int columns = sqlite3_column_count(statement);
        int rows = 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                m_sink += size_t(sqlite3_column_bytes(statement, column)) + (text ? text[0] : 0);
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            fail("step");
        return rows;
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    void exec(const QByteArray& sql) { exec(sql.constData()); }
    [[noreturn]] void fail(const char* what) {
        print(QStringLiteral("raw reference: %1: %2\n")
                  .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
        std::exit(1);
    }

    sqlite3* m_db = nullptr;
    size_t m_sink = 0; // keeps the reads from being optimised away
};

} // namespace Bench
