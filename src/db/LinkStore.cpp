#include "db/LinkStore.h"

#include "db/Database.h"

QString LinkStore::animalsOfStatement() {
    // The dates as text, newest first: NULL and the empty text come last.
    return QStringLiteral("SELECT A.name AS name, A.genre AS genre, A.petID AS petID, X.state AS "
                          "state, X.pet_GUID AS pet_GUID, X.date AS date, X.GUID AS GUID FROM "
                          "people_x_pet X INNER JOIN pet A ON A.GUID = X.pet_GUID WHERE "
                          "X.people_GUID = ? ORDER BY X.date DESC");
}

std::vector<LinkedAnimalRow> LinkStore::animalsOf(const QString& person) {
    Statement statement(m_db, animalsOfStatement());
    statement.bind({person});
    const int name = statement.columnIndex(QStringLiteral("name"));
    const int genre = statement.columnIndex(QStringLiteral("genre"));
    const int petID = statement.columnIndex(QStringLiteral("petID"));
    const int state = statement.columnIndex(QStringLiteral("state"));
    const int pet = statement.columnIndex(QStringLiteral("pet_GUID"));
    const int date = statement.columnIndex(QStringLiteral("date"));
    const int guid = statement.columnIndex(QStringLiteral("GUID"));
    std::vector<LinkedAnimalRow> rows;
    while (statement.step()) {
        rows.push_back({statement.text(pet), statement.text(name), statement.text(genre),
                        statement.text(petID), statement.text(state), statement.text(date),
                        statement.text(guid)});
    }
    return rows;
}
