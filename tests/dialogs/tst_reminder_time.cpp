// The reminder's time typed as a worker types it, the keys sent through the
// dialog in front as the window system sends them: reached by Tab (the hour
// selected, a time typed replaces the whole) or by a click and Ctrl+A, the
// text is read whole when the typing ends and Save stores exactly the time
// typed; a text that reads as no time is refused with the field's own mark
// (one beep), the earlier time kept, and Save stores nothing; the refused
// text stays shown with the mark, also once the focus has left, until it
// is put right, taken back with Escape or another reminder is loaded.
// After a click the keys go in at the cursor. Letters are not taken. The time enables no
// Save of its own, whether it reads or not, and Return presses none. The
// arrow keys step the part under the cursor. The mark leaves the whole time
// readable in the field's 100 points, in English and German.

#include "DialogFixture.h"
#include "MenuChoice.h"
#include "WindowKeys.h"

#include "controls/TextArea.h"
#include "controls/TimeControl.h"
#include "db/ReminderStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/ReminderWindow.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/UsersStrings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionSpinBox>

#include <memory>

using namespace WindowKeys;

namespace {

const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

// The characters of `text`, one key each.
QStringList keysOf(const QString& text) {
    QStringList keys;
    for (const QChar c : text)
        keys.append(QString(c));
    return keys;
}

} // namespace

class TestReminderTime : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    std::unique_ptr<ReminderWindow> mDialog;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    qint64 rows() {
        return db().select("SELECT COUNT(*) AS n FROM reminder").integer(0, QStringLiteral("n"));
    }
    QString storedTime() {
        return db()
            .select(QStringLiteral("SELECT datetime FROM reminder"))
            .text(QStringLiteral("datetime"))
            .mid(11);
    }

    // A new reminder in front, its text written when `described` (which
    // enables Save), the focus on the day as the dialog opens.
    ReminderWindow& open(bool described) {
        mDialog = std::make_unique<ReminderWindow>(*app(), Services::get(), DialogFactory::get());
        mDialog->NewReminder(QStringLiteral("pet"), QStringLiteral("pet-1"),
                             QStringLiteral("Bella"));
        if (described)
            mDialog->ta_Description->SetText(QStringLiteral("Call the vet"));
        bringToFront(*mDialog);
        return *mDialog;
    }

    // A reminder of the animal stored for 17 May 2024, 08:30:05, as the
    // control centre's list edits it in the shared dialog.
    QString storedReminder() {
        ReminderStore::Reminder row;
        row.description = QStringLiteral("Worming");
        row.priority = QStringLiteral("High");
        row.tabname = QStringLiteral("pet");
        row.tabGuid = QStringLiteral("pet-1");
        return ReminderStore(db()).insertSeries(row, {"2024-05-17 08:30:05"}).constFirst();
    }

    static QLineEdit* text(TimeControl* time) { return time->findChild<QLineEdit*>(); }
    static QWidget* mark(TimeControl* time) {
        return time->findChild<QWidget*>(QStringLiteral("ErrorMark"));
    }
    static bool marked(TimeControl* time) { return mark(time) && mark(time)->isVisible(); }

    // Into the time: by Tab from the day (the edit walks the day, the month
    // and the year first), or by a click into its text, then Ctrl+A or End.
    static bool reach(ReminderWindow& dialog, const QString& how) {
        TimeControl* time = dialog.tc_Time;
        if (how == QLatin1String("Tab")) {
            for (int i = 0; i < 4 && QApplication::focusWidget() != time; ++i)
                press(QStringLiteral("Tab"));
            return QApplication::focusWidget() == time;
        }
        clickInto(text(time));
        press(how == QLatin1String("click, End") ? QStringLiteral("End")
                                                 : QStringLiteral("Ctrl+A"));
        return QApplication::focusWidget() == time;
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        services().fixedNow = kNow;
    }
    void cleanup() {
        mDialog.reset();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        m_fixture.reset();
    }

    void whatIsTypedIsStored_data() {
        QTest::addColumn<QString>("how"); // "Tab", "click, Ctrl+A", "click, End"
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("stored"); // empty: refused
        const QStringList read = {"16:45", "16:45:30", "1645", "9:05", "9.05", "0:00", "23:59:59"};
        const QStringList storedOf = {"16:45:00", "16:45:30", "16:45:00", "09:05:00",
                                      "09:05:00", "00:00:00", "23:59:59"};
        for (const char* how : {"Tab", "click, Ctrl+A"}) {
            for (int i = 0; i < read.size(); ++i)
                QTest::addRow("%s, %s", how, qPrintable(read.at(i)))
                    << how << keysOf(read.at(i)) << storedOf.at(i);
            for (const char* refused : {"24:00", "16:60", "1:2:3:4"})
                QTest::addRow("%s, %s refused", how, refused)
                    << how << keysOf(QString::fromLatin1(refused)) << QString();
            QTest::addRow("%s, emptied", how)
                << how << QStringList{"Ctrl+A", "Backspace"} << QString();
        }
        // After a click the keys go in at the cursor, and the whole text is
        // read: "10:00:" and 30, or "10:030:00".
        QTest::newRow("click at the end, two Backspaces, 30")
            << "click, End" << QStringList{"Backspace", "Backspace", "3", "0"} << "10:00:30";
        QTest::newRow("click, a 3 into the minutes: refused")
            << "click, End" << QStringList{"Home", "Right", "Right", "Right", "Right", "3"}
            << QString();
        // Escape takes the typing back, and closes no dialog.
        QTest::newRow("Tab, typed, Escape")
            << "Tab" << QStringList{"1", "6", ":", "4", "Escape"} << "10:00:00";
        // Letters are not taken: the time stays as it was, no mark.
        QTest::newRow("Tab, letters") << "Tab" << QStringList{"a", "b"} << "10:00:00";
        QTest::newRow("click, letters") << "click, Ctrl+A" << QStringList{"x"} << "10:00:00";
        // The arrows step the part under the cursor, as before.
        QTest::newRow("Tab, Up: the hour") << "Tab" << QStringList{"Up"} << "11:00:00";
        QTest::newRow("click at the end, Up: the seconds")
            << "click, End" << QStringList{"Up"} << "10:00:01";
    }
    void whatIsTypedIsStored() {
        QFETCH(QString, how);
        QFETCH(QStringList, keys);
        QFETCH(QString, stored);
        ReminderWindow& dialog = open(true);
        TimeControl* time = dialog.tc_Time;
        QVERIFY(reach(dialog, how));
        for (const QString& key : keys)
            press(key);
        const QString typed = text(time)->text();
        // The typing ends with Tab: refused, the focus stays on the text.
        press(QStringLiteral("Tab"));
        const bool refused = stored.isEmpty();
        QCOMPARE(time->Refused(), refused);
        QCOMPARE(marked(time), refused);
        QCOMPARE(services().beeps, refused ? 1 : 0);
        if (refused) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(time));
            QCOMPARE(time->ErrorMessage(), Strings::kError_TimeTyped().arg("14:05"));
            QCOMPARE(QTime(time->Hours(), time->Minutes(), time->Seconds()), QTime(10, 0, 0));
        } else {
            QCOMPARE(text(time)->text(), stored);
        }

        QTest::mouseClick(dialog.pb_Save, Qt::LeftButton);
        if (refused) {
            QCOMPARE(rows(), qint64(0));
            QVERIFY(dialog.isVisible());
            QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
            QVERIFY(time->Refused());
            QVERIFY(marked(time));
            QCOMPARE(text(time)->text(), typed); // the focus went to Save
            // The check's marks go at every check; the time's own stays.
            QTest::mouseClick(dialog.pb_Save, Qt::LeftButton);
            QVERIFY(marked(time));
            QCOMPARE(text(time)->text(), typed);
            QCOMPARE(rows(), qint64(0));
            return;
        }
        QVERIFY(services().messages.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(rows(), qint64(1));
        QCOMPARE(storedTime(), stored);
    }

    // Save while the time is still being typed: the typing ends first, and
    // a time that reads is stored, one that does not refused.
    void saveEndsTheTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("reads") << "1645"
                               << "16:45:00";
        QTest::newRow("refused") << "16:4" << QString();
    }
    void saveEndsTheTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ReminderWindow& dialog = open(true);
        QVERIFY(reach(dialog, QStringLiteral("click, Ctrl+A")));
        type(typed);
        QVERIFY(dialog.tc_Time->typing());
        dialog.pb_Save->click(); // the focus stays in the field
        if (stored.isEmpty()) {
            QCOMPARE(rows(), qint64(0));
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.tc_Time->Refused());
            QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
            QCOMPARE(text(dialog.tc_Time)->text(), typed);
        } else {
            QCOMPARE(storedTime(), stored);
        }
    }

    // The shared dialog of the due list loading another reminder: its time
    // shows, and the refusal of the time typed before goes.
    void anotherReminderTakesTheRefusalAway() {
        const QString guid = storedReminder();
        ReminderWindow& dialog = open(true);
        QVERIFY(reach(dialog, QStringLiteral("Tab")));
        type(QStringLiteral("25:00"));
        press(QStringLiteral("Tab"));
        QVERIFY(dialog.tc_Time->Refused());
        QVERIFY(dialog.EditReminder(guid));
        QVERIFY(!dialog.tc_Time->Refused());
        QVERIFY(!marked(dialog.tc_Time));
        QCOMPARE(text(dialog.tc_Time)->text(), QStringLiteral("08:30:05"));
    }

    // Refused by Tab, then left by a click into the text: the refused time
    // and its mark stay, with the one beep, the earlier time kept as the
    // value, until a way out (`shown`: the time then; empty: none, still
    // refused).
    void aRefusedTimeStaysUntilAWayOut_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("shown");
        QTest::newRow("put right") << "put right"
                                   << "16:45:00";
        QTest::newRow("Escape in the field") << "Escape"
                                             << "10:00:00";
        QTest::newRow("another reminder loaded") << "another"
                                                 << "08:30:05";
        QTest::newRow("a step button steps nothing") << "step" << QString();
    }
    void aRefusedTimeStaysUntilAWayOut() {
        QFETCH(QString, way);
        QFETCH(QString, shown);
        const QString other = storedReminder();
        ReminderWindow& dialog = open(true);
        TimeControl* time = dialog.tc_Time;
        QVERIFY(reach(dialog, QStringLiteral("Tab")));
        type(QStringLiteral("24:00"));
        press(QStringLiteral("Tab"));
        QVERIFY(time->Refused());
        QTest::mouseClick(dialog.ta_Description, Qt::LeftButton);
        QVERIFY(QApplication::focusWidget() != time);
        QCOMPARE(text(time)->text(), QStringLiteral("24:00"));
        QVERIFY(marked(time));
        QCOMPARE(QTime(time->Hours(), time->Minutes(), time->Seconds()), QTime(10, 0, 0));
        QCOMPARE(services().beeps, 1);

        if (way == QLatin1String("put right")) {
            QVERIFY(reach(dialog, QStringLiteral("click, Ctrl+A")));
            type(QStringLiteral("16:45"));
            press(QStringLiteral("Tab"));
        } else if (way == QLatin1String("Escape")) {
            clickInto(text(time));
            press(QStringLiteral("Escape"));
            QVERIFY(dialog.isVisible()); // Escape took the typing back only
        } else if (way == QLatin1String("another")) {
            QVERIFY(dialog.EditReminder(other));
        } else {
            QStyleOptionSpinBox option;
            option.initFrom(time);
            option.subControls = QStyle::SC_All;
            const QRect up = time->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                           QStyle::SC_SpinBoxUp, time);
            QTest::mouseClick(time, Qt::LeftButton, {}, up.center());
        }
        QCOMPARE(time->Refused(), shown.isEmpty());
        QCOMPARE(marked(time), shown.isEmpty());
        QCOMPARE(text(time)->text(), shown.isEmpty() ? QStringLiteral("24:00") : shown);
        if (shown.isEmpty())
            QCOMPARE(QTime(time->Hours(), time->Minutes(), time->Seconds()), QTime(10, 0, 0));
        QCOMPARE(services().beeps, 1);
    }

    // The time enables nothing: in a new reminder where only the time was
    // typed, Save stays disabled and Return presses it not.
    void theTimeEnablesNoSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end"); // "Tab", "Return"
        QTest::newRow("reads, Tab") << "16:45"
                                    << "Tab";
        QTest::newRow("reads, Return") << "16:45"
                                       << "Return";
        QTest::newRow("refused, Tab") << "24:00"
                                      << "Tab";
        QTest::newRow("refused, Return") << "24:00"
                                         << "Return";
    }
    void theTimeEnablesNoSave() {
        QFETCH(QString, typed);
        QFETCH(QString, end);
        ReminderWindow& dialog = open(false);
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(reach(dialog, QStringLiteral("Tab")));
        press(typed.left(1));
        QVERIFY(!dialog.pb_Save->isEnabled());
        type(typed.mid(1));
        press(end);
        QVERIFY(!dialog.pb_Save->isEnabled());
        press(QStringLiteral("Return"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(rows(), qint64(0));
        QVERIFY(services().messages.isEmpty());
        QCOMPARE(dialog.tc_Time->Refused(), typed == QLatin1String("24:00"));
    }

    // The mark stands inside the field before the time, which stays whole
    // and readable beside it, in both languages, while typed and after the
    // focus has left.
    void theMarkLeavesTheTimeReadable_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }
    void theMarkLeavesTheTimeReadable() {
        QFETCH(QString, language);
        Catalogue::setInterfaceLanguage(language);
        ReminderWindow& dialog = open(true);
        TimeControl* time = dialog.tc_Time;
        QCOMPARE(time->size(), QSize(100, 23));
        QVERIFY(reach(dialog, QStringLiteral("Tab")));
        type(QStringLiteral("23:59:599"));
        press(QStringLiteral("Tab"));
        QVERIFY(time->Refused());
        QVERIFY(marked(time));
        QCOMPARE(time->ErrorMessage(), Strings::kError_TimeTyped(language).arg("14:05"));
        // A click on the mark shows its message.
        QTest::mouseClick(mark(time), Qt::LeftButton, {}, mark(time)->rect().center());
        QCOMPARE(services().messages, QStringList{time->ErrorMessage()});
        QTest::mouseClick(dialog.ta_Description, Qt::LeftButton); // the focus leaves
        // The text refused is still shown.
        QCOMPARE(text(time)->text(), QStringLiteral("23:59:599"));
        QVERIFY(marked(time));

        QLineEdit* line = text(time);
        const QRect markArea(mark(time)->mapTo(time, QPoint(0, 0)), mark(time)->size());
        QVERIFY(time->rect().contains(markArea));
        QVERIFY(markArea.width() >= 12);
        // Where the text begins and how much room it has beside the mark.
        const QMargins margins = line->textMargins();
        const int textLeft = line->mapTo(time, QPoint(margins.left(), 0)).x();
        QVERIFY2(textLeft > markArea.right(), qPrintable(QString::number(textLeft)));
        const int room = line->contentsRect().width() - margins.left() - margins.right();
        const int needed = line->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 5;
        QVERIFY2(room >= needed, qPrintable(QStringLiteral("%1 < %2").arg(room).arg(needed)));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestReminderTime test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminder_time.moc"
