// Pictures of the medication, treatment and reminder dialogs, for a person to
// look at (nothing is compared): a long-term medication, a treatment with
// its vet, medications and open file panel, a new reminder with a series and
// a stored reminder. Runs only when PAWTRAIL_SCREENSHOTS names a folder.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/dialogs/tst_medication_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "Screenshots.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guid.h"
#include "controls/TextArea.h"
#include "db/AttachmentStore.h"
#include "db/MedicationStore.h"
#include "db/ReminderStore.h"
#include "db/TreatmentStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "text/strings/RemindersStrings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

// Fills four dialogs with sample data and hands them one by one to Screenshots, which is asked
// first whether pictures are wanted. The dialogs are built against a single DialogFixture, so rows
// stored for an earlier picture are still in the database for a later one. Two dialogs are filled
// by hand as new records; the other two load records that were first written through the stores.
// The clock is fixed before the first dialog is made, so that days taken from it do not change
// from run to run.
class TestMedicationScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

private Q_SLOTS:
    // A skip in initTestCase() makes Qt Test leave out the class's test functions, so dialogs()
    // builds nothing when no pictures are wanted.
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    // The inner blocks end each dialog's life before the next one is built. A failing QVERIFY
    // returns from the whole function, so the pictures after it are not taken.
    void dialogs() {
        DialogFixture fixture;
        fixture.services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(14, 5, 9));
        Database& db = fixture.db();
        {
            MedicationWindow dialog(*app(), Services::get());
            dialog.NewMedication("pet-1", "");
            dialog.tf_Medication->setText("Vetmedin 5 mg");
            dialog.ta_Dosage->SetText("Half a tablet in the morning and in the evening, one hour "
                                      "before feeding.");
            dialog.ta_Note->SetText("Heart medication for life; check again in six months.");
            // Written in the current locale, 38.9 in English or 38,9 in German, because the field
            // is read back by that locale.
            dialog.tf_Costs->setText(QLocale().toString(38.9));
            // setText() moves no focus, so the handler that puts the amount into its display form
            // is called by hand.
            dialog.tf_Costs_LostFocus();
            // click() acts as the user does and emits clicked(), which setChecked() would not.
            dialog.cb_Permanent->click();
            QVERIFY(m_shots.showAndSave(dialog, "medication_longterm"));
        }
        {
            const QString vet = ListData::insert(db, "people",
                                                 {{"salutation", "Dr."},
                                                  {"title", "med. vet."},
                                                  {"firstname", "Eva"},
                                                  {"lastname", "Roth"},
                                                  {"street", "Hauptstraße 12"},
                                                  {"zip", "10115"},
                                                  {"city", "Berlin"}});
            TreatmentStore::Treatment t;
            t.guid = Guid::make();
            t.petGuid = "pet-1";
            t.peopleGuid = vet;
            t.costs = 1234.5;
            t.date = "2025-06-28";
            t.reminder = "2025-07-12";
            t.diagnosis = "Otitis externa, left ear";
            t.treatment = "Ear cleaned and flushed; swab taken for the laboratory.";
            t.result = "Less scratching after two days.";
            t.medication = "Ear drops twice a day";
            t.note = "Check again in two weeks.";
            TreatmentStore(db).insert(t, true);
            // Start, end and name of three rows; the second takes the store's long-term end in
            // place of a real day.
            const QList<QStringList> meds{
                {"2025-06-28", "2025-07-05", "Otomax ear drops"},
                {"2025-06-28", MedicationStore::longTermEnd(), "Omega-3 oil"},
                {"2025-06-30", "2025-07-02", "Metacam 1.5 mg/ml"}};
            for (const QStringList& m : meds) {
                MedicationStore::Medication row;
                row.guid = Guid::make();
                row.petGuid = "pet-1";
                row.treatmentGuid = t.guid;
                row.dateStart = m[0];
                row.dateEnd = m[1];
                row.medication = m[2];
                MedicationStore(db).insert(row);
            }
            // Tied to the treatment by its GUID and the table name; the content is filler, 204800
            // bytes or 200 KB.
            AttachmentStore(db).insert({Guid::make(), t.guid, "treatment", "Laboratory report.pdf",
                                        QByteArray(204800, 'x'), "2025-06-30 14:05:09"});
            TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
            QVERIFY(dialog.EditTreatment(t.guid));
            QVERIFY(m_shots.showAndSave(dialog, "treatment"));
        }
        {
            ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
            dialog.NewReminder("pet", "pet-1", "Bello\n2024-001");
            QVERIFY(choose(*dialog.pm_Interval, Strings::kReminder_Monthly()));
            dialog.tf_Count->setText("5");
            dialog.ta_Description->SetText("Worming tablet, one per 10 kg.");
            QVERIFY(m_shots.showAndSave(dialog, "reminder_series"));
        }
        {
            ReminderStore::Reminder r;
            r.description = "Call Mrs Meyer about the home visit.";
            r.interval = Strings::kReminder_Weekly();
            // The list is one string with a line per entry; value(1) is the second and would give
            // an empty string, not a crash, if there were none.
            r.priority = Strings::kList_Priority().split('\n').value(1);
            r.ref = "Meyer, Anna";
            r.tabname = "people";
            r.tabGuid = "person-1";
            // One day is passed, so the first GUID returned is the reminder to open; constFirst()
            // needs a list that is not empty.
            const QString guid =
                ReminderStore(db).insertSeries(r, {"2025-07-01 08:30:00"}).constFirst();
            ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
            QVERIFY(dialog.EditReminder(guid));
            QVERIFY(m_shots.showAndSave(dialog, "reminder_stored"));
        }
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestMedicationScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_medication_screens.moc"
