#include "base/DatabaseError.h"

DatabaseError::DatabaseError(int code, const QString& message, int systemErrno)
    : TracedError(message.toStdString()), m_code(code), m_message(message),
      m_systemErrno(systemErrno) {}
