#include "db/PrefsStore.h"

#include "db/Database.h"

PrefsStore::ShelterValues PrefsStore::shelterValues() {
    const RowSet rows = m_db.select(QStringLiteral(
        "SELECT name, numbering, petregister, street, zip, city, country FROM prefs"));
    ShelterValues values;
    values.name = rows.text(QStringLiteral("name"));
    values.street = rows.text(QStringLiteral("street"));
    values.zip = rows.text(QStringLiteral("zip"));
    values.city = rows.text(QStringLiteral("city"));
    values.country = rows.text(QStringLiteral("country"));
    values.numbering = rows.text(QStringLiteral("numbering"));
    values.petRegister = rows.text(QStringLiteral("petregister"));
    return values;
}
