#include "db/UserStore.h"

#include "db/Database.h"

QList<UserStore::Account> UserStore::list() {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT GUID, name, email, admin, active FROM user ORDER BY ID"));
    QList<Account> accounts;
    accounts.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A flag stored as text ("1") counts as well as the integer.
        const auto isOne = [&](const char* column) {
            const QVariant value = rows.value(row, QString::fromLatin1(column));
            return value.isValid() && !value.isNull() &&
                   value.toString().trimmed() == QLatin1String("1");
        };
        accounts.append({rows.text(row, QStringLiteral("GUID")),
                         rows.text(row, QStringLiteral("name")),
                         rows.text(row, QStringLiteral("email")), isOne("admin"), isOne("active")});
    }
    return accounts;
}
