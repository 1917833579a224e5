// The keys of the program's date and time fields, delivered to the window in
// front as the window system delivers them, one key at a time.
//
// Tab and Shift+Tab: from every date and time field of the animal and person
// pages, the record dialogs, the two filter dialogs and the registry window,
// one Tab goes from the field's text to the next control of the window's
// focus order, whatever part of the value is selected, and one Shift+Tab to
// the field's own tick box where it shows one, else to the previous
// control; from the tick box Tab goes to the text while the field is ticked
// and past the field while it is not. A refused text keeps the focus at Tab
// (Shift+Tab goes to the box where there is one), with one beep in all.
// Left and Right reach every part, and Ctrl with them leaves no field.
//
// The part stepped: right after a typing, Up, Down, the step buttons and the
// focused wheel step the part of the typed text that the cursor stands in
// (counted by the typed text's own parts), in English and German; each row
// is judged by what Save stores.
//
// One refusal, one beep: on a refused text not changed since, no key rings
// again, and each does what it does on a refused text (nothing steps, the
// focus stays or goes to the tick box, no Save); a text changed to another
// refused one rings once more, one changed to a readable one is taken
// without a beep.

#include "FieldWindows.h"
#include "WheelTurn.h"
#include "WindowKeys.h"

#include "controls/TextArea.h"
#include "controls/TimeControl.h"
#include "text/Catalogue.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionSpinBox>

#include <memory>
#include <set>

using namespace WindowKeys;

namespace {

// A field's neighbours in its window's focus order (the previous one empty
// where the field is the first of its window: the focus then goes round),
// and whether it shows a tick box.
const struct {
    const char* window;
    const char* field;
    const char* next;
    const char* previous;
    bool box;
} kFields[] = {
    {"", "dc_pet_ReCheck", "pm_pet_Recheck", "pm_pet_Rehome", true},
    {"", "dc_pet_DOB", "tf_pet_PlaceofBirth", "", true},
    {"", "dc_pet_DOD", "tf_pet_DeathReason", "tf_pet_PlaceofBirth", true},
    {"", "dc_pet_IntakeDay", "pm_pet_Housing", "pm_pet_IntakeKind", false},
    {"", "dc_pet_TransportDay", "pm_pet_TransportKind", "", true},
    {"", "dc_pet_RehomeDay", "ta_pet_RehomeNote", "pm_pet_RehomeKind", true},
    {"", "dc_pet_DOR", "pm_pet_Registry", "", true},
    {"", "dc_ppl_DOB", "tf_ppl_PlaceofBirth", "pm_ppl_MartialStatus", true},
    {"diary", "dc_Date", "tf_Author", "", false},
    {"test", "dc_TestDate", "tf_Kind", "", false},
    {"vaccination", "dc_vacc_Date", "dc_vacc_Reminder", "", false},
    {"vaccination", "dc_vacc_Reminder", "tf_Vaccination", "dc_vacc_Date", true},
    {"medication", "dc_DateStart", "cb_Permanent", "", false},
    {"medication", "dc_DateEnd", "tf_Medication", "cb_Permanent", true},
    {"treatment", "dc_TreatmentDate", "dc_Reminder", "", false},
    {"treatment", "dc_Reminder", "tf_Diagnosis", "dc_TreatmentDate", true},
    {"reminder", "dc_Date", "tc_Time", "tf_To", false},
    {"reminder", "tc_Time", "pm_Interval", "dc_Date", false},
    {"pet filter", "dc_AgeFrom", "dc_AgeTo", "tf_WeightTo", true},
    {"pet filter", "dc_AgeTo", "dc_IntakeFrom", "dc_AgeFrom", true},
    {"pet filter", "dc_IntakeFrom", "dc_IntakeTo", "dc_AgeTo", true},
    {"pet filter", "dc_IntakeTo", "dc_RehomeFrom", "dc_IntakeFrom", true},
    {"pet filter", "dc_RehomeFrom", "dc_RehomeTo", "dc_IntakeTo", true},
    {"pet filter", "dc_RehomeTo", "pb_Cancel", "dc_RehomeFrom", true},
    {"people filter", "dc_DOB", "cb_Infos", "pm_MartialStatus", true},
    {"registry", "dc_DOB", "ta_Marks", "pm_Neutered", true},
};

QWidget* focus() {
    return QApplication::focusWidget();
}

// The control the focus is in: the focused widget, or the nearest one above
// it with a name (a part of a control has none).
QString focusedControl() {
    QWidget* named = focus();
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return named ? named->objectName() : QString();
}

// The stock edit that shows the field's value and takes its keys.
QDateTimeEdit* textOf(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->findChild<QDateEdit*>();
    return qobject_cast<QDateTimeEdit*>(field);
}

QLineEdit* lineOf(QWidget* field) {
    return textOf(field)->findChild<QLineEdit*>();
}

// The field's tick box, where it shows one.
QCheckBox* boxOf(QWidget* field) {
    auto* date = qobject_cast<DateControl*>(field);
    QCheckBox* box = date ? date->findChild<QCheckBox*>() : nullptr;
    return box && box->isVisible() ? box : nullptr;
}

bool refused(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->Refused();
    return static_cast<TimeControl*>(field)->Refused();
}

// The value the field holds, as text.
QString value(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->Date().toString(Qt::ISODate);
    auto* time = static_cast<TimeControl*>(field);
    return QTime(time->Hours(), time->Minutes(), time->Seconds()).toString(Qt::ISODate);
}

bool isTime(QWidget* field) {
    return qobject_cast<TimeControl*>(field) != nullptr;
}

// Texts that read, and one that does not, for the field.
QString readable(QWidget* field) {
    return isTime(field) ? QStringLiteral("16:45") : QStringLiteral("4.3.2021");
}
QString readAs(QWidget* field) {
    return isTime(field) ? QStringLiteral("16:45:00") : QStringLiteral("2021-03-04");
}
QString unreadable(QWidget* field) {
    return isTime(field) ? QStringLiteral("24:00") : QStringLiteral("31.02.2021");
}

// The field's text reached as the keyboard reaches it: a part selected.
void reachText(QWidget* field) {
    textOf(field)->setFocus(Qt::TabFocusReason);
}

// A click on the time's step button (up or down).
void clickStep(QDateTimeEdit* edit, bool up) {
    QStyleOptionSpinBox option;
    option.initFrom(edit);
    option.subControls = QStyle::SC_All;
    const QRect button = edit->style()->subControlRect(
        QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, button.center());
}

// Up, Down, a click on a step button or a notch of the wheel over the
// focused field: "Up", "Down", "button up", "button down", "wheel up",
// "wheel down", or any other key by name.
void stepBy(QWidget* field, const QString& way) {
    if (way == QLatin1String("button up") || way == QLatin1String("button down"))
        clickStep(textOf(field), way.endsWith(QLatin1String("up")));
    else if (way == QLatin1String("wheel up") || way == QLatin1String("wheel down"))
        WheelTurn::over(textOf(field), way.endsWith(QLatin1String("up")) ? 1 : -1);
    else
        press(way);
}

} // namespace

class TestFieldFocusKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;
    std::unique_ptr<FieldWindows> w;

    int beeps() { return m->services().beeps; }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        w = std::make_unique<FieldWindows>(*m);
    }
    void cleanup() {
        w.reset();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        app()->ReleaseDataFolder();
        m.reset();
    }

    void tabLeavesTheField_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<bool>("hasBox");
        QTest::addColumn<QString>("way");
        for (const auto& f : kFields)
            for (const char* way :
                 {"untouched", "typed", "ticked", "unticked", "refused", "parts"}) {
                const bool fromTheBox =
                    qstrcmp(way, "ticked") == 0 || qstrcmp(way, "unticked") == 0;
                if (fromTheBox && !f.box)
                    continue;
                QTest::addRow("%s%s%s, %s", f.window, *f.window ? ", " : "", f.field, way)
                    << f.window << f.field << f.next << f.previous << f.box << way;
            }
    }
    void tabLeavesTheField() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        QFETCH(bool, hasBox);
        QFETCH(QString, way);
        QWidget* control = w->open(window, field);
        QVERIFY(control);
        auto* date = qobject_cast<DateControl*>(control);
        if (date)
            FieldWindows::tick(date);
        QCheckBox* box = boxOf(control);
        QWidget* text = textOf(control);
        QCOMPARE(box != nullptr, hasBox);
        // Shift+Tab from the text: the field's own box, else the previous
        // control (where the field is the first of its window, the focus
        // goes round: it leaves the field).
        const auto back = [&] {
            if (box)
                return focus() == box;
            if (!previous.isEmpty())
                return focusedControl() == previous;
            return !control->isAncestorOf(focus()) && focus() != control;
        };

        if (way == QLatin1String("untouched") || way == QLatin1String("typed")) {
            const bool typing = way == QLatin1String("typed");
            const QString before = value(control);
            reachText(control);
            if (typing)
                type(readable(control));
            press(Qt::Key_Tab);
            QCOMPARE(focusedControl(), next);
            QCOMPARE(value(control), typing ? readAs(control) : before);
            reachText(control);
            if (typing) {
                press(QStringLiteral("Ctrl+A"));
                type(readable(control));
            }
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(back(), qPrintable(focusedControl()));
            QCOMPARE(value(control), typing ? readAs(control) : before);
            QCOMPARE(beeps(), 0);
            return;
        }
        if (way == QLatin1String("ticked")) {
            box->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            QCOMPARE(focus(), text);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focus(), static_cast<QWidget*>(box));
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            if (previous.isEmpty())
                QVERIFY(!control->isAncestorOf(focus()));
            else
                QCOMPARE(focusedControl(), previous);
            return;
        }
        if (way == QLatin1String("unticked")) {
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QVERIFY(!date->Checked());
            box->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            QCOMPARE(focusedControl(), next);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focus(), static_cast<QWidget*>(box));
            return;
        }
        if (way == QLatin1String("refused")) {
            const QString before = value(control);
            reachText(control);
            type(unreadable(control));
            press(Qt::Key_Tab);
            QVERIFY(refused(control));
            QCOMPARE(focus(), text);
            QCOMPARE(beeps(), 1);
            press(Qt::Key_Tab);
            QCOMPARE(focus(), text);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focus(), box ? static_cast<QWidget*>(box) : text);
            QVERIFY(refused(control));
            QCOMPARE(lineOf(control)->text(), unreadable(control));
            QCOMPARE(value(control), before);
            QCOMPARE(beeps(), 1);
            return;
        }
        // Left and Right reach every part; Ctrl with them steps from part to
        // part and never leaves the field.
        auto* edit = textOf(control);
        const int parts = edit->sectionCount();
        const int length = int(lineOf(control)->text().size());
        reachText(control);
        std::set<int> reached{int(edit->currentSection())};
        for (int i = 0; i <= length; ++i) {
            press(Qt::Key_Right);
            reached.insert(int(edit->currentSection()));
        }
        QCOMPARE(int(reached.size()), parts);
        QCOMPARE(focus(), text);
        reached = {int(edit->currentSection())};
        for (int i = 0; i <= length; ++i) {
            press(Qt::Key_Left);
            reached.insert(int(edit->currentSection()));
        }
        QCOMPARE(int(reached.size()), parts);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left})
            for (int i = 0; i <= parts; ++i) {
                press(key, Qt::ControlModifier);
                QCOMPARE(focus(), text);
            }
        QCOMPARE(edit->currentSectionIndex(), 0);
        QCOMPARE(beeps(), 0);
    }

    // Typed over the whole value, the cursor moved by the keys named, then
    // stepped once; Save stores what the step made.
    void theStepGoesToThePartTyped_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start"); // "click", "click into the minutes"
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("stored");
        const auto keys = [](const char* typed, std::initializer_list<const char*> moves) {
            QStringList all;
            for (const QChar c : QString::fromLatin1(typed))
                all << QString(c);
            for (const char* move : moves)
                all << QString::fromLatin1(move);
            return all;
        };
        const struct {
            const char* field;
            const char* start;
            QStringList keys;
            const char* part;
            const char* way;
            const char* stored; // the reminder's moment, or the animal's day of birth
        } rows[] = {
            // The reminder's date (its time stays 10:00:00).
            {"dc_Date", "click", keys("15.2.24", {}), "year", "Up", "2025-02-15 10:00:00"},
            {"dc_Date", "click", keys("15.2.24", {"Left", "Left", "Left"}), "month", "Down",
             "2024-01-15 10:00:00"},
            {"dc_Date", "click", keys("15.2.24", {"Home"}), "day", "Up", "2024-02-16 10:00:00"},
            {"dc_Date", "click", keys("15.2.24", {}), "year", "wheel up", "2025-02-15 10:00:00"},
            {"dc_Date", "click", keys("15.2.24", {"Left", "Left", "Left"}), "month", "wheel down",
             "2024-01-15 10:00:00"},
            // "1.2.24": the cursor after the month's separator is in the
            // year, before it in the month, whatever the shown "01.02.2024"
            // has at those places.
            {"dc_Date", "click", keys("1.2.24", {"Left", "Left"}), "year", "Up",
             "2025-02-01 10:00:00"},
            {"dc_Date", "click", keys("1.2.24", {"Left", "Left", "Left", "Left"}), "month", "Up",
             "2024-03-01 10:00:00"},
            // The reminder's time.
            {"tc_Time", "click", keys("16:45", {}), "minutes", "Down", ""},
            {"tc_Time", "click", keys("16:45", {}), "minutes", "Up", ""},
            {"tc_Time", "click", keys("16:45", {}), "minutes", "button up", ""},
            {"tc_Time", "click", keys("16:45", {}), "minutes", "wheel up", ""},
            {"tc_Time", "click", keys("16:45:30", {}), "seconds", "Up", ""},
            {"tc_Time", "click", keys("16:45:30", {}), "seconds", "button down", ""},
            {"tc_Time", "click", keys("16:45:30", {"Left", "Left", "Left"}), "minutes", "Up", ""},
            {"tc_Time", "click", keys("16:45", {"Home"}), "hour", "Up", ""},
            // From the minutes: Home and Right take the cursor into the hour.
            {"tc_Time", "click into the minutes", keys("16:45", {"Home", "Right"}), "hour", "Up",
             ""},
            {"tc_Time", "click into the minutes", keys("16:45", {"Home", "Right"}), "hour",
             "wheel up", ""},
            // The digits alone, as the time reads them.
            {"tc_Time", "click", keys("1645", {}), "minutes", "Up", ""},
            {"tc_Time", "click", keys("1645", {"Left", "Left", "Left"}), "hour", "Up", ""},
            {"tc_Time", "click", keys("073000", {}), "seconds", "Up", ""},
            {"tc_Time", "click", keys("073000", {"Left", "Left", "Left"}), "minutes", "Down", ""},
            {"tc_Time", "click", keys("073000", {"Home", "Right"}), "hour", "button up", ""},
            // A page's date, stored by the page's Save.
            {"dc_pet_DOB", "click", keys("15.2.24", {}), "year", "Up", "2025-02-15"},
            {"dc_pet_DOB", "click", keys("15.2.24", {"Left", "Left", "Left"}), "month", "Up",
             "2024-03-15"},
            {"dc_pet_DOB", "click", keys("15.2.24", {"Home"}), "day", "Down", "2024-02-14"},
        };
        // The time's expected moments, by the part and the way.
        const auto timeStored = [](const QStringList& typed, const QString& part,
                                   const QString& way) {
            QString text;
            for (const QString& key : typed)
                if (key.size() == 1)
                    text += key;
            QTime time = text.contains(QLatin1Char(':'))
                             ? QTime::fromString(text, text.size() > 5 ? "HH:mm:ss" : "HH:mm")
                             : QTime::fromString(text, text.size() > 4 ? "HHmmss" : "HHmm");
            const int step =
                way.endsWith(QLatin1String("down")) || way == QLatin1String("Down") ? -1 : 1;
            const int seconds = part == QLatin1String("hour")      ? 3600
                                : part == QLatin1String("minutes") ? 60
                                                                   : 1;
            return QStringLiteral("2025-06-30 ") +
                   time.addSecs(step * seconds).toString(QStringLiteral("HH:mm:ss"));
        };
        for (const char* language : {"en", "de"})
            for (const auto& row : rows) {
                const QString window = QString::fromLatin1(row.field).startsWith("dc_pet")
                                           ? QString()
                                           : QStringLiteral("reminder");
                const QString stored = *row.stored ? QString::fromLatin1(row.stored)
                                                   : timeStored(row.keys, row.part, row.way);
                QTest::addRow("%s, %s, %s, %s: the %s, %s", language, row.field, row.start,
                              qPrintable(row.keys.join(QString())), row.part, row.way)
                    << language << window << row.field << row.start << row.keys << row.way
                    << stored;
            }
    }
    void theStepGoesToThePartTyped() {
        QFETCH(QString, language);
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, way);
        QFETCH(QString, stored);
        Catalogue::setInterfaceLanguage(language);
        QWidget* control = w->open(window, field);
        QVERIFY(control);
        auto* reminder = qobject_cast<ReminderWindow*>(w->dialog());
        if (reminder) {
            reminder->ta_Description->SetText(QStringLiteral("Call the vet"));
            // A reminder of today at ten, unless typed otherwise.
            reminder->dc_Date->SetDate(QDate(2025, 6, 30));
            reminder->tc_Time->SetTime(10, 0, 0);
        }
        QLineEdit* line = lineOf(control);
        QDateTimeEdit* edit = textOf(control);
        clickInto(line);
        if (start == QLatin1String("click into the minutes")) {
            const QFontMetrics metrics(line->font());
            const int x = line->textMargins().left() + 2 +
                          (metrics.horizontalAdvance(QStringLiteral("10:")) +
                           metrics.horizontalAdvance(QStringLiteral("10:00"))) /
                              2;
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
            QCOMPARE(edit->currentSection(), QDateTimeEdit::MinuteSection);
        }
        QCOMPARE(focus(), static_cast<QWidget*>(edit));
        press(QStringLiteral("Ctrl+A"));
        for (const QString& key : keys)
            press(key);
        stepBy(control, way);
        QVERIFY(!refused(control));
        QCOMPARE(beeps(), 0);

        if (reminder) {
            QTest::mouseClick(reminder->pb_Save, Qt::LeftButton);
            QVERIFY(m->services().messages.isEmpty());
            QCOMPARE(m->db()
                         .select(QStringLiteral("SELECT datetime FROM reminder"))
                         .text(QStringLiteral("datetime")),
                     stored);
            return;
        }
        QTest::mouseClick(m->page().pb_SavePet, Qt::LeftButton);
        QVERIFY(m->services().messages.isEmpty());
        QCOMPARE(m->stored(m->window.mCurrentPetGUID, "day_of_birth"), stored);
    }

    // A refused text not changed since, then a key: no beep, and what the key
    // does on a refused text; then the text changed.
    void oneRefusalOneBeep_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("change"); // "", "refused", "readable"
        const struct {
            const char* window;
            const char* field;
        } fields[] = {
            {"", "dc_pet_DOB"},             // a page, a tick box
            {"", "dc_pet_IntakeDay"},       // a page, none
            {"medication", "dc_DateEnd"},   // a dialog, a tick box
            {"medication", "dc_DateStart"}, // a dialog, none
            {"reminder", "tc_Time"},        // a time, with step buttons
        };
        for (const auto& f : fields) {
            QStringList keys = {"Tab",  "Shift+Tab", "Return", "Enter",    "Up",
                                "Down", "PgUp",      "PgDown", "wheel up", "wheel down"};
            if (QString::fromLatin1(f.field).startsWith(QLatin1String("tc_")))
                keys << "button up"
                     << "button down";
            for (const QString& key : keys)
                QTest::addRow("%s%s%s, %s", f.window, *f.window ? ", " : "", f.field,
                              qPrintable(key))
                    << f.window << f.field << key << "";
            for (const char* change : {"refused", "readable"})
                QTest::addRow("%s%s%s, changed to a %s text", f.window, *f.window ? ", " : "",
                              f.field, change)
                    << f.window << f.field << "Tab" << change;
        }
    }
    void oneRefusalOneBeep() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, change);
        QWidget* control = w->open(window, field);
        QVERIFY(control);
        if (auto* date = qobject_cast<DateControl*>(control))
            FieldWindows::tick(date);
        QCheckBox* box = boxOf(control);
        QWidget* text = textOf(control);
        auto* dialog = w->dialog();
        if (auto* reminder = qobject_cast<ReminderWindow*>(dialog))
            reminder->ta_Description->SetText(QStringLiteral("Call the vet"));
        const QString before = value(control);
        reachText(control);
        type(unreadable(control));
        press(Qt::Key_Tab);
        QVERIFY(refused(control));
        QCOMPARE(focus(), text);
        QCOMPARE(beeps(), 1);

        stepBy(control, key);
        QCOMPARE(beeps(), 1);
        QVERIFY(refused(control));
        QCOMPARE(lineOf(control)->text(), unreadable(control));
        QCOMPARE(value(control), before); // nothing stepped
        QWidget* expected = key == QLatin1String("Shift+Tab") && box ? box : text;
        QCOMPARE(focus(), expected);
        if (dialog)
            QVERIFY(dialog->isVisible()); // no Save
        QVERIFY(m->services().messages.isEmpty());

        if (change.isEmpty())
            return;
        if (change == QLatin1String("refused")) {
            press(QStringLiteral("End"));
            type(QStringLiteral("0"));
            press(Qt::Key_Tab);
            QCOMPARE(beeps(), 2);
            QVERIFY(refused(control));
            QCOMPARE(focus(), text);
            return;
        }
        press(QStringLiteral("Ctrl+A"));
        type(readable(control));
        press(Qt::Key_Tab);
        QCOMPARE(beeps(), 1);
        QVERIFY(!refused(control));
        QCOMPARE(value(control), readAs(control));
        QVERIFY(focus() != text);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestFieldFocusKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_field_focus_keys.moc"
