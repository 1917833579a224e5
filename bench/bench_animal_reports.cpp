// bench_animal_reports: one animal's data sheet and diary and this week's
// medication schedule of a large shelter, printed by the report engine into
// PDF files, beside the same rows stepped through the Database wrapper alone.
//
//   bench_animal_reports [--animals N] [--treatments T] [--entries E] [--keep FOLDER]
//
// A fixture of N animals (default 100,000, 10% with a picture) is written
// into a temporary home folder; one of its animals gets T treatments
// (default 500) with notes, E diary entries (default 1,000) and a former and
// a new owner. Then, in one run:
//   1. the data sheet (PetDataReport over ReportStore::petData; two address
//      look-ups a page) into a PDF file;
//   2. the diary (DiaryReport over ReportStore::diary) into a PDF file;
//   3. this week's schedule of all animals in care (MedicWeekReport over
//      MedicalStore::schedule, the rows the medicine plan selects).
// For each: the statement alone (stepped, every column read), the PDF's
// seconds and pages, the resident memory at page 100 and at the end, and
// the process's peak. --keep copies the PDF files into FOLDER. It prints
// figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "base/Guid.h"
#include "db/MedicalStore.h"
#include "db/ReportStore.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/DiaryReport.h"
#include "reports/MedicWeekReport.h"
#include "reports/PetDataReport.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

using Bench::print;

namespace {

long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString mb(long kib) {
    return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

// Steps `statement` with every column read; the rows.
int stepAll(Statement& statement) {
    int rows = 0;
    while (statement.step()) {
        for (int i = 0; i < statement.columnCount(); ++i)
            statement.text(i);
        ++rows;
    }
    return rows;
}

// `report` over `rows` into `file`, with its figures.
void runPdf(const QString& name, Report& report, ReportRows& rows, const QString& file) {
    long atPage100 = -1;
    report.PageDone = [&](int page) {
        if (page == 100)
            atPage100 = Bench::residentKiB();
    };
    QElapsedTimer timer;
    timer.start();
    MyDynaPDFMBS pdf(Services::get());
    if (!pdf.CreateNewPDF(file) || !pdf.Append()) {
        print(QStringLiteral("cannot write %1: %2\n").arg(file, pdf.errorString()));
        return;
    }
    const Report::Result result = report.Run(rows, *pdf.PageGraphics());
    const bool finished = result && pdf.EndPage() && pdf.CloseFile();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long atEnd = Bench::residentKiB();
    print(QStringLiteral("%1 PDF %2 pages in %3 s, %4 pages/s, %5%6\n")
              .arg(name, -22)
              .arg(result.pages)
              .arg(seconds, 0, 'f', 2)
              .arg(result.pages / seconds, 0, 'f', 0)
              .arg(mb(QFileInfo(file).size() / 1024))
              .arg(finished ? QString() : QStringLiteral(" FAILED: ") + result.reason));
    print(QStringLiteral("%1 memory at page 100 %2, at the end %3 (%4 more), peak so far %5\n")
              .arg(QString(), -22)
              .arg(atPage100 < 0 ? QStringLiteral("-") : mb(atPage100), mb(atEnd),
                   atPage100 < 0 ? QStringLiteral("-") : mb(atEnd - atPage100), mb(peakKiB())));
}

void statementAlone(const QString& name, const std::function<int()>& step) {
    int rows = 0;
    const double ms = Bench::timeMs([&] { rows = step(); });
    print(QStringLiteral("%1 statement alone %2 rows in %3 s\n")
              .arg(name, -22)
              .arg(rows)
              .arg(ms / 1000, 0, 'f', 3));
}

} // namespace

int main(int argc, char** argv) {
    int animals = 100000;
    int treatments = 500;
    int entries = 1000;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--animals") == 0 && i + 1 < argc)
            animals = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--treatments") == 0 && i + 1 < argc)
            treatments = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--entries") == 0 && i + 1 < argc)
            entries = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    qputenv("PAWTRAIL_SETTINGS", (home.path() + QStringLiteral("/settings.ini")).toUtf8());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    Fixture::Options fixture;
    fixture.animals = animals;
    fixture.language = QStringLiteral("en");
    Bench::FixedClock clock(QDateTime(fixture.today, QTime(12, 0)));
    Services::install(&clock);

    QDir().mkpath(AppCore::dataFolder());
    {
        Database db;
        Fixture::createDatabase(db, AppCore::databasePath(), AppCore::databaseKey(),
                                QStringLiteral("en"));
        const Fixture::Result result = Fixture::fill(db, fixture);
        print(QStringLiteral("fixture   %1 animals, %2 with a picture\n")
                  .arg(animals)
                  .arg(result.pictures));
        for (const Fixture::TableCount& count : result.tables)
            if (count.table == QLatin1String("treatment") ||
                count.table == QLatin1String("diary") ||
                count.table == QLatin1String("medication") ||
                count.table == QLatin1String("people_x_pet"))
                print(
                    QStringLiteral("          %1 %2 rows\n").arg(count.table, -14).arg(count.rows));
    }
    if (!application.Event_Open()) {
        print(QStringLiteral("the program did not start\n"));
        return 1;
    }
    application.mAddress =
        QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
    Database& db = application.DB();

    // The animal of the long history: one with a picture, if there is one.
    RowSet chosen = db.select(
        QStringLiteral("SELECT GUID FROM pet WHERE picture IS NOT NULL ORDER BY petID LIMIT 1"));
    if (chosen.isEmpty())
        chosen = db.select(QStringLiteral("SELECT GUID FROM pet ORDER BY petID LIMIT 1"));
    const QString pet = chosen.text(QStringLiteral("GUID"));
    {
        Transaction transaction(db);
        const QString note = QStringLiteral(
            "Checked ears and teeth; weight stable. Next check in two weeks, earlier if the "
            "cough comes back. Owner informed by phone.");
        for (int i = 0; i < treatments; ++i)
            db.execute(QStringLiteral("INSERT INTO treatment (GUID, pet_GUID, date, reminder, "
                                      "costs, diagnosis, medication, treatment, result, note) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {Guid::make(), pet, fixture.today.addDays(-i).toString(Qt::ISODate),
                        QString(), 12.5 * i, QStringLiteral("Diagnosis %1").arg(i),
                        QStringLiteral("Medication %1").arg(i),
                        QStringLiteral("Treatment %1").arg(i), QStringLiteral("Result %1").arg(i),
                        note});
        for (int i = 0; i < entries; ++i)
            db.execute(QStringLiteral("INSERT INTO diary (GUID, pet_GUID, author, date, entry) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {Guid::make(), pet, QStringLiteral("Staff"),
                        fixture.today.addDays(-i).toString(Qt::ISODate),
                        QStringLiteral("Day %1: walked twice, ate well, played with the others.\n"
                                       "Quiet night.")
                            .arg(i)});
        for (int donor : {1, 0}) {
            const QString person = Guid::make();
            db.execute(QStringLiteral("INSERT INTO people (GUID, salutation, firstname, lastname, "
                                      "street, zip, city) VALUES (?, 'Mrs', 'Anna', ?, "
                                      "'Feldweg 3', '54321', 'Fundort')"),
                       {person, donor ? QStringLiteral("Finder") : QStringLiteral("Newman")});
            db.execute(
                QStringLiteral("INSERT INTO people_x_pet (GUID, people_GUID, pet_GUID, donor, "
                               "receiver) VALUES (?, ?, ?, ?, ?)"),
                {Guid::make(), person, pet, donor, 1 - donor});
        }
        transaction.commit();
    }
    print(QStringLiteral("animal    %1: %2 treatments, %3 diary entries\n")
              .arg(pet)
              .arg(treatments)
              .arg(entries));
    print(QStringLiteral("memory    %1 after the start\n").arg(mb(Bench::residentKiB())));

    ReportStore store(db);
    const QString dataFile = QDir(home.path()).filePath(QStringLiteral("Pet data.pdf"));
    const QString diaryFile = QDir(home.path()).filePath(QStringLiteral("Pet diary.pdf"));
    const QString weekFile = QDir(home.path()).filePath(QStringLiteral("Week.pdf"));

    // 1. the data sheet
    statementAlone(QStringLiteral("data sheet"), [&] {
        auto statement = store.petData(pet);
        const int rows = stepAll(*statement);
        // and the two address look-ups of each page (three bands a page)
        for (int page = 0; page < (rows + 2) / 3; ++page) {
            store.linkedPerson(pet, ReportStore::Link::Donor);
            store.linkedPerson(pet, ReportStore::Link::Receiver);
        }
        return rows;
    });
    {
        PetDataReport report(ReportSource(*app(), *app()));
        report.PetGUID = pet;
        StatementRows rows(store.petData(pet));
        runPdf(QStringLiteral("data sheet"), report, rows, dataFile);
    }

    // 2. the diary
    statementAlone(QStringLiteral("diary"), [&] {
        auto statement = store.diary(pet);
        return stepAll(*statement);
    });
    {
        DiaryReport report(ReportSource(*app(), *app()));
        report.PetGUID = pet;
        StatementRows rows(store.diary(pet));
        runPdf(QStringLiteral("diary"), report, rows, diaryFile);
    }

    // 3. this week's schedule of all animals
    RowSet week;
    statementAlone(QStringLiteral("week's schedule"), [&] {
        week = MedicalStore(db).schedule(MedicalStore::Period::Week, QString(), fixture.today);
        return week.rowCount();
    });
    {
        MedicWeekReport report(ReportSource(*app(), *app()));
        HeldRows rows(week);
        runPdf(QStringLiteral("week's schedule"), report, rows, weekFile);
    }

    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& file : {dataFile, diaryFile, weekFile}) {
            const QString target = QDir(keep).filePath(QFileInfo(file).fileName());
            QFile::remove(target);
            QFile::copy(file, target);
        }
    }
    Services::install(nullptr);
    application.Event_Close();
    return 0;
}
