#pragma once

// A database of the program's own schema in a temporary home, and rows for
// the list tests written with exactly the columns a case needs (an invalid
// QVariant stores NULL).

#include "FakeServices.h"
#include "TestHome.h"

#include "app/AppCore.h"
#include "base/Guid.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "text/Catalogue.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QVariantMap>

class ListHome {
public:
    // A new database, created (seeded, indexed) as the first start does.
    explicit ListHome(const QString& language = QStringLiteral("en")) {
        Catalogue::setInterfaceLanguage(language);
        QDir().mkpath(AppCore::dataFolder());
        core.DB_Connect();
    }

    Database& db() { return core.DB(); }

    TestHome home;
    FakeServices services;
    AppCore core;
};

namespace ListData {

// INSERT INTO `table` with the given columns; answers the GUID written (made
// up unless the columns name one).
inline QString insert(Database& db, const QString& table, QVariantMap columns) {
    if (!columns.contains(QStringLiteral("GUID")))
        columns.insert(QStringLiteral("GUID"), Guid::make());
    QStringList names;
    QStringList marks;
    SqlValues values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names.append(it.key());
        marks.append(QStringLiteral("?"));
        values.append(it.value());
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
    return columns.value(QStringLiteral("GUID")).toString();
}

// An animal; petID is required by the table and made up when not given.
inline QString pet(Database& db, QVariantMap columns) {
    static int number = 0;
    if (!columns.contains(QStringLiteral("petID")))
        columns.insert(QStringLiteral("petID"),
                       QStringLiteral("T-%1").arg(++number, 4, 10, QLatin1Char('0')));
    return insert(db, QStringLiteral("pet"), columns);
}

// `animals` animals in the database of `seed` ("Stored 1" …, taken in on
// the days from 2 January 2000 on), which is then closed for the program.
inline void seedAnimals(ListHome& seed, int animals) {
    Database::Transaction transaction(seed.db());
    for (int animal = 1; animal <= animals; ++animal)
        pet(seed.db(), {{QStringLiteral("name"), QStringLiteral("Stored %1").arg(animal)},
                        {QStringLiteral("intake_day"),
                         QDate(2000, 1, 1).addDays(animal).toString(Qt::ISODate)}});
    transaction.commit();
    seed.db().close();
}

inline QString person(Database& db, QVariantMap columns) {
    return insert(db, QStringLiteral("people"), columns);
}

inline void com(Database& db, const QString& person, const QVariant& kind, const QVariant& number) {
    insert(db, QStringLiteral("com"),
           {{QStringLiteral("people_GUID"), person},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("number"), number}});
}

inline QString reminder(Database& db, const QString& datetime, const QString& table,
                        const QString& record, const QString& description = QStringLiteral("Call"),
                        const QString& ref = QStringLiteral("Dog Rex")) {
    return insert(db, QStringLiteral("reminder"),
                  {{QStringLiteral("datetime"), datetime},
                   {QStringLiteral("tabname"), table},
                   {QStringLiteral("tab_GUID"), record},
                   {QStringLiteral("description"), description},
                   {QStringLiteral("ref"), ref}});
}

// The stored text of `column` in the row `guid` of `table`, "<NULL>" for
// none.
inline QString stored(Database& db, const char* table, const QString& guid, const char* column) {
    return db
        .select(QStringLiteral("SELECT IFNULL(%1, '<NULL>') AS v FROM %2 WHERE GUID = ?")
                    .arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                {guid})
        .text(QStringLiteral("v"));
}

inline qint64 count(Database& db, const QString& table) {
    return db.select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
        .integer(QStringLiteral("n"));
}

// The indexes of the database that a statement made (not the engine's own
// for a unique column), by name.
inline QStringList indexNames(Database& db) {
    const RowSet rows = db.select(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.text(row, QStringLiteral("name")));
    return names;
}

// Every list index, by name: what indexNames() answers for a file that has
// them all.
inline QStringList everyIndex() {
    QStringList names = Indexes::names();
    names.sort();
    return names;
}

} // namespace ListData
