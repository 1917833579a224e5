// Escape acts once, where the worker aimed it. Over an open popup (a
// drop-down list, a date's calendar, a context menu or a menu) it closes the
// popup and nothing more: the animal page's Cancel is not pressed (no
// question, the edits and the page stay), the import window stays open with
// its rows, and a record dialog stays open. The keys go where the window
// system sends them: to the list's view, to the focused part of the popup.
// Without a popup, Escape from every control of the animal page that does
// not take the key itself presses Cancel, as before; a date being typed only
// takes its typing back; the person and preferences pages do not answer it.

#include "DateTyping.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "PetPageFixture.h"

#include "dialogs/DialogFactory.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PrefsPage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>

#include <memory>

namespace {

using namespace DateTyping;

enum class Popup { List, Calendar, ContextMenu, Menu };

// Opens the popup of `control` as the worker does and answers where the
// window system sends the keys while it is open; nullptr when none opened.
QWidget* openPopup(Popup kind, QWidget* control) {
    switch (kind) {
    case Popup::List: {
        auto* list = qobject_cast<QComboBox*>(control);
        list->setFocus(Qt::MouseFocusReason);
        list->showPopup();
        if (!WAITED_FOR(list->view()->isVisible()))
            return nullptr;
        return list->view();
    }
    case Popup::Calendar: {
        // A click on the field's drop-down arrow.
        QDateEdit* date = edit(qobject_cast<DateControl*>(control));
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        break;
    }
    case Popup::ContextMenu: {
        auto* area = qobject_cast<QAbstractScrollArea*>(control);
        QWidget* target = area ? area->viewport() : control;
        target->setFocus(Qt::MouseFocusReason);
        const QPoint at = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &event);
        break;
    }
    case Popup::Menu: {
        // The first menu of the window's menu bar, by a click.
        auto* bar = qobject_cast<QMenuBar*>(control);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(bar->actions().constFirst()).center());
        break;
    }
    }
    if (!WAITED_FOR(QApplication::activePopupWidget() != nullptr))
        return nullptr;
    QWidget* popup = QApplication::activePopupWidget();
    return popup->focusWidget() ? popup->focusWidget() : popup;
}

const char* popupName(Popup kind) {
    switch (kind) {
    case Popup::List:
        return "drop-down list";
    case Popup::Calendar:
        return "calendar";
    case Popup::ContextMenu:
        return "context menu";
    case Popup::Menu:
        return "menu";
    }
    return "";
}

// The buttons of `window` that are down: one pressed by a key goes down at
// once, and its click follows a moment later (animateClick).
QStringList buttonsDown(const QWidget& window) {
    QStringList down;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isDown())
            down.append(button->objectName());
    return down;
}

// Escape where the window system sends it while the popup is open; true
// when the popup closed.
bool escapeOver(QWidget* keys) {
    QTest::keyClick(keys, Qt::Key_Escape);
    return WAITED_FOR(QApplication::activePopupWidget() == nullptr);
}

} // namespace

Q_DECLARE_METATYPE(Popup)

class TestEscapePopups : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;

    // Rex opened (or a new animal started), "Color" edited: the page is
    // unsaved, and Cancel would ask.
    void editedAnimal(bool stored) {
        if (stored)
            m->open(m->add({{QStringLiteral("name"), QStringLiteral("Rex")},
                            {QStringLiteral("intake_day"), QStringLiteral("2025-06-01")},
                            {QStringLiteral("day_of_birth"), QStringLiteral("2020-04-01")}}));
        else
            m->window.Pet_New();
        QVERIFY(bringToFront(m->window));
        m->data().tf_pet_Colour->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(m->data().tf_pet_Colour, QStringLiteral("brown"));
        QVERIFY(m->unsaved());
    }

    // The control of the animal page a row opens its popup on, its tab in
    // front.
    QWidget* animalControl(Popup kind) {
        PetPage& page = m->page();
        switch (kind) {
        case Popup::List:
            page.tp_Pet->setCurrentIndex(PetPage::TabData);
            return m->data().pm_pet_Genre;
        case Popup::Calendar:
            page.tp_Pet->setCurrentIndex(PetPage::TabIntake);
            return m->intake().dc_pet_IntakeDay;
        case Popup::ContextMenu:
            page.tp_Pet->setCurrentIndex(PetPage::TabData);
            return m->data().ta_pet_Marks;
        case Popup::Menu:
            return m->window.menuBar();
        }
        return nullptr;
    }

private Q_SLOTS:
    void init() { m = std::make_unique<PetPageFixture>(); }
    void cleanup() {
        if (ImportWindow* import = ImportWindow::existing())
            import->close();
        m->window.mChanged = false;
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void theAnimalPageKeepsItsEdits_data() {
        QTest::addColumn<Popup>("kind");
        QTest::addColumn<bool>("stored");
        for (Popup kind : {Popup::List, Popup::Calendar, Popup::ContextMenu, Popup::Menu}) {
            QTest::addRow("%s, stored record", popupName(kind)) << kind << true;
            QTest::addRow("%s, new record", popupName(kind)) << kind << false;
        }
    }
    void theAnimalPageKeepsItsEdits() {
        QFETCH(Popup, kind);
        QFETCH(bool, stored);
        editedAnimal(stored);
        const QString guid = m->window.mCurrentPetGUID;
        QSignalSpy pressed(m->page().pb_CancelPet, &QPushButton::pressed);
        QWidget* keys = openPopup(kind, animalControl(kind));
        QVERIFY(keys);
        QVERIFY(escapeOver(keys));
        // Cancel, had the key pressed it, would have gone down at once (its
        // click follows a moment later): it was not pressed and is not down.
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(buttonsDown(m->window), QStringList());
        QVERIFY(m->services().alerts.isEmpty());
        QCOMPARE(m->services().beeps, 0);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(m->window.mCurrentPetGUID, guid);
        QVERIFY(m->unsaved());
        QCOMPARE(m->data().tf_pet_Colour->text(), QStringLiteral("brown"));

        // The next Escape, with no popup open, is the page's again.
        m->data().tf_pet_Colour->setFocus(Qt::MouseFocusReason);
        m->services().answers = {Services::Alternate};
        QTest::keyClick(m->data().tf_pet_Colour, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
        WAIT_COMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
        QCOMPARE(m->services().alerts.size(), 1);
    }

    // Every control that does not take Escape itself leaves it to the
    // window, which presses Cancel; a date field, not being typed in, is
    // one of them.
    void everyOtherControlLeavesEscapeToThePage_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        const int data = PetPage::TabData;
        QTest::newRow("text field") << "tf_pet_Name" << data;
        QTest::newRow("text area") << "ta_pet_Marks" << data;
        QTest::newRow("closed drop-down list") << "pm_pet_Genre" << data;
        QTest::newRow("date field") << "dc_pet_DOB" << data;
        QTest::newRow("check box") << "cb_pet_Cross" << data;
        QTest::newRow("date's tick box") << "dc_pet_TransportDay" << int(PetPage::TabIntake);
        QTest::newRow("push button") << "pb_Register" << int(PetPage::TabIntake);
        QTest::newRow("list") << "lb_Treatment" << int(PetPage::TabMedical);
        QTest::newRow("segmented button") << "sg_Treatment" << int(PetPage::TabMedical);
        QTest::newRow("list of pictures") << "lb_Picture" << int(PetPage::TabPictures);
        QTest::newRow("tab bar") << "" << data;
        QTest::newRow("save button") << "pb_SavePet" << data;
        QTest::newRow("side bar") << "NavigationList" << data;
        QTest::newRow("step button") << "pb_PetForward" << data;
    }
    void everyOtherControlLeavesEscapeToThePage() {
        QFETCH(QString, control);
        QFETCH(int, tab);
        editedAnimal(true);
        m->page().tp_Pet->setCurrentIndex(tab);
        QWidget* target = control.isEmpty() ? static_cast<QWidget*>(m->page().tp_Pet->tabBar())
                                            : m->window.findChild<QWidget*>(control);
        QVERIFY(target);
        if (auto* date = qobject_cast<DateControl*>(target))
            target = control == QLatin1String("dc_pet_DOB") ? static_cast<QWidget*>(edit(date))
                                                            : date->findChild<QCheckBox*>();
        QVERIFY(target->isVisible() && target->isEnabled());
        target->setFocus(Qt::TabFocusReason);
        QVERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
        QSignalSpy pressed(m->page().pb_CancelPet, &QPushButton::pressed);
        m->services().answers = {Services::Alternate};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
        WAIT_COMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
        QCOMPARE(m->services().alerts.size(), 1);
    }

    // A date being typed takes Escape for its typing: back to the date it
    // showed, the page's edits and the page kept.
    void aDateBeingTypedTakesEscape() {
        editedAnimal(true);
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        DateControl* intake = m->intake().dc_pet_IntakeDay;
        const QString before = shown(intake);
        QSignalSpy pressed(m->page().pb_CancelPet, &QPushButton::pressed);
        typeOver(intake, QStringLiteral("1.1.20"));
        press(intake, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(buttonsDown(m->window), QStringList());
        QCOMPARE(shown(intake), before);
        QVERIFY(m->services().alerts.isEmpty());
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QVERIFY(m->unsaved());
        // Once taken back, the next Escape is the page's.
        press(intake, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
    }

    // The person and preferences pages answer Escape with nothing.
    void thePersonAndPreferencesPagesDoNotAnswer_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("person") << int(MainWindow::PagePeople);
        QTest::newRow("preferences") << int(MainWindow::PagePrefs);
    }
    void thePersonAndPreferencesPagesDoNotAnswer() {
        QFETCH(int, page);
        QVERIFY(bringToFront(m->window));
        QLineEdit* field = nullptr;
        if (page == MainWindow::PagePeople) {
            m->window.People_New();
            field = m->window.people()->tf_ppl_Job;
        } else {
            m->window.DoPanel_Prefs();
            field = m->window.findChild<QLineEdit*>(QStringLiteral("tf_PrefsName"));
        }
        QVERIFY(field);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("abc"));
        QTest::keyClick(field, Qt::Key_Escape);
        // A button pressed by the key would be down now (its click comes a
        // moment later); the page and the alerts show what else it did.
        QCOMPARE(buttonsDown(m->window), QStringList());
        QCOMPARE(m->window.currentPage(), page);
        QVERIFY(m->services().alerts.isEmpty());
        QVERIFY(field->text().endsWith(QLatin1String("abc")));
    }

    // The import window: Escape over its table choice's list or its menu
    // closes that alone; without a popup it closes the window.
    void theImportWindowKeepsItsRows_data() {
        QTest::addColumn<Popup>("kind");
        QTest::newRow("drop-down list") << Popup::List;
        QTest::newRow("menu") << Popup::Menu;
    }
    void theImportWindowKeepsItsRows() {
        QFETCH(Popup, kind);
        QVERIFY(choose("FileImport"));
        // Held so that a window closed by the Escape meant for its popup
        // fails the test rather than leaving it a dangling pointer.
        const QPointer<ImportWindow> window = ImportWindow::existing();
        QVERIFY(window);
        QVERIFY(bringToFront(*window));
        window->lb_Import->AddRow(QStringList(45, QStringLiteral("x")));
        QWidget* control =
            kind == Popup::List ? static_cast<QWidget*>(window->pm_Table) : window->menuBar();
        QSignalSpy cancelled(window->pb_Cancel, &QPushButton::pressed);
        QWidget* keys = openPopup(kind, control);
        QVERIFY(keys);
        QVERIFY(escapeOver(keys));
        // Its Cancel, had the key reached it, would have been pressed at once.
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(buttonsDown(*window), QStringList());
        QVERIFY2(window, "the import window closed");
        QCOMPARE(ImportWindow::existing(), window.data());
        QVERIFY(window->isVisible());
        QCOMPARE(window->lb_Import->RowCount(), 1);
        QCOMPARE(window->pm_Table->ListIndex(), 0);

        window->lb_Import->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(window->lb_Import, Qt::Key_Escape);
        WAIT_VERIFY(!ImportWindow::existing());
        WAIT_VERIFY(!window);
        QVERIFY(m->services().alerts.isEmpty());
    }

    // The record dialogs behave already: the popup closes, the dialog
    // stays; without a popup Escape closes it.
    void aRecordDialogStaysOpen_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<Popup>("kind");
        QTest::newRow("reminder, drop-down list") << "reminder" << Popup::List;
        for (const char* dialog : {"reminder", "medication", "treatment"}) {
            QTest::addRow("%s, calendar", dialog) << dialog << Popup::Calendar;
            QTest::addRow("%s, context menu", dialog) << dialog << Popup::ContextMenu;
        }
    }
    void aRecordDialogStaysOpen() {
        QFETCH(QString, dialog);
        QFETCH(Popup, kind);
        std::unique_ptr<QDialog> window;
        QWidget* control = nullptr;
        if (dialog == QLatin1String("reminder")) {
            auto* reminder = new ReminderWindow(*app(), Services::get(), DialogFactory::get());
            reminder->NewReminder(QStringLiteral("pet"), QStringLiteral("pet-1"),
                                  QStringLiteral("Bello"));
            control = kind == Popup::List       ? static_cast<QWidget*>(reminder->pm_Interval)
                      : kind == Popup::Calendar ? static_cast<QWidget*>(reminder->dc_Date)
                                                : reminder->ta_Description;
            window.reset(reminder);
        } else if (dialog == QLatin1String("medication")) {
            auto* medication = new MedicationWindow(*app(), Services::get());
            medication->NewMedication(QStringLiteral("pet-1"), QString());
            control = kind == Popup::Calendar ? static_cast<QWidget*>(medication->dc_DateStart)
                                              : medication->ta_Dosage;
            window.reset(medication);
        } else {
            auto* treatment = new TreatmentWindow(*app(), Services::get(), DialogFactory::get());
            treatment->NewTreatment(QStringLiteral("pet-1"));
            control = kind == Popup::Calendar ? static_cast<QWidget*>(treatment->dc_TreatmentDate)
                                              : treatment->ta_Treatment;
            window.reset(treatment);
        }
        QVERIFY(bringToFront(*window));
        QSignalSpy rejected(window.get(), &QDialog::rejected);
        QWidget* keys = openPopup(kind, control);
        QVERIFY(keys);
        QVERIFY(escapeOver(keys));
        // Escape rejects a dialog at once, and a button pressed by the key
        // would be down now.
        QCOMPARE(buttonsDown(*window), QStringList());
        QVERIFY(window->isVisible());
        QCOMPARE(rejected.count(), 0);
        QVERIFY(m->services().alerts.isEmpty());

        // Without a popup, the next Escape closes the dialog unsaved. The
        // dialog has the keys back first, as the desktop gives it them once
        // the popup has gone (the offscreen platform leaves the focus with
        // the popup's hidden window).
        window->windowHandle()->requestActivate();
        WAIT_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        WAIT_VERIFY(!window->isVisible());
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY(m->services().alerts.isEmpty());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestEscapePopups test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_escape_popups.moc"
