// The first opening of a database that lacks the list indexes (made
// elsewhere, or restored from an older backup): a window that says why the
// program waits and how far it has come, the indexes built on a connection of
// their own, every row as it was, the program going on afterwards. Offscreen;
// with PAWTRAIL_SCREENSHOTS naming a folder, also a picture of the window.

#include "app/BackupRestore.h"
#include "app/widgets/App.h"
#include "db/Indexes.h"
#include "dialogs/IndexProgressWindow.h"
#include "text/Catalogue.h"
#include "text/strings/AdministrationStrings.h"

#include "FakeServices.h"
#include "ListData.h"
#include "Screenshots.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// What the window showed while it was there.
struct Seen {
    int times = 0; // polls that found it shown
    bool modal = false;
    QString heading, reason;
    QList<int> values;
    QThread* thread = nullptr; // where the reads of the shown window ran
};

// Polls the program's windows while `work` runs, noting the progress window.
template <typename Work> Seen watch(Work work) {
    Seen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("IndexProgress") || !window->isVisible())
                continue;
            ++seen.times;
            seen.modal = window->isModal();
            seen.heading = window->findChild<QLabel*>(QStringLiteral("lbl_Heading"))->text();
            seen.reason = window->findChild<QLabel*>(QStringLiteral("lbl_Reason"))->text();
            seen.values.append(
                window->findChild<QProgressBar*>(QStringLiteral("pb_Progress"))->value());
        }
    });
    poll.start(5);
    work();
    poll.stop();
    return seen;
}

// The build lasts long enough for the window: each index statement waits a
// little (on the build's thread; the program's own statements run as ever).
class SlowBuild {
public:
    explicit SlowBuild(QThread* ui) {
        Database::setTracer([ui](const QString& sql) {
            if (sql.startsWith(QLatin1String("CREATE INDEX")) && QThread::currentThread() != ui)
                QThread::msleep(15);
        });
    }
    ~SlowBuild() { Database::setTracer({}); }
};

// Every row of the tables the lists read, as text.
QString contents(Database& db) {
    QString all;
    for (const char* table : {"pet", "people", "vaccination", "medication", "reminder"}) {
        const RowSet rows =
            db.select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        for (int row = 0; row < rows.rowCount(); ++row)
            for (const QString& column : rows.columnNames())
                all += rows.text(row, column) + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

void fill(Database& db) {
    Transaction rows(db);
    // Enough rows that the build shows its window (IndexProgress::kQuietRows).
    for (int i = 0; i < 1500; ++i) {
        const QString pet = ListData::pet(
            db, {{QStringLiteral("name"), QStringLiteral("Tier %1").arg(i)},
                 {QStringLiteral("genre"), i % 2 ? QStringLiteral("Dog") : QStringLiteral("Cat")},
                 {QStringLiteral("intake_day"), QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate)},
                 {QStringLiteral("picture"), QByteArray(2000, char(i))}});
        ListData::insert(db, QStringLiteral("vaccination"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("vaccination"), QStringLiteral("V%1").arg(i % 4)},
                          {QStringLiteral("reminder"), QStringLiteral("2025-07-01")}});
        ListData::insert(db, QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("medication"), QStringLiteral("M%1").arg(i % 3)},
                          {QStringLiteral("date_end"), QStringLiteral("2067-08-16")}});
        ListData::person(db, {{QStringLiteral("lastname"), QStringLiteral("Name %1").arg(i)}});
    }
    rows.commit();
}

void dropIndexes(Database& db) {
    for (const QString& name : Indexes::names())
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
}

} // namespace

class TestFirstOpening : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;
    App* m_app = nullptr;

private Q_SLOTS:
    void initTestCase() { m_app = app(); }
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        QDir().mkpath(documents());
    }
    void cleanup() {
        Database::setTracer({});
        if (m_app->hasDB())
            m_app->DB().close();
        m_app->ReleaseDataFolder();
        m_services.reset();
        m_home.reset();
    }

    // A database made elsewhere: the start shows the window at once (modal,
    // with the reason and a bar that only moves forward), builds every index,
    // loses nothing and goes on; the next start shows nothing.
    void firstStartBuildsTheIndexesBehindAWindow() {
        QVERIFY(m_app->Event_Open()); // a new database has them from the start
        QCOMPARE(ListData::indexNames(m_app->DB()), ListData::everyIndex());
        fill(m_app->DB());
        dropIndexes(m_app->DB());
        const QString before = contents(m_app->DB());
        m_app->DB().close();
        m_app->ReleaseDataFolder();

        bool opened = false;
        const Seen seen = [&] {
            const SlowBuild slow(QThread::currentThread());
            return watch([&] { opened = m_app->Event_Open(); });
        }();
        QVERIFY(opened);
        QVERIFY2(seen.times > 0, "no progress window while the indexes were built");
        QVERIFY(seen.modal);
        QCOMPARE(seen.heading, Strings::kIndexes_Heading());
        QCOMPARE(seen.reason, Strings::kIndexes_Reason());
        QVERIFY(std::is_sorted(seen.values.cbegin(), seen.values.cend()));
        QVERIFY(seen.values.last() > 0);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != QLatin1String("IndexProgress") || !window->isVisible());
        QCOMPARE(ListData::indexNames(m_app->DB()), ListData::everyIndex());
        QCOMPARE(contents(m_app->DB()), before);
        QVERIFY(m_app->mIsConnected);

        // Opened again: nothing to build, no window.
        m_app->DB().close();
        m_app->ReleaseDataFolder();
        const SlowBuild slow(QThread::currentThread());
        const Seen again = watch([&] { opened = m_app->Event_Open(); });
        QVERIFY(opened);
        QCOMPARE(again.times, 0);
    }

    // A few rows are indexed in a moment: no window flashes up.
    void aSmallBuildShowsNothing() {
        QVERIFY(m_app->Event_Open());
        ListData::pet(m_app->DB(), {{QStringLiteral("name"), QStringLiteral("Bello")}});
        dropIndexes(m_app->DB());
        m_app->DB().close();
        m_app->ReleaseDataFolder();
        bool opened = false;
        const SlowBuild slow(QThread::currentThread());
        const Seen seen = watch([&] { opened = m_app->Event_Open(); });
        QVERIFY(opened);
        QCOMPARE(seen.times, 0);
        QCOMPARE(ListData::indexNames(m_app->DB()), ListData::everyIndex());
    }

    // A file that cannot take the indexes (opened read-only by the system) is
    // used without them, as before: the start goes on.
    void aFileThatCannotTakeThemIsUsedWithout() {
        QVERIFY(m_app->Event_Open());
        fill(m_app->DB());
        dropIndexes(m_app->DB());
        const QString before = contents(m_app->DB());
        m_app->DB().close();
        m_app->ReleaseDataFolder();
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS pet_latest")))
                throw DatabaseError(8 /* SQLITE_READONLY */, QStringLiteral("read-only"));
        });
        QVERIFY(m_app->Event_Open());
        Database::setTracer({});
        QCOMPARE(ListData::indexNames(m_app->DB()), QStringList()); // one transaction: none or all
        QCOMPARE(contents(m_app->DB()), before);
    }

    // A backup from before the indexes: restored, it gets them behind the
    // same window, and holds what the backup held.
    void restoreOfAnUnindexedBackupBuildsThem() {
        QVERIFY(m_app->Event_Open());
        fill(m_app->DB());
        const QDateTime when(QDate(2025, 6, 30), QTime(10, 0));
        const BackupRestore::Outcome backup = BackupRestore::backup(*m_app, documents(), when);
        QVERIFY(backup.done());
        {
            Database old;
            old.open(QDir(documents()).filePath(backup.fileName), AppCore::databaseKey(),
                     Database::OpenMode::Existing);
            dropIndexes(old);
            QCOMPARE(ListData::indexNames(old), QStringList());
        }
        const QString before = contents(m_app->DB());
        ListData::pet(m_app->DB(), {{QStringLiteral("name"), QStringLiteral("after the backup")}});

        BackupRestore::Outcome restored;
        const Seen seen = [&] {
            const SlowBuild slow(QThread::currentThread());
            return watch([&] {
                restored =
                    BackupRestore::restore(*m_app, documents(), backup.fileName, when.addSecs(60));
            });
        }();
        QVERIFY2(restored.done(), qPrintable(restored.reason));
        QVERIFY2(seen.times > 0, "no progress window while the indexes were built");
        QCOMPARE(seen.reason, Strings::kIndexes_Reason());
        QCOMPARE(ListData::indexNames(m_app->DB()), ListData::everyIndex());
        QCOMPARE(contents(m_app->DB()), before);
    }

    // The window as a person sees it, in the interface language.
    void picture() {
        Screenshots shots;
        if (!shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        Catalogue::setInterfaceLanguage(QLocale::system().language() == QLocale::German
                                            ? QStringLiteral("de")
                                            : QStringLiteral("en"));
        IndexProgressWindow window;
        window.report(37, 100);
        QVERIFY(shots.showAndSave(window, QStringLiteral("index_progress")));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestFirstOpening test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_first_opening.moc"
