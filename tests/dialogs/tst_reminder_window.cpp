// The reminder dialog: a new reminder and a stored one, what enables Save,
// the series stored at once (a count that is no number or above 1,000
// refused with a mark), the recipient picked through the factory, the marks
// of the check, Delete (cancelled, done, the row gone meanwhile), a stored
// priority of the other language kept, and the one shared dialog of the due
// list that flags the due reminders for reloading.

#include "DialogFixture.h"
#include "RecordingDialogs.h"

#include "app/ReminderSeries.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/PictureButton.h"
#include "controls/TextArea.h"
#include "controls/TimeControl.h"
#include "db/ReminderStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/ReminderWindow.h"
#include "mainwindow/MainWindow.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/UsersStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

// The clock the dialog reads, fixed by init. A new reminder takes only its day from it, 30 June
// 2025; its time starts at 10:00:00, not at 14:05:09, so the odd hour and seconds would show if
// the clock's time slipped in.
const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

} // namespace

// Each slot, and each data row of a slot, works on its own fixture and builds its dialog as a
// local, so the dialog is gone before cleanup resets the fixture. Most slots never show the dialog
// and ask isHidden(), which tells whether a field itself was hidden; isVisible() would be false
// for the fields of a dialog that is not shown. Slots that check whether Save or Delete closes the
// dialog show it first.
class TestReminderWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // Counts the whole table without a filter, so a row inserted twice or left over from a failed
    // save shows up in the number.
    qint64 rows() {
        return db().select("SELECT COUNT(*) AS n FROM reminder").integer(0, QStringLiteral("n"));
    }
    // Stores one row through ReminderStore, past the dialog. A single moment is passed, so one row
    // is written despite the interval "Weekly", and constFirst() is its GUID. Two calls give two
    // rows of the same content that differ in the GUID, which deleting() relies on.
    QString stored(const QString& priority = "High", const QString& user = {}) {
        ReminderStore::Reminder r;
        r.description = "Worming";
        r.interval = "Weekly";
        r.priority = priority;
        r.ref = "Bello";
        r.tabname = "pet";
        r.tabGuid = "pet-1";
        r.userGuid = user;
        return ReminderStore(db()).insertSeries(r, {"2024-05-17 08:30:05"}).constFirst();
    }
    // The message the dialog's error provider holds for the field; an empty string means the field
    // has no mark.
    static QString mark(ReminderWindow& dialog, QWidget* field) {
        return dialog.ErrorProvider1->GetMessage(field);
    }

private Q_SLOTS:
    // Qt Test runs this before each slot and before each data row, so rows, messages and beeps are
    // counted from an empty start.
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        services().fixedNow = kNow;
    }
    // Also runs after a failed check has left a slot early. The tracer goes first because the one
    // set in aFailedSeriesIsStoredOnOnceRetry holds a reference to a local counter, which no
    // longer exists by then.
    void cleanup() {
        Database::setTracer({});
        m_fixture.reset();
    }

    // ------------------------------------------------------------ the two modes

    void aNewReminder() {
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        QCOMPARE(dialog.windowTitle(), Strings::kReminder());
        dialog.NewReminder("pet", "pet-1", "Bello 2024-001");
        // A name is shown although no recipient has been picked; a save at this point stores an
        // empty user_GUID, as aNewReminderIsStored checks.
        QCOMPARE(dialog.tf_To->text(), "Anna Meyer");
        QCOMPARE(dialog.lbl_Ref->text(), "Bello 2024-001");
        QVERIFY(!dialog.pb_FindUser->isHidden());
        QVERIFY(dialog.pb_FindUser->isEnabled());
        QVERIFY(dialog.pb_Delete->isHidden());
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(dialog.tf_Count->isHidden());
        QCOMPARE(dialog.dc_Date->Date(), kNow.date());
        QCOMPARE(
            QTime(dialog.tc_Time->Hours(), dialog.tc_Time->Minutes(), dialog.tc_Time->Seconds()),
            QTime(10, 0, 0));
        // -1 is no choice at all, which differs from the empty row at index 0 that
        // theCountFollowsTheInterval picks.
        QCOMPARE(dialog.pm_Interval->ListIndex(), -1);
        QCOMPARE(dialog.pm_Priority->ListIndex(), 3);
        QCOMPARE(dialog.pm_Priority->Text(), "Normal");
    }

    void aStoredReminder() {
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditReminder(stored()));
        // The stored "2024-05-17 08:30:05" is split over two fields, the seconds kept.
        QCOMPARE(dialog.dc_Date->Date(), QDate(2024, 5, 17));
        QCOMPARE(
            QTime(dialog.tc_Time->Hours(), dialog.tc_Time->Minutes(), dialog.tc_Time->Seconds()),
            QTime(8, 30, 5));
        QCOMPARE(dialog.ta_Description->Text(), "Worming");
        QCOMPARE(dialog.pm_Interval->Text(), "Weekly");
        QVERIFY(!dialog.pm_Interval->isEnabled()); // never written for a stored one
        QCOMPARE(dialog.pm_Priority->Text(), "High");
        QCOMPARE(dialog.lbl_Ref->text(), "Bello");
        QCOMPARE(dialog.tf_To->text(), "Anna Meyer"); // no recipient stored
        QVERIFY(!dialog.pb_Delete->isHidden());
        QVERIFY(dialog.pb_FindUser->isHidden());
        QVERIFY(dialog.tf_Count->isHidden());
        // Unlike a new reminder, a stored one can be saved as soon as it is loaded, before
        // anything is changed.
        QVERIFY(dialog.pb_Save->isEnabled());
        // A GUID without a row makes EditReminder return false and report it. The next line
        // compares the whole list of messages, so it also proves that the successful load before
        // raised none.
        QVERIFY(!dialog.EditReminder("gone"));
        QCOMPARE(services().messages, QStringList{Strings::kError_RowGone()});
    }

    // A stored reminder's change writes its moment, text and priority only.
    void aStoredReminderIsChanged() {
        const QString guid = stored();
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        QSignalSpy changed(&dialog, &ReminderWindow::reminderChanged);
        QVERIFY(dialog.EditReminder(guid));
        dialog.dc_Date->SetDate(QDate(2024, 6, 1));
        dialog.tc_Time->SetTime(9, 5, 0);
        dialog.ta_Description->SetText("Changed");
        QVERIFY(choose(*dialog.pm_Priority, "Low"));
        dialog.pb_Save->click();
        QCOMPARE(changed.count(), 1);
        // Still one row: the save updated the stored reminder and inserted no second one.
        QCOMPARE(rows(), 1);
        const auto row = ReminderStore(db()).get(guid);
        // Day and time are joined again into one text with leading zeros: 9, 5, 0 becomes
        // 09:05:00.
        QCOMPARE(row->datetime, "2024-06-01 09:05:00");
        QCOMPARE(row->description, "Changed");
        QCOMPARE(row->priority, "Low");
        QCOMPARE(row->interval, "Weekly");
        QCOMPARE(row->tabGuid, "pet-1");
    }

    // A priority stored in the other language stays unless another is picked.
    void aGermanPriorityIsKept() {
        const QString guid = stored("Hoch");
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        QVERIFY(dialog.EditReminder(guid));
        QCOMPARE(dialog.pm_Priority->Text(), "Hoch");
        dialog.ta_Description->SetText("Changed");
        dialog.pb_Save->click();
        // Only the description was changed, so the priority must come back as "Hoch" and not as
        // its English counterpart "High".
        QCOMPARE(ReminderStore(db()).get(guid)->priority, "Hoch");
    }

    // ------------------------------------------------------------ Save's enabling

    void whatEnablesSave_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("text") << "text" << true;
        QTest::newRow("day") << "day" << true;
        QTest::newRow("interval") << "interval" << true;
        QTest::newRow("priority") << "priority" << true;
        // Picking sets the recipient's GUID and enables Save; typing into the same field, two rows
        // below, changes the text only and does not.
        QTest::newRow("recipient picked") << "pick" << true;
        QTest::newRow("time only") << "time" << false;
        QTest::newRow("recipient typed") << "to" << false;
        QTest::newRow("picker cancelled") << "cancelPick" << false;
    }
    void whatEnablesSave() {
        QFETCH(QString, change);
        QFETCH(bool, enabled);
        // Created before the dialog, which is handed DialogFactory::get() in its constructor. The
        // request for the picker is recorded here and answered from pickAnswers instead of opening
        // a window.
        RecordingDialogs dialogs;
        // The picker answers with a GUID only, so the user must be in the database for the dialog
        // to show the name.
        const QString user = ListData::insert(db(), "user", {{"name", "Max Mustermann"}});
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewReminder("pet", "pet-1", "Bello");
        // Each branch makes one change to a fresh new reminder, whose Save is disabled, so the
        // result is due to that change alone. The day set is 1 July, since 30 June is already
        // shown.
        if (change == "text")
            dialog.ta_Description->SetText("x");
        else if (change == "day")
            dialog.dc_Date->SetDate(QDate(2025, 7, 1));
        else if (change == "interval")
            QVERIFY(choose(*dialog.pm_Interval, "Daily"));
        else if (change == "priority")
            QVERIFY(choose(*dialog.pm_Priority, "High"));
        else if (change == "time")
            dialog.tc_Time->SetTime(11, 0, 0);
        else if (change == "to")
            dialog.tf_To->setText("Someone");
        else {
            // For "cancelPick" the answers stay empty, which stands for a cancelled picker: the
            // name shown and the empty GUID must both stay as they were.
            if (change == "pick")
                dialogs.pickAnswers = {user};
            emit dialog.pb_FindUser->Action();
            QCOMPARE(dialogs.methods(), QStringList{"pickUser"});
            QCOMPARE(dialog.tf_To->text(), change == "pick" ? "Max Mustermann" : "Anna Meyer");
            QCOMPARE(dialog.mCurrentUserGUID, change == "pick" ? user : QString());
        }
        QCOMPARE(dialog.pb_Save->isEnabled(), enabled);
    }

    void theCountFollowsTheInterval() {
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewReminder("pet", "pet-1", "Bello");
        // The count has a meaning only for a repeated reminder, so it appears with an interval and
        // goes again with the empty row.
        QVERIFY(choose(*dialog.pm_Interval, "Monthly"));
        QVERIFY(!dialog.tf_Count->isHidden());
        dialog.pm_Interval->setListIndex(0); // the empty row
        QVERIFY(dialog.tf_Count->isHidden());
    }

    // ------------------------------------------------------------ saving a series

    void aNewReminderIsStored_data() {
        // The count is the number of repeats after the first reminder, so the rows stored are
        // count + 1: 2 gives 3, and 1000, the highest taken, gives 1001.
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("stored"); // -1: refused
        // Without an interval the count is ignored: the 5 still stores a single row.
        QTest::newRow("once") << ""
                              << "5" << 1;
        QTest::newRow("weekly, 0") << "Weekly"
                                   << "0" << 1;
        QTest::newRow("daily, 2") << "Daily"
                                  << "2" << 3;
        // The fraction is dropped, not rounded: 2.7 counts as 2 and stores 3 rows, where rounding
        // would store 4.
        QTest::newRow("daily, 2.7") << "Daily"
                                    << "2.7" << 3;
        QTest::newRow("daily, 1000") << "Daily"
                                     << "1000" << 1001;
        QTest::newRow("daily, 1001") << "Daily"
                                     << "1001" << -1;
        QTest::newRow("daily, abc") << "Daily"
                                    << "abc" << -1;
    }
    void aNewReminderIsStored() {
        QFETCH(QString, interval);
        QFETCH(QString, count);
        QFETCH(int, stored);
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        QSignalSpy changed(&dialog, &ReminderWindow::reminderChanged);
        dialog.NewReminder("people", "person-1", "Meyer, Anna");
        // The last day of a year, so that the second row of a daily series has to carry into the
        // next month and year.
        dialog.dc_Date->SetDate(QDate(2023, 12, 31));
        dialog.tc_Time->SetTime(9, 5, 0);
        // For "once" the interval is left untouched at no choice, and the column is expected to be
        // empty.
        if (!interval.isEmpty())
            QVERIFY(choose(*dialog.pm_Interval, interval));
        dialog.tf_Count->setText(count);
        dialog.ta_Description->SetText("Call back");
        dialog.show();
        dialog.pb_Save->click();
        // A refused count stores nothing, not even the first reminder, leaves the dialog open for
        // a correction and sends no reminderChanged.
        if (stored < 0) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(mark(dialog, dialog.tf_Count), Strings::kError_ReminderCount());
            QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
            QCOMPARE(services().beeps, 2);
            QCOMPARE(rows(), 0);
            QCOMPARE(changed.count(), 0);
            return;
        }
        QVERIFY(!dialog.isVisible());
        // One signal for the whole series, also when it stores 1001 rows.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rows(), stored);
        // The moments are stored year first with leading zeros, so ordering them as text is
        // ordering them in time. The first two rows are enough to check the start and the step of
        // the series.
        const RowSet first = db().select(
            "SELECT datetime, description, interval, priority, ref, tabname, tab_GUID, user_GUID "
            "FROM reminder ORDER BY datetime LIMIT 2");
        QCOMPARE(first.text(0, "datetime"), "2023-12-31 09:05:00");
        QCOMPARE(first.text(0, "interval"), interval);
        QCOMPARE(first.text(0, "priority"), "Normal");
        QCOMPARE(first.text(0, "ref"), "Meyer, Anna");
        QCOMPARE(first.text(0, "tabname"), "people");
        QCOMPARE(first.text(0, "tab_GUID"), "person-1");
        QCOMPARE(first.text(0, "user_GUID"), "");
        // Of the rows that are stored, only the daily ones have more than one reminder, so the
        // second moment is one day after the first.
        if (stored > 1)
            QCOMPARE(first.text(1, "datetime"), "2024-01-01 09:05:00");
    }

    // The whole series or nothing; the retry stores it once.
    void aFailedSeriesIsStoredOnceOnRetry() {
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewReminder("pet", "pet-1", "Bello");
        QVERIFY(choose(*dialog.pm_Interval, "Daily"));
        // Four repeats make five inserts, so a failure at the third comes after two rows have been
        // written and before the series is complete.
        dialog.tf_Count->setText("4");
        dialog.show();
        int inserts = 0;
        // The counter goes up only for inserts into reminder, as the prefix is tested first; other
        // statements pass uncounted. The exception stands for a full disk and reaches the dialog
        // as a failed insert.
        Database::setTracer([&inserts](const QString& sql) {
            if (sql.startsWith("INSERT INTO reminder") && ++inserts == 3)
                throw DatabaseError(13, "database or disk is full");
        });
        dialog.pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error inserting into reminder: database or disk is full"});
        QVERIFY(dialog.isVisible());
        // The two rows inserted before the failure must be taken back with it.
        QCOMPARE(rows(), 0);
        Database::setTracer({});
        dialog.pb_Save->click();
        QVERIFY(!dialog.isVisible());
        // Five and not seven: nothing of the first attempt remained to be stored a second time.
        QCOMPARE(rows(), 5);
    }

    // ------------------------------------------------------------ marks

    void theMarks() {
        RecordingDialogs dialogs;
        const QString user = ListData::insert(db(), "user", {{"name", "Max Mustermann"}});
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewReminder("pet", "pet-1", "Bello");
        dialog.tf_To->setText("Al");
        // The text enables Save. The recipient typed above does not, and a disabled button ignores
        // click().
        dialog.ta_Description->SetText("x");
        QVERIFY(choose(*dialog.pm_Interval, "Daily"));
        dialog.tf_Count->setText("many");
        dialog.show();
        dialog.pb_Save->click();
        QCOMPARE(mark(dialog, dialog.tf_To), Strings::kError_MessageTo());
        QCOMPARE(mark(dialog, dialog.tf_Count), Strings::kError_ReminderCount());
        // Both fields are marked in the same check, yet the user gets one message, not one for
        // each mark.
        QCOMPARE(services().messages.size(), 1);
        // Picking a recipient takes its mark away; the next check starts afresh.
        dialogs.pickAnswers = {user};
        emit dialog.pb_FindUser->Action();
        QCOMPARE(mark(dialog, dialog.tf_To), QString());
        // The faults change over: the count is now right and the recipient wrong again. The second
        // check must drop the old mark of the count and set the recipient's anew.
        dialog.tf_Count->setText("3");
        dialog.tf_To->setText("Al");
        dialog.pb_Save->click();
        QCOMPARE(mark(dialog, dialog.tf_Count), QString());
        QCOMPARE(mark(dialog, dialog.tf_To), Strings::kError_MessageTo());
        // Loading a stored reminder takes every mark away.
        QVERIFY(dialog.EditReminder(stored()));
        QCOMPARE(mark(dialog, dialog.tf_To), QString());
    }

    void aPickedRecipientIsStored() {
        RecordingDialogs dialogs;
        const QString user = ListData::insert(db(), "user", {{"name", "Max Mustermann"}});
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewReminder("pet", "pet-1", "Bello");
        dialogs.pickAnswers = {user};
        emit dialog.pb_FindUser->Action();
        // No description was written; the pick alone enabled Save, and a reminder without a text
        // is stored.
        dialog.pb_Save->click();
        QCOMPARE(db().select("SELECT user_GUID FROM reminder").text(0, "user_GUID"), user);
        // A second dialog has nothing left from the first, so the name it shows must have been
        // found through the stored GUID.
        ReminderWindow again(*app(), Services::get(), DialogFactory::get());
        QVERIFY(again.EditReminder(db().select("SELECT GUID FROM reminder").text(0, "GUID")));
        QCOMPARE(again.tf_To->text(), "Max Mustermann");
    }

    // ------------------------------------------------------------ delete

    void deleting_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goneBefore");
        QTest::newRow("cancelled") << int(Services::Cancel) << false;
        QTest::newRow("deleted") << int(Services::Action) << false;
        QTest::newRow("gone meanwhile") << int(Services::Action) << true;
    }
    void deleting() {
        QFETCH(int, answer);
        QFETCH(bool, goneBefore);
        // Two reminders alike in all but the GUID: deleting by anything else would take the other
        // one too.
        const QString guid = stored();
        const QString other = stored();
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        QSignalSpy changed(&dialog, &ReminderWindow::reminderChanged);
        QVERIFY(dialog.EditReminder(guid));
        dialog.show();
        // The row goes after the dialog has loaded it, as if deleted elsewhere, so the dialog
        // still holds a GUID that no longer matches a row.
        if (goneBefore)
            db().execute("DELETE FROM reminder WHERE GUID = ?", {guid});
        // The answer must be set before the click, because the warning is raised and answered
        // within it.
        services().answers = {answer};
        dialog.pb_Delete->click();
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(services().alerts[0].text, Strings::kDelete_Warning());
        QCOMPARE(services().beeps, 1);
        // Only a confirmed delete that finds its row closes the dialog and sends the signal. With
        // the row gone meanwhile, the dialog stays open and reports the error.
        const bool done = answer == Services::Action && !goneBefore;
        QCOMPARE(dialog.isVisible(), !done);
        QCOMPARE(changed.count(), done ? 1 : 0);
        // True for "cancelled" only: in the other two cases the row is gone, deleted either by the
        // dialog or before it.
        QCOMPARE(bool(ReminderStore(db()).get(guid)), !done && !goneBefore);
        QVERIFY(ReminderStore(db()).get(other)); // the rest of a series stays
        if (goneBefore)
            QCOMPARE(services().messages,
                     QStringList{"Error deleting from reminder: " + Strings::kError_RowGone()});
    }

    // ------------------------------------------------------------ the due list's dialog

    void theDueListSharesOneDialog() {
        MainWindow window{app()->windowServices()};
        const QString first = stored("High");
        const QString second = stored("Low");
        DialogFactory::get().editReminder(first);
        ReminderWindow* dialog = shownWindow<ReminderWindow>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->mCurrentReminderGUID, first);
        DialogFactory::get().editReminder(second);
        // The same window is reused: the second reminder is loaded into the dialog already open,
        // and its GUID and priority replace the first one's.
        QCOMPARE(shownWindow<ReminderWindow>(), dialog);
        QCOMPARE(dialog->mCurrentReminderGUID, second);
        QCOMPARE(dialog->pm_Priority->Text(), "Low");
        // Loading reminders alone asks for no reload; the flag is set by the save below.
        QVERIFY(!window.reload_LB_Reminder);
        dialog->ta_Description->SetText("Changed");
        dialog->pb_Save->click();
        QVERIFY(window.reload_LB_Reminder);
        QVERIFY(!dialog->isVisible());
        // Lets pending events run, deferred deletions among them, before the dialog is asked for
        // again. From here on the window is looked up anew and the old pointer is not used.
        QTest::qWait(0);
        DialogFactory::get().editReminder(first);
        QVERIFY(shownWindow<ReminderWindow>());
        // Closed so that the last check can tell that a reminder without a row opens no dialog.
        shownWindow<ReminderWindow>()->pb_Cancel->click();
        // A gone reminder opens nothing.
        DialogFactory::get().editReminder("gone");
        QVERIFY(!shownWindow<ReminderWindow>());
        QTest::qWait(0);
    }
};

// The App must exist before any slot runs, since the slots reach it through app(). The exit code
// is that of qExec, zero when no test failed.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestReminderWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminder_window.moc"
