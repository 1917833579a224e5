#pragma once

// Test data for benchmarks and for trying the program with a full shelter: a
// given number of animals with the people, links, medical rows, diary entries
// and reminders a shelter of that size keeps.
//
// The rows look like what the program itself writes: value-list entries and
// breeds as the database holds them in its language, dates as "yyyy-MM-dd"
// text, amounts as doubles, GUIDs of 32 upper-case hexadecimal digits, the
// former-owner and adopter links without a GUID of their own.
//
// The same seed gives the same data. GUIDs come from Guid::make unless
// `fixedGuids` asks for GUIDs drawn from the seed as well (two runs into one
// database then repeat each other's GUIDs, so leave it off for that).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class Database;

namespace Fixture {

struct Options {
    int animals = 1000;
    quint32 seed = 1;
    // "de" or "en": the language of the texts and of the value-list entries.
    // Empty: the language the database was created in.
    QString language;
    // The day the shelter's history ends on; dates fall before it, due
    // reminders around it. Fixed so that a seed always gives the same rows.
    QDate today = QDate(2025, 6, 30);
    bool fixedGuids = false;
    // The share of animals (0 to 1) with a picture in `pet.picture`: an
    // 80 x 53 PNG as the record page stores it, noisy so that each takes 10
    // to 17 KB. The pictures come from a random stream of their own, so the
    // other rows of a seed are the same with or without them.
    double pictures = 0.10;
    // Files kept with medical records (table `files`): this many, of 50 KB
    // to 1,000 KB each, spread over `attachmentRecords` tests and
    // vaccinations (as many as there are, when fewer), in their sections.
    // From a random stream of their own, like the pictures.
    int attachments = 0;
    int attachmentRecords = 500;
};

struct TableCount {
    QString table;
    qint64 rows = 0;
};

struct Result {
    QString language; // the language the rows were written in
    QList<TableCount> tables;
    qint64 pictures = 0;     // animals written with a picture
    qint64 pictureBytes = 0; // their pictures' bytes together
    qint64 smallestPicture = 0;
    qint64 largestPicture = 0;
    qint64 attachments = 0;       // files written into `files`
    qint64 attachmentBytes = 0;   // their bytes together
    qint64 attachmentRecords = 0; // the records they were spread over
    qint64 rows = 0;              // all rows written
    qint64 elapsedNs = 0;         // reading the lists, writing and committing
    double rowsPerSecond() const { return elapsedNs > 0 ? rows * 1e9 / elapsedNs : 0.0; }
};

// Writes the rows into `db`, which holds the full schema and its seed rows, in
// one transaction: all of them, or none when a statement fails (DatabaseError).
Result fill(Database& db, const Options& options);

// Creates a new database at `path` under `key` with the schema and the seed rows
// of the language ("de" or "en"), in one transaction, and leaves `db` open on
// it. Raises DatabaseError; a file that exists already is refused, and a failed
// creation leaves no file behind.
void createDatabase(Database& db, const QString& path, const QByteArray& key,
                    const QString& language);

// "de" when the database's breed list is the German one, else "en".
QString databaseLanguage(Database& db);

} // namespace Fixture
