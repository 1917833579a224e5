// The people filter dialog: its three state popups filled alike from the
// person-state list, the fixed country and marital-status rows, Cancel,
// Escape and the close box leaving the statement empty, Search handing back
// the statement of what is filled (the day of birth while checked), and the
// anchors.

#include "DialogFixture.h"
#include "Patience.h"

#include "controls/DateControl.h"
#include "dialogs/PeopleFilterWindow.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

// Opens the people filter dialog on a fresh fixture database per test and checks what it hands
// back. The state popups are filled while the window is built, so the list rows have to be changed
// before that. The outcome is read from sql() and sqlValues() after the window has closed: they
// stay empty unless Search was clicked with something filled in. The expected statement is built
// by PeopleFilterQuery from the dialog's own criteria().
class TestPeopleFilterWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    Database& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DialogFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theOpenedDialog() {
        // Clears the supplied states, so the popups can be compared with exactly the three added
        // here, in the order of adding.
        db().execute("DELETE FROM valuelist WHERE value = 'Personstate'");
        const QString add = QStringLiteral("INSERT INTO valuelist (value, name) VALUES (?, ?)");
        for (const char* state : {"Member", "Veterinary", "Adoptant"})
            db().execute(add, {"Personstate", state});
        // The other language's list is not offered.
        db().execute(add, {"Personstatus", "Mitglied2"});
        PeopleFilterWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.windowTitle(), Strings::kFilter_People());
        QCOMPARE(dialog.minimumSize(), QSize(600, 368));
        for (const SelectablePopupMenu* state :
             {dialog.pm_Status, dialog.pm_Status2, dialog.pm_Status3}) {
            QCOMPARE(rowsOf(*state), (QStringList{"Member", "Veterinary", "Adoptant"}));
            // -1 is no row chosen, so an untouched popup sets no condition.
            QCOMPARE(state->ListIndex(), -1);
            QVERIFY(state->isEnabled());
        }
        QCOMPARE(dialog.pm_Country->RowCount(), 246);
        QCOMPARE(dialog.pm_Country->List(3), QStringLiteral("-"));
        QCOMPARE(dialog.pm_Country->ListIndex(), -1);
        QCOMPARE(
            rowsOf(*dialog.pm_MartialStatus),
            (QStringList{"Single", "Married", "Separated", "Divorced", "Widowed", "-", "Unknown"}));
        QVERIFY(!dialog.dc_DOB->Checked());
        QVERIFY(!dialog.cb_Infos->isChecked());
        QCOMPARE(dialog.cb_Infos->text(), Strings::kPeople_InfosCaption());
        QVERIFY(dialog.pb_Search->isDefault());
        QVERIFY(dialog.sql().isEmpty());
    }

    void anEmptyStateListGivesEmptyPopups() {
        db().execute("DELETE FROM valuelist WHERE value = 'Personstate'");
        PeopleFilterWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.pm_Status->RowCount(), 0);
        QCOMPARE(dialog.pm_Status3->RowCount(), 0);
        QVERIFY(dialog.pm_Status2->isEnabled());
    }

    void endingWithoutSearchLeavesTheStatementEmpty_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void endingWithoutSearchLeavesTheStatementEmpty() {
        QFETCH(QString, how);
        PeopleFilterWindow dialog(*app(), Services::get());
        dialog.show();
        // Fields are filled first, so an empty statement shows that none is made on the way out,
        // rather than that there was nothing to search for.
        dialog.tf_LastName->setText("Adler");
        dialog.cb_Infos->setChecked(true);
        if (how == "cancel")
            dialog.pb_Cancel->click();
        else if (how == "escape")
            QTest::keyClick(dialog.tf_LastName, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.sql().isEmpty());
        QVERIFY(dialog.sqlValues().isEmpty());
    }

    void searchHandsBackTheStatement() {
        PeopleFilterWindow dialog(*app(), Services::get());
        dialog.show();
        dialog.tf_FirstName->setText("ann");
        QVERIFY(choose(*dialog.pm_Status2, "Veterinary"));
        dialog.ta_Note->setPlainText("cats");
        // SetDate() also checks the control, which starts unchecked; no SetChecked(true) is needed
        // for the day to count.
        dialog.dc_DOB->SetDate(QDate(1980, 5, 4));
        dialog.pb_Search->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.sql(), PeopleFilterQuery::build(dialog.criteria()).sql);
        // The conditions come in the query's order, not in the order of filling: the note stands
        // before the second state.
        QVERIFY(dialog.sql().contains("firstname LIKE ? AND note LIKE ? AND status2 = ? AND "
                                      "substr(day_of_birth, 1, 10) = ?"));
        // The values go by position and must keep the order of the question marks. Text is wrapped
        // in % to match anywhere, while the state and the day are compared whole.
        QCOMPARE(dialog.sqlValues(), (SqlValues{"%ann%", "%cats%", "Veterinary", "1980-05-04"}));
    }

    // A date that is shown but not checked is no criterion.
    void anUncheckedBirthDayIsNoCriterion() {
        PeopleFilterWindow dialog(*app(), Services::get());
        dialog.show();
        dialog.dc_DOB->SetDate(QDate(1980, 5, 4));
        // Has to follow SetDate(), which would check the control again.
        dialog.dc_DOB->SetChecked(false);
        dialog.pb_Search->click();
        // With no other field filled, even Search gives no statement.
        QVERIFY(dialog.sql().isEmpty());
    }

    void anchors() {
        PeopleFilterWindow dialog(*app(), Services::get());
        dialog.show();
        WAIT_EXPOSED(&dialog);
        // 100 more than the minimum each way. The Search button shows the rule: 600 + 80 leaves 20
        // to the right edge of 700, and 428 + 20 leaves 20 to the bottom of 468.
        dialog.resize(700, 468);
        // Lets pending resize and layout events run before the positions are read.
        QCoreApplication::processEvents();
        QCOMPARE(dialog.tf_FirstName->geometry(), QRect(112, 20, 280, 22));
        QCOMPARE(dialog.ta_Note->geometry(), QRect(112, 212, 280, 189));
        QCOMPARE(dialog.pm_Country->geometry().size(), QSize(104, 20));
        QCOMPARE(dialog.pm_Status->geometry().topLeft(), QPoint(512, 20));
        QCOMPARE(dialog.pb_Search->geometry(), QRect(600, 428, 80, 20));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestPeopleFilterWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_filter_window.moc"
