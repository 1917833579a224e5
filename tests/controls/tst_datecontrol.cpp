// The date field with a checked state: what it holds, what it stores, and one
// ValueChanged per change, whoever makes it.

#include "FakeServices.h"

#include "controls/DateControl.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>

class tst_DateControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startsUncheckedWithAShownDate();
    void settingFromCode_data();
    void settingFromCode();
    void storedText_data();
    void storedText();
    void userChanges_data();
    void userChanges();
    void dateCannotBeEditedWhileUnchecked();
    void notUncheckable();
    void aStoredRecordWithoutADate();
    void initialDateFromFormFields_data();
    void initialDateFromFormFields();

private:
    FakeServices* services = nullptr;
};

namespace {
const QDate kToday(2024, 2, 29);
}

void tst_DateControl::init() {
    services = new FakeServices;
    services->fixedNow = QDateTime(kToday, QTime(9, 30));
}

void tst_DateControl::cleanup() {
    delete services;
}

void tst_DateControl::startsUncheckedWithAShownDate() {
    DateControl field;
    QVERIFY(!field.Checked());
    QVERIFY(field.EmptyDates());
    QVERIFY(!field.Date().isValid());
    QCOMPARE(field.SQLDate(), QString());
    // The form's year 2000 with today's month and day is shown, greyed.
    QCOMPARE(field.DateValue(), QDate(2000, 2, 29));
}

// Code that sets a value raises ValueChanged once when the value changes and
// not at all when it sets what the field already holds.
void tst_DateControl::settingFromCode_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("changes"); // raised by the second call

    const QDate d(2023, 5, 17);
    QTest::newRow("a date checks the field") << QDate() << d << true << d << 1;
    QTest::newRow("the same date again") << d << d << true << d << 0;
    QTest::newRow("another date") << d << d.addDays(1) << true << d.addDays(1) << 1;
    QTest::newRow("no date unchecks and empties") << d << QDate() << false << QDate() << 1;
    QTest::newRow("no date again") << QDate() << QDate() << false << QDate() << 0;
}

void tst_DateControl::settingFromCode() {
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(bool, checked);
    QFETCH(QDate, date);
    QFETCH(int, changes);

    DateControl field;
    field.SetDate(first);
    QSignalSpy spy(&field, &DateControl::ValueChanged);
    field.SetDate(second);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(field.Checked(), checked);
    QCOMPARE(field.Date(), date);
    QCOMPARE(field.DateValue(), date);
    // The tick box shows the same state.
    QCOMPARE(field.findChild<QCheckBox*>()->isChecked(), checked);
}

void tst_DateControl::storedText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("written");

    QTest::newRow("a date") << "2024-03-07" << true << "2024-03-07";
    QTest::newRow("a date with a time") << "2024-03-07 10:00:00" << true << "2024-03-07";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("not a date") << "7.3.2024" << false << "";
}

void tst_DateControl::storedText() {
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    QFETCH(QString, written);

    DateControl field;
    field.SetSQLDate(QStringLiteral("2001-01-01"));
    field.SetSQLDate(stored);
    QCOMPARE(field.Checked(), checked);
    QCOMPARE(field.SQLDate(), written);
}

// The user ticks, unticks or steps the date: exactly one ValueChanged each.
void tst_DateControl::userChanges_data() {
    QTest::addColumn<QDate>("start");    // invalid: unchecked, showing no date
    QTest::addColumn<bool>("startTick"); // with a valid start: checked or not
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QDate>("date");

    const QDate d(2023, 5, 17);
    QTest::newRow("tick an empty field: today") << QDate() << false << "tick" << true << kToday;
    QTest::newRow("tick a field showing a date: that date") << d << false << "tick" << true << d;
    QTest::newRow("untick") << d << true << "tick" << false << QDate();
    QTest::newRow("next day by the arrow key") << d << true << "up" << true << d.addDays(1);
    QTest::newRow("previous day") << d << true << "down" << true << d.addDays(-1);
}

void tst_DateControl::userChanges() {
    QFETCH(QDate, start);
    QFETCH(bool, startTick);
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(QDate, date);

    QWidget window;
    auto* field = new DateControl(&window);
    field->resize(124, 23);
    if (start.isValid()) {
        field->SetDate(start);
        field->SetChecked(startTick);
    } else {
        field->SetDate(QDate());
    }
    window.show();
    QSignalSpy spy(field, &DateControl::ValueChanged);

    if (action == QLatin1String("tick")) {
        auto* box = field->findChild<QCheckBox*>();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    } else {
        auto* edit = field->findChild<QDateEdit*>();
        edit->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(edit, action == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(field->Checked(), checked);
    QCOMPARE(field->Date(), date);
}

void tst_DateControl::dateCannotBeEditedWhileUnchecked() {
    DateControl field;
    field.SetDate(QDate(2023, 5, 17));
    QVERIFY(field.findChild<QDateEdit*>()->isEnabled());
    field.SetChecked(false);
    QVERIFY(!field.findChild<QDateEdit*>()->isEnabled());
    // Unchecked, it still shows the date it had.
    QCOMPARE(field.DateValue(), QDate(2023, 5, 17));
}

// With empty dates not allowed the field always holds a checked date.
void tst_DateControl::notUncheckable() {
    QWidget window;
    auto* field = new DateControl(&window);
    field->SetEmptyDates(false);
    window.show();
    QVERIFY(field->Checked());
    QVERIFY(field->Date().isValid());
    QVERIFY(!field->findChild<QCheckBox*>()->isVisible());

    field->SetDate(QDate(2023, 5, 17));
    QSignalSpy spy(field, &DateControl::ValueChanged);
    field->SetChecked(false);
    field->SetDate(QDate());
    field->findChild<QCheckBox*>()->setChecked(false); // as a click would
    QCOMPARE(spy.count(), 0);
    QVERIFY(field->Checked());
    QCOMPARE(field->SQLDate(), QStringLiteral("2023-05-17"));
}

// A field that must hold a date shows none for a stored record that has none
// (never the date of the record shown before) and writes none back; the user
// can tick it to set one, but never clear it again.
void tst_DateControl::aStoredRecordWithoutADate() {
    QWidget window;
    auto* field = new DateControl(&window);
    field->SetEmptyDates(false);
    window.show();
    auto* box = field->findChild<QCheckBox*>();
    field->SetSQLDate(QStringLiteral("2023-05-17"));
    QVERIFY(!box->isVisible());

    QSignalSpy spy(field, &DateControl::ValueChanged);
    field->SetSQLDate(QString());
    QCOMPARE(spy.count(), 1);
    QVERIFY(!field->Checked());
    QCOMPARE(field->SQLDate(), QString());
    QVERIFY(!field->DateValue().isValid());
    QVERIFY(box->isVisible());

    box->setChecked(true); // as a click would
    QVERIFY(field->Checked());
    QCOMPARE(field->Date(), kToday);
    QVERIFY(!box->isVisible());
    box->setChecked(false);
    field->SetChecked(false);
    QVERIFY(field->Checked());
    QCOMPARE(spy.count(), 2);
}

// Year, month and day as a form gives them; -1 and 0 take today's part.
void tst_DateControl::initialDateFromFormFields_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("shown");

    QTest::newRow("today") << -1 << 0 << 0 << kToday;
    QTest::newRow("year 2020") << 2020 << 0 << 0 << QDate(2020, 2, 29);
    QTest::newRow("29 February in 2019") << 2019 << 0 << 0 << QDate(2019, 2, 28);
    QTest::newRow("a whole date") << 2019 << 12 << 31 << QDate(2019, 12, 31);
}

void tst_DateControl::initialDateFromFormFields() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, shown);

    DateControl field;
    field.SetInitialDate(year, month, day);
    QCOMPARE(field.DateValue(), shown);
    QVERIFY(!field.Checked()); // still no date counts as set
}

QTEST_MAIN(tst_DateControl)
#include "tst_datecontrol.moc"
