// The due reminders (ReminderStore) and their row format: the local day
// around midnight east and west of Greenwich, the order, a reminder's record,
// the delete, and stored date-times that cannot be read.

#include "ListData.h"

#include "db/ReminderStore.h"

#include <QTest>

#include <ctime>
#include <memory>

namespace {

// Sets the process's time zone for as long as it lives.
class ZoneScope {
public:
    explicit ZoneScope(const QByteArray& zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

class TestReminderStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    QStringList dueTexts(const QDate& today) {
        QStringList texts;
        for (const ReminderListRow& row : ReminderStore(db()).due(today))
            texts.append(row.description);
        return texts;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() { m_home.reset(); }

    // The day is the shelter's own: after local midnight east of UTC the new
    // day's reminders are due although it is still yesterday in Greenwich;
    // west of UTC tomorrow's wait although Greenwich has reached their day.
    void dueByTheLocalDay_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant"); // UTC
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("east, after local midnight")
            << QByteArray("JST-9") << "2025-06-30T15:30:00Z"
            << QStringList{"old", "yesterday", "today early", "today late"};
        QTest::newRow("east, before local midnight")
            << QByteArray("JST-9") << "2025-06-30T14:30:00Z" << QStringList{"old", "yesterday"};
        QTest::newRow("west, local evening before")
            << QByteArray("PST8") << "2025-07-01T07:30:00Z" << QStringList{"old", "yesterday"};
        QTest::newRow("west, after local midnight")
            << QByteArray("PST8") << "2025-07-01T08:30:00Z"
            << QStringList{"old", "yesterday", "today early", "today late"};
    }

    void dueByTheLocalDay() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(QStringList, expected);
        const QString pet = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        // Written out of order: the list sorts them.
        for (const auto& [when, text] : {std::pair{"2025-07-02 00:00:00", "tomorrow"},
                                         std::pair{"2025-07-01 23:59:00", "today late"},
                                         std::pair{"2025-06-30 18:00:00", "yesterday"},
                                         std::pair{"2025-07-01 00:00:00", "today early"},
                                         std::pair{"2024-01-15 09:00:00", "old"}})
            ListData::reminder(db(), QString::fromLatin1(when), QStringLiteral("pet"), pet,
                               QString::fromLatin1(text));

        const ZoneScope scope(zone);
        const QDateTime now = QDateTime::fromString(instant, Qt::ISODate);
        QVERIFY(now.isValid());
        QCOMPARE(dueTexts(ReminderStore::localDay(now)), expected);
    }

    void aRemindersRecord() {
        const QString person = ListData::person(db(), {{QStringLiteral("lastname"), "Miller"}});
        const QString guid = ListData::reminder(db(), QStringLiteral("2025-01-01 10:00:00"),
                                                QStringLiteral("people"), person);
        const std::optional<ReminderStore::Target> target = ReminderStore(db()).target(guid);
        QVERIFY(target);
        QCOMPARE(target->table, QStringLiteral("people"));
        QCOMPARE(target->guid, person);
        QVERIFY(!ReminderStore(db()).target(QStringLiteral("GONE")));

        ReminderStore(db()).remove(guid);
        QCOMPARE(ListData::count(db(), QStringLiteral("reminder")), 0);
        // A reminder that is gone already cannot be deleted: an error.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ReminderStore(db()).remove(guid));
    }

    void rowFormat_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        QTest::newRow("date and time") << "2025-03-04 17:05:00" << true;
        QTest::newRow("a time a clock change skips") << "2025-03-30 02:30:00" << true;
        QTest::newRow("date only") << "2025-03-04" << false;
        QTest::newRow("text") << "next week" << false;
        QTest::newRow("empty") << "" << false;
    }

    void rowFormat() {
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        const ZoneScope scope("CET-1CEST,M3.5.0,M10.5.0/3");
        // A readable row first: an unreadable one must not take its date.
        const std::vector<ListRow> rows =
            ListRows::reminders({{"G0", "2020-01-01 08:00:00", "first", "Cat Mia"},
                                 {"G1", stored, "Vaccinate", "Dog Rex"}});
        const ListRow& row = rows.at(1);
        QCOMPARE(row.tag.toString(), QStringLiteral("G1"));
        QCOMPARE(row.cells.at(1), QStringLiteral("Vaccinate"));
        QCOMPARE(row.helpTags.value(1), QStringLiteral("Dog Rex\nVaccinate"));
        const QDateTime due = ListRows::storedDateTime(stored);
        QCOMPARE(due.isValid(), readable);
        if (readable) {
            QCOMPARE(row.cells.at(0), QLocale().toString(due.date(), QLocale::ShortFormat) + " " +
                                          QLocale().toString(due.time(), QLocale::ShortFormat));
            QCOMPARE(row.cellTags.value(0).toDouble(),
                     ListRows::dayKey(due.date()) + due.time().msecsSinceStartOfDay() / 1000);
            QVERIFY(row.cellTags.value(0).toDouble() > rows.at(0).cellTags.value(0).toDouble());
        } else {
            QCOMPARE(row.cells.at(0), stored);
            QCOMPARE(row.cellTags.value(0).toDouble(), 0.0);
        }
    }
};

QTEST_GUILESS_MAIN(TestReminderStore)
#include "tst_reminder_store.moc"
