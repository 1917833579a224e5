/*
 * Holds the SQL that gives a database file its tables and version number, as plain text; nothing
 * here opens a database or runs a statement. The list in tableStatements() is the one source:
 * tableNames() reads the names back out of it with a pattern, so texts and names cannot drift
 * apart. The `version` table has its statement in a function of its own, which the list calls for
 * its last entry. The stamp takes its number from kVersion and needs that table to exist before it
 * is run.
 */
#include "db/Schema.h"

#include <QRegularExpression>

namespace Schema {

// The list is built on the first call and shared by every later one. Long statements are split
// into adjacent literals which the compiler joins without adding anything, so the space at the end
// of a piece is part of the SQL: without it "genre " and "VARCHAR" would become one word. The mix
// of `integer` and `INTEGER` belongs to the texts too. IF NOT EXISTS lets a statement run again
// without error, but it leaves a table that is already there as it is, even when its columns
// differ.
const QStringList& tableStatements() {
    // Word for word as every file of this schema version was created. Other
    // releases compare with these texts, so leave them unchanged.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS breed (ID INTEGER NOT NULL PRIMARY KEY, genre "
                       "VARCHAR, breed VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS com (ID INTEGER NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, people_GUID VARCHAR NOT NULL, kind VARCHAR, number VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS contact (ID integer NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, people_GUID VARCHAR NOT NULL, kind TEXT);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS diary (ID INTEGER NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, pet_GUID VARCHAR NOT NULL, author VARCHAR, date VARCHAR, entry "
                       "VARCHAR);"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS files (ID INTEGER NOT NULL PRIMARY KEY, GUID "
            "VARCHAR NOT NULL, file_date VARCHAR, file_GUID VARCHAR NOT NULL, file BLOB, "
            "file_size INTEGER, name VARCHAR, section VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS medication (ID INTEGER NOT NULL PRIMARY KEY, "
                       "GUID VARCHAR, pet_GUID VARCHAR NOT NULL, treatment_GUID VARCHAR, costs "
                       "FLOAT, date_end VARCHAR, date_start VARCHAR, dosage VARCHAR, medication "
                       "VARCHAR, note VARCHAR);"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS people (ID INTEGER NOT NULL PRIMARY KEY, GUID VARCHAR, "
            "birth_name VARCHAR, city VARCHAR, country VARCHAR, day_of_birth VARCHAR, education "
            "VARCHAR, firstname VARCHAR, identity_card VARCHAR, infos VARCHAR, job VARCHAR, "
            "lastname VARCHAR, latitude VARCHAR, longitude VARCHAR, martial_status VARCHAR, note "
            "VARCHAR, paypal VARCHAR, picture TEXT, place_of_birth VARCHAR, salutation VARCHAR, "
            "status VARCHAR, status2 VARCHAR, status3 VARCHAR, street VARCHAR, title VARCHAR, zip "
            "VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS people_x_pet (ID INTEGER NOT NULL PRIMARY KEY, "
                       "GUID VARCHAR, people_GUID VARCHAR, pet_GUID VARCHAR, date VARCHAR, donor "
                       "INTEGER, receiver INTEGER, state VARCHAR);"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS pet (ID INTEGER NOT NULL PRIMARY KEY, GUID VARCHAR, petID "
            "VARCHAR NOT NULL, agentGUID VARCHAR, behavior VARCHAR, breed VARCHAR, characteristics "
            "VARCHAR, check_day VARCHAR, check_open VARCHAR, check_person VARCHAR, check_result "
            "VARCHAR, colour VARCHAR, community VARCHAR, cost_daily DOUBLE, cross VARCHAR, "
            "day_of_birth VARCHAR, day_of_death VARCHAR, day_of_registration VARCHAR, death_reason "
            "VARCHAR, description VARCHAR, fur VARCHAR, genre VARCHAR, housing VARCHAR, intake_day "
            "VARCHAR, intake_kind VARCHAR, intake_reason VARCHAR, name VARCHAR, marks VARCHAR, "
            "note VARCHAR, neutered VARCHAR, particularity VARCHAR, passport VARCHAR, picture "
            "BLOB, place_of_birth VARCHAR, register VARCHAR, rehome_day VARCHAR, rehome_kind "
            "VARCHAR, rehome_note VARCHAR, rehoming VARCHAR, ring VARCHAR, sex VARCHAR, size "
            "VARCHAR, state VARCHAR, tasso_refid VARCHAR, tattoo VARCHAR, tolerance VARCHAR, "
            "traces VARCHAR, transponder VARCHAR, transport_day VARCHAR, transport_kind VARCHAR, "
            "transport_number VARCHAR, transport_peopleGUID VARCHAR, transport_place VARCHAR, url "
            "VARCHAR, weight DOUBLE);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS picture (ID INTEGER NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, pet_GUID VARCHAR, content VARCHAR, name VARCHAR, path VARCHAR);"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS prefs (ID INTEGER NOT NULL PRIMARY KEY, GUID VARCHAR, bank "
            "VARCHAR, bic VARCHAR, chairman VARCHAR, city VARCHAR, country VARCHAR, email VARCHAR, "
            "exemption VARCHAR, fax VARCHAR, fullname VARCHAR, homepage VARCHAR, iban VARCHAR, "
            "logo TEXT, mobile VARCHAR, name VARCHAR, notification VARCHAR, numbering VARCHAR, "
            "other VARCHAR, paypal VARCHAR, permission VARCHAR, permission_date VARCHAR, "
            "petregister VARCHAR, phone VARCHAR, printer VARCHAR, purpose VARCHAR, register "
            "VARCHAR, sepa_number VARCHAR, street VARCHAR, supervisory VARCHAR, tax_number "
            "VARCHAR, tax_office VARCHAR, vat_number VARCHAR, zip VARCHAR);"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS tasso (ID integer NOT NULL PRIMARY KEY, city TEXT, country "
            "TEXT, firstname TEXT, lastname TEXT, mail TEXT, mobile_international TEXT, "
            "mobile_number TEXT, mobile_prefix TEXT, name TEXT, phone_international TEXT, "
            "phone_number TEXT, phone_prefix TEXT, salutation TEXT, street TEXT, tasso_key TEXT, "
            "title TEXT, zip TEXT);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS test (ID INTEGER NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, pet_GUID VARCHAR NOT NULL, date VARCHAR, kind VARCHAR, result "
                       "VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS treatment (ID INTEGER NOT NULL PRIMARY KEY, "
                       "GUID VARCHAR, people_GUID VARCHAR, pet_GUID VARCHAR NOT NULL, costs FLOAT, "
                       "date VARCHAR, diagnosis VARCHAR, medication VARCHAR, note VARCHAR, "
                       "reminder VARCHAR, result VARCHAR, treatment VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS reminder (ID integer NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, datetime TEXT, description TEXT, interval TEXT, priority TEXT, "
                       "ref TEXT, tabname TEXT, tab_GUID VARCHAR NOT NULL, user_GUID VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS user (ID INTEGER NOT NULL PRIMARY KEY, GUID "
                       "VARCHAR, active INTEGER, admin INTEGER, email VARCHAR, hash VARCHAR, name "
                       "VARCHAR, salt VARCHAR, smtp_password VARCHAR, smtp_port INTEGER, "
                       "smtp_server VARCHAR, smtp_user VARCHAR, ux_foster INTEGER, ux_medic "
                       "INTEGER, ux_people INTEGER, ux_pet INTEGER, ux_prefs INTEGER);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS vaccination (ID INTEGER NOT NULL PRIMARY KEY, "
                       "GUID VARCHAR, pet_GUID VARCHAR NOT NULL, date VARCHAR, note VARCHAR, "
                       "reminder VARCHAR, vaccination VARCHAR);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS valuelist (ID INTEGER NOT NULL PRIMARY KEY, "
                       "value VARCHAR, name VARCHAR);"),
        versionTableStatement(),
    };
    // A reference to the function's static list: it stays valid until the program ends, and no
    // caller gets a copy it could change for the others.
    return statements;
}

// Kept apart from the list so that this one table can be created without running the other 18
// statements. The list calls this function, so both ways give the same text.
QString versionTableStatement() {
    // tableNames() depends on this opening too: the words up to EXISTS, one space, the bare name,
    // one space, then the bracket.
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS version (ID INTEGER NOT NULL PRIMARY KEY, version INTEGER);");
}

// Only fills table `version`, never creates it, so versionTableStatement() or the whole list has
// to be run first.
QString versionStampStatement() {
    // The number is written into the text itself, so there is no value to bind. With kVersion at
    // 30001 the result ends in "VALUES (30001);". `%1` formats the number without regard to the
    // locale; `%L1` could put a group separator into it and break the SQL.
    return QStringLiteral("REPLACE INTO version (version) VALUES (%1);").arg(kVersion);
}

// Derived from the statements on each call, so a table added to the list appears here at the same
// position without a second edit. Unlike tableStatements() it hands out a list of its own, which
// the caller may change.
QStringList tableNames() {
    // Compiled once, as the pattern never changes. The group takes letters, digits and underscores
    // up to the next space: "CREATE TABLE IF NOT EXISTS people_x_pet (ID ..." gives
    // "people_x_pet". A quoted name, or a bracket straight after the name, would not match.
    static const QRegularExpression name(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+) "));
    QStringList names;
    // A statement that does not match adds an empty string instead of being skipped, so the names
    // always line up with the statements by index.
    for (const QString& statement : tableStatements())
        names.append(name.match(statement).captured(1));
    // One name per statement, from "breed" first to "version" last.
    return names;
}

} // namespace Schema
