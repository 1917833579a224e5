// A date field holding a typed text it refused keeps every record dialog
// with a date from storing anything (diary, test, vaccination, medication,
// treatment, reminder), whether Save comes after the focus has left the
// field or while the text is still being typed, and through the treatment's
// unsaved-changes question; the dialog stays open, the user is told once,
// and the field keeps its own mark with no second one beside it. Corrected,
// the date is stored. The filters search by no date nobody chose. Escape
// takes a typing back: a stored date the dialog keeps as it was stays.

#include "DateTyping.h"
#include "DialogFixture.h"
#include "MenuChoice.h"
#include "RecordingDialogs.h"

#include "app/AppCore.h"
#include "base/Guid.h"
#include "controls/ErrorProvider.h"
#include "controls/TextArea.h"
#include "db/DiaryStore.h"
#include "db/TestStore.h"
#include "db/VaccinationStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/PeopleFilterWindow.h"
#include "dialogs/PetFilterWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "text/strings/UsersStrings.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace DateTyping;

namespace {

const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

// A new record in its dialog, filled so that it passes its checks.
struct Record {
    std::unique_ptr<RecordDialog> dialog;
    QString table;
    std::function<void()> fill;
};

Record newRecord(const QString& kind) {
    Record r;
    r.table = kind;
    if (kind == QLatin1String("diary")) {
        auto* d = new DiaryWindow(*app(), Services::get());
        r.dialog.reset(d);
        d->NewDiary(QStringLiteral("pet-1"));
        r.fill = [d] { d->ta_Entry->SetText(QStringLiteral("Ate well.")); };
    } else if (kind == QLatin1String("test")) {
        auto* d = new TestWindow(*app(), Services::get());
        r.dialog.reset(d);
        d->NewTest(QStringLiteral("pet-1"));
        r.fill = [d] { d->tf_Kind->setText(QStringLiteral("Blood count")); };
    } else if (kind == QLatin1String("vaccination")) {
        auto* d = new VaccinationWindow(*app(), Services::get());
        r.dialog.reset(d);
        d->NewVaccination(QStringLiteral("pet-1"));
        r.fill = [d] {
            d->tf_Vaccination->setText(QStringLiteral("Rabies"));
            d->dc_vacc_Reminder->SetDate(QDate(2026, 6, 30));
        };
    } else if (kind == QLatin1String("medication")) {
        auto* d = new MedicationWindow(*app(), Services::get());
        r.dialog.reset(d);
        d->NewMedication(QStringLiteral("pet-1"), QString());
        r.fill = [d] {
            d->tf_Medication->setText(QStringLiteral("Amoxicillin"));
            d->ta_Dosage->SetText(QStringLiteral("twice a day"));
        };
    } else if (kind == QLatin1String("treatment")) {
        auto* d = new TreatmentWindow(*app(), Services::get(), DialogFactory::get());
        r.dialog.reset(d);
        d->NewTreatment(QStringLiteral("pet-1"));
        r.fill = [d] {
            d->tf_Diagnosis->setText(QStringLiteral("Otitis"));
            d->dc_Reminder->SetChecked(true);
        };
    } else {
        auto* d = new ReminderWindow(*app(), Services::get(), DialogFactory::get());
        r.dialog.reset(d);
        d->NewReminder(QStringLiteral("pet"), QStringLiteral("pet-1"), QStringLiteral("Bella"));
        r.fill = [d] { d->ta_Description->SetText(QStringLiteral("Call the vet")); };
    }
    return r;
}

} // namespace

class TestRefusedDateDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    qint64 rows(const QString& table) { return ListData::count(db(), table); }
    QString storedText(const QString& table, const QString& name) {
        return db()
            .select(QStringLiteral("SELECT %1 AS v FROM %2").arg(name, table))
            .text(QStringLiteral("v"));
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        services().fixedNow = kNow;
    }
    void cleanup() { m_fixture.reset(); }

    // Every date field of every record dialog, Save after the field refused
    // its text with Return (which presses no Save) and the click took the
    // focus away, or while the text is still being typed.
    void nothingIsStoredWhileADateIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("typing");
        const struct {
            const char* kind;
            const char* field;
            const char* column;
        } fields[] = {
            {"diary", "dc_Date", "date"},
            {"test", "dc_TestDate", "date"},
            {"vaccination", "dc_vacc_Date", "date"},
            {"vaccination", "dc_vacc_Reminder", "reminder"},
            {"medication", "dc_DateStart", "date_start"},
            {"medication", "dc_DateEnd", "date_end"},
            {"treatment", "dc_TreatmentDate", "date"},
            {"treatment", "dc_Reminder", "reminder"},
            {"reminder", "dc_Date", "datetime"},
        };
        for (const auto& f : fields) {
            QTest::addRow("%s, %s, Return then Save", f.kind, f.field)
                << f.kind << f.field << f.column << false;
            QTest::addRow("%s, %s, Save while typing", f.kind, f.field)
                << f.kind << f.field << f.column << true;
        }
    }
    void nothingIsStoredWhileADateIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(bool, typing);
        Record r = newRecord(kind);
        r.fill();
        QVERIFY(bringToFront(*r.dialog));
        auto* date = r.dialog->findChild<DateControl*>(field);
        QVERIFY(date);

        typeOver(date, QStringLiteral("31.02."));
        if (typing) {
            r.dialog->pb_Save->click(); // the focus stays in the field
        } else {
            press(date, Qt::Key_Return);
            QVERIFY(date->Refused());
            QVERIFY(r.dialog->isVisible()); // Return pressed no Save
            QVERIFY(services().messages.isEmpty());
            QTest::mouseClick(r.dialog->pb_Save, Qt::LeftButton);
        }
        QCOMPARE(rows(r.table), qint64(0));
        QVERIFY(r.dialog->isVisible());
        QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
        QVERIFY(services().beeps >= 2);
        QVERIFY(date->Refused());
        QVERIFY(mark(date)->isVisible());
        QVERIFY(!r.dialog->ErrorProvider1->Mark(date));
        QCOMPARE(shown(date), QStringLiteral("31.02."));

        typeOver(date, QStringLiteral("1.3.2026"));
        press(date, Qt::Key_Tab);
        QVERIFY(!date->Refused());
        r.dialog->pb_Save->click();
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(rows(r.table), qint64(1));
        QVERIFY2(storedText(r.table, column).startsWith(QLatin1String("2026-03-01")),
                 qPrintable(storedText(r.table, column)));
        QCOMPARE(services().messages.size(), 1);
    }

    // The treatment's way to its vet asks about the edits first: its Save
    // refuses the same way, and the dialog stays where it is.
    void theTreatmentsQuestionSavesNothing() {
        RecordingDialogs dialogs;
        dialogs.pickAnswers = {ListData::person(db(), {{"lastname", "Berg"}})};
        Record r = newRecord(QStringLiteral("treatment"));
        r.fill();
        auto* d = static_cast<TreatmentWindow*>(r.dialog.get());
        d->pb_VetFind_Action();
        QVERIFY(!d->mCurrentPeopleGUID.isEmpty());
        QVERIFY(bringToFront(*d));
        typeOver(d->dc_TreatmentDate, QStringLiteral("1.1.1850"));
        d->pb_VetForward_Action();
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(rows(QStringLiteral("treatment")), qint64(0));
        QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
        QVERIFY(d->isVisible());
        QVERIFY(d->goToPeopleGUID().isEmpty());
        QVERIFY(d->dc_TreatmentDate->Refused());
    }

    // The filters: Search beeps and stays open instead of filtering by the
    // date shown before the typing; corrected, the date is the bound.
    void theFiltersSearchByNoRefusedDate_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("animals, intake from") << "animals";
        QTest::newRow("people, day of birth") << "people";
    }
    void theFiltersSearchByNoRefusedDate() {
        QFETCH(QString, filter);
        std::unique_ptr<QDialog> dialog;
        DateControl* date = nullptr;
        QPushButton* search = nullptr;
        std::function<QString()> sql;
        std::function<SqlValues()> values;
        if (filter == QLatin1String("animals")) {
            auto* d = new PetFilterWindow(*app(), Services::get());
            dialog.reset(d);
            date = d->dc_IntakeFrom;
            search = d->pb_Search;
            sql = [d] { return d->sql(); };
            values = [d] { return d->sqlValues(); };
        } else {
            auto* d = new PeopleFilterWindow(*app(), Services::get());
            dialog.reset(d);
            date = d->dc_DOB;
            search = d->pb_Search;
            sql = [d] { return d->sql(); };
            values = [d] { return d->sqlValues(); };
        }
        QVERIFY(bringToFront(*dialog));
        date->SetChecked(true);
        typeOver(date, QStringLiteral("1.1.1850"));
        press(date, Qt::Key_Tab);
        QVERIFY(date->Refused());
        const int beeps = services().beeps;
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(sql().isEmpty());
        QCOMPARE(services().beeps, beeps + 1); // Search's: the field refused its text at Tab
        QVERIFY(date->Refused());

        typeOver(date, QStringLiteral("1.1.2020"));
        press(date, Qt::Key_Tab);
        search->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!sql().isEmpty());
        QVERIFY(values().contains(QStringLiteral("2020-01-01")));
    }

    // Escape takes a typing back: a stored date that the dialog shows as
    // today (it reads as no date) or without its time is written back as
    // stored.
    void escapeKeepsAStoredDate_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("diary") << "diary"
                               << "dc_Date"
                               << "date"
                               << "05.03.2021";
        QTest::newRow("test") << "test"
                              << "dc_TestDate"
                              << "date"
                              << "05.03.2021";
        QTest::newRow("vaccination") << "vaccination"
                                     << "dc_vacc_Date"
                                     << "date"
                                     << "05.03.2021";
        QTest::newRow("vaccination's reminder") << "vaccination"
                                                << "dc_vacc_Reminder"
                                                << "reminder"
                                                << "2026-03-05 08:00:00";
    }
    void escapeKeepsAStoredDate() {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        const QString guid = Guid::make();
        std::unique_ptr<RecordDialog> dialog;
        std::function<void()> change;
        if (kind == QLatin1String("diary")) {
            DiaryStore(db()).insert({guid, "pet-1", "Anna", stored, "Ate well."});
            auto* d = new DiaryWindow(*app(), Services::get());
            dialog.reset(d);
            QVERIFY(d->EditDiary(guid));
            change = [d] { d->tf_Author->setText(QStringLiteral("Changed")); };
        } else if (kind == QLatin1String("test")) {
            TestStore(db()).insert({guid, "pet-1", stored, "Blood count", ""});
            auto* d = new TestWindow(*app(), Services::get());
            dialog.reset(d);
            QVERIFY(d->EditTest(guid));
            change = [d] { d->tf_Kind->setText(QStringLiteral("Changed")); };
        } else {
            VaccinationStore::Vaccination v{guid, "pet-1",      "2021-03-05",
                                            "",   "2026-03-05", "Rabies"};
            (column == QLatin1String("date") ? v.date : v.reminder) = stored;
            VaccinationStore(db()).insert(v);
            auto* d = new VaccinationWindow(*app(), Services::get());
            dialog.reset(d);
            QVERIFY(d->EditVaccination(guid));
            change = [d] { d->ta_vacc_Note->SetText(QStringLiteral("Changed")); };
        }
        QVERIFY(bringToFront(*dialog));
        auto* date = dialog->findChild<DateControl*>(field);
        const QString before = shown(date);
        typeOver(date, QStringLiteral("1.1.2020"));
        QCOMPARE(date->Date(), QDate(2020, 1, 1)); // read as it is typed
        press(date, Qt::Key_Escape);
        QVERIFY(dialog->isVisible()); // Escape took the typing back only
        QCOMPARE(shown(date), before);
        change();
        dialog->pb_Save->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(storedText(kind, column), stored);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestRefusedDateDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_refused_date_dialogs.moc"
