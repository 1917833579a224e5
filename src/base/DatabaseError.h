#pragma once

// What the database engine refused: its result code and message, and the
// system's reason behind a file it could not open, read or write.

#include "base/TracedError.h"

#include <QString>

class DatabaseError : public TracedError {
public:
    DatabaseError(int code, const QString& message, int systemErrno = 0,
                  const QString& folder = {});

    // The engine's extended result code (SQLITE_CONSTRAINT_NOTNULL, SQLITE_NOTADB, ...).
    int code() const { return m_code; }
    // The primary result code: the low byte of code().
    int primaryCode() const { return m_code & 0xff; }
    // Whether the engine broke the statement off (SQLITE_INTERRUPT): a
    // progress handler or an interrupt asked it to.
    bool interrupted() const { return primaryCode() == 9; }
    const QString& message() const { return m_message; }
    // The system's reason (errno) behind a file the engine could not open,
    // read or write: ENOSPC for a full disk, EFBIG beyond the file-size limit;
    // 0 when there is none.
    int systemErrno() const { return m_systemErrno; }
    // The folder of the database file behind the error (where the engine
    // keeps its journal); empty when the error names no file.
    const QString& folder() const { return m_folder; }

private:
    int m_code;
    QString m_message;
    int m_systemErrno;
    QString m_folder;
};
