// The medication dialog: a new medication and a stored one, the long-term
// flag (stored as the end day 2067-08-16, cleared back to today or to the
// stored end), the input check with its marks, the costs in the user's
// locale (read back whatever the field holds, unreadable text refused by
// Save), and the animal and treatment a medication belongs to.

#include "DialogFixture.h"
#include "Patience.h"

#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/TextArea.h"
#include "db/MedicationStore.h"
#include "dialogs/MedicationWindow.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/TreatmentStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <memory>

namespace {

// Drives MedicationWindow as a user would, by setting fields and clicking, then checks the
// widgets, the messages and beeps recorded by the fake services, and the row read back through
// MedicationStore. init() gives each test its own fixture, this fixed present and a US locale;
// cleanup() takes them down again. stored() makes a saved medication through the dialog itself and
// returns its GUID, which tests then reopen with EditMedication() or read with row(). A locale has
// to be set before a window is built, since the costs field has its first text from the
// constructor on.
const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

// Sets the default locale for as long as it lives.
class LocaleScope {
public:
    // The old default is copied in the initialiser, before the body replaces it. Scopes may be
    // nested: theCosts() puts its own on top of the one from init() and gives that back at its
    // end.
    explicit LocaleScope(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

} // namespace

class TestMedicationWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    std::unique_ptr<LocaleScope> m_locale;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // A new medication with what passes the check.
    void fill(MedicationWindow& dialog) {
        // NewMedication() has already set both days to today, so only the name and the dosage are
        // left to fill, each with at least 3 characters.
        dialog.tf_Medication->setText("Amoxicillin");
        dialog.ta_Dosage->SetText("twice a day");
    }
    // Saves a medication by way of the dialog. The GUID is given out by NewMedication(), before
    // the save, so the returned value alone does not prove that a row was written; row() finds
    // that out.
    QString stored(const QString& end, const QString& treatment = {}) {
        MedicationWindow dialog(*app(), Services::get());
        dialog.NewMedication("pet-1", treatment);
        fill(dialog);
        if (end == MedicationStore::longTermEnd())
            dialog.cb_Permanent->click();
        else
            dialog.dc_DateEnd->SetSQLDate(end);
        dialog.pb_Save->click();
        return dialog.mCurrentMedicationGUID;
    }
    // QVERIFY returns without a value and cannot stand in a function that returns a row, so a
    // missing one ends the whole run through qFatal().
    MedicationStore::Medication row(const QString& guid) {
        const auto read = MedicationStore(db()).get(guid);
        if (!read)
            qFatal("no medication %s", qPrintable(guid));
        return *read;
    }

private Q_SLOTS:
    void init() {
        m_locale = std::make_unique<LocaleScope>(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fixture = std::make_unique<DialogFixture>();
        services().fixedNow = kNow;
    }
    // Runs after a failed test too. The tracer is static and would outlive the fixture if a test
    // left early, so it is taken off here first.
    void cleanup() {
        Database::setTracer({});
        m_fixture.reset();
        m_locale.reset();
    }

    void aNewMedicationStartsAndEndsToday() {
        MedicationWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.windowTitle(), Strings::kMedication());
        QCOMPARE(dialog.tf_Costs->text(), "0.00"); // the locale's zero
        dialog.NewMedication("pet-1", "");
        QCOMPARE(dialog.dc_DateStart->Date(), kNow.date());
        QCOMPARE(dialog.dc_DateEnd->Date(), kNow.date());
        QVERIFY(dialog.mNew);
        QCOMPARE(dialog.mCurrentMedicationGUID.size(), 32);
        // Setting the start values does not count as a change; the first edit, here the note,
        // enables Save.
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(!dialog.cb_Permanent->isChecked());
        dialog.ta_Note->SetText("x");
        QVERIFY(dialog.pb_Save->isEnabled());
    }

    // Saved, opened again, the flag cleared: a new row goes back to today, a
    // stored one to its stored end (also after the user picked another day).
    void theLongTermFlag() {
        const QString guid = stored(MedicationStore::longTermEnd());
        QCOMPARE(row(guid).dateEnd, "2067-08-16");
        QCOMPARE(row(guid).treatmentGuid, ""); // from the animal page: no treatment

        MedicationWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditMedication(guid));
        QVERIFY(dialog.cb_Permanent->isChecked());
        QVERIFY(dialog.dc_DateEnd->isHidden());
        QVERIFY(!dialog.pb_Save->isEnabled());
        dialog.cb_Permanent->click();
        QVERIFY(!dialog.dc_DateEnd->isHidden());
        // The stored end is itself the long-term day, so that is what comes back, not today.
        QCOMPARE(dialog.dc_DateEnd->Date(), QDate(2067, 8, 16));

        const QString dated = stored("2025-07-10");
        MedicationWindow again(*app(), Services::get());
        QVERIFY(again.EditMedication(dated));
        QVERIFY(!again.cb_Permanent->isChecked());
        // The picked 1 August is lost: setting and clearing the flag brings back the stored 10
        // July.
        again.dc_DateEnd->SetDate(QDate(2025, 8, 1));
        again.cb_Permanent->click();
        QVERIFY(again.dc_DateEnd->isHidden());
        again.cb_Permanent->click();
        QCOMPARE(again.dc_DateEnd->Date(), QDate(2025, 7, 10));

        MedicationWindow fresh(*app(), Services::get());
        fresh.NewMedication("pet-1", "");
        fresh.cb_Permanent->click();
        // The control takes the long-term day while the flag is set; with no stored row to read,
        // clearing it gives today, 30 June 2025.
        QCOMPARE(fresh.dc_DateEnd->Date(), QDate(2067, 8, 16));
        fresh.cb_Permanent->click();
        QVERIFY(!fresh.dc_DateEnd->isHidden());
        QCOMPARE(fresh.dc_DateEnd->Date(), kNow.date());
    }

    // Clearing the flag of a stored medication reads its stored end again: a
    // failed read is said once and leaves the end as shown.
    void aFailedReadOfTheStoredEndIsSaidOnce() {
        const QString guid = stored(MedicationStore::longTermEnd());
        MedicationWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditMedication(guid));
        services().messages.clear();
        // The tracer is handed the SQL, and its exception stands for a failing read. The prefix
        // limits it to the query for the end day.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith("SELECT date_end"))
                throw DatabaseError(10, "disk I/O error");
        });
        dialog.cb_Permanent->click();
        Database::setTracer({});
        QCOMPARE(services().messages.size(), 1);
        QVERIFY(services().messages[0].contains("disk I/O error"));
        QVERIFY(!dialog.dc_DateEnd->isHidden());
    }

    void theInputIsChecked_data() {
        QTest::addColumn<QString>("medication");
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<bool>("endSet");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("3 characters pass") << "Abc"
                                           << "1 x" << true << QStringList{};
        // The check counts characters and does not trim, so blanks are enough.
        QTest::newRow("three blanks pass") << "   "
                                           << "   " << true << QStringList{};
        QTest::newRow("2 characters fail")
            << "Ab"
            << "1x" << true << QStringList{"tf_Medication", "ta_Dosage"};
        QTest::newRow("no end day") << "Abc"
                                    << "1 x" << false << QStringList{"dc_DateEnd"};
    }
    void theInputIsChecked() {
        QFETCH(QString, medication);
        QFETCH(QString, dosage);
        QFETCH(bool, endSet);
        QFETCH(QStringList, marked);
        MedicationWindow dialog(*app(), Services::get());
        dialog.NewMedication("pet-1", "");
        dialog.tf_Medication->setText(medication);
        dialog.ta_Dosage->SetText(dosage);
        if (!endSet)
            dialog.dc_DateEnd->SetNoDate();
        // The window has to be shown, because its closing is how an accepted save is told from a
        // refused one.
        dialog.show();
        dialog.pb_Save->click();
        QStringList shown;
        for (QWidget* field :
             QList<QWidget*>{dialog.tf_Medication, dialog.ta_Dosage, dialog.dc_DateStart,
                             dialog.dc_DateEnd, dialog.tf_Costs}) {
            if (!dialog.ErrorProvider1->GetMessage(field).isEmpty())
                shown.append(field->objectName());
        }
        QCOMPARE(shown, marked);
        const bool passed = marked.isEmpty();
        QCOMPARE(dialog.isVisible(), !passed);
        QCOMPARE(bool(MedicationStore(db()).get(dialog.mCurrentMedicationGUID)), passed);
        // A refusal beeps twice, whether two fields are marked, as in the row with 2 characters,
        // or one, as in the row without an end day.
        QCOMPARE(services().beeps, passed ? 0 : 2);
        QCOMPARE(services().messages,
                 passed ? QStringList() : QStringList{Strings::kError_NoSave()});
    }

    // A field put right loses its mark at the next check.
    void aCorrectedFieldLosesItsMark() {
        MedicationWindow dialog(*app(), Services::get());
        dialog.NewMedication("pet-1", "");
        dialog.tf_Medication->setText("Ab");
        dialog.ta_Dosage->SetText("1 x");
        dialog.show();
        dialog.pb_Save->click();
        QVERIFY(!dialog.ErrorProvider1->GetMessage(dialog.tf_Medication).isEmpty());
        dialog.tf_Medication->setText("Abc");
        // Emptying the dosage keeps the second save refused, so the window stays open and the mark
        // can be seen to move from one field to the other.
        dialog.ta_Dosage->SetText("");
        dialog.pb_Save->click();
        QVERIFY(dialog.ErrorProvider1->GetMessage(dialog.tf_Medication).isEmpty());
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.ta_Dosage),
                 Strings::kError_MedicationDosage());
    }

    // Leaving the field shows the amount in the locale's form; Save stores
    // what it reads. Text that is no amount stays, and Save refuses it.
    void theCosts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("amount"); // NaN: refused
        // NaN cannot be mistaken for an amount; it equals nothing, itself included, hence the
        // qIsNaN() test further down.
        const double refused = qQNaN();
        // In German the point groups and the comma divides: 1.234,5 is read as 1234.5 and shown
        // with two decimals as 1.234,50.
        QTest::newRow("de 1.234,5") << "de_DE"
                                    << "1.234,5"
                                    << "1.234,50" << 1234.5;
        QTest::newRow("en 1234.5") << "en_US"
                                   << "1234.5"
                                   << "1,234.50" << 1234.5;
        // Letters are passed over: 12 EUR leaves 12, and the word free, further down, leaves
        // nothing, which counts as 0.
        QTest::newRow("12 EUR") << "en_US"
                                << "12 EUR"
                                << "12.00" << 12.0;
        QTest::newRow("empty") << "en_US"
                               << ""
                               << "0.00" << 0.0;
        QTest::newRow("letters") << "en_US"
                                 << "free"
                                 << "0.00" << 0.0;
        QTest::newRow("-5") << "de_DE"
                            << "-5"
                            << "-5,00" << -5.0;
        // A minus between digits makes no number, so the text is left as typed for the user to
        // correct.
        QTest::newRow("unreadable") << "en_US"
                                    << "1-2"
                                    << "1-2" << refused;
    }
    void theCosts() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, amount);
        LocaleScope scope{QLocale(locale)};
        MedicationWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.tf_Costs->text(), locale == "de_DE" ? "0,00" : "0.00");
        dialog.NewMedication("pet-1", "");
        fill(dialog);
        dialog.show();
        dialog.activateWindow();
        // Focus events reach only the active window's fields; without the wait the field might
        // never be left and its text not reformatted.
        WAIT_ACTIVE(&dialog);
        dialog.tf_Costs->setFocus();
        dialog.tf_Costs->setText(typed);
        dialog.ta_Note->setFocus(); // leaves the field
        QCOMPARE(dialog.tf_Costs->text(), shown);
        dialog.pb_Save->click();
        if (qIsNaN(amount)) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_Costs), Strings::kError_Costs());
            QVERIFY(!MedicationStore(db()).get(dialog.mCurrentMedicationGUID));
            QCOMPARE(services().beeps, 2);
        } else {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(row(dialog.mCurrentMedicationGUID).costs, amount);
        }
    }

    // The amount goes in by SQL, past the dialog, and is shown under another locale than the one
    // the row was saved in: -1234.5 becomes -1.234,50.
    void storedCostsShowInTheLocale() {
        const QString guid = stored("2025-07-10");
        db().execute("UPDATE medication SET costs = -1234.5 WHERE GUID = ?", {guid});
        LocaleScope scope{QLocale(QLocale::German, QLocale::Germany)};
        MedicationWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditMedication(guid));
        QCOMPARE(dialog.tf_Costs->text(), "-1.234,50");
    }

    // Made from a treatment it carries the treatment; changed later it keeps
    // its animal and treatment.
    void aMedicationKeepsItsTreatment() {
        const QString guid = stored("2025-07-10", "treat-1");
        MedicationWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditMedication(guid));
        // EditMedication() leaves this member empty, so a save that wrote it into the row would
        // cut the tie to treat-1; the checks below catch that.
        QVERIFY(dialog.mCurrentTreatmentGUID.isEmpty());
        dialog.tf_Medication->setText("Changed");
        dialog.pb_Save->click();
        QCOMPARE(row(guid).medication, "Changed");
        QCOMPARE(row(guid).treatmentGuid, "treat-1");
        QCOMPARE(row(guid).petGuid, "pet-1");
    }

    // The constructor enters the window in the application's list and the destructor takes it out,
    // without it being shown; the inner block ends the dialog before the second count.
    void itStandsInTheWindowsMenu() {
        const int before = app()->openWindows().size();
        {
            MedicationWindow dialog(*app(), Services::get());
            QVERIFY(app()->openWindows().contains(&dialog));
        }
        QCOMPARE(app()->openWindows().size(), before);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestMedicationWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_medication_window.moc"
