// A date typed into a record page's field is an edit from its first key, as
// a key in a text field is, also while its text reads as no date: the page
// is unsaved at once (Save enabled, the change flag, the state line), so
// that every way out of the record meets the typing. On a stored animal and
// a stored person with no other change, a day of birth that reads as none
// (after Tab, which refuses it, and still being typed), then the Save
// button, Ctrl+S, a click on the side bar, the step button, Ctrl+N,
// Ctrl+Shift+N or the window's close, all delivered as the window system
// delivers them: the save is refused with the form's message, or the
// unsaved-changes question comes and its Save is refused; the record stays
// shown, unsaved, nothing is stored, and the field keeps its own mark
// beside the text it refused. Escape takes the typing back and the record
// stays edited. A refused text stays in view with its mark once the focus
// has left (one beep), on the record pages and in the record dialogs,
// until one of the ways out: put right, unticked, a day picked in the
// calendar (also the day shown before), Escape in the field, another record
// loaded; the calendar closed by Escape is none.

#include "DateTyping.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "PetPageFixture.h"
#include "WindowKeys.h"

#include "db/ReminderStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>
#include <QStyleOptionComboBox>
#include <QTabBar>

#include <functional>
#include <memory>

namespace {

using namespace DateTyping;
using namespace WindowKeys;

const QString kTyped = QStringLiteral("31.02.2020");

// A click into the date's text, then Ctrl+A: the whole date selected.
void clickIn(DateControl* field) {
    clickInto(edit(field)->findChild<QLineEdit*>());
    press(Qt::Key_A, Qt::ControlModifier);
}

// A record page as the cases see it.
struct Page {
    DateControl* field = nullptr;
    QPushButton* save = nullptr;
    QPushButton* step = nullptr;
    QLabel* state = nullptr;
    int number = 0;
    std::function<QString()> stored;
    std::function<QString()> shownGUID;
};

// A click on the field's drop-down arrow, where it is drawn: the calendar
// opens.
bool openCalendar(DateControl* field) {
    QDateEdit* date = edit(field);
    QStyleOptionComboBox option;
    option.initFrom(date);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        date->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, date);
    QTest::mouseClick(date, Qt::LeftButton, {}, arrow.center());
    return WAITED_FOR(calendar(field)->isVisible());
}

// What the field shows when no text is being typed: its date, greyed where
// unticked, or a blank for none.
QString shownValue(DateControl* field) {
    return field->DateValue().isValid() ? field->DateValue().toString(field->DateFormat())
                                        : QStringLiteral(" ");
}

} // namespace

class TestTypedDateEdits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;

    // Bella (born 12 April 2019) and Cora after her in the animal list,
    // Bella shown from the list, her data tab in front.
    Page animal() {
        const QString guid = m->add(PetFixture::fullAnimal());
        m->add(QStringLiteral("Cora"));
        m->window.DoPanel_PetList();
        selectRowOf(*m->window.petList()->lb_Pet, guid);
        m->window.petList()->lb_Pet_DoubleClick();
        PetPage& page = m->page();
        page.tp_Pet->setCurrentIndex(PetPage::TabData);
        Page p;
        p.field = m->data().dc_pet_DOB;
        p.save = page.pb_SavePet;
        p.step = page.pb_PetForward;
        p.state = page.lbl_pet_StateText;
        p.number = MainWindow::PagePet;
        p.stored = [this, guid] { return ListData::stored(m->db(), "pet", guid, "day_of_birth"); };
        p.shownGUID = [this] { return m->window.mCurrentPetGUID; };
        return p;
    }

    // Adler (born 17 May 1980) and Zander before her in the people list,
    // Adler shown from the list.
    Page person() {
        const QString adler = ListData::person(m->db(), {{"firstname", "Anna"},
                                                         {"lastname", "Adler"},
                                                         {"street", "Hauptstr. 1"},
                                                         {"zip", "89073"},
                                                         {"city", "Ulm"},
                                                         {"status", "Donator"},
                                                         {"day_of_birth", "1980-05-17"}});
        ListData::person(m->db(), {{"lastname", "Zander"},
                                   {"street", "Weg 3"},
                                   {"zip", "1010"},
                                   {"city", "Wien"},
                                   {"status", "Member"}});
        m->window.DoPanel_PeopleList();
        selectRowOf(*m->window.peopleList()->lb_People, adler);
        m->window.peopleList()->lb_People_DoubleClick();
        PeoplePage& page = *m->window.people();
        Page p;
        p.field = page.dc_ppl_DOB;
        p.save = page.pb_SavePeople;
        p.step = page.pb_PeopleBack; // the list runs from Z to A
        p.state = page.lbl_ppl_StateText;
        p.number = MainWindow::PagePeople;
        p.stored = [this, adler] {
            return ListData::stored(m->db(), "people", adler, "day_of_birth");
        };
        p.shownGUID = [this] { return m->window.mCurrentPeopleGUID; };
        return p;
    }

    Page open(const QString& which) {
        return which == QLatin1String("animal") ? animal() : person();
    }

    std::unique_ptr<QDialog> mDialog;

    // A date field with another control to click beside it, in its window
    // in front; `another` loads another record where the window can.
    struct Host {
        DateControl* field = nullptr;
        QWidget* beside = nullptr;
        std::function<void()> another;
    };

    Host host(const QString& which) {
        Host h;
        if (which == QLatin1String("animal") || which == QLatin1String("person")) {
            Page p = open(which);
            h.field = p.field;
            h.beside = which == QLatin1String("animal")
                           ? static_cast<QWidget*>(m->data().tf_pet_Name)
                           : m->window.people()->tf_ppl_LastName;
            h.another = [this, step = p.step] {
                m->services().answers = {Services::Alternate}; // don't save
                QTest::mouseClick(step, Qt::LeftButton);
            };
            return h;
        }
        const QString pet = m->add(QStringLiteral("Bello"));
        if (which == QLatin1String("test")) {
            auto* d = new TestWindow(*app(), Services::get());
            mDialog.reset(d);
            d->NewTest(pet);
            h.field = d->dc_TestDate;
            h.beside = d->tf_Kind;
        } else if (which == QLatin1String("treatment")) {
            auto* d = new TreatmentWindow(*app(), Services::get(), DialogFactory::get());
            mDialog.reset(d);
            d->NewTreatment(pet);
            d->dc_Reminder->SetChecked(true);
            h.field = d->dc_Reminder;
            h.beside = d->tf_Diagnosis;
        } else {
            // The control centre's shared dialog, which loads the next
            // reminder edited into itself.
            ReminderStore::Reminder row;
            row.description = QStringLiteral("Worming");
            row.priority = QStringLiteral("High");
            row.tabname = QStringLiteral("pet");
            row.tabGuid = pet;
            const QString stored =
                ReminderStore(m->db()).insertSeries(row, {"2024-05-17 08:30:05"}).constFirst();
            auto* d = new ReminderWindow(*app(), Services::get(), DialogFactory::get());
            mDialog.reset(d);
            d->NewReminder(QStringLiteral("pet"), pet, QStringLiteral("Bello"));
            h.field = d->dc_Date;
            h.beside = d->ta_Description;
            h.another = [d, stored] { QVERIFY(d->EditReminder(stored)); };
        }
        if (!bringToFront(*mDialog))
            h.field = nullptr;
        return h;
    }

    bool unsaved(const Page& p) {
        return p.save->isEnabled() && m->window.mChanged &&
               p.state->text() == Strings::kRecord_Unsaved();
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        QVERIFY(bringToFront(m->window));
    }
    void cleanup() {
        mDialog.reset();
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void everyWayOutMeetsTheTyping_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("tabbed");
        for (const char* page : {"animal", "person"})
            for (const char* way : {"Save button", "Ctrl+S", "side bar", "step button", "Ctrl+N",
                                    "Ctrl+Shift+N", "window close"})
                for (bool tabbed : {true, false})
                    QTest::addRow("%s, %s, %s", page, way, tabbed ? "after Tab" : "still typed")
                        << page << way << tabbed;
    }
    void everyWayOutMeetsTheTyping() {
        QFETCH(QString, page);
        QFETCH(QString, way);
        QFETCH(bool, tabbed);
        Page p = open(page);
        const QString guid = p.shownGUID();
        const QString before = p.stored();
        const qint64 animals = ListData::count(m->db(), QStringLiteral("pet"));
        const qint64 people = ListData::count(m->db(), QStringLiteral("people"));
        QVERIFY(!m->window.mChanged);
        QVERIFY(!p.save->isEnabled());
        FakeServices& services = m->services();

        clickIn(p.field);
        type(kTyped.left(1));
        // The first key that changes the text is an edit, as in a text field.
        QVERIFY(unsaved(p));
        type(kTyped.mid(1));
        if (tabbed) {
            press(Qt::Key_Tab);
            QVERIFY(p.field->Refused());
            QCOMPARE(services.beeps, 1);
        }
        QVERIFY(unsaved(p));
        QCOMPARE(shown(p.field), kTyped);

        if (way == QLatin1String("Save button")) {
            QTest::mouseClick(p.save, Qt::LeftButton);
        } else if (way == QLatin1String("Ctrl+S")) {
            press(Qt::Key_S, Qt::ControlModifier);
        } else if (way == QLatin1String("side bar")) {
            clickSideBarItem(m->window, MainWindow::PagePetList);
        } else if (way == QLatin1String("step button")) {
            QTest::mouseClick(p.step, Qt::LeftButton);
        } else if (way == QLatin1String("Ctrl+N")) {
            press(Qt::Key_N, Qt::ControlModifier);
        } else if (way == QLatin1String("Ctrl+Shift+N")) {
            press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QVERIFY(m->window.windowHandle()->close() == false);
        }

        const bool asked = way != QLatin1String("Save button") && way != QLatin1String("Ctrl+S");
        QCOMPARE(services.alerts.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(services.alerts.first().text, Strings::kUnsaved_Warning());
        QCOMPARE(services.messages, QStringList{Strings::kError_NoSave()});
        // The field's own refusal, the refused save's two, the question's.
        QVERIFY(services.beeps >= 3 + (asked ? 1 : 0));
        // Nothing stored, nothing started, the record still shown and unsaved.
        QCOMPARE(p.stored(), before);
        QCOMPARE(ListData::count(m->db(), QStringLiteral("pet")), animals);
        QCOMPARE(ListData::count(m->db(), QStringLiteral("people")), people);
        QVERIFY(m->window.isVisible());
        QCOMPARE(m->window.currentPage(), p.number);
        QCOMPARE(p.shownGUID(), guid);
        QVERIFY(unsaved(p));
        QVERIFY(p.field->Refused());
        QVERIFY(mark(p.field)->isVisible());
        QVERIFY(!m->window.ErrorProvider1->Mark(p.field));
        // The text refused is still shown, also where the focus went on.
        QCOMPARE(shown(p.field), kTyped);

        // Put right, the date is stored.
        clickIn(p.field);
        type(QStringLiteral("1.3.2020"));
        press(Qt::Key_Tab);
        QVERIFY(!p.field->Refused());
        QTest::mouseClick(p.save, Qt::LeftButton);
        QVERIFY(p.stored().startsWith(QLatin1String("2020-03-01")));
        QVERIFY(!m->window.mChanged);
    }

    // Refused by Tab, then left by a click beside it: the refused text and
    // its mark stay, with the one beep, until a way out takes them away and
    // the field shows its value (`date`; invalid: none set).
    void aRefusalStaysUntilAWayOut_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QDate>("date");
        const struct {
            const char* host;
            QDate date; // shown before the typing
            QDate another;
            bool box;
        } hosts[] = {
            {"animal", QDate(2019, 4, 12), QDate(), true},
            {"person", QDate(1980, 5, 17), QDate(), true},
            {"test", QDate(2025, 6, 30), QDate(), false},
            {"treatment", QDate(2025, 6, 30), QDate(), true},
            {"reminder", QDate(2025, 6, 30), QDate(2024, 5, 17), false},
        };
        for (const auto& h : hosts) {
            const auto row = [&](const char* way, const QDate& date) {
                QTest::addRow("%s, %s", h.host, way) << h.host << way << date;
            };
            row("put right", QDate(2020, 3, 1));
            if (h.box)
                row("unticked", QDate());
            row("a day picked in the calendar", h.date.addDays(1));
            row("the day shown before picked in the calendar", h.date);
            row("the calendar closed by Escape", h.date); // no way out: the text stays
            if (QByteArray(h.host) == "animal")
                row("another tab shown and this one again", h.date); // none either
            row("Escape in the field", h.date);
            if (QByteArray(h.host) != "test" && QByteArray(h.host) != "treatment")
                row("another record loaded", h.another);
        }
    }
    void aRefusalStaysUntilAWayOut() {
        QFETCH(QString, host);
        QFETCH(QString, way);
        QFETCH(QDate, date);
        m->services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(14, 5));
        Host h = this->host(host);
        DateControl* field = h.field;
        QVERIFY(field);
        FakeServices& services = m->services();
        clickIn(field);
        type(kTyped);
        press(Qt::Key_Tab);
        QVERIFY(field->Refused());
        QTest::mouseClick(h.beside, Qt::LeftButton, {}, QPoint(4, h.beside->height() / 2));
        QCOMPARE(QApplication::focusWidget(), h.beside);
        QCOMPARE(shown(field), kTyped);
        QVERIFY(mark(field)->isVisible());
        QCOMPARE(services.beeps, 1);
        const QWidget* window = field->window();

        if (way == QLatin1String("put right")) {
            clickIn(field);
            type(QStringLiteral("1.3.2020"));
            press(Qt::Key_Tab);
        } else if (way == QLatin1String("unticked")) {
            auto* box = field->findChild<QCheckBox*>();
            QTest::mouseClick(box, Qt::LeftButton);
        } else if (way.startsWith(QLatin1String("a day picked"))) {
            QVERIFY(openCalendar(field));
            press(Qt::Key_Right);
            press(Qt::Key_Return);
        } else if (way.startsWith(QLatin1String("the day shown before"))) {
            QVERIFY(openCalendar(field));
            press(Qt::Key_Return);
        } else if (way == QLatin1String("the calendar closed by Escape")) {
            QVERIFY(openCalendar(field));
            press(Qt::Key_Escape);
        } else if (way.startsWith(QLatin1String("another tab"))) {
            QTabBar* tabs = m->page().tp_Pet->tabBar();
            for (int tab : {int(PetPage::TabIntake), int(PetPage::TabData)})
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCOMPARE(m->page().tp_Pet->currentIndex(), int(PetPage::TabData));
        } else if (way == QLatin1String("Escape in the field")) {
            clickInto(edit(field)->findChild<QLineEdit*>());
            press(Qt::Key_Escape);
        } else {
            h.another();
        }
        WAIT_VERIFY(!calendar(field)->isVisible());
        QVERIFY(window->isVisible()); // no Escape closed or cancelled it
        QCOMPARE(field->Date(), date);
        if (way == QLatin1String("the calendar closed by Escape") ||
            way.startsWith(QLatin1String("another tab"))) {
            QVERIFY(field->Refused());
            QVERIFY(mark(field)->isVisible());
            QCOMPARE(shown(field), kTyped);
        } else {
            QVERIFY(!field->Refused());
            QVERIFY(!mark(field)->isVisible());
            QCOMPARE(shown(field), shownValue(field));
        }
        if (way != QLatin1String("another record loaded"))
            QCOMPARE(services.beeps, 1); // the question may beep for itself
    }

    // Escape takes the typing back: the earlier date shows, no mark, and the
    // record stays edited, as after any typed change taken back.
    void escapeLeavesTheRecordEdited_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("animal") << "animal";
        QTest::newRow("person") << "person";
    }
    void escapeLeavesTheRecordEdited() {
        QFETCH(QString, page);
        Page p = open(page);
        const QString before = shown(p.field);
        clickIn(p.field);
        type(kTyped);
        press(Qt::Key_Escape);
        QCOMPARE(shown(p.field), before);
        QVERIFY(!p.field->Refused());
        QVERIFY(unsaved(p));
        QCOMPARE(m->window.currentPage(), p.number); // Escape pressed no Cancel
        QCOMPARE(m->services().beeps, 0);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTypedDateEdits test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typed_date_edits.moc"
