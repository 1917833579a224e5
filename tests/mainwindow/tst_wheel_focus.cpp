// The mouse wheel changes only the field that has the keyboard focus. Over a
// date field, the reminder's time field or a drop-down list without the
// focus, one notch (delivered as the window system delivers it) changes
// nothing there: the value, the record's unsaved state and the focus stay as
// they were. With the focus in the field, the notch steps it as before. The
// animal page, the person page, the preferences page, the reminder dialog
// and two more record dialogs; and a date, a time and a drop-down list in a
// parent that scrolls, which takes the notch that the field leaves.

#include "DateTyping.h"
#include "MenuChoice.h"
#include "PetPageFixture.h"
#include "WheelTurn.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "controls/TimeControl.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PrefsPage.h"

#include <QApplication>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {
// What a field holds, as text.
QString valueOf(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return date->DateValue().toString(Qt::ISODate);
    if (auto* time = qobject_cast<TimeControl*>(field))
        return time->time().toString(Qt::ISODate);
    if (auto* list = qobject_cast<QComboBox*>(field))
        return QString::number(list->currentIndex()) + QLatin1Char(' ') + list->currentText();
    return {};
}

// One notch of the wheel that would step the field's value: up (an
// earlier row, a later day, hour) but where it stands at the end already.
int notchFor(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field)) {
        const QDate day = date->DateValue();
        return day.day() == day.daysInMonth() ? -1 : 1; // the day steps
    }
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->currentIndex() > 0 ? 1 : -1;
    return 1;
}

// The part of a field that takes the focus and the wheel.
QWidget* focusPart(QWidget* field) {
    if (auto* date = qobject_cast<DateControl*>(field))
        return DateTyping::edit(date);
    return field;
}

} // namespace

class TestWheelFocus : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;
    std::unique_ptr<QDialog> mDialog;

    // The window of `where` in front, with its field `name`, another
    // field that has the focus, and the Save button that tells whether the
    // record is unsaved.
    struct Place {
        QWidget* field = nullptr;
        QWidget* other = nullptr;
        QPushButton* save = nullptr;
    };

    Place open(const QString& where, const QString& name) {
        Place place;
        QWidget* window = &m->window;
        if (where == QLatin1String("animal")) {
            m->open(m->add({{QStringLiteral("name"), QStringLiteral("Rex")},
                            {QStringLiteral("genre"), QStringLiteral("Dog")},
                            {QStringLiteral("intake_kind"), QStringLiteral("Found animal")},
                            {QStringLiteral("intake_day"), QStringLiteral("2025-06-01")},
                            {QStringLiteral("day_of_birth"), QStringLiteral("2020-04-01")}}));
            const bool intake = name.contains(QLatin1String("Intake"));
            m->page().tp_Pet->setCurrentIndex(intake ? PetPage::TabIntake : PetPage::TabData);
            place.other = intake ? static_cast<QWidget*>(m->intake().tf_pet_TransportPlace)
                                 : m->data().tf_pet_Name;
            place.save = m->page().pb_SavePet;
        } else if (where == QLatin1String("person")) {
            const QString guid = ListData::person(
                m->db(),
                {{"lastname", "Adler"}, {"status", "Member"}, {"day_of_birth", "1980-05-17"}});
            m->window.mCurrentPeopleGUID = guid;
            m->window.DoPanel_People();
            place.other = m->window.people()->tf_ppl_Job;
            place.save = m->window.people()->pb_SavePeople;
        } else if (where == QLatin1String("preferences")) {
            m->window.DoPanel_Prefs();
            place.other = m->window.findChild<QLineEdit*>(QStringLiteral("tf_PrefsName"));
            place.save = m->window.findChild<QPushButton*>(QStringLiteral("pb_SavePrefs"));
        } else {
            if (where == QLatin1String("reminder")) {
                auto* reminder = new ReminderWindow(*app(), Services::get(), DialogFactory::get());
                reminder->NewReminder(QStringLiteral("pet"), QStringLiteral("pet-1"),
                                      QStringLiteral("Bello"));
                mDialog.reset(reminder);
                place.other = reminder->ta_Description;
            } else if (where == QLatin1String("treatment")) {
                auto* treatment =
                    new TreatmentWindow(*app(), Services::get(), DialogFactory::get());
                treatment->NewTreatment(QStringLiteral("pet-1"));
                mDialog.reset(treatment);
                place.other = treatment->tf_Diagnosis;
            } else {
                auto* medication = new MedicationWindow(*app(), Services::get());
                medication->NewMedication(QStringLiteral("pet-1"), QString());
                mDialog.reset(medication);
                place.other = medication->tf_Medication;
            }
            window = mDialog.get();
            place.save = window->findChild<QPushButton*>(QStringLiteral("pb_Save"));
        }
        place.field = window->findChild<QWidget*>(name);
        if (!bringToFront(*window))
            return {};
        return place;
    }

    bool unsaved(const Place& place) const {
        return place.save->isEnabled() && (mDialog || m->window.mChanged);
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        m->window.show();
    }
    void cleanup() {
        mDialog.reset();
        m->window.mChanged = false;
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void onlyTheFocusedFieldTakesTheWheel_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("focused");
        const char* const fields[][2] = {
            {"animal", "pm_pet_Genre"},        {"animal", "dc_pet_DOB"},
            {"animal", "dc_pet_IntakeDay"},    {"animal", "pm_pet_IntakeKind"},
            {"person", "pm_ppl_Status"},       {"person", "dc_ppl_DOB"},
            {"preferences", "pm_PrefsNumber"}, {"reminder", "tc_Time"},
            {"reminder", "dc_Date"},           {"reminder", "pm_Interval"},
            {"treatment", "dc_TreatmentDate"}, {"medication", "dc_DateStart"},
        };
        for (const auto& field : fields) {
            QTest::addRow("%s, %s, without the focus", field[0], field[1])
                << field[0] << field[1] << false;
            QTest::addRow("%s, %s, with the focus", field[0], field[1])
                << field[0] << field[1] << true;
        }
    }
    void onlyTheFocusedFieldTakesTheWheel() {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(bool, focused);
        const Place place = open(where, name);
        QVERIFY(place.field);
        QVERIFY(place.other);
        QVERIFY(place.save);
        QWidget* part = focusPart(place.field);
        QVERIFY(part->isVisible() && part->isEnabled());
        (focused ? part : place.other)->setFocus(Qt::MouseFocusReason);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        const bool wasUnsaved = unsaved(place);
        const QString before = valueOf(place.field);

        WheelTurn::over(part, notchFor(place.field));

        QCOMPARE(QApplication::focusWidget(), focus);
        if (focused) {
            QVERIFY2(valueOf(place.field) != before, qPrintable(before));
        } else {
            QCOMPARE(valueOf(place.field), before);
            QCOMPARE(unsaved(place), wasUnsaved);
        }
    }

    // In a parent that scrolls, one notch down over a field without the
    // focus scrolls the parent and leaves the field as it was; with the
    // focus the field steps and the parent stays where it was.
    void aScrollingParentTakesTheWheel_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("focused");
        for (const char* kind : {"date", "drop-down list", "time"}) {
            QTest::addRow("%s, without the focus", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, with the focus", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void aScrollingParentTakesTheWheel() {
        QFETCH(QString, kind);
        QFETCH(bool, focused);
        QScrollArea area;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* other = new QLineEdit;
        column->addWidget(other);
        QWidget* field = nullptr;
        if (kind == QLatin1String("date")) {
            auto* date = new DateControl(Services::get());
            date->SetDate(QDate(2025, 6, 14));
            field = date;
        } else if (kind == QLatin1String("time")) {
            auto* time = new TimeControl(Services::get());
            time->setTime(QTime(10, 30));
            field = time;
        } else {
            auto* list = new SelectablePopupMenu;
            for (const char* genre : {"Dog", "Cat", "Bird", "Rabbit"})
                list->AddRow(QString::fromLatin1(genre));
            list->setListIndex(1);
            field = list;
        }
        column->addWidget(field);
        column->addSpacing(2000); // far more than the area shows
        area.setWidget(content);
        area.resize(320, 200);
        QVERIFY(bringToFront(area));
        QWidget* part = focusPart(field);
        QVERIFY(part->isVisible() && part->isEnabled());
        (focused ? part : other)->setFocus(Qt::MouseFocusReason);
        QWidget* focus = QApplication::focusWidget();
        QScrollBar* bar = area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const QString before = valueOf(field);

        WheelTurn::over(part, -1);

        QCOMPARE(QApplication::focusWidget(), focus);
        if (focused) {
            QVERIFY2(valueOf(field) != before, qPrintable(before));
            QCOMPARE(bar->value(), 0);
        } else {
            QCOMPARE(valueOf(field), before);
            QVERIFY(bar->value() > 0);
        }
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestWheelFocus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wheel_focus.moc"
