// The medical lists of the control centre and the medicine plan, and the
// printed medication schedules: which vaccinations and medications they hold
// on a given local day, for which animals, in which order; the schedules'
// kinds in both languages against the seeded genres. Every day is bound, so
// the answers do not depend on the engine's own (UTC) date: the tests run on
// days far from the real one, and the time zone only decides the local day.

#include "ListData.h"

#include "db/MedicalStore.h"
#include "db/ReminderStore.h"
#include "db/ValueListStore.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ListsStrings.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <ctime>
#include <memory>

using Period = MedicalStore::Period;

namespace {

const QDate kToday(2025, 6, 30);

// A NULL where the test names none.
QVariant nullable(const QString& text) {
    return text == QLatin1String("NULL") ? QVariant() : QVariant(text);
}

// One column of a list's rows, top to bottom.
QStringList column(const RowBlock& rows, int column) {
    QStringList texts;
    for (size_t row = 0; row < rows.rowCount(); ++row)
        texts.append(rows.text(row, column));
    return texts;
}

} // namespace

class TestMedicStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }
    MedicalStore store() { return MedicalStore(db()); }

    QString animal(const QString& name, const QVariant& genre = QStringLiteral("Dog"),
                   const QVariant& death = QString(), const QVariant& rehome = QString()) {
        return ListData::pet(db(), {{QStringLiteral("name"), name},
                                    {QStringLiteral("genre"), genre},
                                    {QStringLiteral("breed"), QStringLiteral("Mixed")},
                                    {QStringLiteral("day_of_death"), death},
                                    {QStringLiteral("rehome_day"), rehome}});
    }
    QString vaccination(const QString& pet, const QVariant& reminder,
                        const QString& text = QStringLiteral("Rabies")) {
        return ListData::insert(db(), QStringLiteral("vaccination"),
                                {{QStringLiteral("pet_GUID"), pet},
                                 {QStringLiteral("vaccination"), text},
                                 {QStringLiteral("reminder"), reminder}});
    }
    QString medication(const QString& pet, const QString& text, const QVariant& start,
                       const QVariant& end) {
        return ListData::insert(db(), QStringLiteral("medication"),
                                {{QStringLiteral("pet_GUID"), pet},
                                 {QStringLiteral("medication"), text},
                                 {QStringLiteral("dosage"), QStringLiteral("1 x daily")},
                                 {QStringLiteral("date_start"), start},
                                 {QStringLiteral("date_end"), end}});
    }
    QStringList vaccinationsOn(const QDate& today) {
        return column(store().upcomingVaccinationList(today), 1);
    }
    QStringList medicationsOn(const QDate& today) {
        return column(store().currentMedicationList(today), 1);
    }
    QStringList scheduled(Period period, const QString& kind, const QDate& today,
                          const QString& column = QStringLiteral("medication")) {
        const RowSet rows = store().schedule(period, kind, today);
        QStringList texts;
        for (int row = 0; row < rows.rowCount(); ++row)
            texts.append(rows.text(row, column));
        return texts;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ListHome>(); }
    void cleanup() { m_home.reset(); }

    // The window reaches back one month by the engine's month step: the same
    // day number, carried into the next month where the month before is
    // shorter (on 31 May it starts on 1 May, on 31 March on 3 March).
    void vaccinationWindow_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<bool>("listed");
        QTest::newRow("one month back") << kToday << "2025-05-30" << true;
        QTest::newRow("a day earlier") << kToday << "2025-05-29" << false;
        QTest::newRow("today") << kToday << "2025-06-30" << true;
        QTest::newRow("far future") << kToday << "2031-12-31" << true;
        QTest::newRow("31 May: 1 May") << QDate(2025, 5, 31) << "2025-05-01" << true;
        QTest::newRow("31 May: 30 April") << QDate(2025, 5, 31) << "2025-04-30" << false;
        QTest::newRow("31 March: 3 March") << QDate(2025, 3, 31) << "2025-03-03" << true;
        QTest::newRow("31 March: 2 March") << QDate(2025, 3, 31) << "2025-03-02" << false;
        QTest::newRow("no reminder day") << kToday << "" << false;
        QTest::newRow("NULL reminder day") << kToday << "NULL" << false;
    }

    void vaccinationWindow() {
        QFETCH(QDate, today);
        QFETCH(QString, reminder);
        QFETCH(bool, listed);
        vaccination(animal(QStringLiteral("Rex")), nullable(reminder));
        QCOMPARE(vaccinationsOn(today).size(), listed ? 1 : 0);
    }

    // Earliest reminder first; the row carries what the list shows.
    void vaccinationOrderAndColumns() {
        const QString rex = animal(QStringLiteral("Rex"));
        vaccination(rex, QStringLiteral("2026-01-05"), QStringLiteral("Leptospirosis"));
        const QString guid = vaccination(rex, QStringLiteral("2025-12-01"), QStringLiteral("SHP"));
        vaccination(rex, QStringLiteral("2025-07-01"), QStringLiteral("Rabies"));
        QCOMPARE(vaccinationsOn(kToday), (QStringList{"Rabies", "SHP", "Leptospirosis"}));
        const QLocale locale;
        const RowBlock rows = store().upcomingVaccinationList(kToday, locale);
        QCOMPARE(rows.tag(1), guid);
        QCOMPARE(rows.text(1, 0), QStringLiteral("Rex"));
        QCOMPARE(rows.text(1, 2), locale.toString(QDate(2025, 12, 1), QLocale::ShortFormat));
        QCOMPARE(rows.cellTag(1, 2).toDouble(), ListRows::dayKey(QDate(2025, 12, 1)));
    }

    // The list's compact rows: the name, the vaccination, the day as a short
    // date keyed for sorting, the vaccination's GUID as the tag; only the day
    // carries a cell tag. Two reminders on one day may come in either order.
    void vaccinationListRows() {
        struct Shown {
            QString name;
            QString vaccination;
            QDate day;
        };
        QHash<QString, Shown> stored; // by the vaccination's GUID
        QHash<QString, QString> pets; // by the animal's name
        for (const char* name : {"Rex", "Mia"})
            pets.insert(QString::fromLatin1(name), animal(QString::fromLatin1(name)));
        const auto add = [&](const QString& name, const QString& text, const QDate& day) {
            stored.insert(vaccination(pets.value(name), day.toString(Qt::ISODate), text),
                          {name, text, day});
        };
        add(QStringLiteral("Rex"), QStringLiteral("Leptospirosis"), QDate(2026, 1, 5));
        add(QStringLiteral("Mia"), QStringLiteral("SHP"), QDate(2025, 12, 1));
        add(QStringLiteral("Rex"), QString(), QDate(2025, 12, 1));
        add(QStringLiteral("Mia"), QStringLiteral("SHP"), QDate(2025, 7, 1));
        const QLocale locale(QLocale::German, QLocale::Germany);
        const RowBlock list = store().upcomingVaccinationList(kToday, locale);
        QCOMPARE(list.rowCount(), size_t(4));
        QList<QDate> days;
        for (size_t i = 0; i < list.rowCount(); ++i) {
            QVERIFY2(stored.contains(list.tag(i)), qPrintable(list.tag(i)));
            const Shown row = stored.take(list.tag(i));
            QCOMPARE(list.text(i, 0), row.name);
            QCOMPARE(list.text(i, 1), row.vaccination);
            QCOMPARE(list.text(i, 2), locale.toString(row.day, QLocale::ShortFormat));
            QCOMPARE(list.cellTag(i, 2).toDouble(), ListRows::dayKey(row.day));
            QVERIFY(!list.cellTag(i, 0).isValid());
            QVERIFY(!list.cellTag(i, 1).isValid());
            days.append(row.day);
        }
        QVERIFY(std::is_sorted(days.begin(), days.end()));
    }

    // Only the animals in care: a day of death or a rehome day keeps an
    // animal out of every list; NULL counts as empty.
    void animalsInCare_data() {
        QTest::addColumn<QString>("death");
        QTest::addColumn<QString>("rehome");
        QTest::addColumn<bool>("listed");
        QTest::newRow("both empty") << ""
                                    << "" << true;
        QTest::newRow("both NULL") << "NULL"
                                   << "NULL" << true;
        QTest::newRow("death NULL") << "NULL"
                                    << "" << true;
        QTest::newRow("rehome NULL") << ""
                                     << "NULL" << true;
        QTest::newRow("dead") << "2025-03-01"
                              << "" << false;
        QTest::newRow("rehomed") << "NULL"
                                 << "2025-03-01" << false;
    }

    void animalsInCare() {
        QFETCH(QString, death);
        QFETCH(QString, rehome);
        QFETCH(bool, listed);
        const QString pet =
            animal(QStringLiteral("Rex"), QStringLiteral("Dog"), nullable(death), nullable(rehome));
        vaccination(pet, QStringLiteral("2025-07-10"));
        medication(pet, QStringLiteral("Antibiotic"), QStringLiteral("2025-06-20"),
                   QStringLiteral("2025-07-10"));
        const int rows = listed ? 1 : 0;
        QCOMPARE(vaccinationsOn(kToday).size(), rows);
        QCOMPARE(medicationsOn(kToday).size(), rows);
        QCOMPARE(scheduled(Period::Today, {}, kToday).size(), rows);
        QCOMPARE(scheduled(Period::Week, {}, kToday).size(), rows);
        QCOMPARE(scheduled(Period::Week, Strings::kDog(), kToday).size(), rows);
    }

    // Which medications the on-screen lists and the printed schedules hold on
    // 30 June. The lists show every medication that has not ended, also the
    // coming ones; a schedule lists what is given that day (today) or on any
    // of the seven days from today (week).
    void medicationDays_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("week");
        QTest::newRow("starts tomorrow") << "2025-07-01"
                                         << "2025-07-31" << true << false << true;
        QTest::newRow("starts on the week's last day") << "2025-07-06"
                                                       << "2025-07-31" << true << false << true;
        QTest::newRow("starts in seven days") << "2025-07-07"
                                              << "2025-07-31" << true << false << false;
        QTest::newRow("started, ends today") << "2025-06-20"
                                             << "2025-06-30" << true << true << true;
        QTest::newRow("ended yesterday") << "2025-06-20"
                                         << "2025-06-29" << false << false << false;
        QTest::newRow("ends in three days") << "2025-06-23"
                                            << "2025-07-03" << true << true << true;
        QTest::newRow("ends in seven days") << "2025-06-23"
                                            << "2025-07-07" << true << true << true;
        QTest::newRow("long-term") << "2024-01-01"
                                   << "2067-08-16" << true << true << true;
        QTest::newRow("long-term, not started") << "2025-08-01"
                                                << "2067-08-16" << true << false << false;
        QTest::newRow("empty start") << ""
                                     << "2025-07-10" << true << true << true;
        QTest::newRow("NULL start") << "NULL"
                                    << "2025-07-10" << true << true << true;
        QTest::newRow("empty end") << "2025-06-20"
                                   << "" << false << false << false;
        QTest::newRow("NULL end") << "2025-06-20"
                                  << "NULL" << false << false << false;
    }

    void medicationDays() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, onScreen);
        QFETCH(bool, today);
        QFETCH(bool, week);
        const QString pet = animal(QStringLiteral("Rex"));
        medication(pet, QStringLiteral("Antibiotic"), nullable(start), nullable(end));
        QCOMPARE(medicationsOn(kToday).size(), onScreen ? 1 : 0);
        QCOMPARE(scheduled(Period::Today, {}, kToday).size(), today ? 1 : 0);
        QCOMPARE(scheduled(Period::Week, {}, kToday).size(), week ? 1 : 0);
        QCOMPARE(scheduled(Period::Today, Strings::kDog(), kToday).size(), today ? 1 : 0);
        QCOMPARE(scheduled(Period::Week, Strings::kDog(), kToday).size(), week ? 1 : 0);
    }

    // The lists: the medication stored last first, two of one animal as two
    // rows, with the animal's columns beside them. The schedules: an
    // animal's medications together, animals by GUID, descending.
    void medicationOrder() {
        const QString rex = ListData::pet(db(), {{QStringLiteral("GUID"), QStringLiteral("A1")},
                                                 {QStringLiteral("name"), QStringLiteral("Rex")},
                                                 {QStringLiteral("genre"), QStringLiteral("Dog")},
                                                 {QStringLiteral("breed"), QStringLiteral("Pug")},
                                                 {QStringLiteral("petID"), QStringLiteral("D-7")}});
        const QString mia = ListData::pet(db(), {{QStringLiteral("GUID"), QStringLiteral("B2")},
                                                 {QStringLiteral("name"), QStringLiteral("Mia")},
                                                 {QStringLiteral("genre"), QStringLiteral("Cat")},
                                                 {QStringLiteral("petID"), QStringLiteral("C-1")}});
        medication(rex, QStringLiteral("first"), QStringLiteral("2025-06-01"),
                   QStringLiteral("2025-07-01"));
        medication(mia, QStringLiteral("second"), QStringLiteral("2025-06-01"),
                   QStringLiteral("2025-07-01"));
        const QString third = medication(rex, QStringLiteral("third"), QStringLiteral("2025-06-01"),
                                         QStringLiteral("2067-08-16"));
        QCOMPARE(medicationsOn(kToday), (QStringList{"third", "second", "first"}));
        const RowBlock list = store().currentMedicationList(kToday);
        QCOMPARE(list.tag(0), third);
        QCOMPARE(list.text(0, 0), QStringLiteral("Rex"));
        QCOMPARE(list.help(0, 0), QStringLiteral("Dog / Pug (D-7)"));
        QCOMPARE(list.text(0, 2), QStringLiteral("1 x daily"));

        QCOMPARE(scheduled(Period::Today, {}, kToday, QStringLiteral("name")),
                 (QStringList{"Mia", "Rex", "Rex"}));
        const RowSet rows = store().schedule(Period::Week, {}, kToday);
        QCOMPARE(rows.columnNames(), (QStringList{"GUID", "pet_GUID", "medication", "dosage",
                                                  "date_end", "name", "genre", "breed", "petID"}));
        QCOMPARE(rows.text(0, QStringLiteral("petID")), QStringLiteral("C-1"));
    }

    // The five kinds find the seeded genre entries of the interface language
    // (rodent and reptile included), exactly: another letter case, a blank
    // behind or an unlisted kind is in the Complete lists only.
    void kindsMatchTheSeededGenres_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    void kindsMatchTheSeededGenres() {
        QFETCH(QString, language);
        m_home = std::make_unique<ListHome>(language);
        const QStringList genres = ValueListStore(db()).entries(Strings::kVL_PetGenre());
        using Word = QString (*)(const QString&);
        const QList<Word> kinds = {Strings::kDog, Strings::kCat, Strings::kBird, Strings::kRodant,
                                   Strings::kReptile};
        for (Word kind : kinds) {
            QVERIFY2(genres.contains(kind({})), qPrintable(kind({})));
            medication(animal(kind({}), kind({})), kind({}), QStringLiteral("2025-06-01"),
                       QStringLiteral("2025-07-31"));
        }
        for (const QString& other :
             {Strings::kDog().toLower(), Strings::kDog() + QLatin1Char(' '), QString("Insect")})
            medication(animal(other, other), other, QStringLiteral("2025-06-01"),
                       QStringLiteral("2025-07-31"));

        for (const Period period : {Period::Today, Period::Week}) {
            for (Word kind : kinds)
                QCOMPARE(scheduled(period, kind({}), kToday), QStringList{kind({})});
            QCOMPARE(scheduled(period, {}, kToday).size(), 8);
        }
    }

    // The local day decides, not the day at Greenwich: east of UTC the
    // shelter's 31 May has begun while it is still 30 May there, west of it
    // it is still 30 May while Greenwich has 31 May. On 31 May the
    // vaccinations' window starts on 1 May, on 30 May on 30 April.
    void theLocalDayDecides_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("localDay");
        QTest::newRow("UTC+14, already 31 May")
            << QByteArray("Pacific/Kiritimati")
            << QDateTime(QDate(2025, 5, 30), QTime(11, 0), QTimeZone::utc()) << QDate(2025, 5, 31);
        QTest::newRow("UTC-11, still 30 May")
            << QByteArray("Pacific/Pago_Pago")
            << QDateTime(QDate(2025, 5, 31), QTime(5, 0), QTimeZone::utc()) << QDate(2025, 5, 30);
    }

    void theLocalDayDecides() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QDate, localDay);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        const QDate today = ReminderStore::localDay(now);
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
        tzset();
        QCOMPARE(today, localDay);

        const QString pet = animal(QStringLiteral("Rex"));
        medication(pet, QStringLiteral("ends 30 May"), QStringLiteral("2025-05-20"),
                   QStringLiteral("2025-05-30"));
        medication(pet, QStringLiteral("starts 31 May"), QStringLiteral("2025-05-31"),
                   QStringLiteral("2025-06-20"));
        vaccination(pet, QStringLiteral("2025-04-30"), QStringLiteral("30 April"));
        vaccination(pet, QStringLiteral("2025-05-01"), QStringLiteral("1 May"));
        const bool on31 = localDay.day() == 31;
        QCOMPARE(scheduled(Period::Today, {}, today),
                 QStringList{on31 ? "starts 31 May" : "ends 30 May"});
        QCOMPARE(medicationsOn(today).size(), on31 ? 1 : 2);
        QCOMPARE(vaccinationsOn(today),
                 on31 ? QStringList{"1 May"} : (QStringList{"30 April", "1 May"}));
    }

    // A reminder day the list cannot read shows as stored and sorts first;
    // the rest of the list is made all the same.
    void unreadableReminderDays() {
        const QString pet = animal(QStringLiteral("Rex"));
        vaccination(pet, QStringLiteral("later"), QStringLiteral("text"));
        vaccination(pet, QStringLiteral("2025-13-45"), QStringLiteral("no month"));
        vaccination(pet, QStringLiteral("2025-07-01 10:00:00"), QStringLiteral("with time"));
        vaccination(pet, QStringLiteral("2025-07-02"), QStringLiteral("day"));
        const QLocale locale;
        const RowBlock rows = store().upcomingVaccinationList(kToday, locale);
        QCOMPARE(rows.rowCount(), size_t(4));
        QHash<QString, std::pair<QString, double>> shown;
        for (size_t row = 0; row < rows.rowCount(); ++row)
            shown.insert(rows.text(row, 1), {rows.text(row, 2), rows.cellTag(row, 2).toDouble()});
        QCOMPARE(shown.value("text"), std::make_pair(QString("later"), 0.0));
        QCOMPARE(shown.value("no month"), std::make_pair(QString("2025-13-45"), 0.0));
        QCOMPARE(shown.value("with time").first,
                 locale.toString(QDate(2025, 7, 1), QLocale::ShortFormat));
        QCOMPARE(shown.value("day"),
                 std::make_pair(locale.toString(QDate(2025, 7, 2), QLocale::ShortFormat),
                                ListRows::dayKey(QDate(2025, 7, 2))));
        QVERIFY(shown.value("day").second > shown.value("with time").second);
    }

    // The medication list's row: the name carries genre, breed and number as
    // its help tag.
    void medicationRowHelp() {
        ListData::pet(db(), {{QStringLiteral("GUID"), QStringLiteral("A1")},
                             {QStringLiteral("name"), QStringLiteral("Rex")},
                             {QStringLiteral("genre"), QStringLiteral("Dog")},
                             {QStringLiteral("petID"), QStringLiteral("D-7")}});
        const QString guid = medication(QStringLiteral("A1"), QStringLiteral("Antibiotic"),
                                        QString(), QStringLiteral("2025-07-01"));
        const RowBlock rows = store().currentMedicationList(kToday);
        QCOMPARE(rows.rowCount(), size_t(1));
        QCOMPARE((QStringList{rows.text(0, 0), rows.text(0, 1), rows.text(0, 2)}),
                 (QStringList{"Rex", "Antibiotic", "1 x daily"}));
        QCOMPARE(rows.help(0, 0), QStringLiteral("Dog /  (D-7)"));
        QCOMPARE(rows.help(0, 1), QString());
        QCOMPARE(rows.tag(0), guid);
    }

    // A failing statement reaches the caller with the engine's reason.
    void failuresReachTheCaller() {
        Database::setTracer([](const QString& sql) {
            if (sql.contains(QLatin1String("FROM medication")))
                throw DatabaseError(10, QStringLiteral("disk I/O error"));
        });
        bool raised = false;
        try {
            store().currentMedicationList(kToday);
        } catch (const DatabaseError& error) {
            raised = error.message() == QLatin1String("disk I/O error");
        }
        Database::setTracer({});
        QVERIFY(raised);
    }
};

QTEST_GUILESS_MAIN(TestMedicStore)
#include "tst_medic_store.moc"
