/*
 * Hands the message to TracedError as UTF-8 and keeps the QString beside it.
 */
#include "base/DatabaseError.h"

DatabaseError::DatabaseError(int code, const QString& message, int systemErrno,
                             const QString& folder)
    : TracedError(message.toStdString()), m_code(code), m_message(message),
      m_systemErrno(systemErrno), m_folder(folder) {}
