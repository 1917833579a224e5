// The SQLCipher wrapper: keys and files, bound values, row sets, errors,
// transactions, the online backup and the folding function of every
// connection.

#include "db/Database.h"

#include "Patience.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One key serves every file made here, so a test can reopen or copy a file without passing a key
// along. Only the "wrong key" row uses another one.
const QByteArray kKey = QByteArrayLiteral("aes256:test-password");

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared and on one object. A
// slot whose name ends in _data supplies the rows for the slot of the same name without the
// ending, which then runs once per row. The plain private functions are helpers and do not run as
// tests.
class TestDatabase : public QObject {
    Q_OBJECT

private:
    // All tests share this one folder, which is deleted with the object. Each test therefore needs
    // file names of its own, because opening with Create throws when the file already exists.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A keyed file with one table of every storage class.
    void makeSample(const QString& file) {
        // The connection ends with this helper, so callers read, hash or reopen the file with no
        // other Database object on it.
        Database db;
        db.open(file, kKey, Database::OpenMode::Create);
        // ID is an INTEGER PRIMARY KEY and thus SQLite's rowid, so the sample row gets 1 and the
        // next insert 2. The NOT NULL on req is what the error test violates later.
        db.execute(QStringLiteral("CREATE TABLE t (ID INTEGER NOT NULL PRIMARY KEY, txt VARCHAR, "
                                  "num INTEGER, real DOUBLE, data BLOB, req VARCHAR NOT NULL)"));
        // The blob's length is given because its first byte is zero: without the 3, QByteArray
        // would stop there and be empty.
        db.execute(
            QStringLiteral("INSERT INTO t (txt, num, real, data, req) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("Bello"), 7, 3.75, QByteArray("\x00\x01\x02", 3), QStringLiteral("x")});
    }

private Q_SLOTS:
    void newFileIsEncryptedAndOpensOnlyUnderItsKey() {
        const QString file = path(QStringLiteral("enc.sqlite"));
        makeSample(file);

        QVERIFY(QFile::exists(file));
        // A plain SQLite database begins with this text, so its absence shows that even the file
        // header is encrypted.
        QVERIFY(!readFile(file, 16).startsWith("SQLite format 3"));

        Database db;
        db.open(file, kKey, Database::OpenMode::Existing);
        QVERIFY(!db.cipherVersion().isEmpty());
        QCOMPARE(db.select(QStringLiteral("SELECT txt FROM t")).text(QStringLiteral("txt")),
                 QStringLiteral("Bello"));
    }

    void plainSqliteCannotReadTheFile() {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        // The check needs an SQLite without the key, run as a separate program, so it is skipped
        // where none is installed.
        if (sqlite3.isEmpty())
            QSKIP("the sqlite3 command is not installed");
        const QString file = path(QStringLiteral("plain.sqlite"));
        makeSample(file);
        QProcess process;
        process.start(sqlite3, {file, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
        // Exit code and error output can be judged only once the process has ended.
        QVERIFY(Patience::ended(process, "sqlite3", __FILE__, __LINE__));
        QVERIFY(process.exitCode() != 0);
        QVERIFY(process.readAllStandardError().contains("not a database"));
    }

    // Each row makes a file that cannot be opened under the key given beside it. All of them must
    // end in the same error code, whether the key or the content is at fault.
    void unreadableFilesFailAndStayUntouched_data() {
        QTest::addColumn<QByteArray>("content"); // empty: a database under another key
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("wrong key") << QByteArray() << QByteArrayLiteral("aes256:other");
        QTest::newRow("not a database") << QByteArray(4096, 'x') << kKey;
        // The length 16 keeps the zero byte that ends the header text, which the constructor would
        // otherwise drop. With 4080 zeros the file has 4096 bytes, as many as the row before.
        QTest::newRow("plain SQLite file")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0') << kKey;
    }

    void unreadableFilesFailAndStayUntouched() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        // The row's tag goes into the name, as in "bad-wrong key.sqlite", so that the rows do not
        // meet in the shared folder.
        const QString file = path(QStringLiteral("bad-%1.sqlite").arg(QTest::currentDataTag()));
        if (content.isEmpty()) {
            makeSample(file);
        } else {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // The hash is taken before the attempt, so that a single byte written by the failing open
        // shows in the comparison below.
        const QByteArray before = fileHash(file);

        Database db;
        try {
            db.open(file, key, Database::OpenMode::Existing);
            QFAIL("the file opened");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.primaryCode(), 26); // SQLITE_NOTADB
            QVERIFY(!error.message().isEmpty());
        }
        // A failed open must leave the object closed, not half open on a file it cannot read.
        QVERIFY(!db.isOpen());
        QCOMPARE(fileHash(file), before);
        QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
    }

    // Existing must not create a file and Create must not take over one that is there. The missing
    // file is looked for again after the error, since SQLite itself can create a file on opening.
    // The same object is used for both attempts, so the first failure must not get in the way of
    // the second.
    void openModesGuardTheFile() {
        Database db;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.open(path(QStringLiteral("missing.sqlite")),
                                                        kKey, Database::OpenMode::Existing));
        QVERIFY(!QFile::exists(path(QStringLiteral("missing.sqlite"))));

        const QString file = path(QStringLiteral("exists.sqlite"));
        makeSample(file);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.open(file, kKey, Database::OpenMode::Create));
    }

    // The type column is the type expected on reading back, which tells values apart that would
    // compare as equal after a conversion.
    void boundValuesRoundTripUnchanged_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::newRow("text with quotes and SQL")
            << QVariant(QStringLiteral("O'Brien'); DROP TABLE t; --")) << int(QMetaType::QString);
        QTest::newRow("umlauts and symbols")
            << QVariant(QStringLiteral("Rückgabe an Behörde – Český € \u2028"))
            << int(QMetaType::QString);
        // A null QString must come back as text, not as NULL. Only an invalid QVariant, as in the
        // last row, stands for NULL.
        QTest::newRow("empty text") << QVariant(QString()) << int(QMetaType::QString);
        // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double
        // would give back 9007199254740992.
        QTest::newRow("64-bit integer")
            << QVariant(qint64(9007199254740993LL)) << int(QMetaType::LongLong);
        QTest::newRow("double") << QVariant(3.75) << int(QMetaType::Double);
        QTest::newRow("blob with zero bytes")
            << QVariant(QByteArray("a\0b\0", 4)) << int(QMetaType::QByteArray);
        QTest::newRow("NULL") << QVariant() << int(QMetaType::UnknownType);
    }

    void boundValuesRoundTripUnchanged() {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        Database db;
        db.open(path(QStringLiteral("values-%1.sqlite").arg(QTest::currentDataTag())), kKey,
                Database::OpenMode::Create);
        // The column has no declared type, so SQLite applies no conversion and keeps each value in
        // the storage class it was bound with.
        db.execute(QStringLiteral("CREATE TABLE v (x)"));
        QCOMPARE(db.execute(QStringLiteral("INSERT INTO v (x) VALUES (?)"), {value}), 1);
        // IS also matches NULL with NULL, where "=" would find no row. The value is bound a second
        // time here, so the search shows that both bindings give the engine the same value.
        const RowSet rows = db.select(QStringLiteral("SELECT x FROM v WHERE x IS ?"), {value});
        QCOMPARE(rows.rowCount(), 1);
        const QVariant back = rows.value(0, QStringLiteral("x"));
        QCOMPARE(back.typeId(), type);
        // For NULL the type check above says everything, as there is no value left to compare.
        if (type != int(QMetaType::UnknownType))
            QCOMPARE(back, value);
        QCOMPARE(db.select(QStringLiteral("SELECT count(*) AS n FROM sqlite_master"))
                     .integer(QStringLiteral("n")),
                 1); // the quoted text did not drop the table
    }

    void rowSetReadsByNameAndGivesEmptyForNothing() {
        const QString file = path(QStringLiteral("rows.sqlite"));
        makeSample(file);
        Database db;
        db.open(file, kKey, Database::OpenMode::Existing);
        // The columns num, real and data are left out and so hold NULL, which gives the second row
        // one NULL per type to read.
        db.execute(QStringLiteral("INSERT INTO t (txt, req) VALUES (NULL, '')"));
        const RowSet rows =
            db.select(QStringLiteral("SELECT txt, num, real, data FROM t ORDER BY ID"));
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(0, QStringLiteral("TXT")), QStringLiteral("Bello")); // any case
        QCOMPARE(rows.integer(0, QStringLiteral("num")), 7);
        QCOMPARE(rows.real(0, QStringLiteral("real")), 3.75);
        QCOMPARE(rows.blob(0, QStringLiteral("data")), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(rows.text(1, QStringLiteral("txt")), QString());     // NULL
        QCOMPARE(rows.integer(1, QStringLiteral("num")), 0);          // NULL
        QCOMPARE(rows.text(5, QStringLiteral("txt")), QString());     // no such row
        QCOMPARE(rows.text(0, QStringLiteral("nothing")), QString()); // no such column
        // The form without a row number must also cope with a set that has no rows at all.
        QCOMPARE(db.select(QStringLiteral("SELECT txt FROM t WHERE 0")).text(QStringLiteral("txt")),
                 QString());
    }

    void statementStreamsRows() {
        Database db;
        db.open(path(QStringLiteral("stream.sqlite")), kKey, Database::OpenMode::Create);
        db.execute(QStringLiteral("CREATE TABLE n (x INTEGER)"));
        // One transaction around the loop spares the engine a commit of its own for each of the
        // 1000 inserts.
        Transaction transaction(db);
        Statement insert(db, QStringLiteral("INSERT INTO n (x) VALUES (?)"));
        for (int i = 0; i < 1000; ++i) {
            // Binding again is all it takes to run the prepared statement once more; the loop
            // makes no separate reset call.
            insert.bind({i});
            // step() returns true while there is a row to read. An INSERT yields none, so false
            // means here that it ran to its end, and a failure would throw.
            QVERIFY(!insert.step());
        }
        transaction.commit();

        Statement query(db, QStringLiteral("SELECT x FROM n WHERE x >= ? ORDER BY x"));
        query.bind({990});
        QList<int> seen;
        while (query.step())
            seen.append(query.value(0).toInt());
        // The values run from 0 to 999, so x >= 990 leaves 990 to 999, ten rows.
        QCOMPARE(seen.size(), 10);
        QCOMPARE(seen.first(), 990);
        QCOMPARE(query.columnName(0), QStringLiteral("x"));
    }

    void errorsCarryTheEnginesCodeAndMessage() {
        const QString file = path(QStringLiteral("errors.sqlite"));
        makeSample(file);
        Database db;
        db.open(file, kKey, Database::OpenMode::Existing);
        try {
            // An invalid QVariant is bound as NULL, which the NOT NULL column req refuses.
            db.execute(QStringLiteral("INSERT INTO t (req) VALUES (?)"), {QVariant()});
            QFAIL("NULL went into a NOT NULL column");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.primaryCode(), 19); // SQLITE_CONSTRAINT
            // The extended code carries the primary one in its low byte: 1299 = 5 * 256 + 19.
            QCOMPARE(error.code(), 1299);      // SQLITE_CONSTRAINT_NOTNULL
            QVERIFY(error.message().contains(QStringLiteral("t.req")));
        }
        try {
            db.select(QStringLiteral("SELECT * FROM nowhere"));
            QFAIL("a missing table was read");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.primaryCode(), 1); // SQLITE_ERROR
            QVERIFY(error.message().contains(QStringLiteral("no such table")));
        }
        // Misuse is an error too, never a silent success.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.execute(QStringLiteral("UPDATE t SET num = ?")));
        // Two statements in one string must be refused before the first one runs. The count below
        // would be 0 if the DELETE had gone through, and would fail if the table were gone.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.execute(QStringLiteral("DELETE FROM t; DROP TABLE t")));
        QCOMPARE(
            db.select(QStringLiteral("SELECT count(*) AS n FROM t")).integer(QStringLiteral("n")),
            1);
        db.close();
        // A closed connection must throw as well, not answer with an empty set.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.select(QStringLiteral("SELECT 1")));
    }

    void executeCountsChangedRows() {
        const QString file = path(QStringLiteral("changes.sqlite"));
        makeSample(file);
        Database db;
        db.open(file, kKey, Database::OpenMode::Existing);
        db.execute(QStringLiteral("INSERT INTO t (txt, req) VALUES ('a', 'x')"));
        // The sample row and the one just added both match, hence 2. changes() must then report
        // the same number as the return value.
        QCOMPARE(db.execute(QStringLiteral("UPDATE t SET num = 1")), 2);
        QCOMPARE(db.changes(), 2);
        // A statement that matches nothing returns 0, not the count left over from the UPDATE.
        QCOMPARE(db.execute(QStringLiteral("DELETE FROM t WHERE txt = ?"), {QStringLiteral("zz")}),
                 0);
        // The UPDATE and the DELETE leave the row id of the last insert alone. The sample row has
        // ID 1, so this connection's insert got 2.
        QCOMPARE(db.lastInsertRowId(), 2);
    }

    void transactionRollsBackUnlessCommitted() {
        const QString file = path(QStringLiteral("tx.sqlite"));
        makeSample(file);
        Database db;
        db.open(file, kKey, Database::OpenMode::Existing);
        {
            // This scope ends without commit(), so the destructor has to undo the insert.
            Transaction transaction(db);
            db.execute(QStringLiteral("INSERT INTO t (req) VALUES ('rolled back')"));
        }
        {
            Transaction transaction(db);
            db.execute(QStringLiteral("INSERT INTO t (req) VALUES ('kept')"));
            transaction.commit();
        }
        const RowSet rows = db.select(QStringLiteral("SELECT req FROM t ORDER BY ID"));
        // The sample row and "kept" make two. Had the first insert survived, there would be three,
        // with "rolled back" at index 1.
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(1, QStringLiteral("req")), QStringLiteral("kept"));
    }

    void backupMakesAKeyedCopyAndKeepsTheOldOneOnFailure() {
        const QString file = path(QStringLiteral("live.sqlite"));
        makeSample(file);
        Database db;
        db.open(file, kKey, Database::OpenMode::Existing);

        const QString target = path(QStringLiteral("backup.sqlite"));
        // The backup runs while the source connection stays open, and the same connection goes on
        // writing afterwards.
        db.backupTo(target, kKey);
        QVERIFY(!readFile(target, 16).startsWith("SQLite format 3"));
        {
            // The scope ends this connection to the copy before the next backup replaces the file.
            Database copy;
            copy.open(target, kKey, Database::OpenMode::Existing);
            QCOMPARE(copy.select(QStringLiteral("SELECT txt FROM t")).text(QStringLiteral("txt")),
                     QStringLiteral("Bello"));
        }

        // A second backup over the first replaces it whole.
        db.execute(QStringLiteral("UPDATE t SET txt = 'Luna'"));
        db.backupTo(target, kKey);
        {
            Database copy;
            copy.open(target, kKey, Database::OpenMode::Existing);
            QCOMPARE(copy.select(QStringLiteral("SELECT txt FROM t")).text(QStringLiteral("txt")),
                     QStringLiteral("Luna"));
        }

        // A backup that cannot be written leaves no file behind.
        const QString nowhere = path(QStringLiteral("no/such/folder/backup.sqlite"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.backupTo(nowhere, kKey));
        QVERIFY(!QFile::exists(nowhere));
        // The pattern matches hidden files named after the target, with a dot before and a suffix
        // behind. QDir::Hidden is needed because names with a leading dot count as hidden on Unix.
        // The folder searched is that of the two successful backups, so these must not leave such
        // a file either.
        const QStringList leftovers =
            QDir(m_dir.path())
                .entryList({QStringLiteral(".backup.sqlite.*")}, QDir::Hidden | QDir::Files);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
    }

    // pt_fold folds as Database::fold does, stored value by stored value:
    // ASCII (read byte by byte), text beyond it, NULL, a number.
    void foldFunctionFoldsEveryLetter_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("folded"); // invalid: NULL
        QTest::newRow("NULL") << QVariant() << QVariant();
        QTest::newRow("empty") << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("ASCII capitals") << QVariant("Bello MAX") << QVariant("bello max");
        QTest::newRow("ASCII already small") << QVariant("bello 7%_") << QVariant("bello 7%_");
        QTest::newRow("umlauts") << QVariant("ÄÖÜ äöü Übermann") << QVariant("äöü äöü übermann");
        QTest::newRow("accents and tilde")
            << QVariant("ÉLODIE Café NIÑO señor") << QVariant("élodie café niño señor");
        // One letter becomes two here, so the result can have more letters than the input: "GROẞ"
        // has four, "gross" five.
        QTest::newRow("sharp s, small and capital, as ss")
            << QVariant("GROẞ Weiß Straße STRASSE") << QVariant("gross weiss strasse strasse");
        QTest::newRow("dotted and dotless i as i")
            << QVariant("İPEK İpekçi ıpek IPEKÇI") << QVariant("ipek ipekçi ipek ipekçi");
        // "i" or "I" with a combining dot above (U+0307) is a dotted i in two;
        // the dot elsewhere stays.
        QTest::newRow("i with a combining dot as i")
            << QVariant(QString::fromUtf8("i\u0307pek I\u0307PEK \u0130\u0307 a\u0307 \u0307"))
            << QVariant(QString::fromUtf8("ipek ipek i a\u0307 \u0307"));
        // U+10400 takes four bytes in UTF-8 and two units in a QString. Beside it, ß grows into
        // two letters while İ shrinks from two bytes to one, so the text goes from 12 bytes to 11
        // and reading and writing positions drift apart both ways.
        QTest::newRow("four-byte letters beside them")
            << QVariant(QString::fromUtf8("\U00010400ß\U00010400İ"))
            << QVariant(QString::fromUtf8("\U00010428ss\U00010428i"));
        QTest::newRow("Greek") << QVariant("ΣΟΦΊΑ") << QVariant("σοφία");
        QTest::newRow("a number reads as its text") << QVariant(12) << QVariant("12");
    }

    void foldFunctionFoldsEveryLetter() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, folded);
        Database db;
        db.open(path(QStringLiteral("fold-%1.sqlite").arg(QTest::currentDataTag())), kKey,
                Database::OpenMode::Create);
        // Without a declared type the column keeps 12 as an integer, so the function really is
        // handed a number.
        db.execute(QStringLiteral("CREATE TABLE t (v)"));
        db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {stored});
        const QVariant answer = db.select(QStringLiteral("SELECT pt_fold(v) AS f FROM t"))
                                    .value(0, QStringLiteral("f"));
        // NULL must stay NULL and everything else, the empty text included, must not become NULL.
        QCOMPARE(answer.isNull(), !folded.isValid());
        if (folded.isValid()) {
            QCOMPARE(answer.toString(), folded.toString());
            // The SQL function and the C++ function are held to the same expected text, so that
            // neither can change alone.
            QCOMPARE(Database::fold(stored.toString()), folded.toString());
        }
    }

    // Every code point, read in UTF-8 by the engine, folds as Database::fold
    // folds it, alone and after an "i"; so does a byte sequence that is no
    // UTF-8.
    void foldFunctionAgreesWithQStringOnEveryCodePoint() {
        Database db;
        db.open(path(QStringLiteral("fold-all.sqlite")), kKey, Database::OpenMode::Create);
        // The engine counts from 1 to 1114111 (0x10FFFF) and builds each character itself. The
        // range 55296 to 57343 (0xD800 to 0xDFFF) is left out because surrogates are no characters
        // of their own and have no valid UTF-8 form.
        Statement all(db, QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 "
                                         "FROM n WHERE c < 1114111) SELECT c, pt_fold(char(c)), "
                                         "pt_fold('I' || char(c)) FROM n WHERE c < 55296 OR c > "
                                         "57343"));
        all.bind({});
        int checked = 0;
        // The counter goes up on each mismatch, but only the first five print a warning. The loop
        // runs on to the end, so a broad failure shows its full size without flooding the log.
        int differing = 0;
        while (all.step()) {
            const char32_t code = char32_t(all.value(0).toLongLong());
            const QString alone = QString::fromUcs4(&code, 1);
            // The "I" in front covers folding that looks at the next character: before U+0307 the
            // pair becomes a single "i", while the dot alone stays as it is.
            const char32_t pair[] = {U'I', code};
            const QString afterI = QString::fromUcs4(pair, 2);
            if (all.text(1) != Database::fold(alone) && ++differing <= 5)
                qWarning("U+%04X: %s", unsigned(code), qPrintable(all.text(1)));
            if (all.text(2) != Database::fold(afterI) && ++differing <= 5)
                qWarning("I U+%04X: %s", unsigned(code), qPrintable(all.text(2)));
            // Beyond the sharp s and the Turkish i, a letter folds one to one
            // as QString folds it.
            const bool special = code == 0xDF || code == 0x1E9E || code == 0x130 || code == 0x131;
            if (!special && Database::fold(alone) != alone.toCaseFolded() && ++differing <= 5)
                qWarning("U+%04X folds beyond QString", unsigned(code));
            ++checked;
        }
        // Code points 1 to 0x10FFFF without the 0x800 surrogates make 1112063 rows. The check
        // guards against a query that ends early and so finds no differences.
        QCOMPARE(checked, 0x10FFFF - 0x800);
        QCOMPARE(differing, 0);
        // The bytes are an "A" and 0xC3, which begins a two-byte sequence that never ends. The
        // engine must treat the broken end as QString::fromUtf8 does before folding.
        QCOMPARE(db.select(QStringLiteral("SELECT pt_fold(CAST(X'41C3' AS TEXT)) AS f"))
                     .text(QStringLiteral("f")),
                 Database::fold(QString::fromUtf8("A\xC3")));
    }

    // Every way a connection opens has the function: a new file, an existing
    // one, one for reading only, and a reopening after close (as a restore
    // and a wake from sleep reconnect), and a backup's copy.
    void everyConnectionFolds() {
        const QString file = path(QStringLiteral("folds.sqlite"));
        // The Ü matters, since SQLite's built-in lower() handles only ASCII unless extended. A
        // connection without the function would throw here.
        const auto folds = [](Database& db) {
            return db.select(QStringLiteral("SELECT pt_fold('ÜBER') AS f"))
                       .text(QStringLiteral("f")) == QStringLiteral("über");
        };
        Database db;
        db.open(file, kKey, Database::OpenMode::Create);
        QVERIFY(folds(db));
        db.close();
        // SQLite ties a function to the connection it was registered on, so the same object has to
        // register it again after each close and open.
        db.open(file, kKey, Database::OpenMode::Existing);
        QVERIFY(folds(db));
        db.close();
        db.open(file, kKey, Database::OpenMode::ReadOnly);
        QVERIFY(folds(db));
        const QString copy = path(QStringLiteral("folds-copy.sqlite"));
        // The source is open for reading only at this point, which must be enough for a backup.
        db.backupTo(copy, kKey);
        Database other;
        other.open(copy, kKey, Database::OpenMode::Existing);
        QVERIFY(folds(other));
    }

    void tracerSeesEveryStatementAndCanFailIt() {
        Database db;
        db.open(path(QStringLiteral("trace.sqlite")), kKey, Database::OpenMode::Create);
        QStringList seen;
        // The tracer is set on the class, not on db, and only after open(), so the statements run
        // while opening do not end up in the list.
        Database::setTracer([&](const QString& sql) {
            seen.append(sql);
            if (sql.startsWith(QStringLiteral("DROP")))
                throw DatabaseError(1, QStringLiteral("injected"));
        });
        db.execute(QStringLiteral("CREATE TABLE a (x)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.execute(QStringLiteral("DROP TABLE a")));
        // The lambda refers to the local list, so it must be removed before this test returns.
        // Later tests would otherwise call it with the list gone.
        Database::setTracer({});
        QCOMPARE(seen, QStringList(
                           {QStringLiteral("CREATE TABLE a (x)"), QStringLiteral("DROP TABLE a")}));
        // The table is still counted, so the exception from the tracer came before the DROP took
        // effect.
        QCOMPARE(db.select(QStringLiteral("SELECT count(*) AS n FROM sqlite_master"))
                     .integer(QStringLiteral("n")),
                 1);
    }

    // Texts read with SharedTexts are equal to the plain ones and share their
    // data with the earlier rows that held them, also past the point where
    // the table stops taking new texts.
    void sharedTextsShareRepeatedTexts() {
        const QString file = path(QStringLiteral("shared.sqlite"));
        Database db;
        db.open(file, kKey, Database::OpenMode::Create);
        db.execute(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, txt VARCHAR)"));
        Transaction transaction(db);
        // Odd rows repeat five texts, "Dög 1" to "Dög 9" in steps of two, while even rows add 3000
        // texts that occur once and fill the table. Read in the order of ID, row i lands at index
        // i of the list.
        for (int i = 0; i < 6000; ++i)
            db.execute(QStringLiteral("INSERT INTO t (txt) VALUES (?)"),
                       {i % 2 ? QVariant(QStringLiteral("Dög %1").arg(i % 10))
                              : QVariant(QStringLiteral("unique %1").arg(i))});
        db.execute(QStringLiteral("INSERT INTO t (txt) VALUES (NULL)"));
        transaction.commit();

        Statement statement(db, QStringLiteral("SELECT txt FROM t ORDER BY ID"));
        statement.bind({});
        // One table serves the whole loop, because a text can be shared only with rows read
        // through the same object.
        SharedTexts shared;
        QList<QString> texts;
        while (statement.step()) {
            const QString text = statement.text(0, shared);
            QCOMPARE(text, statement.text(0));
            texts.append(text);
        }
        QCOMPARE(texts.size(), 6001);
        // The last row is the NULL one, which reads as empty text through the table too.
        QVERIFY(texts.last().isEmpty());
        QCOMPARE(texts.at(1), QStringLiteral("Dög 1"));
        // Rows 1 and 21 both hold "Dög 1". isSharedWith compares the data behind the strings, so
        // equal but separate copies would fail.
        QVERIFY(texts.at(1).isSharedWith(texts.at(21)));
        // Both rows hold "Dög 9", but 5999 comes after all the unique texts. A text the table
        // already knows must still be found when new ones are no longer taken.
        QVERIFY(texts.at(5999).isSharedWith(texts.at(19)));
        // "unique 0" and "unique 2" differ, so they must not share data.
        QVERIFY(!texts.at(0).isSharedWith(texts.at(2)));
    }
};

// The tests need an event loop and processes but no windows, so this main creates a
// QCoreApplication. The moc file is included below because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
