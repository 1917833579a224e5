// The treatment dialog: its three writes (a new treatment with or without a
// reminder day, a stored one), costs that cannot be read, the vet (picked,
// cancelled, removed, a person gone), going to the vet's page with the
// question about unsaved edits, the medications of the treatment (only its
// own, sorted by day with long-term ones first, added, opened and deleted
// with their files) and the view-only state.

#include "DialogFixture.h"
#include "RecordingDialogs.h"

#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "db/AttachmentStore.h"
#include "db/MedicationStore.h"
#include "db/TreatmentStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/TreatmentWindow.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <memory>

namespace {

// The time that init() gives the services as "now". A new treatment must take its day from here,
// which is why the tests expect 2025-06-30 both in the date field and in the stored row.
const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

} // namespace

// Runs the treatment dialog against a database, services and a dialog factory that the tests
// control. A slot sets up rows, opens the dialog with NewTreatment or EditTreatment, works its
// widgets and then reads the database again, so that a write is proved by the row and not by the
// dialog's own fields. Messages, alerts and beeps collect in services(), calls for other dialogs
// in m_dialogs. Database errors come from a tracer that throws on a chosen statement.
class TestTreatmentWindow : public QObject {
    Q_OBJECT

private:
    // Made by init() and dropped by cleanup(); db() and services() dereference it, so they can be
    // used only between the two.
    std::unique_ptr<DialogFixture> m_fixture;
    // Answers the dialog's calls for other dialogs and keeps their method and arguments in
    // `calls`. pickAnswers holds what a person pick returns, and whileOpen runs during a call, as
    // if the user worked in the opened dialog.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // A column name cannot be bound as a parameter, so it is put into the statement as text; pass
    // literals only. The QVariant is returned as it is, because callers must tell NULL from ''.
    QVariant column(const QString& name, const QString& guid) {
        return db()
            .select(QStringLiteral("SELECT %1 AS v FROM treatment WHERE GUID = ?").arg(name),
                    {guid})
            .value(0, QStringLiteral("v"));
    }
    // The statement has to name its result n, as in "SELECT COUNT(*) AS n FROM treatment", since
    // the value is read by that name.
    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(0, QStringLiteral("n"));
    }
    // Returns the GUID of the new person. The values make up the address that theVetIsPicked
    // compares line by line, so changing one here changes the text expected there.
    QString vet(const QString& first = "Eva") {
        return ListData::insert(db(), "people",
                                {{"salutation", "Dr."},
                                 {"firstname", first},
                                 {"lastname", "Roth"},
                                 {"street", "Hauptstr. 1"},
                                 {"zip", "10115"},
                                 {"city", "Berlin"}});
    }
    // A stored treatment of pet-1 (with the vet `people`), made by the dialog.
    QString stored(const QString& people = {}) {
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewTreatment("pet-1");
        // A new treatment starts with Save disabled, and click() on a disabled button does
        // nothing; this edit is what lets the save below happen.
        dialog.tf_Diagnosis->setText("Otitis");
        // Set directly instead of picked, so a GUID without any person behind it can be stored
        // too.
        dialog.mCurrentPeopleGUID = people;
        dialog.pb_Save->click();
        return dialog.mCurrentTreatmentGUID;
    }
    // Writes the row through the store, past the medication dialog. The days are ISO text, and
    // `treatment` may be empty for a medication that belongs to none.
    QString medication(const QString& pet, const QString& treatment, const QString& start,
                       const QString& end, const QString& name) {
        MedicationStore::Medication m;
        m.guid = Guid::make();
        m.petGuid = pet;
        m.treatmentGuid = treatment;
        m.dateStart = start;
        m.dateEnd = end;
        m.medication = name;
        MedicationStore(db()).insert(m);
        return m.guid;
    }
    // Column 2 holds the medication's name; columns 0 and 1 hold the first and the last day. The
    // names in row order are enough to check both the selection of rows and the sorting.
    static QStringList names(const myListBox& list) {
        QStringList rows;
        for (int row = 0; row < list.RowCount(); ++row)
            rows.append(list.Cell(row, 2));
        return rows;
    }
    // isHidden() tells whether a widget itself was hidden and also works for a dialog that was
    // never shown; isVisible() would be false for the whole form until then.
    static bool vetShown(const TreatmentWindow& d) {
        return d.pb_VetFind->isHidden() && !d.pb_VetX->isHidden() && !d.pb_VetForward->isHidden() &&
               !d.lbl_VetInfo->isHidden();
    }
    // Not merely the negation of vetShown: a form where only some of the four widgets have
    // switched satisfies neither.
    static bool noVetShown(const TreatmentWindow& d) {
        return !d.pb_VetFind->isHidden() && d.pb_VetX->isHidden() && d.pb_VetForward->isHidden() &&
               d.lbl_VetInfo->isHidden();
    }

private Q_SLOTS:
    void init() {
        // Costs and days are read and written by locale. With US English "1,234.5" is 1234.5 and
        // the empty costs field shows "0.00", whatever the machine is set to.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fixture = std::make_unique<DialogFixture>();
        m_dialogs = std::make_unique<RecordingDialogs>();
        services().fixedNow = kNow;
    }
    void cleanup() {
        // A failed check leaves its slot at once, before that slot takes its own tracer away.
        // Clearing it here keeps a throwing tracer from breaking the following tests.
        Database::setTracer({});
        m_dialogs.reset();
        m_fixture.reset();
    }

    void aNewTreatment() {
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QCOMPARE(dialog.windowTitle(), Strings::kTreatment());
        QCOMPARE(dialog.tf_Costs->text(), "0.00");
        QCOMPARE(dialog.lbl_Vet->text(), Strings::kTreatment_Vet());
        dialog.NewTreatment("pet-1");
        QCOMPARE(dialog.dc_TreatmentDate->Date(), kNow.date());
        QVERIFY(!dialog.dc_Reminder->Checked());
        QVERIFY(dialog.mNew);
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(noVetShown(dialog));
        QCOMPARE(dialog.lb_Medication->RowCount(), 0);
        // The GUID is given out by NewTreatment and not by the save, because medications and files
        // can be attached to a treatment that has no row yet. Two dialogs must therefore never
        // share one.
        TreatmentWindow other(*app(), Services::get(), DialogFactory::get());
        other.NewTreatment("pet-1");
        QVERIFY(other.mCurrentTreatmentGUID != dialog.mCurrentTreatmentGUID);
    }

    // A: new with a reminder day; B: new without (NULL); C: stored, the day
    // taken away (''). No vet is '' in every case.
    void theThreeWrites_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("withReminder");
        QTest::addColumn<QVariant>("reminder");
        // A null QVariant stands for NULL in the column and QVariant("") for an empty text. "New
        // without" expects the first and "stored without" the second.
        QTest::newRow("A: new with a reminder") << true << true << QVariant("2025-09-30");
        QTest::newRow("B: new without") << true << false << QVariant();
        QTest::newRow("C: stored without") << false << false << QVariant("");
        QTest::newRow("C: stored with") << false << true << QVariant("2025-09-30");
    }
    void theThreeWrites() {
        QFETCH(bool, isNew);
        QFETCH(bool, withReminder);
        QFETCH(QVariant, reminder);
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        if (isNew) {
            dialog.NewTreatment("pet-1");
        } else {
            TreatmentStore::Treatment t;
            t.guid = Guid::make();
            t.petGuid = "pet-1";
            t.date = "2025-06-01";
            // The stored treatment starts with a reminder, so that the "stored without" row really
            // has one to take away.
            t.reminder = "2025-07-01";
            TreatmentStore(db()).insert(t, true);
            QVERIFY(dialog.EditTreatment(t.guid));
            QVERIFY(dialog.dc_Reminder->Checked());
            QCOMPARE(dialog.dc_Reminder->Date(), QDate(2025, 7, 1));
            // Runs for both stored rows. "Stored without" saves in this state, while "stored with"
            // gets 2025-09-30 below in place of 2025-07-01.
            dialog.dc_Reminder->SetNoDate();
        }
        if (withReminder)
            dialog.dc_Reminder->SetDate(QDate(2025, 9, 30));
        dialog.tf_Diagnosis->setText("Otitis");
        dialog.ta_Treatment->SetText("cleaned");
        dialog.ta_Result->SetText("better");
        dialog.ta_Medication->SetText("drops");
        dialog.ta_Note->SetText("left ear");
        dialog.tf_Costs->setText("1,234.5");
        dialog.pb_Save->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString guid = dialog.mCurrentTreatmentGUID;
        // Compared as NULL or not first, because toString() gives an empty string for NULL as well
        // and would hide the difference from ''.
        QCOMPARE(column("reminder", guid).isNull(), reminder.isNull());
        if (!reminder.isNull())
            QCOMPARE(column("reminder", guid).toString(), reminder.toString());
        QVERIFY(!column("people_GUID", guid).isNull());
        QCOMPARE(column("people_GUID", guid).toString(), "");
        const auto row = TreatmentStore(db()).get(guid);
        QCOMPARE(row->petGuid, "pet-1");
        QCOMPARE(row->costs, 1234.5);
        // A new treatment takes the day of kNow; a stored one keeps its own day through the save.
        QCOMPARE(row->date, isNew ? "2025-06-30" : "2025-06-01");
        QCOMPARE(row->diagnosis, "Otitis");
        QCOMPARE(row->treatment, "cleaned");
        QCOMPARE(row->result, "better");
        QCOMPARE(row->medication, "drops");
        QCOMPARE(row->note, "left ear");
        // Saving a stored treatment has to change its row; a second insert would make this 2.
        QCOMPARE(count("SELECT COUNT(*) AS n FROM treatment"), 1);
    }

    void unreadableCostsAreNotSaved() {
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewTreatment("pet-1");
        // Not a number to the dialog, so the save stops with one message and one beep, and no row
        // is written.
        dialog.tf_Costs->setText("1-2");
        // Shown without exec(), since isVisible() is what tells below whether Save closed the
        // dialog.
        dialog.show();
        dialog.pb_Save->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(services().messages, QStringList{Strings::kError_Costs()});
        QCOMPARE(services().beeps, 1);
        QCOMPARE(count("SELECT COUNT(*) AS n FROM treatment"), 0);
        // The same dialog can be saved once the costs are readable. Text after the number is
        // ignored, so this is stored as 12.0.
        dialog.tf_Costs->setText("12 EUR");
        dialog.pb_Save->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TreatmentStore(db()).get(dialog.mCurrentTreatmentGUID)->costs, 12.0);
    }

    void aMissingTreatmentOpensNoDialog() {
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        // EditTreatment reports the missing row itself and returns false; the caller only has to
        // leave the dialog unopened.
        QVERIFY(!dialog.EditTreatment("gone"));
        QCOMPARE(services().messages, QStringList{Strings::kError_RowGone()});
    }

    // ------------------------------------------------------------ the vet

    void theVetIsPicked() {
        const QString person = vet();
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewTreatment("pet-1");
        // Cancelled: nothing changes.
        dialog.pb_VetFind->click();
        // pickAnswers is still empty at this point, which the dialog receives as a cancelled pick.
        QCOMPARE(m_dialogs->calls.last().method, "pickPerson");
        QCOMPARE(m_dialogs->calls.last().arguments, QStringList{Strings::kPeople_Vet()});
        QVERIFY(dialog.mCurrentPeopleGUID.isEmpty());
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(noVetShown(dialog));
        // Picked: the four lines, no title, Save enabled.
        m_dialogs->pickAnswers = {person};
        dialog.pb_VetFind->click();
        QCOMPARE(dialog.mCurrentPeopleGUID, person);
        // Salutation, name, street and town each take a line. The blank after "Dr." is part of the
        // expected text.
        QCOMPARE(dialog.lbl_Vet->text(), "Dr. \nEva Roth\nHauptstr. 1\n10115 Berlin");
        QVERIFY(dialog.pb_Save->isEnabled());
        QVERIFY(vetShown(dialog));
        dialog.pb_Save->click();
        QCOMPARE(column("people_GUID", dialog.mCurrentTreatmentGUID).toString(), person);
    }

    // A person deleted meanwhile is not taken.
    void aVanishedPersonIsNotTaken() {
        const QString before = vet();
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(stored(before)));
        // Find is hidden while a vet is shown, so the stored vet is removed first. That also
        // empties mCurrentPeopleGUID, and the check at the end then shows that "gone" was not
        // written into it.
        dialog.pb_VetX->click();
        m_dialogs->pickAnswers = {"gone"};
        dialog.pb_VetFind->click();
        QCOMPARE(services().messages, QStringList{Strings::kError_RowGone()});
        QVERIFY(dialog.mCurrentPeopleGUID.isEmpty());
        QVERIFY(noVetShown(dialog));
    }

    void theVetIsRemoved() {
        const QString guid = stored(vet());
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(guid));
        QVERIFY(vetShown(dialog));
        // Loading a treatment must not count as an edit. Save is off here, so its being on further
        // down comes from removing the vet.
        QVERIFY(!dialog.pb_Save->isEnabled());
        dialog.pb_VetX->click();
        // After a removal the label is empty, whereas a new treatment or one whose vet is missing
        // shows kTreatment_Vet.
        QCOMPARE(dialog.lbl_Vet->text(), "");
        QVERIFY(noVetShown(dialog));
        QVERIFY(dialog.pb_Save->isEnabled());
        dialog.pb_Save->click();
        QVERIFY(!column("people_GUID", guid).isNull());
        QCOMPARE(column("people_GUID", guid).toString(), "");
    }

    // A stored vet whose person is gone shows as none; the GUID stays.
    void aStoredVetWhosePersonIsGone() {
        const QString guid = stored("gone-person");
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(guid));
        QVERIFY(noVetShown(dialog));
        QCOMPARE(dialog.lbl_Vet->text(), Strings::kTreatment_Vet());
        QCOMPARE(dialog.mCurrentPeopleGUID, "gone-person");
        // An edit that has nothing to do with the vet, made to enable Save. Storing it must not
        // replace the GUID of the missing person with ''.
        dialog.ta_Note->SetText("x");
        dialog.pb_Save->click();
        QCOMPARE(column("people_GUID", guid).toString(), "gone-person");
    }

    // Going to the vet: asked when Save is enabled; goes on after a
    // successful save or "Don't save" (a new treatment's files then go).
    void goingToTheVet_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<bool>("failSave");
        QTest::addColumn<bool>("goes");
        QTest::addColumn<bool>("storedAfter");
        QTest::addColumn<bool>("filesKept");
        // Save is off after loading, so there is nothing to ask and the dialog closes straight
        // away.
        QTest::newRow("stored, unchanged: not asked")
            << false << -1 << false << true << true << true;
        QTest::newRow("new, Save")
            << true << int(Services::Action) << false << true << true << true;
        // The failed save keeps the dialog open with no row written, and the file stays because
        // the treatment can still be saved.
        QTest::newRow("new, Save fails")
            << true << int(Services::Action) << true << false << false << true;
        // No treatment row will ever own the file, so it goes together with the discarded
        // treatment. In the stored row further down, the same answer drops only the edit, and both
        // the treatment and its file remain.
        QTest::newRow("new, Don't save")
            << true << int(Services::Alternate) << false << true << false << false;
        QTest::newRow("new, Cancel")
            << true << int(Services::Cancel) << false << false << false << true;
        QTest::newRow("stored, Don't save")
            << false << int(Services::Alternate) << false << true << true << true;
    }
    // Works the button that leads to the vet's page under the conditions of one data row.
    // Afterwards it checks the question, whether the dialog closed, which person it wants shown,
    // and what is left in the database.
    void goingToTheVet() {
        QFETCH(bool, isNew);
        QFETCH(int, answer);
        QFETCH(bool, failSave);
        QFETCH(bool, goes);
        QFETCH(bool, storedAfter);
        QFETCH(bool, filesKept);
        const QString person = vet();
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        if (isNew) {
            dialog.NewTreatment("pet-1");
            m_dialogs->pickAnswers = {person};
            // Picking does two things needed here: it brings up the forward button and, as a
            // change, enables Save, so a new treatment is asked about without a further edit.
            dialog.pb_VetFind->click();
        } else {
            QVERIFY(dialog.EditTreatment(stored(person)));
        }
        // A stored treatment is edited only in the rows that expect the question.
        if (!isNew && answer >= 0)
            dialog.ta_Note->SetText("edited");
        const QString guid = dialog.mCurrentTreatmentGUID;
        // The file hangs on the treatment's GUID alone, so it can be stored while a new treatment
        // has no row yet.
        AttachmentStore(db()).insert(
            {Guid::make(), guid, "treatment", "a.pdf", "bytes", "2025-06-30 10:00:00"});
        if (answer >= 0)
            services().answers = {answer};
        // Only the insert of the treatment fails; other statements pass. It matches the start of
        // the SQL text, so a statement written differently would no longer be caught.
        if (failSave)
            Database::setTracer([](const QString& sql) {
                if (sql.startsWith("INSERT INTO treatment"))
                    throw DatabaseError(13, "database or disk is full");
            });
        dialog.show();
        dialog.pb_VetForward->click();
        // Removed before the checks, which read the same database.
        Database::setTracer({});
        QCOMPARE(services().alerts.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(services().alerts[0].text, Strings::kUnsaved_Warning());
            QCOMPARE(services().alerts[0].buttons,
                     (QStringList{Strings::kSave(), Strings::kCancel(), Strings::kNoSave()}));
        }
        QCOMPARE(!dialog.isVisible(), goes);
        // The person's GUID is handed out only when the dialog really closes. After Cancel or a
        // failed save it stays empty, so nobody is sent to the page.
        QCOMPARE(dialog.goToPeopleGUID(), goes ? person : QString());
        QCOMPARE(bool(TreatmentStore(db()).get(guid)), storedAfter);
        QCOMPARE(count("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?", {guid}),
                 filesKept ? 1 : 0);
    }

    // ------------------------------------------------------------ medications

    // Only this treatment's medications of this animal, in the order stored;
    // a long-term end reads as such and sorts first going up.
    void theMedicationsOfTheTreatment() {
        const QString guid = stored();
        // Stored in the order B, A, C, which is not the order of the days, so an unsorted list can
        // be told from a sorted one.
        medication("pet-1", guid, "2025-06-10", "2025-06-20", "B");
        medication("pet-1", guid, "2025-05-01", MedicationStore::longTermEnd(), "A");
        medication("pet-1", guid, "2025-06-01", "2025-06-05", "C");
        // These three each miss on one point: another treatment, no treatment, and the right
        // treatment with another animal. The last shows that the animal is checked as well as the
        // treatment.
        medication("pet-1", "other", "2025-06-01", "2025-06-05", "other treatment");
        medication("pet-1", "", "2025-06-01", "2025-06-05", "no treatment");
        medication("pet-2", guid, "2025-06-01", "2025-06-05", "other animal");
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(guid));
        myListBox& list = *dialog.lb_Medication;
        QCOMPARE(names(list), (QStringList{"B", "A", "C"}));
        QCOMPARE(list.Cell(1, 1), Strings::kMedication_Permanent());
        QCOMPARE(list.Cell(0, 0), QLocale().toString(QDate(2025, 6, 10), QLocale::ShortFormat));
        QCOMPARE(list.ListIndex(), -1);
        // Column 1 is the last day. Going up gives A (long-term), C (June 5), B (June 20). Sorting
        // by the shown US text would put 6/20 before 6/5 and so B before C, which means the order
        // has to come from the day itself.
        list.setHeadingIndex(1);
        list.setSortDirection(Qt::AscendingOrder);
        list.Sort();
        QCOMPARE(names(list), (QStringList{"A", "C", "B"}));
        list.setSortDirection(Qt::DescendingOrder);
        list.Sort();
        QCOMPARE(names(list), (QStringList{"B", "C", "A"}));
        // By first day the order is A (May 1), C (June 1), B (June 10). The long-term end plays no
        // part in this column.
        list.setHeadingIndex(0);
        list.setSortDirection(Qt::AscendingOrder);
        list.Sort();
        QCOMPARE(names(list), (QStringList{"A", "C", "B"}));
    }

    void addingAndOpeningGoThroughTheFactory() {
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewTreatment("pet-1");
        const QString treatment = dialog.mCurrentTreatmentGUID;
        // The medication dialog stores a row while it is open.
        m_dialogs->whileOpen = [&](const RecordingDialogs::Call& call) {
            if (call.method == "newMedication")
                medication(call.arguments[0], call.arguments[1], "2025-06-30", "2025-07-01", "New");
        };
        // Segment 0 adds and segment 1 removes. The treatment has not been saved yet, but its GUID
        // is already passed to the medication dialog.
        dialog.sg_Medication_Pressed(0);
        QCOMPARE(m_dialogs->calls.last().method, "newMedication");
        QCOMPARE(m_dialogs->calls.last().arguments, (QStringList{"pet-1", treatment}));
        // The row was written behind the dialog's back, so seeing it here proves that the list is
        // read again after the medication dialog returns.
        QCOMPARE(names(*dialog.lb_Medication), QStringList{"New"});
        m_dialogs->whileOpen = {};
        // The row's tag carries the medication's GUID, which is what editMedication must receive.
        const QString row = dialog.lb_Medication->RowTag(0).toString();
        emit dialog.lb_Medication->openRequested(0);
        QCOMPARE(m_dialogs->calls.last().method, "editMedication");
        QCOMPARE(m_dialogs->calls.last().arguments, QStringList{row});
        QCOMPARE(dialog.lb_Medication->ListIndex(), -1);
        // Cancelled without saving the treatment: the medication stays.
        dialog.pb_Cancel->click();
        // Medications are stored by their own dialog and do not wait for the treatment's save, so
        // cancelling the treatment does not take them back.
        QVERIFY(MedicationStore(db()).get(row));
    }

    // "-" asks first; Delete takes the medication and its files.
    void removingAMedication_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("cancelled") << int(Services::Cancel) << false;
        QTest::newRow("deleted") << int(Services::Action) << false;
        QTest::newRow("refused") << int(Services::Action) << true;
    }
    void removingAMedication() {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        const QString guid = stored();
        const QString m = medication("pet-1", guid, "2025-06-10", "2025-06-20", "B");
        AttachmentStore(db()).insert(
            {Guid::make(), m, "medication", "a.pdf", "bytes", "2025-06-30 10:00:00"});
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(guid));
        dialog.sg_Medication_Pressed(1); // nothing selected: nothing
        QCOMPARE(services().alerts.size(), 0);
        // Selecting a row sets mCurrentMedicationGUID and enables the "-" segment; the removal
        // works on that GUID.
        dialog.lb_Medication->setListIndex(0);
        QCOMPARE(dialog.mCurrentMedicationGUID, m);
        QVERIFY(dialog.sg_Medication->SegmentEnabled(1));
        services().answers = {answer};
        // The statement for the files fails although the deletion was confirmed. The medication
        // has to survive as well, so that neither is left without the other.
        if (refused)
            Database::setTracer([](const QString& sql) {
                if (sql.startsWith("DELETE FROM files"))
                    throw DatabaseError(13, "database or disk is full");
            });
        dialog.sg_Medication_Pressed(1);
        Database::setTracer({});
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(services().alerts[0].text, Strings::kDelete_Warning());
        // Only a confirmed deletion that the database carries out removes anything. For "deleted"
        // this is true and expects no medication, 0 files and 0 rows; for "cancelled" and
        // "refused" it is false and expects the medication, 1 file and 1 row.
        const bool gone = answer == Services::Action && !refused;
        QCOMPARE(bool(MedicationStore(db()).get(m)), !gone);
        QCOMPARE(count("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?", {m}), gone ? 0 : 1);
        QCOMPARE(dialog.lb_Medication->RowCount(), gone ? 0 : 1);
        if (refused)
            QCOMPARE(services().messages,
                     QStringList{"Error deleting medication: database or disk is full"});
        // After a cancelled or refused deletion the row stays selected, so "-" can be pressed
        // again at once.
        if (!gone)
            QCOMPARE(dialog.lb_Medication->ListIndex(), 0);
    }

    void aListThatCannotBeReadIsEmptied() {
        const QString guid = stored();
        medication("pet-1", guid, "2025-06-10", "2025-06-20", "B");
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(guid));
        QCOMPARE(dialog.lb_Medication->RowCount(), 1);
        // Set after the first load, so that the list already holds a row when reading fails. The
        // text must match the start of the list's query: if its first columns change, nothing is
        // thrown here. cleanup() takes the tracer away.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith("SELECT GUID, date_start"))
                throw DatabaseError(11, "database disk image is malformed");
        });
        dialog.LoadMedication();
        // The old row must not stay, as it would pass for the current state of a database that
        // could not be read.
        QCOMPARE(dialog.lb_Medication->RowCount(), 0);
        QCOMPARE(services().messages, QStringList{"database disk image is malformed"});
    }

    void viewOnly() {
        const QString guid = stored(vet());
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditTreatment(guid));
        // Called after EditTreatment, on a treatment with a vet, so the buttons checked below had
        // been set for a vet before.
        dialog.ReadOnly();
        QVERIFY(dialog.tf_Diagnosis->isReadOnly());
        QVERIFY(dialog.ta_Treatment->isReadOnly());
        QVERIFY(dialog.tf_Costs->isReadOnly());
        QVERIFY(!dialog.dc_TreatmentDate->isEnabled());
        QVERIFY(!dialog.lb_Medication->isEnabled());
        QVERIFY(!dialog.sg_Medication->isEnabled()); // no new medication either
        QVERIFY(!dialog.mPanel->cb_Attachment->isEnabled());
        QVERIFY(dialog.pb_VetFind->isHidden());
        QVERIFY(dialog.pb_VetX->isHidden());
        // Hidden although a vet is stored: going to the vet's page is not offered in this state
        // either.
        QVERIFY(dialog.pb_VetForward->isHidden());
        // A read-only field still takes text set by code, and in the normal state such a change
        // enables Save. Here Save has to stay off.
        dialog.ta_Note->SetText("typed by code");
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(dialog.pb_Cancel->isEnabled());
    }

    void theTreatmentIsNotInTheWindowsMenu() {
        TreatmentWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(!app()->openWindows().contains(&dialog));
    }
};

// Written out instead of QTEST_MAIN, which would create a plain Qt application: the dialogs are
// built on app() and need an App. It is made before the test object and outlives the run.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestTreatmentWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_treatment_window.moc"
