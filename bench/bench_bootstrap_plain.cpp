// bench_bootstrap_plain: the statements that create a new database, run through
// plain, unencrypted SQLite 3, to compare with the encrypted first start.
//
//   bench_bootstrap_plain [--language de|en] [--runs N] [--raw]
//
// It follows the steps of the first start: build the statement list, create
// the file under a temporary name, run every statement with its values bound in
// one transaction (prepared statements kept per SQL text, as the program's
// wrapper does), close, move the file into place and open it again with a read
// of the schema. "open" times that last step alone on the finished file.
//
// This program links libsqlite3 and nothing of SQLCipher: the two libraries
// export the same symbols and must never meet in one process. bench_bootstrap
// runs it as a child process and reads its --raw line.

#include "db/Seeds.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no handle"));
}

QString newGuid() {
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128)).toUpper();
}

void bind(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db, "bind");
}

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

sqlite3* openFile(const QByteArray& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("open: " + message);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Opens the file and reads the schema, as the program proves a file on opening.
sqlite3* openExisting(const QByteArray& path) {
    sqlite3* db = openFile(path, SQLITE_OPEN_READWRITE);
    exec(db, "SELECT count(*) FROM sqlite_master");
    return db;
}

void create(const QByteArray& path, bool german) {
    // Placeholders of the length of the installation's administrator values.
    const Seeds::AdminAccount admin{QStringLiteral("admin@example.org"),
                                    QString(64, QLatin1Char('0')), QString(32, QLatin1Char('0'))};
    const QList<Seeds::Step> steps = Seeds::creationSteps(german, newGuid(), newGuid(), admin);

    const QByteArray building = path + ".new";
    sqlite3* db = openFile(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    QHash<QString, sqlite3_stmt*> prepared;
    try {
        exec(db, "BEGIN IMMEDIATE");
        for (const Seeds::Step& step : steps) {
            sqlite3_stmt*& stmt = prepared[step.sql];
            if (!stmt) {
                const QByteArray sql = step.sql.toUtf8();
                if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) !=
                    SQLITE_OK)
                    fail(db, "prepare");
            } else {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
            for (int i = 0; i < step.values.size(); ++i)
                bind(db, stmt, i + 1, step.values.at(i));
            if (sqlite3_step(stmt) != SQLITE_DONE)
                fail(db, "step");
        }
        exec(db, "COMMIT");
    } catch (...) {
        for (sqlite3_stmt* stmt : std::as_const(prepared))
            sqlite3_finalize(stmt);
        sqlite3_close(db);
        QFile::remove(QString::fromLocal8Bit(building));
        throw;
    }
    for (sqlite3_stmt* stmt : std::as_const(prepared))
        sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (std::rename(building.constData(), path.constData()) != 0)
        throw std::runtime_error("the new database could not be moved into place");
}

struct Figures {
    double median = 0, min = 0, max = 0;
};

Figures figures(QList<double> samples) {
    std::sort(samples.begin(), samples.end());
    Figures f;
    if (samples.isEmpty())
        return f;
    const qsizetype n = samples.size();
    f.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    f.min = samples.first();
    f.max = samples.last();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QString language = QStringLiteral("de");
    int runs = 9;
    bool raw = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--language") && i + 1 < args.size())
            language = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--raw"))
            raw = true;
        else {
            std::fprintf(stderr, "usage: bench_bootstrap_plain [--language de|en] [--runs N] "
                                 "[--raw]\n");
            return 2;
        }
    }
    const bool german = language == QLatin1String("de");
    const int stepCount = int(Seeds::creationSteps(german, {}, {}, {}).size());

    QList<double> createMs, openMs;
    try {
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir dir;
            if (!dir.isValid())
                throw std::runtime_error("no temporary folder");
            const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.sqlite")));

            QElapsedTimer timer;
            timer.start();
            create(path, german);
            sqlite3* db = openExisting(path);
            createMs.append(timer.nsecsElapsed() / 1e6);
            sqlite3_close(db);

            timer.restart();
            db = openExisting(path);
            openMs.append(timer.nsecsElapsed() / 1e6);
            sqlite3_close(db);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_bootstrap_plain: %s\n", error.what());
        return 1;
    }

    const Figures c = figures(createMs);
    const Figures o = figures(openMs);
    if (raw) {
        // One tab-separated line for bench_bootstrap.
        std::printf("plain\t%s\t%d\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%s\n",
                    qPrintable(language), stepCount, runs, c.median, c.min, c.max, o.median, o.min,
                    o.max, sqlite3_libversion());
        return 0;
    }
    std::printf("plain SQLite %s, language %s, %d creation steps, %d runs\n", sqlite3_libversion(),
                qPrintable(language), stepCount, runs);
    std::printf("  create and open  median %8.2f ms   min %8.2f   max %8.2f\n", c.median, c.min,
                c.max);
    std::printf("  open existing    median %8.2f ms   min %8.2f   max %8.2f\n", o.median, o.min,
                o.max);
    return 0;
}
