#pragma once

// The program's one way into SQLCipher: a small RAII wrapper over its C API.
//
// - The key is handed to the engine before the first page is read or written,
//   so a new file is encrypted from its first page on; the cipher settings
//   are pinned right after it, so every file opens the same way whatever the
//   library's own defaults are.
// - Every value travels as a bound parameter (`?`); SQL text never carries data.
// - Errors raise DatabaseError with the engine's code and message.
// - The wrapper knows nothing of windows: callers decide what the user sees.
// - Every connection has the SQL function pt_fold(text): the text case-folded
//   over the whole of Unicode for the searches (Database::fold), NULL for
//   NULL. The engine's own lower() and LIKE fold A to Z only.

#include "base/DatabaseError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

using SqlValues = QList<QVariant>;

// The rows of a query, read whole. Columns are found by name without regard to
// letter case; a NULL, a missing column and a missing row read as the empty text
// (and as 0 through integer() and real()).
class RowSet {
public:
    int rowCount() const {
        return m_columns.isEmpty() ? 0 : int(m_cells.size() / m_columns.size());
    }
    bool isEmpty() const { return rowCount() == 0; }
    const QStringList& columnNames() const { return m_columns; }
    int columnIndex(const QString& column) const;

    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const;
    QString text(int row, const QString& column) const;
    qint64 integer(int row, const QString& column) const;
    double real(int row, const QString& column) const;
    QByteArray blob(int row, const QString& column) const;

    // The first row, for the many queries that expect one.
    QString text(const QString& column) const { return text(0, column); }
    qint64 integer(const QString& column) const { return integer(0, column); }

private:
    friend class Database;
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case name -> column
    QList<QVariant> m_cells;     // row-major
};

class Database;

// Texts that repeat down a column (a genre, a state, a day): each distinct
// text is made once and shared by every row that holds it, so a list of
// 100,000 animals keeps a few hundred genre strings rather than 100,000, and
// fills and frees that much faster.
class SharedTexts {
public:
    SharedTexts();
    ~SharedTexts();
    QString get(std::string_view utf8);

private:
    // An open-addressing table: a column's few hundred distinct texts are
    // found by one cheap hash and, as a rule, one comparison.
    struct Slot {
        std::string key;
        QString text;
        bool used = false;
    };
    std::unique_ptr<Slot[]> m_slots;
    size_t m_capacity;
    size_t m_used = 0;
};

// A prepared statement, for callers that stream many rows (lists of 100,000
// animals) or run one statement many times. Resets itself on bind().
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const SqlValues& values);
    // Advances to the next row; false when there is none. Raises DatabaseError.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The result column of that name, letter case ignored (the first of equal
    // names); -1 when the statement has none.
    int columnIndex(const QString& name) const;
    // A column's value; a NULL and a column index the result lacks (-1) read
    // as an invalid value and as the empty text.
    QVariant value(int column) const;
    QString text(int column) const; // NULL reads as the empty text
    // The column's text exactly as the engine writes it, in UTF-8, without a
    // detour through QString: a number as the engine's own text ("12.5",
    // "12.0", "7"), NULL as empty. Valid until the next step() or reset().
    QByteArrayView utf8(int column) const;
    // The same text, shared with the rows before that held it.
    QString text(int column, SharedTexts& shared) const;
    // The column's text as text() reads it, in UTF-8: the engine's own bytes
    // when it holds a text (the common case of the lists, without a copy),
    // else text() converted into `spare`. Valid until the next step() or
    // reset(), or the next use of `spare`.
    std::string_view textUtf8(int column, std::string& spare) const;

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_columns = 0; // as prepared: textUtf8's bound, asked once instead of per cell
};

class Database {
public:
    enum class OpenMode {
        Existing, // the file must exist; it is only opened
        Create,   // the file must not exist; it is made (owner only: 0600, and so is
                  // its journal), encrypted under the key
        ReadOnly, // the file must exist; it is opened for reading only, and nothing
                  // (not even a journal) is written beside it
    };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file under the key and proves that the key fits by
    // reading the schema. A file that is not a database under this key raises
    // DatabaseError with SQLITE_NOTADB and is left untouched.
    //
    // Every file is read and written with the same cipher settings, pinned
    // here rather than taken from the library: 1 KB pages, PBKDF2-HMAC-SHA1
    // with 64,000 iterations, a page HMAC (SHA1). They are the settings every
    // file of this program has been written with, so a newer library (whose
    // defaults differ) still opens the shelter's database and its backups.
    void open(const QString& path, const QByteArray& key, OpenMode mode);
    // The pinned settings, as the statements that set them after the key.
    static const QList<QByteArray>& cipherSettings();
    // Registers the program's SQL functions (pt_fold) on a connection the
    // wrapper did not open (a benchmark's reference on the bare engine);
    // answers the engine's result code.
    static int registerFunctions(sqlite3* db);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs one statement with its values bound in order; answers the number of
    // rows it changed (0 for statements that change none).
    int execute(const QString& sql, const SqlValues& values = {});
    RowSet select(const QString& sql, const SqlValues& values = {});

    qint64 changes() const;
    qint64 lastInsertRowId() const;

    // The most values one statement may bind (999 as the engine is usually
    // built; 0 while closed). Tests lower it to that where the library
    // allows more.
    int boundValueLimit() const;
    void setBoundValueLimit(int limit);
    // Bytes of memory the page cache holds now.
    qint64 cacheBytesUsed() const;

    // A text case-folded as pt_fold folds it in SQL, so that a pattern bound
    // for `pt_fold(column) LIKE ?` meets the column in the same form:
    // "Übermann", "ÜBERMANN" and "übermann" all become "übermann". Beyond
    // the one-to-one folding of QString::toCaseFolded, "ß" and "ẞ" become
    // "ss" (as Unicode's full folding has it: "Straße", "STRASSE" and
    // "STRAẞE" all become "strasse"), and "İ" and "ı" become "i", as does an
    // "i" followed by a combining dot above (U+0307), so that Turkish names
    // meet their spellings without the dot ("İpek", "IPEK" and "ıpek" all
    // become "ipek"). The folded text may be longer or shorter than `text`.
    static QString fold(const QString& text);

    // The SQLCipher version, empty when the library is not SQLCipher.
    QString cipherVersion();

    // How far a long operation has come: `done` of `total` steps. Answers
    // false to cancel it.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Online copy of the whole database into a new file keyed with `key`. The copy
    // is made beside the target (owner only: 0600) and moved into place when it is
    // complete, so a failed or cancelled backup leaves an existing file at `path`
    // as it was. With `progress` the pages are copied in steps of about a
    // twentieth of a second, each reported (done and total pages); answering
    // false cancels. Answers true when the copy is in place, false when it was
    // cancelled.
    bool backupTo(const QString& path, const QByteArray& key, const Progress& progress = {});

    // Removes the rollback journal beside the file when it holds nothing to
    // roll back, and answers whether a journal is still there. A write cut
    // short before its commit (a crash, a kill) leaves a journal whose header
    // is still zero: the engine passes over it and would only replace it at
    // the next write, but it stands in the way of replacing the file. A
    // journal the engine would play back (a hot journal: its first byte is not
    // zero) is never removed here; opening the file has rolled it back
    // already. Only while this connection holds the write lock, so that no
    // other connection is writing through the journal meanwhile; a link, a
    // folder or another user's file of that name stays.
    bool removeSpentJournal();

    // While `keepGoing` is set, the engine asks it every few thousand steps of a
    // statement whether to go on; false interrupts the statement, which then
    // fails with SQLITE_INTERRUPT. An empty function removes it.
    void setProgressHandler(std::function<bool()> keepGoing);
    // Makes the statement running now on this connection fail with
    // SQLITE_INTERRUPT; the one call that another thread may make.
    void interrupt();

    // A transaction that rolls back unless commit() was called. A write
    // transaction takes the write lock at once; a read transaction (BEGIN
    // DEFERRED) holds one consistent view of the file from its first read
    // on, and ending it unread or uncommitted loses nothing.
    class Transaction {
    public:
        enum class Kind { Write, Read };
        explicit Transaction(Database& db, Kind kind = Kind::Write);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Database& m_db;
        bool m_done = false;
    };

    // What the program keeps beside this connection while it stays open to its
    // file (figures read from the file and kept up to date by the program's
    // own writes): made on first use, gone at close() and at the next open(),
    // so that another file, a restored one, or the same file after sleep, is
    // never answered from what the one before held.
    template <typename T> T& kept() {
        std::shared_ptr<void>& slot = m_kept[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Process-wide observer called with the SQL text before every statement runs.
    // It may raise DatabaseError to make that statement fail (used by tests).
    using Tracer = std::function<void(const QString& sql)>;
    static void setTracer(Tracer tracer);

private:
    friend class Statement;
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3_stmt* cached(const QString& sql);
    // Raises the connection's last error.
    [[noreturn]] void raise() const;
    // The last error of `db` (`fallback` when it holds none), with the
    // system's reason where the engine keeps one.
    static DatabaseError lastError(sqlite3* db, int fallback = 0);
    // Raises the error of a failed step and resets the statement.
    [[noreturn]] void failStep(sqlite3_stmt* stmt) const;
    // Binds `values` to the placeholders in order; their counts must agree.
    void bindAll(sqlite3_stmt* stmt, const SqlValues& values) const;
    void requireOpen() const;
    static void trace(const QString& sql);

    static int progressCallback(void* self);

    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt*> m_cache;
    std::function<bool()> m_keepGoing;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_kept;
};

using Transaction = Database::Transaction;
