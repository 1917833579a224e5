// The keys that step a date or time field, delivered to the window in front
// as the window system delivers them.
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

#include "FieldKeys.h"
#include "FieldWindows.h"

#include "controls/TextArea.h"
#include "text/Catalogue.h"

#include <QPushButton>

#include <memory>

using namespace FieldKeys;

class TestFieldStepKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;
    std::unique_ptr<FieldWindows> w;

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
            const char* stored;  // the reminder's moment, or the animal's day of birth
            bool german = false; // in German too
        } rows[] = {
            // The reminder's date (its time stays 10:00:00).
            {"dc_Date", "click", keys("15.2.24", {}), "year", "Up", "2025-02-15 10:00:00", true},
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
             "2024-03-01 10:00:00", true},
            // The reminder's time.
            {"tc_Time", "click", keys("16:45", {}), "minutes", "Down", "", true},
            {"tc_Time", "click", keys("16:45", {}), "minutes", "Up", ""},
            {"tc_Time", "click", keys("16:45", {}), "minutes", "button up", ""},
            {"tc_Time", "click", keys("16:45", {}), "minutes", "wheel up", ""},
            {"tc_Time", "click", keys("16:45:30", {}), "seconds", "Up", ""},
            {"tc_Time", "click", keys("16:45:30", {}), "seconds", "button down", ""},
            {"tc_Time", "click", keys("16:45:30", {"Left", "Left", "Left"}), "minutes", "Up", ""},
            {"tc_Time", "click", keys("16:45", {"Home"}), "hour", "Up", ""},
            // From the minutes: Home and Right take the cursor into the hour.
            {"tc_Time", "click into the minutes", keys("16:45", {"Home", "Right"}), "hour", "Up",
             "", true},
            {"tc_Time", "click into the minutes", keys("16:45", {"Home", "Right"}), "hour",
             "wheel up", ""},
            // The digits alone, as the time reads them.
            {"tc_Time", "click", keys("1645", {}), "minutes", "Up", ""},
            {"tc_Time", "click", keys("1645", {"Left", "Left", "Left"}), "hour", "Up", ""},
            {"tc_Time", "click", keys("073000", {}), "seconds", "Up", "", true},
            {"tc_Time", "click", keys("073000", {"Left", "Left", "Left"}), "minutes", "Down", ""},
            {"tc_Time", "click", keys("073000", {"Home", "Right"}), "hour", "button up", ""},
            // A page's date, stored by the page's Save.
            {"dc_pet_DOB", "click", keys("15.2.24", {}), "year", "Up", "2025-02-15"},
            {"dc_pet_DOB", "click", keys("15.2.24", {"Left", "Left", "Left"}), "month", "Up",
             "2024-03-15", true},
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
                if (language[0] == 'd' && !row.german)
                    continue;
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
        QCOMPARE(m->services().beeps, 0);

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

    // A refused text not changed since, then each key in turn: no beep, and
    // what the key does on a refused text. Or the text changed: to another
    // refused text, or to a readable one.
    void oneRefusalOneBeep_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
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
            QTest::addRow("%s%s%s, every key", f.window, *f.window ? ", " : "", f.field)
                << f.window << f.field << "";
            for (const char* change : {"refused", "readable"})
                QTest::addRow("%s%s%s, changed to a %s text", f.window, *f.window ? ", " : "",
                              f.field, change)
                    << f.window << f.field << change;
        }
    }
    void oneRefusalOneBeep() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, change);
        QWidget* control = w->open(window, field);
        QVERIFY(control);
        if (auto* date = qobject_cast<DateControl*>(control))
            FieldWindows::tick(date);
        QCheckBox* box = boxOf(control);
        QWidget* text = textOf(control);
        QDialog* dialog = w->dialog();
        if (auto* reminder = qobject_cast<ReminderWindow*>(dialog))
            reminder->ta_Description->SetText(QStringLiteral("Call the vet"));
        const QString before = value(control);
        reachText(control);
        type(unreadable(control));
        press(Qt::Key_Tab);
        QVERIFY(refused(control));
        QCOMPARE(focus(), text);
        QCOMPARE(m->services().beeps, 1);

        if (change.isEmpty()) {
            QStringList keys = {"Tab",  "Shift+Tab", "Return", "Enter",    "Up",
                                "Down", "PgUp",      "PgDown", "wheel up", "wheel down"};
            if (isTime(control))
                keys << "button up"
                     << "button down";
            for (const QString& key : keys) {
                reachText(control); // back from the tick box
                stepBy(control, key);
                QVERIFY2(m->services().beeps == 1, qPrintable(key));
                QVERIFY(refused(control));
                QCOMPARE(lineOf(control)->text(), unreadable(control));
                QCOMPARE(value(control), before); // nothing stepped
                QWidget* expected = key == QLatin1String("Shift+Tab") && box ? box : text;
                QVERIFY2(focus() == expected, qPrintable(key));
                if (dialog)
                    QVERIFY(dialog->isVisible()); // no Save
                QVERIFY(m->services().messages.isEmpty());
            }
            return;
        }
        if (change == QLatin1String("refused")) {
            press(QStringLiteral("End"));
            type(QStringLiteral("0"));
            press(Qt::Key_Tab);
            QCOMPARE(m->services().beeps, 2);
            QVERIFY(refused(control));
            QCOMPARE(focus(), text);
            return;
        }
        press(QStringLiteral("Ctrl+A"));
        type(readable(control));
        press(Qt::Key_Tab);
        QCOMPARE(m->services().beeps, 1);
        QVERIFY(!refused(control));
        QCOMPARE(value(control), readAs(control));
        QVERIFY(focus() != text);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestFieldStepKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_field_step_keys.moc"
