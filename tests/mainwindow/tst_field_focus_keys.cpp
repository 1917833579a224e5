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

#include "FieldKeys.h"
#include "FieldWindows.h"

#include <memory>
#include <set>

using namespace FieldKeys;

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

} // namespace

class TestFieldFocusKeys : public QObject {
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
        app()->ReleaseDataFolder();
        m.reset();
    }

    // Each row goes through the cases one after another, in the field's
    // window as the row opened it: untouched; typed and read; from the tick
    // box ticked and unticked; the parts; a refused text.
    void tabLeavesTheField_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<bool>("hasBox");
        for (const auto& f : kFields)
            QTest::addRow("%s%s%s", f.window, *f.window ? ", " : "", f.field)
                << f.window << f.field << f.next << f.previous << f.box;
    }
    void tabLeavesTheField() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        QFETCH(bool, hasBox);
        QWidget* control = w->open(window, field);
        QVERIFY(control);
        auto* date = qobject_cast<DateControl*>(control);
        if (date)
            FieldWindows::tick(date);
        QCheckBox* box = boxOf(control);
        QCOMPARE(box != nullptr, hasBox);
        QWidget* text = textOf(control);
        const auto outside = [control] {
            return focus() && focus() != control && !control->isAncestorOf(focus());
        };
        // The control before the field (where the field is the first of its
        // window, the focus goes round: it leaves the field).
        const auto onThePrevious = [&] {
            return previous.isEmpty() ? outside() : focusedControl() == previous;
        };
        // Shift+Tab from the text: the field's own box, else the previous
        // control.
        const auto back = [&] { return box ? focus() == box : onThePrevious(); };

        // Untouched, a part selected as the keyboard leaves it.
        const QString before = value(control);
        reachText(control);
        press(Qt::Key_Tab);
        QCOMPARE(focusedControl(), next);
        reachText(control);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(back(), qPrintable(focusedControl()));
        QCOMPARE(value(control), before);

        // Typed and read: taken on the way out.
        reachText(control);
        type(readable(control));
        press(Qt::Key_Tab);
        QCOMPARE(focusedControl(), next);
        QCOMPARE(value(control), readAs(control));
        reachText(control);
        type(readableToo(control));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(back(), qPrintable(focusedControl()));
        QCOMPARE(value(control), readAsToo(control));

        // From the tick box: ticked, Tab reaches the text; unticked, the
        // next control.
        if (box) {
            box->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            QCOMPARE(focus(), text);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focus(), static_cast<QWidget*>(box));
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(onThePrevious(), qPrintable(focusedControl()));

            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QVERIFY(!date->Checked());
            box->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            QCOMPARE(focusedControl(), next);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focus(), static_cast<QWidget*>(box));
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QVERIFY(date->Checked());
        }

        // Left and Right reach every part; Ctrl with them steps from part to
        // part and never leaves the field.
        QDateTimeEdit* edit = textOf(control);
        const int parts = edit->sectionCount();
        const int length = int(lineOf(control)->text().size());
        reachText(control);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            std::set<int> reached{int(edit->currentSection())};
            for (int i = 0; i <= length; ++i) {
                press(key);
                reached.insert(int(edit->currentSection()));
            }
            QCOMPARE(int(reached.size()), parts);
            QCOMPARE(focus(), text);
        }
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            for (int i = 0; i <= parts; ++i) {
                press(key, Qt::ControlModifier);
                QCOMPARE(focus(), text);
            }
        }
        QCOMPARE(edit->currentSectionIndex(), 0);
        QCOMPARE(m->services().beeps, 0);

        // A refused text keeps the focus at Tab; Shift+Tab goes to the box,
        // or keeps the focus where there is none. One beep in all.
        const QString kept = value(control);
        press(QStringLiteral("Ctrl+A"));
        type(unreadable(control));
        press(Qt::Key_Tab);
        QVERIFY(refused(control));
        QCOMPARE(focus(), text);
        QCOMPARE(m->services().beeps, 1);
        press(Qt::Key_Tab);
        QCOMPARE(focus(), text);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), box ? static_cast<QWidget*>(box) : text);
        QVERIFY(refused(control));
        QCOMPARE(lineOf(control)->text(), unreadable(control));
        QCOMPARE(value(control), kept);
        QCOMPARE(m->services().beeps, 1);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestFieldFocusKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_field_focus_keys.moc"
