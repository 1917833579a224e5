// What the keyboard reaches of the program's date fields, keys delivered to
// the field in front as the window system delivers them. In every ticked
// date field of the animal page, the person page and the record dialogs,
// with the focus in its date: F4 and Alt+Down open the calendar and change
// no date; a date being typed is read first, or refused with the field's
// mark; in the calendar the arrow keys move and Return picks the day, and
// Escape closes only the calendar (a refused text stays shown). Alt+Up with the calendar closed
// steps as Up does; the tick box and an unticked field open nothing. Shift+Tab from a refused date
// (refused by Tab, or still being typed) reaches the field's tick box, where Space unticks it: the
// refusal goes, with one beep in all, and the save passes. A field without a tick box keeps the
// focus.

#include "DateTyping.h"
#include "FieldWindows.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "PetPageFixture.h"
#include "WindowKeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

using namespace DateTyping;
using namespace WindowKeys;

// A click into the date's text: the focus in the date.
void clickIn(DateControl* field) {
    clickInto(edit(field)->findChild<QLineEdit*>());
}

bool calendarOpen(DateControl* field) {
    return WAITED_FOR(calendar(field)->isVisible());
}

// The animal's date fields by name, the person's day of birth, and every
// date field of the record dialogs.
const char* const kPageFields[] = {"dc_pet_DOB",       "dc_pet_DOD",          "dc_pet_ReCheck",
                                   "dc_pet_IntakeDay", "dc_pet_TransportDay", "dc_pet_DOR",
                                   "dc_pet_RehomeDay", "dc_ppl_DOB"};
const struct {
    const char* dialog;
    const char* field;
} kDialogFields[] = {
    {"diary", "dc_Date"},
    {"test", "dc_TestDate"},
    {"vaccination", "dc_vacc_Date"},
    {"vaccination", "dc_vacc_Reminder"},
    {"medication", "dc_DateStart"},
    {"medication", "dc_DateEnd"},
    {"treatment", "dc_TreatmentDate"},
    {"treatment", "dc_Reminder"},
    {"reminder", "dc_Date"},
};

} // namespace

class TestDateFieldKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;
    std::unique_ptr<FieldWindows> mWindows;

    // The date field `name` in its window, in front (FieldWindows).
    DateControl* open(const QString& dialog, const QString& name) {
        return mWindows->openDate(dialog, name);
    }

    static void tick(DateControl* field) { FieldWindows::tick(field); }

    // The window the field stands in, still open and not cancelled.
    QWidget* windowOf(DateControl* field) { return field->window(); }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        mWindows = std::make_unique<FieldWindows>(*m);
    }
    void cleanup() {
        mWindows.reset();
        app()->ReleaseDataFolder();
        m.reset();
    }

    void theCalendarByKeys_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");    // "F4", "Alt+Down"
        QTest::addColumn<QString>("typed");  // over the whole date first, or nothing
        QTest::addColumn<QString>("inside"); // "pick" (Right, Return) or "Escape"
        const struct {
            const char* key;
            const char* typed;
            const char* inside;
        } ways[] = {
            {"F4", "", "pick"},           {"Alt+Down", "", "Escape"},
            {"F4", "4.3.2020", "Escape"}, {"Alt+Down", "4.3.2020", "pick"},
            {"F4", "31.02.", "pick"},     {"Alt+Down", "31.02.", "Escape"},
        };
        const auto rows = [&](const char* dialog, const char* field) {
            for (const auto& way : ways)
                QTest::addRow("%s%s%s, %s, %s%s, %s", dialog, *dialog ? ", " : "", field, way.key,
                              *way.typed ? "typed " : "nothing typed", way.typed, way.inside)
                    << dialog << field << way.key << way.typed << way.inside;
        };
        for (const char* field : kPageFields)
            rows("", field);
        for (const auto& f : kDialogFields)
            rows(f.dialog, f.field);
    }
    void theCalendarByKeys() {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, inside);
        DateControl* date = open(dialog, field);
        QVERIFY(date);
        tick(date);
        QVERIFY(date->Checked());
        QWidget* window = windowOf(date);
        clickIn(date);
        QDate expected = date->Date();
        if (!typed.isEmpty()) {
            press(Qt::Key_A, Qt::ControlModifier);
            type(typed);
        }
        const bool refused = typed.startsWith(QLatin1String("31.02"));
        if (!typed.isEmpty() && !refused)
            expected = QDate(2020, 3, 4);
        const int beeps = m->services().beeps;

        if (key == QLatin1String("F4"))
            press(Qt::Key_F4);
        else
            press(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(calendarOpen(date));
        QCOMPARE(date->Date(), expected); // no step, no other day
        QCOMPARE(date->Refused(), refused);
        QCOMPARE(mark(date)->isVisible(), refused);
        QCOMPARE(m->services().beeps, beeps + (refused ? 1 : 0));
        QCOMPARE(edit(date)->calendarWidget()->selectedDate(), expected);

        if (inside == QLatin1String("pick")) {
            press(Qt::Key_Right);
            press(Qt::Key_Return);
            expected = expected.addDays(1);
        } else {
            press(Qt::Key_Escape);
        }
        WAIT_VERIFY(!calendar(date)->isVisible());
        QCOMPARE(date->Date(), expected);
        QCOMPARE(date->Refused(), refused && inside == QLatin1String("Escape"));
        // A refused text closed with the calendar is still shown; a day
        // picked is shown as a date.
        QCOMPARE(shown(date), date->Refused() ? typed : expected.toString(date->DateFormat()));
        // Only the calendar closed: the window is there, its page or dialog
        // not cancelled, and the keys go to the date again.
        QVERIFY(window->isVisible());
        QVERIFY(m->services().alerts.isEmpty());
        if (dialog.isEmpty())
            QCOMPARE(m->window.currentPage(),
                     int(field.startsWith(QLatin1String("dc_pet")) ? MainWindow::PagePet
                                                                   : MainWindow::PagePeople));
        WAIT_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit(date)));
    }

    // Alt+Up with the calendar closed steps the part under the cursor, as
    // Up does; the tick box and an unticked field open no calendar.
    void otherKeysOpenNoCalendar_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("where"); // "date", "box", "unticked"
        QTest::newRow("animal, Alt+Up in the date") << ""
                                                    << "dc_pet_DOB"
                                                    << "date";
        QTest::newRow("medication, Alt+Up in the date") << "medication"
                                                        << "dc_DateStart"
                                                        << "date";
        QTest::newRow("animal, the tick box") << ""
                                              << "dc_pet_DOB"
                                              << "box";
        QTest::newRow("person, the tick box") << ""
                                              << "dc_ppl_DOB"
                                              << "box";
        QTest::newRow("treatment, the tick box") << "treatment"
                                                 << "dc_Reminder"
                                                 << "box";
        QTest::newRow("animal, unticked") << ""
                                          << "dc_pet_DOD"
                                          << "unticked";
        QTest::newRow("vaccination, unticked") << "vaccination"
                                               << "dc_vacc_Reminder"
                                               << "unticked";
    }
    void otherKeysOpenNoCalendar() {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, where);
        DateControl* date = open(dialog, field);
        QVERIFY(date);
        auto* box = date->findChild<QCheckBox*>();
        if (where == QLatin1String("date")) {
            date->SetDate(QDate(2025, 6, 12)); // a day that Up can step
            clickIn(date);
            edit(date)->setCurrentSection(QDateTimeEdit::DaySection);
            const QDate before = date->Date();
            press(Qt::Key_Up, Qt::AltModifier);
            QCOMPARE(date->Date(), before.addDays(1));
            QVERIFY(!calendar(date)->isVisible());
            return;
        }
        if (where == QLatin1String("box"))
            tick(date);
        QCOMPARE(date->Checked(), where == QLatin1String("box"));
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        const QDate before = date->DateValue();
        press(Qt::Key_F4);
        press(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(!calendar(date)->isVisible());
        QCOMPARE(date->DateValue(), before);
        QCOMPARE(date->Checked(), where == QLatin1String("box"));
    }

    // Shift+Tab from a refused date to the field's tick box, then Space.
    void shiftTabReachesTheTickBox_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("tabbed");
        const auto rows = [](const char* dialog, const char* field) {
            for (bool tabbed : {true, false})
                QTest::addRow("%s%s%s, %s", dialog, *dialog ? ", " : "", field,
                              tabbed ? "refused by Tab" : "still typed")
                    << dialog << field << tabbed;
        };
        for (const char* field :
             {"dc_pet_DOB", "dc_pet_DOD", "dc_pet_ReCheck", "dc_pet_TransportDay", "dc_pet_DOR",
              "dc_pet_RehomeDay", "dc_ppl_DOB"})
            rows("", field);
        rows("vaccination", "dc_vacc_Reminder");
        rows("medication", "dc_DateEnd");
        rows("treatment", "dc_Reminder");
    }
    void shiftTabReachesTheTickBox() {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(bool, tabbed);
        DateControl* date = open(dialog, field);
        QVERIFY(date);
        tick(date);
        auto* box = date->findChild<QCheckBox*>();
        clickIn(date);
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("31.02.2020"));
        if (tabbed) {
            press(Qt::Key_Tab);
            QVERIFY(date->Refused());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit(date)));
        }
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QVERIFY(date->Refused());
        QVERIFY(mark(date)->isVisible());
        QCOMPARE(m->services().beeps, 1);

        press(Qt::Key_Space);
        QVERIFY(!date->Checked());
        QVERIFY(!date->Refused());
        QVERIFY(!mark(date)->isVisible());
        QCOMPARE(m->services().beeps, 1);
        QVERIFY(m->services().messages.isEmpty());

        // The save passes: the date is stored as none.
        if (!dialog.isEmpty())
            return; // a new record's other fields are not filled here
        QPushButton* save = field.startsWith(QLatin1String("dc_pet"))
                                ? m->page().pb_SavePet
                                : m->window.people()->pb_SavePeople;
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(m->services().messages.isEmpty());
        QVERIFY(!m->window.mChanged);
        QCOMPARE(m->services().beeps, 1);
    }

    // Without a tick box the refused text keeps the focus, as before.
    void withoutATickBoxTheFocusStays() {
        DateControl* date = open(QString(), QStringLiteral("dc_pet_IntakeDay"));
        QVERIFY(date);
        clickIn(date);
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("31.02.2020"));
        press(Qt::Key_Tab);
        QVERIFY(date->Refused());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit(date)));
        QVERIFY(date->Refused());
        QCOMPARE(shown(date), QStringLiteral("31.02.2020"));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestDateFieldKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_date_field_keys.moc"
