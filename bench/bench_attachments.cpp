// bench_attachments: the files kept with medical records in a large shelter,
// offscreen, beside their statements.
//
//   bench_attachments [--animals N] [--attachments N] [--records N] [--runs N]
//                     [--cycles N] [--database PATH]
//
// A fixture of N animals (default 100,000) with 1,000 files of 50 KB to
// 1,000 KB on 500 tests and vaccinations (pawtrail-fixture --attachments) is
// written into a temporary home folder, or PATH (a file of pawtrail-fixture
// --file --attachments) is copied there. It prints:
//   - LoadFiles of the test or vaccination dialog for every record with files
//     (median and 95th percentile of one load), beside the list statement
//     stepped through the Database wrapper, with the covering index and
//     without it (then every listed row's stored file is decrypted);
//   - storing a file of 1,000 KB through the panel (read, insert, reload),
//     saving it back through the panel (the export's query and the atomic
//     write) and Cancel's delete of a new record's two such files, each
//     beside its bare statement (and a plain QFile write for the export);
//     medians of N runs (default 20);
//   - the memory the process holds before and after N store-and-export
//     cycles (default 100).
// It prints figures only; nothing passes or fails on time.

#include "BenchSupport.h"
#include "Fixture.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "db/AttachmentStore.h"
#include "db/Indexes.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/TestWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "text/Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using Bench::median;
using Bench::ms;
using Bench::percentile;
using Bench::print;
using Bench::timeMs;

namespace {

struct Owner {
    QString guid;
    QString section;
};

} // namespace

int main(int argc, char** argv) {
    const Bench::Arguments arguments(argc, argv);
    const int animals = std::max(1, arguments.number("--animals", 100000));
    const int attachments = std::max(1, arguments.number("--attachments", 1000));
    const int records = std::max(1, arguments.number("--records", 500));
    const int runs = std::max(1, arguments.number("--runs", 20));
    const int cycles = std::max(1, arguments.number("--cycles", 100));
    const QString database = arguments.text("--database", QString());
    QTemporaryDir home;
    Bench::useEnglishHome(home.path());

    App application(argc, argv);
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    Fixture::Options fixture = Bench::fixtureOptions(animals, 0, QStringLiteral("en"));
    fixture.attachments = attachments;
    fixture.attachmentRecords = records;
    Bench::Desk desk(QDateTime(fixture.today, QTime(12, 0)));
    Services::install(&desk);

    // ---- the fixture
    if (!Bench::openProgram(application, database, fixture, [&](const Fixture::Result& result) {
            return QStringLiteral("%1 animals, %2 rows, %3 files on %4 records, %5 MB of files")
                .arg(animals)
                .arg(result.rows)
                .arg(result.attachments)
                .arg(result.attachmentRecords)
                .arg(result.attachmentBytes / 1e6, 0, 'f', 1);
        }))
        return 1;
    Database& db = application.DB();

    QList<Owner> owners;
    {
        const RowSet rows =
            db.select(QStringLiteral("SELECT DISTINCT file_GUID, section FROM files"));
        for (int row = 0; row < rows.rowCount(); ++row)
            owners.append({rows.text(row, QStringLiteral("file_GUID")),
                           rows.text(row, QStringLiteral("section"))});
    }
    print(QStringLiteral("records   %1 with files\n\n").arg(owners.size()));

    // One dialog of each kind, pointed at each record in turn.
    TestWindow test(application, Services::get());
    VaccinationWindow vaccination(application, Services::get());
    const auto panelFor = [&](const Owner& owner) -> AttachmentPanel& {
        if (owner.section == QLatin1String("test")) {
            test.mCurrentTestGUID = owner.guid;
            return *test.mPanel;
        }
        vaccination.mCurrentVaccGUID = owner.guid;
        return *vaccination.mPanel;
    };

    // ---- the list of each record
    const auto loadAll = [&](const QString& label) {
        QList<double> panel;
        QList<double> bare;
        int listed = 0;
        // Two passes, so that neither reads what the other left in the page
        // cache (the files of 500 records are far more than it holds).
        for (const Owner& owner : std::as_const(owners)) {
            AttachmentPanel& host = panelFor(owner);
            panel.append(timeMs([&] { host.LoadFiles(); }));
            listed += host.lb_File->RowCount();
        }
        for (const Owner& owner : std::as_const(owners)) {
            bare.append(timeMs([&] {
                Bench::stepThrough(db, AttachmentStore::listStatement(),
                                   {owner.guid, owner.section});
            }));
        }
        print(QStringLiteral("LoadFiles %1: median %2 ms, p95 %3 ms (%4 rows listed)\n")
                  .arg(label, ms(median(panel)), ms(percentile(panel, 0.95)))
                  .arg(listed));
        print(QStringLiteral("  the statement alone: median %1 ms, p95 %2 ms\n")
                  .arg(ms(median(bare)), ms(percentile(bare, 0.95))));
    };
    loadAll(QStringLiteral("with the covering index"));
    for (const QString& name : {QStringLiteral("files_list"), QStringLiteral("files_guid")})
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    loadAll(QStringLiteral("without the index"));
    Indexes::ensure(db);
    print(QStringLiteral("\n"));

    // ---- store, save back, Cancel's delete of 1,000 KB files
    QTemporaryDir files;
    const QString source = files.filePath(QStringLiteral("scan.pdf"));
    QByteArray content(int(AttachmentStore::kMaxBytes), Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            print(QStringLiteral("cannot write %1\n").arg(source));
            return 1;
        }
    }
    desk.openPath = source;
    desk.savePath = files.filePath(QStringLiteral("back.pdf"));
    const QString plainPath = files.filePath(QStringLiteral("plain.pdf"));

    QList<double> store, storeBare, exportMs, exportBare, cancel, cancelBare;
    AttachmentPanel& panel = *test.mPanel;
    for (int run = 0; run < runs; ++run) {
        test.mCurrentTestGUID = Guid::make();
        panel.LoadFiles();
        store.append(timeMs([&] { panel.sg_File_Pressed(0); }));
        panel.lb_File->setListIndex(0);
        exportMs.append(timeMs([&] { panel.ExportFile(); }));
        panel.sg_File_Pressed(0); // a second file for the delete
        cancel.append(timeMs([&] { panel.DeleteRecordFiles(); }));

        const QString owner = Guid::make();
        const QString guid = Guid::make();
        storeBare.append(timeMs([&] {
            QFile file(source);
            file.open(QIODevice::ReadOnly);
            db.execute(QStringLiteral("INSERT INTO files (GUID, file_GUID, file, file_date, "
                                      "file_size, name, section) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {guid, owner, file.readAll(), QStringLiteral("2025-06-30 12:00:00"),
                        double(content.size()) / 1024.0, QStringLiteral("scan.pdf"),
                        QStringLiteral("test")});
        }));
        exportBare.append(timeMs([&] {
            const RowSet row =
                db.select(QStringLiteral("SELECT file FROM files WHERE GUID = ?"), {guid});
            QFile file(plainPath);
            file.open(QIODevice::WriteOnly);
            file.write(row.value(0, QStringLiteral("file")).toByteArray());
        }));
        db.execute(QStringLiteral("INSERT INTO files (GUID, file_GUID, file, file_date, "
                                  "file_size, name, section) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {Guid::make(), owner, content, QStringLiteral("2025-06-30 12:00:00"), 1000.0,
                    QStringLiteral("scan2.pdf"), QStringLiteral("test")});
        cancelBare.append(timeMs(
            [&] { db.execute(QStringLiteral("DELETE FROM files WHERE file_GUID = ?"), {owner}); }));
    }
    if (QFileInfo(desk.savePath).size() != content.size())
        print(QStringLiteral("the saved file is not whole!\n"));
    print(QStringLiteral("store 1,000 KB (panel, with reload): median %1 ms; INSERT alone %2 ms\n")
              .arg(ms(median(store)), ms(median(storeBare))));
    print(QStringLiteral("save back 1,000 KB (panel, atomic): median %1 ms; SELECT + QFile %2 ms\n")
              .arg(ms(median(exportMs)), ms(median(exportBare))));
    print(QStringLiteral("Cancel's delete of 2 x 1,000 KB: median %1 ms; DELETE alone %2 ms\n\n")
              .arg(ms(median(cancel)), ms(median(cancelBare))));

    // ---- memory over store-and-export cycles
    QCoreApplication::processEvents();
    const long before = Bench::residentKiB();
    test.mCurrentTestGUID = Guid::make();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        panel.sg_File_Pressed(0);
        panel.lb_File->setListIndex(0);
        panel.ExportFile();
        panel.DeleteRecordFiles();
        panel.LoadFiles();
    }
    QCoreApplication::processEvents();
    const long after = Bench::residentKiB();
    print(QStringLiteral("memory    %1 MB before, %2 MB after %3 store-and-export cycles (%4 MB "
                         "more)\n")
              .arg(before / 1024.0, 0, 'f', 1)
              .arg(after / 1024.0, 0, 'f', 1)
              .arg(cycles)
              .arg((after - before) / 1024.0, 0, 'f', 1));
    return 0;
}
