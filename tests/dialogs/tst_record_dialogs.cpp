// The diary, test and vaccination dialogs: how a new and a stored record
// open, the first change enabling Save, writes the database refuses (the
// dialog stays, a new record retries under its GUID), rows gone meanwhile,
// stored dates kept as they were, the vaccination's check with its marks,
// the view-only state, the Windows menu's commands and entry, File ▸ Close,
// and what the hosts of the file panel owe it: the files of a record never
// saved go with any close that does not save.

#include "DialogFixture.h"
#include "Patience.h"
#include "TestFiles.h"

#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "db/AttachmentStore.h"
#include "db/DiaryStore.h"
#include "db/TestStore.h"
#include "db/VaccinationStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

namespace {

// Takes the diary, test, vaccination, medication and treatment dialogs through opening, changing,
// saving and leaving, and reads the tables to see what was really written. Many cases are data
// driven: a row names a kind, record() builds that dialog behind a set of callbacks, and one test
// body serves them all. Failed writes are staged by refuse(), which throws from the database
// tracer; the tracer is static, so it must be cleared before a retry and after each test. Messages
// and beeps are collected by the fake services, whose clock init() sets to this instant.
const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

// Makes the next statement that starts with `prefix` fail as a full disk.
void refuse(const QString& prefix) {
    // Stays in force for each statement with this prefix until another tracer is set, so a test
    // that retries has to call setTracer({}) first. The prefix is captured by value because the
    // tracer outlives this call.
    Database::setTracer([prefix](const QString& sql) {
        // The match is exact and case sensitive, so a prefix such as "UPDATE diary" must be
        // spelled as the stores write it; otherwise the statement passes and the test sees no
        // failure.
        if (sql.startsWith(prefix))
            throw DatabaseError(13, QStringLiteral("database or disk is full"));
    });
}

// Accepts exactly 32 hexadecimal digits in either case, without hyphens or braces, so a key such
// as "pet-1" does not pass.
bool isGuid(const QString& text) {
    // Static, so the pattern is compiled once and shared by all calls.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(text).hasMatch();
}

// One of the dialogs behind one face, for the cases all of them share.
struct Record {
    // Owns the dialog. The callbacks below hold a plain pointer to it, so they may be called after
    // it is hidden but not after this is destroyed.
    std::unique_ptr<RecordDialog> dialog;
    // Put into SQL text by the tests, and also the word the error messages are expected to name.
    QString table;
    // Reads the dialog's member at each call, so it gives a useful value only after makeNew() or
    // edit().
    std::function<QString()> guid;
    std::function<bool()> isNew;
    std::function<void(const QString&)> makeNew;
    // False when no row has this key; the dialog must not be shown then.
    std::function<bool(const QString&)> edit;
    // Fills what the record needs to pass its checks.
    std::function<void()> fill;
    // Changes one field to a value no other case writes.
    std::function<void()> change;
    // Stays null for the diary, which has no file panel, so shared cases test it before use.
    AttachmentPanel* panel = nullptr;
};

// Builds the dialog named by `kind` and binds its own member names to the common callbacks. A name
// that matches no branch ends up as a vaccination, so a mistyped kind does not fail here.
Record record(const QString& kind) {
    Record r;
    if (kind == "diary") {
        // The typed pointer is kept for the callbacks, which need members the base class lacks;
        // ownership passes to the record on the next line.
        auto* d = new DiaryWindow(*app(), Services::get());
        r.dialog.reset(d);
        r.table = "diary";
        r.guid = [d] { return d->mCurrentDiaryGUID; };
        r.isNew = [d] { return d->mNew; };
        r.makeNew = [d](const QString& pet) { d->NewDiary(pet); };
        r.edit = [d](const QString& guid) { return d->EditDiary(guid); };
        r.fill = [d] { d->ta_Entry->SetText("Ate well."); };
        // Writes the author and not the entry, so that the value differs from what fill() entered.
        r.change = [d] { d->tf_Author->setText("Changed"); };
    } else if (kind == "test") {
        auto* d = new TestWindow(*app(), Services::get());
        r.dialog.reset(d);
        r.table = "test";
        r.guid = [d] { return d->mCurrentTestGUID; };
        r.isNew = [d] { return d->mNew; };
        r.makeNew = [d](const QString& pet) { d->NewTest(pet); };
        r.edit = [d](const QString& guid) { return d->EditTest(guid); };
        r.fill = [d] { d->tf_Kind->setText("Blood count"); };
        r.change = [d] { d->tf_Kind->setText("Changed"); };
        r.panel = d->mPanel;
    } else if (kind == "medication") {
        auto* d = new MedicationWindow(*app(), Services::get());
        r.dialog.reset(d);
        r.table = "medication";
        r.guid = [d] { return d->mCurrentMedicationGUID; };
        r.isNew = [d] { return d->mNew; };
        // The second argument is left empty: these cases start a medication from the animal alone.
        r.makeNew = [d](const QString& pet) { d->NewMedication(pet, QString()); };
        r.edit = [d](const QString& guid) { return d->EditMedication(guid); };
        r.fill = [d] {
            d->tf_Medication->setText("Amoxicillin");
            d->ta_Dosage->SetText("twice a day");
        };
        r.change = [d] { d->ta_Note->SetText("Changed"); };
        r.panel = d->mPanel;
    } else if (kind == "treatment") {
        // Unlike the others, this dialog is also handed the dialog factory.
        auto* d = new TreatmentWindow(*app(), Services::get(), DialogFactory::get());
        r.dialog.reset(d);
        r.table = "treatment";
        r.guid = [d] { return d->mCurrentTreatmentGUID; };
        r.isNew = [d] { return d->mNew; };
        r.makeNew = [d](const QString& pet) { d->NewTreatment(pet); };
        r.edit = [d](const QString& guid) { return d->EditTreatment(guid); };
        r.fill = [d] { d->tf_Diagnosis->setText("Otitis"); };
        r.change = [d] { d->ta_Note->SetText("Changed"); };
        r.panel = d->mPanel;
    } else {
        auto* d = new VaccinationWindow(*app(), Services::get());
        r.dialog.reset(d);
        r.table = "vaccination";
        r.guid = [d] { return d->mCurrentVaccGUID; };
        r.isNew = [d] { return d->mNew; };
        r.makeNew = [d](const QString& pet) { d->NewVaccination(pet); };
        r.edit = [d](const QString& guid) { return d->EditVaccination(guid); };
        // Both fields are needed: a name of at least three characters and a set reminder, the two
        // things theVaccinationIsChecked() tests.
        r.fill = [d] {
            d->tf_Vaccination->setText("Rabies");
            d->dc_vacc_Reminder->SetDate(QDate(2026, 6, 30));
        };
        // Changes the note, so that name and reminder still pass the check when the record is
        // saved.
        r.change = [d] { d->ta_vacc_Note->SetText("Changed"); };
        r.panel = d->mPanel;
    }
    // The record is moved out, as its unique_ptr cannot be copied. The dialog itself stays where
    // it is on the heap, so the captured pointers remain valid.
    return r;
}

// Creates the "kind" column and its first rows. Without the diary the rows suit cases that need a
// file panel in every record.
void addKinds(bool withDiary = true) {
    QTest::addColumn<QString>("kind");
    if (withDiary)
        QTest::newRow("diary") << "diary";
    QTest::newRow("test") << "test";
    QTest::newRow("vaccination") << "vaccination";
}

// The medication and treatment dialogs, for the cases they share with the
// others (their sizes differ: not for the cases that measure).
void addMedicalKinds() {
    // Adds rows only. The column must exist already, so addKinds() has to be called before this.
    QTest::newRow("medication") << "medication";
    QTest::newRow("treatment") << "treatment";
}

} // namespace

// Holds the fixture and the helpers the cases share. The helpers stand outside the slots section
// because Qt Test runs private slots as tests; a slot whose name ends in _data feeds rows to the
// one named like it.
class TestRecordDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    // Valid only between init() and cleanup(), as is services() below.
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // The statement has to name its count column n, and only the first row is read.
    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(0, QStringLiteral("n"));
    }
    // The table name is put into the text because a placeholder can stand only for a value; the
    // GUID is bound.
    qint64 rows(const QString& table, const QString& guid) {
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE GUID = ?").arg(table),
                     {guid});
    }
    // Counts by GUID alone, whatever section the files were stored under.
    qint64 filesOf(const QString& guid) {
        return count("SELECT COUNT(*) AS n FROM files WHERE file_GUID = ?", {guid});
    }
    // Writes straight to the store, past the panel, so a panel already open does not list the
    // file.
    void attach(const QString& record, const QString& section, const QString& name) {
        AttachmentStore(db()).insert(
            {Guid::make(), record, section, name, "bytes", "2025-06-30 10:00:00"});
    }
    // A stored record of `kind`, made through its dialog.
    QString stored(const QString& kind) {
        // This dialog is destroyed on return, and callers open the row in a second one. A save
        // that failed is not reported here; it shows when the caller's edit() finds no row.
        Record r = record(kind);
        r.makeNew("pet-1");
        r.fill();
        r.dialog->pb_Save->click();
        return r.guid();
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        // Has to follow the line above, since services() reaches through the fixture.
        services().fixedNow = kNow;
    }
    void cleanup() {
        // A failed check leaves a test early and can leave its refusing tracer behind. Cleared
        // first, it can disturb neither the teardown nor the next test.
        Database::setTracer({});
        m_fixture.reset();
    }

    // ------------------------------------------------------------ opening

    void aNewDiaryEntry() {
        DiaryWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.windowTitle(), Strings::kDiary());
        dialog.NewDiary("pet-1");
        QCOMPARE(dialog.dc_Date->DateValue(), kNow.date());
        QCOMPARE(dialog.tf_Author->text(), QStringLiteral("Anna Meyer"));
        QCOMPARE(dialog.ta_Entry->Text(), QString());
        // The window is not shown yet, so this reads which child will take the focus and not which
        // one has it now.
        QCOMPARE(dialog.focusWidget(), dialog.ta_Entry);
        QVERIFY(dialog.mNew);
        QVERIFY(isGuid(dialog.mCurrentDiaryGUID));
        QCOMPARE(dialog.mCurrentPetGUID, QStringLiteral("pet-1"));
        QVERIFY(!dialog.pb_Save->isEnabled());
        // Saved as typed, at the time of opening, empty texts included.
        dialog.tf_Author->clear();
        // Clearing the author was the change that enabled Save; without it this click would do
        // nothing, as a disabled button ignores click().
        dialog.pb_Save->click();
        const std::optional<DiaryStore::Entry> entry =
            DiaryStore(db()).get(dialog.mCurrentDiaryGUID);
        QVERIFY(entry.has_value());
        QCOMPARE(entry->date, QStringLiteral("2025-06-30 14:05:09"));
        QCOMPARE(entry->author, QString());
        QCOMPARE(entry->entry, QString());
        QCOMPARE(entry->petGuid, QStringLiteral("pet-1"));
    }

    void aNewTestAndVaccination() {
        TestWindow test(*app(), Services::get());
        QCOMPARE(test.windowTitle(), Strings::kTest());
        test.NewTest("pet-1");
        QCOMPARE(test.dc_TestDate->DateValue(), kNow.date());
        QCOMPARE(test.focusWidget(), test.tf_Kind);
        QVERIFY(test.mNew && isGuid(test.mCurrentTestGUID));
        QVERIFY(!test.pb_Save->isEnabled());
        QVERIFY(!test.mPanel->cb_Attachment->isChecked());
        // The width with the file panel closed; with the panel open the dialog is 926 wide, as
        // standardSizeWithThePanelOpen() measures.
        QCOMPARE(test.width(), 600);

        VaccinationWindow vaccination(*app(), Services::get());
        QCOMPARE(vaccination.windowTitle(), Strings::kVaccination());
        vaccination.NewVaccination("pet-1");
        QCOMPARE(vaccination.dc_vacc_Date->Date(), kNow.date());
        // The reminder waits for the user; the day of the vaccination cannot
        // be emptied.
        QVERIFY(!vaccination.dc_vacc_Reminder->Checked());
        // An attempt to untick the day must have no effect, so Checked() is still true afterwards.
        vaccination.dc_vacc_Date->SetChecked(false);
        QVERIFY(vaccination.dc_vacc_Date->Checked());
        QCOMPARE(vaccination.focusWidget(), vaccination.tf_Vaccination);
        QVERIFY(vaccination.mNew && isGuid(vaccination.mCurrentVaccGUID));
        QVERIFY(!vaccination.pb_Save->isEnabled());
        // Files are tied to their record by GUID alone, so two open dialogs must not share one.
        QVERIFY(test.mCurrentTestGUID != vaccination.mCurrentVaccGUID);
    }

    // A stored record shows its row with Save disabled; the test's day is
    // stored without a time, the diary's with the time it had.
    void aStoredRecordOpensAsStored() {
        // Written with plain SQL, so the case does not depend on the dialogs or stores to produce
        // the row it opens.
        db().execute("INSERT INTO diary (GUID, pet_GUID, author, date, entry) VALUES "
                     "('d1', 'pet-1', 'Tom', '2024-02-03 07:08:09', 'Line 1\nLine 2')");
        db().execute("INSERT INTO test (GUID, pet_GUID, date, kind, result) VALUES "
                     "('t1', 'pet-1', '2024-02-03', 'Urine', 'clear')");
        db().execute("INSERT INTO vaccination (GUID, pet_GUID, date, note, vaccination, reminder) "
                     "VALUES ('v1', 'pet-1', '2024-02-03', 'left', 'Rabies', '2025-02-03')");
        DiaryWindow diary(*app(), Services::get());
        QVERIFY(diary.EditDiary("d1"));
        QCOMPARE(diary.dc_Date->DateValue(), QDate(2024, 2, 3));
        QCOMPARE(diary.tf_Author->text(), QStringLiteral("Tom"));
        QCOMPARE(diary.ta_Entry->Text(), QStringLiteral("Line 1\nLine 2"));
        // Filling the fields from the row must not count as a change, or Save would be enabled at
        // once.
        QVERIFY(!diary.mNew && !diary.pb_Save->isEnabled());
        // Another day keeps the time of the entry.
        diary.dc_Date->SetDate(QDate(2024, 2, 5));
        diary.pb_Save->click();
        // The new day is joined to the stored time: 2024-02-05 with 07:08:09, and not with the
        // 14:05:09 of the fixed clock.
        QCOMPARE(DiaryStore(db()).get("d1")->date, QStringLiteral("2024-02-05 07:08:09"));

        TestWindow test(*app(), Services::get());
        QVERIFY(test.EditTest("t1"));
        QCOMPARE(test.dc_TestDate->DateValue(), QDate(2024, 2, 3));
        QCOMPARE(test.tf_Kind->text(), QStringLiteral("Urine"));
        QCOMPARE(test.ta_Result->Text(), QStringLiteral("clear"));
        QVERIFY(!test.mNew && !test.pb_Save->isEnabled());

        VaccinationWindow vaccination(*app(), Services::get());
        QVERIFY(vaccination.EditVaccination("v1"));
        QCOMPARE(vaccination.dc_vacc_Date->Date(), QDate(2024, 2, 3));
        // The stored reminder also ticks its control;
        // aStoredVaccinationWithoutReminderAsksForOne() shows the empty case.
        QCOMPARE(vaccination.dc_vacc_Reminder->Date(), QDate(2025, 2, 3));
        QCOMPARE(vaccination.tf_Vaccination->text(), QStringLiteral("Rabies"));
        QCOMPARE(vaccination.ta_vacc_Note->Text(), QStringLiteral("left"));
        QVERIFY(!vaccination.mNew && !vaccination.pb_Save->isEnabled());
    }

    // A key without a row: a message, and the caller shows no dialog.
    void aMissingRowOpensNoDialog_data() {
        addKinds();
        addMedicalKinds();
    }
    void aMissingRowOpensNoDialog() {
        QFETCH(QString, kind);
        Record r = record(kind);
        // A freshly made GUID matches no row.
        QVERIFY(!r.edit(Guid::make()));
        QCOMPARE(services().messages, QStringList{Strings::kError_RowGone()});
    }

    // A stored date that is empty or cannot be read still opens, and goes
    // back as it was unless the user sets another.
    void anUnreadableStoredDateIsKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("date");
        for (const char* kind : {"diary", "test", "vaccination"}) {
            // The kind goes into the row's name, since names have to differ for a single row to be
            // picked on the command line.
            QTest::addRow("%s, empty", kind) << kind << "";
            QTest::addRow("%s, not a date", kind) << kind << "soon";
        }
    }
    void anUnreadableStoredDateIsKept() {
        QFETCH(QString, kind);
        QFETCH(QString, date);
        // Inserted through the stores because the dialogs would not write such a date. The
        // vaccination gets a name and a reminder that pass its check, so that only the day is in
        // question.
        if (kind == "diary")
            DiaryStore(db()).insert({"g", "pet-1", "Tom", date, "e"});
        else if (kind == "test")
            TestStore(db()).insert({"g", "pet-1", date, "Urine", "r"});
        else
            VaccinationStore(db()).insert({"g", "pet-1", date, "", "2026-01-01", "Rabies"});
        Record r = record(kind);
        QVERIFY(r.edit("g"));
        QVERIFY(!r.dialog->pb_Save->isEnabled());
        // A change elsewhere: the date goes back as stored.
        r.change();
        r.dialog->pb_Save->click();
        // Shows that the save went through; otherwise an untouched row would make the comparison
        // below pass for the wrong reason.
        QCOMPARE(r.dialog->result(), int(QDialog::Accepted));
        // No condition is needed, as the row inserted above is the only one in its table.
        const RowSet row = db().select(QStringLiteral("SELECT date FROM %1").arg(r.table));
        QCOMPARE(row.text(0, "date"), date);
    }

    // ------------------------------------------------------------ changes

    // The first change of any field enables Save, and nothing disables it
    // again, not even the change undone.
    void theFirstChangeEnablesSave_data() {
        // Each row names a dialog and the object name of one of its controls.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::newRow("diary date") << "diary"
                                    << "dc_Date";
        QTest::newRow("diary author") << "diary"
                                      << "tf_Author";
        QTest::newRow("diary entry") << "diary"
                                     << "ta_Entry";
        QTest::newRow("test date") << "test"
                                   << "dc_TestDate";
        QTest::newRow("test kind") << "test"
                                   << "tf_Kind";
        QTest::newRow("test result") << "test"
                                     << "ta_Result";
        QTest::newRow("vaccination date") << "vaccination"
                                          << "dc_vacc_Date";
        QTest::newRow("vaccination reminder") << "vaccination"
                                              << "dc_vacc_Reminder";
        QTest::newRow("vaccination name") << "vaccination"
                                          << "tf_Vaccination";
        QTest::newRow("vaccination note") << "vaccination"
                                          << "ta_vacc_Note";
    }
    void theFirstChangeEnablesSave() {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        Record r = record(kind);
        r.makeNew("pet-1");
        QVERIFY(!r.dialog->pb_Save->isEnabled());
        // Found by object name, so renaming a control in a dialog breaks its row here.
        QWidget* control = r.dialog->findChild<QWidget*>(field);
        QVERIFY(control);
        if (auto* date = qobject_cast<DateControl*>(control)) {
            // Differs from the fixed day, 2025-06-30, so that it is a real change for the controls
            // which already show that day.
            date->SetDate(QDate(2025, 1, 2));
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            QTest::keyClicks(line, "x");
            QVERIFY(r.dialog->pb_Save->isEnabled());
            // Takes the typed letter back, so the text is again what it was on opening while Save
            // has to stay enabled.
            QTest::keyClick(line, Qt::Key_Backspace);
        } else {
            auto* area = qobject_cast<TextArea*>(control);
            QVERIFY(area);
            QTest::keyClicks(area, "x");
            QVERIFY(r.dialog->pb_Save->isEnabled());
            QTest::keyClick(area, Qt::Key_Backspace);
        }
        // For the date fields this is the first look at Save after the change; for the text fields
        // it is the look after the undo.
        QVERIFY(r.dialog->pb_Save->isEnabled());
        // A file attached or removed is no change of the record.
        if (r.panel) {
            QTemporaryDir dir;
            QVERIFY(writeFile(dir.filePath("a.txt"), "a"));
            // Disabled by hand, because the changes above enabled it. If attaching a file counted
            // as a change, it would come on again.
            r.dialog->pb_Save->setEnabled(false);
            // The path the fake services give when the panel asks for a file to open.
            services().openPaths = {dir.filePath("a.txt")};
            // Calls the handler of the first segment, which adds a file, without a mouse event.
            r.panel->sg_File_Pressed(0);
            QCOMPARE(r.panel->lb_File->RowCount(), 1);
            QVERIFY(!r.dialog->pb_Save->isEnabled());
        }
    }

    // ------------------------------------------------------------ writing

    // A refused insert keeps the dialog open as a new record; the next Save
    // inserts under the same GUID, which its files already carry.
    void aRefusedInsertIsRetriedUnderTheSameGuid_data() {
        addKinds();
        addMedicalKinds();
    }
    void aRefusedInsertIsRetriedUnderTheSameGuid() {
        QFETCH(QString, kind);
        Record r = record(kind);
        r.makeNew("pet-1");
        r.fill();
        r.dialog->show();
        // Noted before the first attempt, so that a GUID made anew after the failure would be
        // noticed.
        const QString guid = r.guid();
        // The tracer throws for this table's insert only, so other statements still run.
        refuse("INSERT INTO " + r.table);
        r.dialog->pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error inserting into " + r.table + ": database or disk is full"});
        QVERIFY(r.dialog->isVisible());
        // Still new, so the next Save inserts again; as an edited record it would try to update a
        // row that does not exist.
        QVERIFY(r.isNew());
        QCOMPARE(r.guid(), guid);
        QVERIFY(r.dialog->pb_Save->isEnabled());
        QCOMPARE(rows(r.table, guid), 0);
        // Lifts the refusal; from here on the same insert succeeds.
        Database::setTracer({});
        r.dialog->pb_Save->click();
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(r.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(rows(r.table, guid), 1);
    }

    // An update that is refused, or whose row was deleted meanwhile, says so
    // and keeps the dialog open.
    void aFailedUpdateKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("gone");
        // Two ways to fail for each kind: the statement itself is refused, or it runs and finds no
        // row to change.
        for (const char* kind : {"diary", "test", "vaccination", "medication", "treatment"}) {
            QTest::addRow("%s refused", kind) << kind << false;
            QTest::addRow("%s gone", kind) << kind << true;
        }
    }
    void aFailedUpdateKeepsTheDialogOpen() {
        QFETCH(QString, kind);
        QFETCH(bool, gone);
        const QString guid = stored(kind);
        Record r = record(kind);
        QVERIFY(r.edit(guid));
        r.change();
        r.dialog->show();
        // Deleted after edit() has loaded the row, as if another user had removed it while the
        // dialog was open.
        if (gone)
            db().execute(QStringLiteral("DELETE FROM %1").arg(r.table));
        else
            refuse("UPDATE " + r.table);
        r.dialog->pb_Save->click();
        QCOMPARE(services().messages.size(), 1);
        // Only the start is compared, because the reason after the colon differs between the two
        // cases.
        QVERIFY2(services().messages[0].startsWith("Error updating " + r.table + ": "),
                 qPrintable(services().messages[0]));
        if (gone)
            QVERIFY(services().messages[0].endsWith(Strings::kError_RowGone()));
        QVERIFY(r.dialog->isVisible());
        // A refused update leaves the one row in place. After a deletion the count stays 0: the
        // dialog must not insert the record again.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(r.table)), gone ? 0 : 1);
    }

    // The result keeps its lines; what is pasted styled is stored plain.
    void aResultIsStoredAsPlainText() {
        TestWindow dialog(*app(), Services::get());
        dialog.NewTest("pet-1");
        dialog.ta_Result->setFocus();
        QTest::keyClicks(dialog.ta_Result, "Line 1");
        QTest::keyClick(dialog.ta_Result, Qt::Key_Return);
        // Offers the same words styled and plain. The clipboard takes ownership of the object, so
        // it is not deleted here.
        auto* styled = new QMimeData;
        styled->setHtml("<b>bold</b> <span style='color:red'>red</span>");
        styled->setText("bold red");
        QGuiApplication::clipboard()->setMimeData(styled);
        // Goes in at the cursor, which the Return key has just moved to the second line.
        dialog.ta_Result->paste();
        dialog.pb_Save->click();
        const std::optional<TestStore::Test> test = TestStore(db()).get(dialog.mCurrentTestGUID);
        QVERIFY(test.has_value());
        QCOMPARE(test->result, QStringLiteral("Line 1\nbold red"));
        QCOMPARE(test->date, QStringLiteral("2025-06-30")); // the day only
    }

    void anUpdateKeepsTheAnimal_data() {
        addKinds();
        addMedicalKinds();
    }
    // edit() is given only the record's own key, so the animal has to come from the stored row. An
    // update that wrote an empty animal would cut the record off from it.
    void anUpdateKeepsTheAnimal() {
        QFETCH(QString, kind);
        const QString guid = stored(kind);
        Record r = record(kind);
        QVERIFY(r.edit(guid));
        r.change();
        r.dialog->pb_Save->click();
        QCOMPARE(r.dialog->result(), int(QDialog::Accepted));
        const RowSet row = db().select(
            QStringLiteral("SELECT pet_GUID FROM %1 WHERE GUID = ?").arg(r.table), {guid});
        QCOMPARE(row.text(0, "pet_GUID"), QStringLiteral("pet-1"));
    }

    // ------------------------------------------------------------ the vaccination's check

    void theVaccinationIsChecked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QStringList>("marked");
        // The first two rows mark the limit: two characters fail and three pass. Blanks count as
        // characters, so three of them pass as well.
        QTest::newRow("two letters") << "ab" << true << QStringList{"tf_Vaccination"};
        QTest::newRow("three letters") << "abc" << true << QStringList();
        QTest::newRow("three blanks") << "   " << true << QStringList();
        QTest::newRow("no reminder") << "Rabies" << false << QStringList{"dc_vacc_Reminder"};
        // Both faults are marked in one go; the check does not stop at the first.
        QTest::newRow("neither") << "a" << false
                                 << QStringList{"dc_vacc_Reminder", "tf_Vaccination"};
    }
    void theVaccinationIsChecked() {
        QFETCH(QString, name);
        QFETCH(bool, reminder);
        QFETCH(QStringList, marked);
        VaccinationWindow dialog(*app(), Services::get());
        dialog.NewVaccination("pet-1");
        dialog.show();
        dialog.tf_Vaccination->setText(name);
        if (reminder)
            dialog.dc_vacc_Reminder->SetDate(QDate(2026, 6, 30));
        dialog.pb_Save->click();
        // Goes through all three fields and not just the expected ones, so a mark in the wrong
        // place fails too. The day is expected in no row, as it cannot be emptied.
        for (const char* field : {"dc_vacc_Date", "dc_vacc_Reminder", "tf_Vaccination"}) {
            QWidget* control = dialog.findChild<QWidget*>(field);
            const QString message = dialog.ErrorProvider1->GetMessage(control);
            QCOMPARE(!message.isEmpty(), marked.contains(field));
        }
        if (marked.isEmpty()) {
            QCOMPARE(services().beeps, 0);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The name is stored as typed: the row of three blanks comes back as three blanks.
            QCOMPARE(VaccinationStore(db()).get(dialog.mCurrentVaccGUID)->vaccination, name);
            return;
        }
        // A flag and not a count: it is 1 in the row with two marks as well.
        QCOMPARE(dialog.mValidate, 1);
        // Two beeps and a single message, whether one field is marked or two.
        QCOMPARE(services().beeps, 2);
        QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
        QVERIFY(dialog.isVisible());
        QCOMPARE(rows("vaccination", dialog.mCurrentVaccGUID), 0);
        if (marked.contains("tf_Vaccination")) {
            QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_Vaccination),
                     Strings::kError_VaccinationVacc());
            // A click on the mark says it again.
            QVERIFY(!dialog.ErrorProvider1_MouseDown(dialog.tf_Vaccination, 1, 1));
            // The click adds the field's own text after the general message, so the last entry is
            // compared and not the whole list.
            QCOMPARE(services().messages.last(), Strings::kError_VaccinationVacc());
        }
        // Put right: the next check clears the marks and the row is written.
        dialog.tf_Vaccination->setText("Rabies");
        // Set in each failing row, even where it was fine before, so that one ending serves all
        // three.
        dialog.dc_vacc_Reminder->SetDate(QDate(2026, 6, 30));
        dialog.pb_Save->click();
        for (const char* field : {"dc_vacc_Reminder", "tf_Vaccination"})
            QVERIFY(dialog.ErrorProvider1->GetMessage(dialog.findChild<QWidget*>(field)).isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(rows("vaccination", dialog.mCurrentVaccGUID), 1);
    }

    // A stored vaccination without a reminder asks for one before it is
    // saved again.
    void aStoredVaccinationWithoutReminderAsksForOne() {
        // The empty fifth value is the reminder, which the dialog shows as an unticked date.
        VaccinationStore(db()).insert({"v", "pet-1", "2024-01-01", "", "", "Rabies"});
        VaccinationWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditVaccination("v"));
        QVERIFY(!dialog.dc_vacc_Reminder->Checked());
        dialog.ta_vacc_Note->SetText("booster");
        dialog.pb_Save->click();
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.dc_vacc_Reminder),
                 Strings::kError_VaccinationReminder());
        // The stored note is still empty and not "booster", so the refused save wrote nothing.
        QCOMPARE(VaccinationStore(db()).get("v")->note, QString());
    }

    // ------------------------------------------------------------ view only

    void viewOnly_data() { addKinds(false); }
    void viewOnly() {
        QFETCH(QString, kind);
        const QString guid = stored(kind);
        Record r = record(kind);
        QVERIFY(r.edit(guid));
        // ReadOnly() is not among the record's callbacks, so the dialog is cast back to its own
        // type; `kind` decided that type in record(), which makes the cast valid.
        if (kind == "test")
            static_cast<TestWindow*>(r.dialog.get())->ReadOnly();
        else
            static_cast<VaccinationWindow*>(r.dialog.get())->ReadOnly();
        QVERIFY(!r.dialog->pb_Save->isEnabled());
        QVERIFY(r.dialog->pb_Cancel->isEnabled());
        QVERIFY(!r.panel->cb_Attachment->isEnabled());
        QVERIFY(!r.panel->lb_File->isEnabled());
        QVERIFY(!r.panel->sg_File->isEnabled());
        for (DateControl* date : r.dialog->findChildren<DateControl*>())
            QVERIFY(!date->isEnabled());
        for (QLineEdit* line : r.dialog->findChildren<QLineEdit*>()) {
            // findChildren() also reaches line edits nested inside other controls, so only those
            // named like the dialogs' own fields are held to this.
            if (line->objectName().startsWith("tf_"))
                QVERIFY(line->isReadOnly());
        }
        for (TextArea* area : r.dialog->findChildren<TextArea*>())
            QVERIFY(area->isReadOnly());
        r.dialog->show();
        // Viewing must not trap the user: Cancel still closes the dialog.
        r.dialog->pb_Cancel->click();
        QVERIFY(!r.dialog->isVisible());
    }

    // ------------------------------------------------------------ the window

    // Standard size: the starting size, centred; the panel's box stays.
    void standardSizeWithThePanelOpen_data() { addKinds(); }
    // Sizes are written out here, so the medication and treatment dialogs, which measure
    // differently, are left out.
    void standardSizeWithThePanelOpen() {
        QFETCH(QString, kind);
        Record r = record(kind);
        r.makeNew("pet-1");
        r.dialog->show();
        WAIT_EXPOSED(r.dialog.get());
        // Taken once the window is exposed, so it is the settled size that the command must bring
        // back.
        const QSize start = r.dialog->size();
        // Measures the content area and not the dialog, whose height also has to hold the menu
        // bar.
        QCOMPARE(r.dialog->content()->size(), QSize(600, 400));
        if (r.panel) {
            r.panel->cb_Attachment->click();
            // The open panel adds 326 to the 600 of the content.
            QCOMPARE(r.dialog->width(), 926);
        }
        // Only the height is changed by hand, since the open panel has already changed the width;
        // the command has to undo both.
        r.dialog->resize(r.dialog->width(), start.height() + 150);
        QVERIFY(r.dialog->_WindowSize_Action());
        QCOMPARE(r.dialog->size(), start);
        if (r.panel)
            QVERIFY(r.panel->cb_Attachment->isChecked());
        const QRect free = r.dialog->screen()->availableGeometry();
        // One pixel of tolerance, because the centre of an even width or height falls between two
        // pixels and is rounded.
        QVERIFY(qAbs(r.dialog->frameGeometry().center().x() - free.center().x()) <= 1);
        QVERIFY(qAbs(r.dialog->frameGeometry().center().y() - free.center().y()) <= 1);
        // No smaller than that, no wider than the panel allows.
        r.dialog->resize(300, 200);
        // The request for 300 by 200 is held at the starting size, which is therefore also the
        // minimum.
        QCOMPARE(r.dialog->size(), start);
        r.dialog->resize(2000, start.height());
        // The diary has no panel and takes the full 2000; the others stop at the width with the
        // panel open.
        QCOMPARE(r.dialog->width(), kind == "diary" ? 2000 : 926);
    }

    // With a dialog in front the Windows menu's three commands are its own,
    // and File ▸ Close closes it as its close button does.
    void theMenusActOnTheFrontDialog_data() {
        addKinds();
        addMedicalKinds();
    }
    void theMenusActOnTheFrontDialog() {
        QFETCH(QString, kind);
        Record r = record(kind);
        r.makeNew("pet-1");
        r.dialog->show();
        r.dialog->activateWindow();
        // The commands go to the dialog in front, so it has to be active before the menu's state
        // is worked out.
        WAIT_ACTIVE(r.dialog.get());
        MainMenuBar& bar = MainMenuBar::instance();
        // Works out the items' state anew; called before the activation it would not yet see this
        // dialog.
        bar.EnableMenuItems();
        for (const char* name : {"WindowMinimize", "WindowZoom", "WindowSize"})
            QVERIFY2(bar.item(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(r.dialog->layout()->menuBar());
        // The action answers false although it does close the dialog, as the next line shows.
        QVERIFY(!app()->_FileClose_Action());
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(r.dialog->result(), int(QDialog::Rejected));
        // Closing through the menu counts as leaving without saving, so no row is written.
        QCOMPARE(rows(r.table, r.guid()), 0);
    }

    // The diary stands in the Windows menu while it is open; the others do
    // not.
    void theDiaryStandsInTheWindowsMenu() {
        // The comparisons are made against this count, so the case does not rely on the list being
        // empty at the start.
        const int before = app()->openWindows().size();
        {
            DiaryWindow diary(*app(), Services::get());
            // Listed from construction on, before it is shown.
            QVERIFY(app()->openWindows().contains(&diary));
            TestWindow test(*app(), Services::get());
            QVERIFY(!app()->openWindows().contains(&test));
            diary.show();
            diary.pb_Cancel->click();
            // Closing alone takes it off the list, while the object still exists.
            QVERIFY(!app()->openWindows().contains(&diary));
        }
        QCOMPARE(app()->openWindows().size(), before);
        {
            // Covers the second way off the list: the destructor has to remove the entry, or the
            // menu would keep a pointer to a dead window.
            DiaryWindow diary(*app(), Services::get()); // destroyed without being closed
            QCOMPARE(app()->openWindows().size(), before + 1);
        }
        QCOMPARE(app()->openWindows().size(), before);
    }

    // ------------------------------------------------------------ the hosts' duties

    // What each way of leaving a record does to its files.
    void theFilesFollowTheRecord_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stored");   // a stored record, else a new one
        QTest::addColumn<QString>("leave"); // save, cancel, escape, close, fileClose
        QTest::addColumn<bool>("kept");
        for (const char* kind : {"test", "vaccination", "medication", "treatment"}) {
            // A new record that is left without Save takes its files with it, as no row would
            // refer to them any more.
            QTest::addRow("%s new, Cancel", kind) << kind << false << "cancel" << false;
            QTest::addRow("%s new, Escape", kind) << kind << false << "escape" << false;
            QTest::addRow("%s new, close button", kind) << kind << false << "close" << false;
            QTest::addRow("%s new, File Close", kind) << kind << false << "fileClose" << false;
            QTest::addRow("%s new, Save", kind) << kind << false << "save" << true;
            // A stored record keeps its files even when it is left without Save: the panel writes
            // them at once, and Cancel does not take them back.
            QTest::addRow("%s stored, Cancel", kind) << kind << true << "cancel" << true;
            QTest::addRow("%s stored, close button", kind) << kind << true << "close" << true;
        }
    }
    void theFilesFollowTheRecord() {
        QFETCH(QString, kind);
        QFETCH(bool, stored);
        QFETCH(QString, leave);
        QFETCH(bool, kept);
        Record r = record(kind);
        if (stored) {
            // The fetched flag hides the helper of the same name, hence this->.
            QVERIFY(r.edit(this->stored(kind)));
        } else {
            r.makeNew("pet-1");
            r.fill();
        }
        const QString guid = r.guid();
        // Two through the panel, one of another kind of record (a treatment
        // made from it) under the same GUID.
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.txt"), "a"));
        QVERIFY(writeFile(dir.filePath("b.txt"), "b"));
        // Two paths for two presses of the add segment, each of which takes one file.
        services().openPaths = {dir.filePath("a.txt"), dir.filePath("b.txt")};
        r.panel->sg_File_Pressed(0);
        r.panel->sg_File_Pressed(0);
        attach(guid, "treatment", "c.txt");
        // The third file was written past the panel, so the list shows two while the table holds
        // three.
        QCOMPARE(r.panel->lb_File->RowCount(), 2);
        r.dialog->show();
        r.dialog->activateWindow();
        // Escape and File ▸ Close act on the active window, so the dialog must be in front before
        // either is sent.
        WAIT_ACTIVE(r.dialog.get());
        if (leave == "save")
            r.dialog->pb_Save->click();
        else if (leave == "cancel")
            r.dialog->pb_Cancel->click();
        else if (leave == "escape")
            QTest::keyClick(r.dialog.get(), Qt::Key_Escape);
        else if (leave == "close")
            r.dialog->close();
        else
            app()->_FileClose_Action();
        QVERIFY(!r.dialog->isVisible());
        // All three or none: the files are deleted by the record's GUID, so the one stored under
        // "treatment" goes with the others.
        QCOMPARE(filesOf(guid), kept ? 3 : 0);
        // A row exists if there was one before or if Save wrote it; leaving a stored record does
        // not remove it.
        QCOMPARE(rows(r.table, guid), (stored || leave == "save") ? 1 : 0);
        // Dropping the files of an unsaved record happens without a message.
        QCOMPARE(services().messages, QStringList());
    }

    // When the files cannot be deleted the dialog says so and stays open;
    // the next try deletes them.
    void aFailedDeleteKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("leave");
        for (const char* kind : {"test", "vaccination", "medication", "treatment"}) {
            QTest::addRow("%s, Cancel", kind) << kind << "cancel";
            QTest::addRow("%s, close button", kind) << kind << "close";
        }
    }
    void aFailedDeleteKeepsTheDialogOpen() {
        QFETCH(QString, kind);
        QFETCH(QString, leave);
        Record r = record(kind);
        r.makeNew("pet-1");
        // The fields are left unfilled, since this record is not going to be saved.
        attach(r.guid(), kind, "a.txt");
        r.dialog->show();
        // Set only after the dialog is built and shown, so that it meets nothing but the deletion
        // on leaving.
        refuse("DELETE FROM files");
        if (leave == "cancel")
            r.dialog->pb_Cancel->click();
        else
            r.dialog->close();
        QCOMPARE(services().messages,
                 QStringList{"Error deleting files: database or disk is full"});
        QVERIFY(r.dialog->isVisible());
        // The refused deletion leaves the file in the table, and the dialog stays open as the way
        // to try again.
        QCOMPARE(filesOf(r.guid()), 1);
        Database::setTracer({});
        // The second try goes through Cancel in both rows, also after the close button failed
        // first.
        r.dialog->pb_Cancel->click();
        QVERIFY(!r.dialog->isVisible());
        QCOMPARE(filesOf(r.guid()), 0);
    }
};

int main(int argc, char** argv) {
    // Comes before the test object and the dialogs, as no widget may be made without an
    // application; the fixture itself is built only in init().
    App application(argc, argv);
    TestRecordDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_dialogs.moc"
