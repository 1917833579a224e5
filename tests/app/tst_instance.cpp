// One program per data folder: two starts at the same moment on a new home,
// twenty times over. Each time one runs and the other says that Pawtrail is
// already running and ends; the database is whole.

#include "app/AppCore.h"
#include "text/strings/GeneralStrings.h"

#include "Patience.h"
#include "TestHome.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <memory>

class TestInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoStartsAtOnce() {
        const QString helper = QStringLiteral(INSTANCE_HELPER);
        for (int round = 1; round <= 20; ++round) {
            const TestHome home;
            QProcess first;
            QProcess second;
            first.start(helper, {});
            second.start(helper, {});
            QVERIFY(first.waitForStarted(-1) && second.waitForStarted(-1));

            // Each start's answer, however long the start takes while it runs.
            QStringList answers;
            for (QProcess* process : {&first, &second})
                answers.append(QString::fromUtf8(
                    Patience::nextLine(*process, "a start's answer", __FILE__, __LINE__)));
            const QString refused = QStringLiteral("refused: ") + Strings::kError_AlreadyRunning();
            QVERIFY2((answers == QStringList{QStringLiteral("running"), refused}) ||
                         (answers == QStringList{refused, QStringLiteral("running")}),
                     qPrintable(QStringLiteral("round %1: ").arg(round) +
                                answers.join(QStringLiteral(" | "))));

            QProcess& runner = answers.first() == QLatin1String("running") ? first : second;
            QProcess& other = &runner == &first ? second : first;
            QVERIFY(Patience::ended(other, "the refused start", __FILE__, __LINE__));
            QCOMPARE(other.exitCode(), 3);
            runner.write("quit\n");
            runner.closeWriteChannel();
            QVERIFY(Patience::ended(runner, "the running start", __FILE__, __LINE__));
            QCOMPARE(runner.exitCode(), 0);

            // The database is whole, and nothing half-built is left.
            Database db;
            db.open(AppCore::databasePath(), AppCore::databaseKey(), Database::OpenMode::Existing);
            QCOMPARE(db.select(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString(),
                     QStringLiteral("ok"));
            QCOMPARE(db.select(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE "
                                              "type = 'table'"))
                         .integer(QStringLiteral("n")),
                     19);
            QCOMPARE(db.select(QStringLiteral("SELECT count(*) AS n FROM breed"))
                         .integer(QStringLiteral("n")),
                     550);
            QCOMPARE(QDir(AppCore::dataFolder()).entryList({QStringLiteral("*.new*")}),
                     QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
