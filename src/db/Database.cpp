#include "db/Database.h"

#include "base/SafeFiles.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Database::Tracer& tracerSlot() {
    static Database::Tracer tracer;
    return tracer;
}

// Statements kept prepared per connection; the seeding runs a handful of
// statements over and over, list loading a few more.
constexpr int kCacheLimit = 64;

QVariant columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        auto data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return {};
    }
}

QString variantText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// The search folding of one code point (Database::fold), handed to `put`
// as one or two code points. `afterI`: whether the text folded so far ends
// in "i", which a combining dot above then joins.
template <typename Put> void foldCodePoint(char32_t code, bool afterI, Put&& put) {
    switch (code) {
    case 0x00DF: // ß
    case 0x1E9E: // ẞ
        put(U's');
        put(U's');
        return;
    case 0x0130: // İ
    case 0x0131: // ı
        put(U'i');
        return;
    case 0x0307: // combining dot above: "i" + U+0307 is a dotted i written in two
        if (afterI)
            return;
        break;
    default:
        break;
    }
    put(QChar::toCaseFolded(code));
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Folds the UTF-8 `text` into `out` code point by code point, as
// Database::fold folds, without a detour through UTF-16. False for a byte
// sequence that is no UTF-8 (QString then replaces what it cannot read).
bool foldUtf8(const unsigned char* text, int bytes, std::string& out) {
    out.clear();
    out.reserve(size_t(bytes) + 8);
    const auto put = [&out](char32_t code) { appendUtf8(out, code); };
    for (int i = 0; i < bytes;) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out.push_back(lead >= 'A' && lead <= 'Z' ? char(lead + ('a' - 'A')) : char(lead));
            ++i;
            continue;
        }
        int length;
        char32_t code;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        foldCodePoint(code, !out.empty() && out.back() == 'i', put);
        i += length;
    }
    return true;
}

// pt_fold(text): the text case-folded (Database::fold), NULL for NULL. A
// search calls it for every row of a list, and most stored texts are ASCII:
// one without a capital is handed back as it is, one with capitals has A to
// Z lowered in one pass; the rest is folded in UTF-8.
void foldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const unsigned char* text = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    int ascii = 0;
    int firstCapital = -1;
    for (; ascii < bytes && text[ascii] < 0x80; ++ascii) {
        if (firstCapital < 0 && text[ascii] >= 'A' && text[ascii] <= 'Z')
            firstCapital = ascii;
    }
    if (ascii == bytes && firstCapital < 0) {
        if (type == SQLITE_TEXT)
            sqlite3_result_value(context, value);
        else
            sqlite3_result_text(context, reinterpret_cast<const char*>(text), bytes,
                                SQLITE_TRANSIENT);
        return;
    }
    // The engine copies a result into its register, whose memory it keeps
    // from row to row.
    thread_local std::string folded;
    if (ascii == bytes) {
        folded.assign(reinterpret_cast<const char*>(text), size_t(bytes));
        for (int i = firstCapital; i < bytes; ++i) {
            if (folded[size_t(i)] >= 'A' && folded[size_t(i)] <= 'Z')
                folded[size_t(i)] = char(folded[size_t(i)] + ('a' - 'A'));
        }
        sqlite3_result_text(context, folded.data(), bytes, SQLITE_TRANSIENT);
        return;
    }
    if (foldUtf8(text, bytes, folded)) {
        sqlite3_result_text(context, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray utf8 =
        Database::fold(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes)).toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

// ---------------------------------------------------------------- RowSet

int RowSet::columnIndex(const QString& column) const {
    return m_index.value(column.toLower(), -1);
}

QVariant RowSet::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    return m_cells.at(row * m_columns.size() + column);
}

QVariant RowSet::value(int row, const QString& column) const {
    return value(row, columnIndex(column));
}

QString RowSet::text(int row, const QString& column) const {
    return variantText(value(row, column));
}

qint64 RowSet::integer(int row, const QString& column) const {
    return value(row, column).toLongLong();
}

double RowSet::real(int row, const QString& column) const {
    return value(row, column).toDouble();
}

QByteArray RowSet::blob(int row, const QString& column) const {
    return value(row, column).toByteArray();
}

// ---------------------------------------------------------------- binding

namespace {

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, sqlite3_int64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        return bindValue(stmt, index, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return bindValue(stmt, index,
                         v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

} // namespace

// ---------------------------------------------------------------- SharedTexts

namespace {
constexpr size_t kSharedSlots = 4096; // a power of two
} // namespace

SharedTexts::SharedTexts()
    : m_slots(std::make_unique<Slot[]>(kSharedSlots)), m_capacity(kSharedSlots) {}

SharedTexts::~SharedTexts() = default;

QString SharedTexts::get(std::string_view utf8) {
    quint32 hash = 2166136261u; // FNV-1a: enough for the texts of one column
    for (const char c : utf8)
        hash = (hash ^ quint8(c)) * 16777619u;
    const size_t mask = m_capacity - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (!slot.used) {
            if (m_used * 4 >= m_capacity * 3) {
                // A column of many distinct texts: the rest are made one by
                // one, as sharing would gain nothing.
                return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            }
            slot.used = true;
            slot.key.assign(utf8);
            slot.text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            ++m_used;
            return slot.text;
        }
        if (slot.key == utf8)
            return slot.text;
    }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, const QString& sql) : m_db(db) {
    m_db.requireOpen();
    Database::trace(sql);
    m_stmt = m_db.prepare(sql);
    m_columns = sqlite3_column_count(m_stmt);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::bind(const SqlValues& values) {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_db.bindAll(m_stmt, values);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.failStep(m_stmt);
    return false;
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::columnIndex(const QString& name) const {
    const int count = columnCount();
    for (int column = 0; column < count; ++column) {
        if (columnName(column).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

QVariant Statement::value(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    return columnValue(m_stmt, column);
}

QString Statement::text(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    if (sqlite3_column_type(m_stmt, column) == SQLITE_TEXT) {
        // The common case of the lists, without the detour through QVariant.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    return variantText(columnValue(m_stmt, column));
}

QByteArrayView Statement::utf8(int column) const {
    // The text first, then its length: asking for the text may convert the value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

std::string_view Statement::textUtf8(int column, std::string& spare) const {
    if (column >= 0 && column < m_columns) {
        // The column's value found once, then asked for its type, text and
        // length: each sqlite3_column_* call finds the value again and checks
        // the connection's state after it, which costs a large list as much
        // as a third of stepping through it. A statement is used on its
        // connection's thread only, as the value's functions require.
        sqlite3_value* value = sqlite3_column_value(m_stmt, column);
        if (sqlite3_value_type(value) == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return {text, size_t(sqlite3_value_bytes(value))};
        }
    }
    spare = this->text(column).toStdString();
    return spare;
}

QString Statement::text(int column, SharedTexts& shared) const {
    if (column < 0 || column >= columnCount() || sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return text(column);
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return shared.get(std::string_view(text, size_t(sqlite3_column_bytes(m_stmt, column))));
}

// ---------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database() {
    close();
}

void Database::setTracer(Tracer tracer) {
    tracerSlot() = std::move(tracer);
}

void Database::trace(const QString& sql) {
    if (const auto& tracer = tracerSlot())
        tracer(sql);
}

void Database::open(const QString& path, const QByteArray& key, OpenMode mode) {
    close();
    const bool exists = QFileInfo::exists(path);
    if (mode != OpenMode::Create && !exists)
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
    if (mode == OpenMode::Create && exists)
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the database file exists already"));

    const QByteArray native = QFile::encodeName(path);
    if (mode == OpenMode::Create) {
        // The file is made here, readable by the owner only whatever the
        // umask; the engine gives its journal the same permissions.
        const int fd =
            ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST)
                throw DatabaseError(SQLITE_CANTOPEN,
                                    QStringLiteral("the database file exists already"));
            throw DatabaseError(error == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN,
                                QString::fromLocal8Bit(std::strerror(error)), error,
                                QFileInfo(path).absolutePath());
        }
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    // A file made here goes again when it cannot become the database.
    const auto dropCreated = [&] {
        if (mode == OpenMode::Create)
            ::unlink(native.constData());
    };

    const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(native.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        dropCreated();
        throw DatabaseError(code, message);
    }
    sqlite3_extended_result_codes(db, 1);
    rc = sqlite3_key(db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        dropCreated();
        throw DatabaseError(rc, message);
    }
    // The settings follow the key and come before the first read: the key's
    // derivation and the page layout are fixed only when page 1 is read.
    for (const QByteArray& setting : cipherSettings()) {
        rc = sqlite3_exec(db, setting.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db);
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            dropCreated();
            throw DatabaseError(code, message);
        }
    }
    // Searches compare through pt_fold where a pattern holds letters beyond
    // A to Z; every connection (a restore's, a wake's, a backup's) has it.
    rc = registerFunctions(db);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        dropCreated();
        throw DatabaseError(rc, message);
    }
    m_db = db;
    m_path = path;

    // The first read decrypts page 1: a wrong key, a damaged file or a file that
    // is no database fails here, before anything could be written to it.
    try {
        select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        close();
        dropCreated();
        throw;
    }
}

int Database::registerFunctions(sqlite3* db) {
    return sqlite3_create_function_v2(db, "pt_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &foldFunction, nullptr, nullptr, nullptr);
}

const QList<QByteArray>& Database::cipherSettings() {
    // SQLCipher 4 names its earlier defaults as a whole (page size, KDF and
    // HMAC algorithms and iterations) with cipher_compatibility; 3.4 does not
    // know the name and passes over it. The three after it are the same
    // values spelled out, for the library of today and any later one.
    static const QList<QByteArray> settings = {
        QByteArrayLiteral("PRAGMA cipher_compatibility = 3"),
        QByteArrayLiteral("PRAGMA cipher_page_size = 1024"),
        QByteArrayLiteral("PRAGMA kdf_iter = 64000"),
        QByteArrayLiteral("PRAGMA cipher_use_hmac = ON"),
    };
    return settings;
}

void Database::close() {
    m_kept.clear();
    if (!m_db)
        return;
    for (sqlite3_stmt* stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_keepGoing = nullptr;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

int Database::progressCallback(void* self) {
    auto* db = static_cast<Database*>(self);
    return db->m_keepGoing && !db->m_keepGoing() ? 1 : 0;
}

void Database::setProgressHandler(std::function<bool()> keepGoing) {
    requireOpen();
    m_keepGoing = std::move(keepGoing);
    if (m_keepGoing)
        sqlite3_progress_handler(m_db, 4000, &Database::progressCallback, this);
    else
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

void Database::interrupt() {
    if (m_db)
        sqlite3_interrupt(m_db);
}

void Database::requireOpen() const {
    if (!m_db)
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
}

void Database::raise() const {
    throw lastError(m_db);
}

DatabaseError Database::lastError(sqlite3* db, int fallback) {
    int code = sqlite3_extended_errcode(db);
    if (code == SQLITE_OK)
        code = fallback;
    const char* file = sqlite3_db_filename(db, "main");
    const QString folder =
        file && *file ? QFileInfo(QFile::decodeName(file)).absolutePath() : QString();
    int cause = 0;
    switch (code & 0xff) {
    case SQLITE_FULL: // the engine tells a full disk without the system's number
        cause = ENOSPC;
        break;
    case SQLITE_IOERR:
        cause = sqlite3_system_errno(db);
        break;
    case SQLITE_CANTOPEN:
        cause = sqlite3_system_errno(db);
        // The engine keeps the system's answer to its last attempt: a journal
        // it may not make is tried once more for reading only, which answers
        // ENOENT. The folder itself tells why it takes no file.
        if (cause != EACCES && cause != EPERM && cause != EROFS && !folder.isEmpty()) {
            if (const int probed = SafeFiles::writeProbe(folder))
                cause = probed;
        }
        break;
    default:
        break;
    }
    return DatabaseError(code, QString::fromUtf8(sqlite3_errmsg(db)), cause, folder);
}

void Database::failStep(sqlite3_stmt* stmt) const {
    const DatabaseError error = lastError(m_db);
    sqlite3_reset(stmt);
    throw error;
}

void Database::bindAll(sqlite3_stmt* stmt, const SqlValues& values) const {
    const int placeholders = sqlite3_bind_parameter_count(stmt);
    if (values.size() != placeholders)
        throw DatabaseError(SQLITE_RANGE, QStringLiteral("%1 values given for %2 placeholders")
                                              .arg(values.size())
                                              .arg(placeholders));
    for (int i = 0; i < values.size(); ++i) {
        if (bindValue(stmt, i + 1, values.at(i)) != SQLITE_OK)
            raise();
    }
}

sqlite3_stmt* Database::prepare(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        raise();
    if (!stmt)
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("empty statement"));
    // One statement per call: a second one after the first would be silently dropped.
    if (tail && *tail) {
        const QByteArray rest = QByteArray(tail).trimmed();
        if (!rest.isEmpty() && rest != ";") {
            sqlite3_finalize(stmt);
            throw DatabaseError(SQLITE_MISUSE, QStringLiteral("more than one statement given"));
        }
    }
    return stmt;
}

sqlite3_stmt* Database::cached(const QString& sql) {
    if (sqlite3_stmt* stmt = m_cache.value(sql)) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    sqlite3_stmt* stmt = prepare(sql);
    if (m_cache.size() >= kCacheLimit) {
        for (sqlite3_stmt* old : std::as_const(m_cache))
            sqlite3_finalize(old);
        m_cache.clear();
    }
    m_cache.insert(sql, stmt);
    return stmt;
}

int Database::execute(const QString& sql, const SqlValues& values) {
    requireOpen();
    trace(sql);
    sqlite3_stmt* stmt = cached(sql);
    bindAll(stmt, values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        failStep(stmt);
    sqlite3_reset(stmt);
    return sqlite3_changes(m_db);
}

RowSet Database::select(const QString& sql, const SqlValues& values) {
    requireOpen();
    trace(sql);
    sqlite3_stmt* stmt = cached(sql);
    bindAll(stmt, values);
    RowSet rows;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        rows.m_columns.append(name);
        if (!rows.m_index.contains(name.toLower())) // the first of equal names wins
            rows.m_index.insert(name.toLower(), c);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            rows.m_cells.append(columnValue(stmt, c));
    }
    if (rc != SQLITE_DONE)
        failStep(stmt);
    sqlite3_reset(stmt);
    return rows;
}

qint64 Database::changes() const {
    requireOpen();
    return sqlite3_changes(m_db);
}

qint64 Database::lastInsertRowId() const {
    requireOpen();
    return sqlite3_last_insert_rowid(m_db);
}

int Database::boundValueLimit() const {
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 0;
}

void Database::setBoundValueLimit(int limit) {
    requireOpen();
    sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, limit);
}

qint64 Database::cacheBytesUsed() const {
    int used = 0;
    int highwater = 0;
    if (m_db)
        sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0);
    return used;
}

QString Database::fold(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    const auto put = [&out](char32_t code) {
        if (QChar::requiresSurrogates(code)) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = text.at(i).unicode();
        // A pair of surrogates is one code point; a lone one stays as it is.
        if (QChar::isHighSurrogate(code) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text.at(++i).unicode());
        foldCodePoint(code, !out.isEmpty() && out.back() == QLatin1Char('i'), put);
    }
    return out;
}

QString Database::cipherVersion() {
    return select(QStringLiteral("PRAGMA cipher_version"))
        .text(0, QStringLiteral("cipher_version"));
}

bool Database::backupTo(const QString& path, const QByteArray& key, const Progress& progress) {
    requireOpen();
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw DatabaseError(SQLITE_CANTOPEN, temp.errorString());
    const QString tempPath = temp.fileName();
    temp.close();
    QFile::remove(tempPath); // the copy must create its file under the key
    const auto dropTemp = [&] {
        QFile::remove(tempPath);
        QFile::remove(tempPath + QStringLiteral("-journal"));
    };

    {
        Database copy;
        copy.open(tempPath, key, OpenMode::Create); // 0600 from the start
        sqlite3_backup* backup = sqlite3_backup_init(copy.m_db, "main", m_db, "main");
        if (!backup) {
            const int code = sqlite3_extended_errcode(copy.m_db);
            const QString message = QString::fromUtf8(sqlite3_errmsg(copy.m_db));
            copy.close();
            dropTemp();
            throw DatabaseError(code, message);
        }
        int rc = SQLITE_OK;
        bool cancelled = false;
        if (!progress) {
            rc = sqlite3_backup_step(backup, -1);
        } else {
            // Steps of about 50 ms: short enough for a lively progress bar and
            // a prompt cancel, long enough that stepping costs next to nothing.
            // The first step is small; later ones follow the rate measured.
            constexpr qint64 kStepNs = 50'000'000;
            int pages = 16;
            QElapsedTimer clock;
            while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                clock.start();
                rc = sqlite3_backup_step(backup, pages);
                const qint64 spent = qMax<qint64>(clock.nsecsElapsed(), 1);
                const qint64 total = sqlite3_backup_pagecount(backup);
                const qint64 left = sqlite3_backup_remaining(backup);
                if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_BUSY &&
                    rc != SQLITE_LOCKED)
                    break;
                if (!progress(total - left, total)) {
                    cancelled = true;
                    break;
                }
                if (rc == SQLITE_DONE)
                    break;
                const qint64 next = qint64(pages) * kStepNs / spent;
                pages = int(qBound<qint64>(16, next, qint64(pages) * 4));
            }
        }
        sqlite3_backup_finish(backup);
        if (cancelled) {
            copy.close();
            dropTemp();
            return false;
        }
        if (rc != SQLITE_DONE) {
            // A write the system refused (a full disk, the file-size limit)
            // arrives as an I/O error; the error keeps the system's reason.
            const DatabaseError error = lastError(copy.m_db, rc);
            copy.close();
            dropTemp();
            throw error;
        }
        copy.close();
    }
    // rename() replaces an existing file in one step on the same file system.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) !=
        0) {
        dropTemp();
        throw DatabaseError(SQLITE_CANTOPEN,
                            QStringLiteral("could not move the backup into place: %1").arg(path));
    }
    return true;
}

bool Database::removeSpentJournal() {
    requireOpen();
    const QByteArray journal = QFile::encodeName(m_path + QStringLiteral("-journal"));
    struct stat entry {};
    if (::lstat(journal.constData(), &entry) != 0)
        return errno != ENOENT;
    if (!S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid())
        return true;
    // The write lock: no other connection has a transaction open that writes
    // through this journal. Taking it reads the file, and the engine rolls a
    // hot journal back first. Another writer, or a file that cannot be
    // written, leaves the journal where it is.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return true;
    bool spent = false;
    const int fd = ::open(journal.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat opened {};
        unsigned char first = 0;
        // The engine's test: a journal with nothing in it, or one whose first
        // byte is zero, is no hot journal.
        spent = ::fstat(fd, &opened) == 0 && opened.st_ino == entry.st_ino &&
                opened.st_dev == entry.st_dev &&
                (opened.st_size == 0 || (::pread(fd, &first, 1, 0) == 1 && first == 0));
        ::close(fd);
    }
    if (spent)
        ::unlink(journal.constData());
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    struct stat after {};
    return ::lstat(journal.constData(), &after) == 0;
}

// ---------------------------------------------------------------- Transaction

Database::Transaction::Transaction(Database& db, Kind kind) : m_db(db) {
    m_db.execute(kind == Kind::Write ? QStringLiteral("BEGIN IMMEDIATE")
                                     : QStringLiteral("BEGIN DEFERRED"));
}

Database::Transaction::~Transaction() {
    if (m_done || !m_db.isOpen())
        return;
    // Rolling back must not throw out of a destructor; a failed rollback leaves
    // the engine to discard the open transaction when the connection closes.
    sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit() {
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}
