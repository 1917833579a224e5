// The CSV writer of the seven exports: the bytes of a field and of a file, the
// column lists and their titles in both languages, a spreadsheet's reading of
// the files, and what is left behind when an export fails or is stopped.

#include "ExportFixture.h"
#include "Patience.h"
#include "TestFiles.h"

#include "base/SafeFiles.h"
#include "exchange/CsvExport.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>

using Table = ExportStore::Table;
using Status = CsvExport::Result::Status;
// QtTest keeps test data by meta type, and sevenExports_data has a column of this enum. The macro
// has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(ExportStore::Table)

namespace {

// The header of the treatment export in English, as bytes.
const QByteArray kTreatmentHeader = R"("ID";"GUID";"People";"Pets";"Costs";"Date";)"
                                    R"("Diagnosis";"Medication";"Notes";"Reminder";"Result";)"
                                    R"("Treatment";)";

// The names in a folder, hidden ones (the write helper's temporary files) too.
QStringList folderEntries(const QString& folder) {
    // Folders are not listed, so a directory beside the exports does not enter a comparison. QDir
    // sorts by name by default, so two listings of an unchanged folder compare equal.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// An older file at `path` that a failed export must leave alone; false when
// it could not be written.
[[nodiscard]] bool writeOldFile(const QString& path) {
    // An export begins with a quote and this text does not, so a file that was replaced cannot
    // compare equal to it.
    return writeFile(path, QByteArrayLiteral("an older export, kept\r\n"));
}

// Keeps a fault hook installed for one scope. The hook is set through a static function and so
// outlives any single file; the destructor takes it out again even when a failing QCOMPARE returns
// early. Declare the guard after the variables its hook captures by reference, so that it is
// destroyed before them.
struct FaultHookGuard {
    explicit FaultHookGuard(SafeFiles::AtomicFile::FaultHook hook) {
        SafeFiles::AtomicFile::setFaultHook(std::move(hook));
    }
    // An empty function stands for no hook.
    ~FaultHookGuard() { SafeFiles::AtomicFile::setFaultHook({}); }
};

} // namespace

// Runs the exporter against real databases and compares the files it leaves on disk. Each test,
// and each row of a data-driven test, builds its own ExportHome, so no rows or files pass from one
// to the next. What they do share is static: the interface language, the database tracer and the
// fault hook. The first two are reset in cleanup, the last by FaultHookGuard. Expected bytes are
// either spelled out or read back through readExport or Python, so the writer is not checked only
// against itself.
class TestCsvExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, also after a failure. Without
    // it the German set in valuesUnderTheirTitles, or the throwing tracer of
    // aFailingQueryTouchesNoFile, would stay in force for the tests that follow.
    void cleanup() {
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        Database::setTracer({});
    }

    // One treatment row with one column set: the whole file is the header, a
    // CR and the record; NULL columns are empty fields.
    void fieldBytes_data() {
        QTest::addColumn<QString>("column");
        // A QVariant lets one column of test data carry NULL, text and doubles alike.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("NULL") << "note" << QVariant() << QByteArray(R"("";)");
        QTest::newRow("empty") << "note" << QVariant(QString()) << QByteArray(R"("";)");
        QTest::newRow("quote") << "note" << QVariant("a\"b") << QByteArray(R"("a""b";)");
        // Two stored quotes are doubled to four, and the enclosing pair makes six before the
        // semicolon.
        QTest::newRow("only quotes") << "note" << QVariant("\"\"") << QByteArray(R"("""""";)");
        QTest::newRow("semicolon") << "note" << QVariant("a;b") << QByteArray(R"("a;b";)");
        QTest::newRow("CR LF") << "note" << QVariant("a\r\nb") << QByteArray("\"a\r\nb\";");
        // The u umlaut is two bytes in UTF-8. A hex escape runs on as long as hex digits follow;
        // the l after \xbc is none, so the escape ends where it should.
        QTest::newRow("umlaut") << "note" << QVariant("Müller") << QByteArray("\"M\xc3\xbcller\";");
        QTest::newRow("12.5") << "costs" << QVariant(12.5) << QByteArray(R"("12.5";)");
        // A whole number keeps its decimal point and one zero.
        QTest::newRow("12.0") << "costs" << QVariant(12.0) << QByteArray(R"("12.0";)");
        // Seven digits before the point bring neither an exponent nor a thousands separator.
        QTest::newRow("large") << "costs" << QVariant(1234567.89) << QByteArray(R"("1234567.89";)");
    }

    void fieldBytes() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, field);
        ExportHome home;
        // The ID is given here so that the expected record can name it; people_GUID and the other
        // columns stay NULL.
        insertRow(home.db(), QStringLiteral("treatment"),
                  {{"ID", 7}, {"GUID", "G"}, {"pet_GUID", "P"}, {column, value}});
        const QString path = home.path(QStringLiteral("t.csv"));
        QCOMPARE(CsvExport::write(home.db(), Table::Treatment, path).status, Status::Written);

        // The first four fields are the same for each data row: ID, GUID, the unset people field
        // and the pet.
        QByteArray record = R"("7";"G";"";"P";)";
        const QStringList columns = ExportStore::columns(Table::Treatment);
        // Starts at 4 because the four fields above are already in the record. For the 12.5 row,
        // costs at index 4 gives "12.5"; and the seven columns after it give empty fields, twelve
        // in all.
        for (int c = 4; c < columns.size(); ++c)
            record += columns.at(c) == column ? field : QByteArray(R"("";)");
        // Compares the whole file, so a byte-order mark in front or a line end after the record
        // would fail here too.
        QCOMPARE(readFile(path), kTreatmentHeader + '\r' + record);
    }

    // A title is written like any field.
    void titlesAreFieldsToo() {
        QByteArray record;
        // appendField adds the enclosing quotes and the closing semicolon itself; the semicolon
        // inside the text stays single, as the quotes protect it.
        CsvExport::appendField(record, QByteArrayView("Say \"Hi\"; twice"));
        QCOMPARE(record, QByteArray(R"("Say ""Hi""; twice";)"));
        QCOMPARE(CsvExport::headerRecord(Table::Treatment), kTreatmentHeader);
    }

    // An empty table gives the header alone; one row the header, one CR and
    // the record. No byte-order mark, no CR at the end.
    void emptyTableAndOneRow() {
        ExportHome home;
        const QString path = home.path(QStringLiteral("d.csv"));
        const CsvExport::Result empty = CsvExport::write(home.db(), Table::Diary, path);
        QCOMPARE(empty.status, Status::Written);
        QCOMPARE(empty.rows, 0);
        QCOMPARE(readFile(path), QByteArray(R"("ID";"GUID";"Pets";"Author";"Date";"Entry";)"));

        // Without an ID the engine numbers the row itself, which gives 1 in an empty table. The
        // date is left out as well and must come back as an empty field.
        insertRow(home.db(), QStringLiteral("diary"),
                  {{"GUID", "D1"}, {"pet_GUID", "P1"}, {"author", "Anna"}, {"entry", "Fed"}});
        // Writes to the same path again, so the header-only file from above is replaced, not
        // appended to.
        QCOMPARE(CsvExport::write(home.db(), Table::Diary, path).rows, 1);
        QCOMPARE(readFile(path), QByteArray(R"("ID";"GUID";"Pets";"Author";"Date";"Entry";)"
                                            "\r"
                                            R"("1";"D1";"P1";"Anna";"";"Fed";)"));
    }

    // Every record of every export has the same number of fields; the header
    // titles follow the interface language while "ID", "GUID" and
    // "_Export.csv" stay.
    void sevenExports_data() {
        QTest::addColumn<Table>("table");
        QTest::addColumn<int>("fields");
        // The number of fields is written out here instead of taken from ExportStore::columns, so
        // a column added or lost there shows up as a failure.
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("pet") << Table::Pet << 47 << "Pets_Export.csv"
                             << "Tiere_Export.csv";
        QTest::newRow("people") << Table::People << 24 << "People_Export.csv"
                                << "Personen_Export.csv";
        QTest::newRow("treatment") << Table::Treatment << 12 << "Treatment_Export.csv"
                                   << "Behandlung_Export.csv";
        QTest::newRow("medication") << Table::Medication << 10 << "Medication_Export.csv"
                                    << "Medikation_Export.csv";
        QTest::newRow("vaccination") << Table::Vaccination << 7 << "Vaccination_Export.csv"
                                     << "Impfung_Export.csv";
        QTest::newRow("test") << Table::Test << 6 << "Carried out test_Export.csv"
                              << "Durchgeführter Test_Export.csv";
        QTest::newRow("diary") << Table::Diary << 6 << "Diary_Export.csv"
                               << "Tagebuch_Export.csv";
    }

    void sevenExports() {
        QFETCH(Table, table);
        QFETCH(int, fields);
        QFETCH(QString, english);
        QFETCH(QString, german);
        ExportHome home;
        // Gives each table one full and one sparse row, so the field count is checked both with
        // awkward texts and with NULLs.
        fillAllTables(home.db());
        QCOMPARE(CsvExport::proposedFileName(table), english);

        QStringList englishHeader;
        // English has to come first: the German pass compares its header with the one kept from
        // the English pass.
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
            Catalogue::setInterfaceLanguage(language);
            const QString path = home.path(language + QStringLiteral(".csv"));
            QCOMPARE(CsvExport::write(home.db(), table, path).rows, 2);
            QList<QStringList> records;
            QString error;
            QVERIFY2(readExport(readFile(path), &records, &error), qPrintable(error));
            // The header and the two rows of the fixture. The texts contain bare CRs and CR LF, so
            // a reader that split on them inside quotes would count more.
            QCOMPARE(records.size(), 3);
            for (const QStringList& record : records)
                QCOMPARE(record.size(), fields);

            const QStringList header = records.first();
            QCOMPARE(header.mid(0, 2), (QStringList{"ID", "GUID"}));
            // The file was written under the interface language, while titles is given the
            // language by name; both ways must agree.
            QCOMPARE(header, CsvExport::titles(table, language));
            if (language == QLatin1String("en")) {
                englishHeader = header;
            } else {
                QCOMPARE(CsvExport::proposedFileName(table), german);
                // Only the header as a whole has to differ, since ID and GUID are the same in both
                // languages.
                QVERIFY(header != englishHeader);
            }
        }
    }

    // The titles of the people export, field by field; fields 13 and 14 are
    // field 12 and a digit in every language.
    void peopleTitles() {
        QCOMPARE(
            CsvExport::titles(Table::People),
            (QStringList{
                "ID",       "GUID",          "Salutation",     "Title",        "Firstname",
                "Lastname", "Birth name",    "Street",         "Country",      "ZIP",
                "City",     "Status",        "Status2",        "Status3",      "Education",
                "Job",      "Identity card", "Martial status", "Day of birth", "Place of birth",
                "Infos",    "Notes",         "Latitude",       "Longitude"}));
        const QStringList german = CsvExport::titles(Table::People, QStringLiteral("de"));
        // Indexes count from 0, so field 13 is index 12. In English the same rule makes "Status2"
        // out of "Status".
        QCOMPARE(german.at(12), german.at(11) + QLatin1Char('2'));
        QCOMPARE(german.at(13), german.at(11) + QLatin1Char('3'));
        QCOMPARE(german.at(23), Strings::kPeople_Longitude(QStringLiteral("de")));
    }

    // The medication export writes the start before the end; the test export
    // turns quotes in the result (only there) into apostrophes; amounts keep
    // the engine's point in German too.
    void valuesUnderTheirTitles() {
        ExportHome home;
        Database& db = home.db();
        insertRow(db, QStringLiteral("medication"),
                  {{"GUID", "M"},
                   {"pet_GUID", "P"},
                   {"date_start", "2024-01-02"},
                   {"date_end", "2024-03-04"},
                   {"costs", 1234.5}});
        insertRow(db, QStringLiteral("test"),
                  {{"GUID", "T"},
                   {"pet_GUID", "P"},
                   {"kind", "\"FIV\" quick"},
                   {"result", "\"negative\", said \"Dr. B\""}});
        // Set before the exports, because the titles and the Strings calls without an argument
        // below follow the interface language.
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        QList<QStringList> records;
        QString error;

        const QString medication = home.path(QStringLiteral("m.csv"));
        CsvExport::write(db, Table::Medication, medication);
        QVERIFY2(readExport(readFile(medication), &records, &error), qPrintable(error));
        QCOMPARE(records.at(0).at(5), Strings::kStart_Date());
        QCOMPARE(records.at(1).at(5), QStringLiteral("2024-01-02"));
        QCOMPARE(records.at(0).at(6), Strings::kEnd_Date());
        QCOMPARE(records.at(1).at(6), QStringLiteral("2024-03-04"));
        // A German number format would give a comma here, as in 1234,5.
        QCOMPARE(records.at(1).at(4), QStringLiteral("1234.5"));

        const QString test = home.path(QStringLiteral("t.csv"));
        CsvExport::write(db, Table::Test, test);
        // The two columns take different paths. The quotes in kind are doubled, so "FIV" quick
        // becomes """FIV"" quick", while those in result turn into apostrophes first and leave
        // nothing to double. The result is the last column, so the end of the file is enough to
        // check.
        QVERIFY(readFile(test).endsWith(R"("""FIV"" quick";"'negative', said 'Dr. B'";)"));
    }

    // The picture BLOBs, the PayPal address and the animal columns the
    // export leaves out never reach a file.
    void leftOutColumnsNeverWritten() {
        ExportHome home;
        fillAllTables(home.db());
        for (const Table table : ExportStore::tables()) {
            const QString path = home.path(ExportStore::tableName(table) + QStringLiteral(".csv"));
            QCOMPARE(CsvExport::write(home.db(), table, path).rows, 2);
            const QByteArray bytes = readFile(path);
            // Shows that the rows did reach the file; without this the two checks below would also
            // pass on an empty one.
            QVERIFY(bytes.contains("Müller"));
            QVERIFY2(!bytes.contains("SECRET-MARKER"), qPrintable(path));
            // Looks for the whole part of cost_daily only, so the way its decimals are written
            // does not matter.
            QVERIFY(!bytes.contains("987654"));
        }
    }

    // A spreadsheet's reader (Python's csv module, delimiter ';', quote '"')
    // gives back every stored value, field for field, plus the one empty
    // field after each record's last semicolon.
    void spreadsheetReadsTheStoredValuesBack() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        ExportHome home;
        fillAllTables(home.db());
        for (const Table table : ExportStore::tables()) {
            const QString path = home.path(ExportStore::tableName(table) + QStringLiteral(".csv"));
            QCOMPARE(CsvExport::write(home.db(), table, path).status, Status::Written);

            QProcess reader;
            // With -c the script's own arguments start at sys.argv[1], which is the path.
            // newline='' keeps CR and CR LF inside fields as they are, and strict=True turns
            // malformed quoting into an error and so into a non-zero exit code. json.dump escapes
            // non-ASCII characters, so the umlauts survive whatever encoding the child's output
            // has.
            reader.start(python,
                         {QStringLiteral("-c"),
                          QStringLiteral("import csv, json, sys\n"
                                         "with open(sys.argv[1], newline='', encoding='utf-8') "
                                         "as f:\n"
                                         "    rows = list(csv.reader(f, delimiter=';', "
                                         "quotechar='\"', strict=True))\n"
                                         "json.dump(rows, sys.stdout)\n"),
                          path});
            QVERIFY(Patience::ended(reader, "the CSV reader", __FILE__, __LINE__));
            QCOMPARE(reader.exitCode(), 0);
            const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();

            const QStringList columns = ExportStore::columns(table);
            QCOMPARE(rows.size(), 3);
            QJsonArray header = rows.at(0).toArray();
            // The semicolon after the last title makes the reader see one more, empty field; it is
            // taken off before the titles are compared.
            QCOMPARE(header.last().toString(), QString());
            header.removeLast();
            QCOMPARE(header.toVariantList(), QVariant(CsvExport::titles(table)).toList());

            // Runs the exporter's own query a second time, so stored rows and file records can be
            // walked in step. Its columns must be in the order of ExportStore::columns, because
            // both are indexed by c.
            Statement stored(home.db(), ExportStore::query(table));
            for (int row = 1; row < rows.size(); ++row) {
                QVERIFY(stored.step());
                const QJsonArray fields = rows.at(row).toArray();
                QCOMPARE(fields.size(), columns.size() + 1);
                QCOMPARE(fields.last().toString(), QString());
                for (int c = 0; c < columns.size(); ++c) {
                    QString expected = QString::fromUtf8(stored.utf8(c));
                    // Makes the same change the export makes to this one column; elsewhere the
                    // stored text has to come back unaltered.
                    if (table == Table::Test && columns.at(c) == QLatin1String("result"))
                        expected.replace(QLatin1Char('"'), QLatin1Char('\''));
                    QCOMPARE(fields.at(c).toString(), expected);
                }
            }
        }
    }

    // Choosing an existing file replaces all of it.
    void anExistingFileIsReplacedWhole() {
        ExportHome home;
        const QString path = home.path(QStringLiteral("v.csv"));
        // Far longer than the header that replaces it, so a file overwritten in place without
        // being cut would keep a tail of x.
        QVERIFY(writeFile(path, QByteArray(100000, 'x')));
        QCOMPARE(CsvExport::write(home.db(), Table::Vaccination, path).status, Status::Written);
        QCOMPARE(readFile(path), CsvExport::headerRecord(Table::Vaccination));
        // The listing includes hidden files, so a temporary file left over from the replacement
        // would appear here.
        QCOMPARE(folderEntries(home.home.path()), QStringList{"v.csv"});
    }

    // A file that cannot be made, a write that fails half-way and a stop on
    // request leave the older file as it was and no temporary file behind.
    void failuresKeepTheOlderFile_data() {
        QTest::addColumn<QString>("failure");
        // The status travels as an int; the test casts the result's status the same way before
        // comparing.
        QTest::addColumn<int>("status");
        QTest::newRow("no such folder") << "folder" << int(Status::Failed);
        QTest::newRow("disk full half-way") << "write" << int(Status::Failed);
        QTest::newRow("stopped half-way") << "stop" << int(Status::Cancelled);
    }

    void failuresKeepTheOlderFile() {
        QFETCH(QString, failure);
        QFETCH(int, status);
        ExportHome home;
        {
            // Enough rows for several blocks of the file and progress reports.
            Transaction transaction(home.db());
            // The notes alone come to 900,000 bytes, so the write fault and the stop both strike
            // while rows are still to come. One transaction around the inserts spares a commit for
            // each row.
            for (int i = 0; i < 3000; ++i)
                insertRow(home.db(), QStringLiteral("pet"),
                          {{"GUID", QString::number(i)},
                           {"petID", QString::number(i)},
                           {"note", QString(300, QLatin1Char('n'))}});
            transaction.commit();
        }
        // A folder of its own keeps other files in the home out of the listing that must show the
        // old export alone.
        const QString folder = QDir(home.home.path()).filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        QString path = QDir(folder).filePath(QStringLiteral("Pets_Export.csv"));
        QVERIFY(writeOldFile(path));
        // Read before the hook is installed and before path may change, so it is the undisturbed
        // state to compare with.
        const QByteArray old = readFile(path);

        int writes = 0;
        FaultHookGuard hook([&](SafeFiles::AtomicFile::Step step, const QString&) {
            // The hook answers with an errno value, and 0 lets the step go on. The first write
            // passes and the second fails with a full disk, so part of the export has already been
            // written when the error comes.
            if (failure == QLatin1String("write") && step == SafeFiles::AtomicFile::Step::Write)
                return ++writes == 2 ? ENOSPC : 0;
            return 0;
        });
        // Stays at -1 if the progress function is never called, which a report of 0 rows could not
        // show.
        qint64 lastReport = -1;
        // Returning false asks the export to stop. The count is stored before the decision, so
        // lastReport holds the very report that stopped it: with reports at each 256 rows, 0 to
        // 768 pass and 1024 stops.
        const CsvExport::Progress progress = [&](qint64 done, qint64) {
            lastReport = done;
            return !(failure == QLatin1String("stop") && done >= 1024);
        };
        // Changed only now, after the older file was written to the folder that does exist.
        if (failure == QLatin1String("folder"))
            path = QDir(folder).filePath(QStringLiteral("missing/Pets_Export.csv"));

        const CsvExport::Result result = CsvExport::write(home.db(), Table::Pet, path, progress);
        QCOMPARE(int(result.status), status);
        // Spells out the older file's path again because path points into the missing folder in
        // the first case.
        QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("Pets_Export.csv"))), old);
        QCOMPARE(folderEntries(folder), QStringList{"Pets_Export.csv"});
        if (failure == QLatin1String("folder")) {
            QVERIFY(result.reason.startsWith(Strings::kError_WriteNoFolder()));
            // The missing folder is noticed before even the report of 0 rows is made.
            QCOMPARE(lastReport, -1);
        } else if (failure == QLatin1String("write")) {
            QVERIFY(result.reason.startsWith(Strings::kError_WriteDiskFull()));
            // The result counts rows reached before the fault, so it lies strictly between none
            // and all.
            QVERIFY(result.rows > 0 && result.rows < 3000);
        } else {
            QCOMPARE(lastReport, 1024);
            // A stop the caller asked for is not an error and carries no text to show.
            QVERIFY(result.reason.isEmpty());
        }
    }

    // A failing query is raised to the caller before any file is touched.
    void aFailingQueryTouchesNoFile() {
        ExportHome home;
        const QString path = home.path(QStringLiteral("People_Export.csv"));
        QVERIFY(writeOldFile(path));
        const QByteArray old = readFile(path);
        const QStringList before = folderEntries(home.home.path());
        // Installed after the setup, so only the export meets it. It throws from inside the query
        // on people, in place of a damaged database, and cleanup removes it.
        Database::setTracer([](const QString& sql) {
            if (sql.contains(QLatin1String("FROM people")))
                throw DatabaseError(11, QStringLiteral("database disk image is malformed"));
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, CsvExport::write(home.db(), Table::People, path));
        QCOMPARE(readFile(path), old);
        QCOMPARE(folderEntries(home.home.path()), before);
    }

    // The progress starts at 0, rises every few hundred rows and ends at the
    // table's count.
    void progressReports() {
        ExportHome home;
        {
            Transaction transaction(home.db());
            // 600 is no multiple of 256, so the last report cannot be one of the regular ones.
            for (int i = 0; i < 600; ++i)
                insertRow(home.db(), QStringLiteral("diary"), {{"pet_GUID", "P"}});
            transaction.commit();
        }
        QList<qint64> reports;
        CsvExport::write(home.db(), Table::Diary, home.path(QStringLiteral("d.csv")),
                         [&reports](qint64 done, qint64 total) {
                             // A wrong total stops the export, which leaves the list short and
                             // fails the comparison below.
                             if (total != 600)
                                 return false;
                             reports.append(done);
                             return true;
                         });
        // Two full steps of 256 reach 512; the remaining 88 rows end in a report of their own at
        // 600.
        QCOMPARE(reports, (QList<qint64>{0, 256, 512, 600}));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
