#include "db/LinkStore.h"

#include "db/Database.h"
#include "text/Strings.h"

namespace {
constexpr int kNotFound = 12; // SQLITE_NOTFOUND: a delete that found no row
} // namespace

// ---------------------------------------------------------------- former and new owner

QString LinkStore::formerOwnerStatement() {
    // '1' finds the stored number 1 through the column's numeric affinity.
    return QStringLiteral(
        "SELECT people_GUID FROM people_x_pet WHERE pet_GUID = ? AND donor = '1'");
}

QString LinkStore::adopterStatement() {
    return QStringLiteral(
        "SELECT people_GUID FROM people_x_pet WHERE pet_GUID = ? AND receiver = '1'");
}

QString LinkStore::formerOwner(const QString& pet) {
    return m_db.select(formerOwnerStatement(), {pet}).text(QStringLiteral("people_GUID"));
}

QString LinkStore::adopter(const QString& pet) {
    return m_db.select(adopterStatement(), {pet}).text(QStringLiteral("people_GUID"));
}

void LinkStore::removeAdopter(const QString& person, const QString& pet) {
    if (m_db.execute(QStringLiteral("DELETE FROM people_x_pet WHERE people_GUID = ? AND pet_GUID "
                                    "= ? AND receiver = 1"),
                     {person, pet}) == 0)
        throw DatabaseError(kNotFound, Strings::kError_RowGone());
}
