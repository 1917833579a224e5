// The medical lists of the control centre (lb_VaccMain, lb_MedicMain) and the
// medicine plan (lb_VaccPanel, lb_MedicPanel): what they show on the clock's
// day, the sort by reminder day, the medication's help tag, opening a row in
// its dialog and the refill after Save and Cancel; the medicine plan's print
// commands: the vaccination list as shown, and the twelve schedules, each
// with its report and rows, or the beep and the message when there are none.

#include "DoubleClick.h"
#include "PageFixture.h"
#include "Patience.h"
#include "RecordingPrints.h"

#include "controls/PictureButton.h"
#include "controls/TQSourceList.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/MedicPage.h"
#include "text/Catalogue.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/UsersStrings.h"

#include <QLabel>

using Report = ReportPrinter::Kind;

namespace {

// The entries of a menu and of its submenus, "-" for separators, submenus
// as "title: entry, entry, …".
QStringList menuTree(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator())
            texts.append(QStringLiteral("-"));
        else if (item->menu())
            texts.append(item->text() + QStringLiteral(": ") +
                         itemTexts(*item->menu()).join(QStringLiteral(", ")));
        else
            texts.append(item->text());
    }
    return texts;
}

QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->menu()) {
            if (QAction* found = entry(*item->menu(), text))
                return found;
        } else if (item->text() == text) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

class TestMedicPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;
    std::unique_ptr<RecordingPrints> m_prints;
    QHash<QString, QString> m_pet; // by name

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }
    RecordingPrints& prints() { return *m_prints; }

    QString addPet(const QString& name, const QString& genre, const QString& rehome = QString()) {
        const QString guid = ListData::pet(db(), {{QStringLiteral("name"), name},
                                                  {QStringLiteral("genre"), genre},
                                                  {QStringLiteral("breed"), QStringLiteral("Mix")},
                                                  {QStringLiteral("petID"), name + "-1"},
                                                  {QStringLiteral("day_of_death"), QString()},
                                                  {QStringLiteral("rehome_day"), rehome}});
        m_pet.insert(name, guid);
        return guid;
    }
    QString addVaccination(const QString& pet, const QString& text, const QString& reminder) {
        return ListData::insert(db(), QStringLiteral("vaccination"),
                                {{QStringLiteral("pet_GUID"), m_pet.value(pet)},
                                 {QStringLiteral("vaccination"), text},
                                 {QStringLiteral("reminder"), reminder}});
    }
    QString addMedication(const QString& pet, const QString& text, const QString& start,
                          const QString& end) {
        return ListData::insert(db(), QStringLiteral("medication"),
                                {{QStringLiteral("pet_GUID"), m_pet.value(pet)},
                                 {QStringLiteral("medication"), text},
                                 {QStringLiteral("dosage"), QStringLiteral("2 x daily")},
                                 {QStringLiteral("date_start"), start},
                                 {QStringLiteral("date_end"), end}});
    }
    static QString shortDate(int year, int month, int day) {
        return QLocale().toString(QDate(year, month, day), QLocale::ShortFormat);
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        m_prints = std::make_unique<RecordingPrints>();
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        m_pet.clear();
        addPet(QStringLiteral("Rex"), QStringLiteral("Dog"));
        addPet(QStringLiteral("Mia"), QStringLiteral("Cat"));
        addPet(QStringLiteral("Gone"), QStringLiteral("Dog"), QStringLiteral("2025-01-02"));
        addVaccination(QStringLiteral("Rex"), QStringLiteral("SHP"), QStringLiteral("2025-12-09"));
        addVaccination(QStringLiteral("Rex"), QStringLiteral("Lepto"),
                       QStringLiteral("2026-01-10"));
        addVaccination(QStringLiteral("Mia"), QStringLiteral("Rabies"),
                       QStringLiteral("2025-07-01"));
        addVaccination(QStringLiteral("Gone"), QStringLiteral("Parvo"),
                       QStringLiteral("2025-07-02"));
        addVaccination(QStringLiteral("Mia"), QStringLiteral("Old"), QStringLiteral("2025-05-29"));
        addMedication(QStringLiteral("Rex"), QStringLiteral("Antibiotic"),
                      QStringLiteral("2025-06-20"), QStringLiteral("2025-07-10"));
        addMedication(QStringLiteral("Rex"), QStringLiteral("Ended"), QStringLiteral("2025-06-01"),
                      QStringLiteral("2025-06-29"));
        addMedication(QStringLiteral("Mia"), QStringLiteral("Drops"), QStringLiteral("2025-07-03"),
                      QStringLiteral("2025-07-20"));
    }
    void cleanup() {
        m_prints.reset();
        m_fixture.reset();
    }

    // The control centre fills both lists when it is shown; the medicine plan
    // shows the same rows at full height.
    void bothPagesShowTheSameRows() {
        MainWindow window{app()->windowServices()};
        ControlCentrePage* centre = window.controlCentre();
        myListBox* vacc = control<myListBox>(window, "lb_VaccMain");
        myListBox* medic = control<myListBox>(window, "lb_MedicMain");
        QCOMPARE(column(*vacc, 1), (QStringList{"Rabies", "SHP", "Lepto"}));
        QCOMPARE(column(*vacc, 0), (QStringList{"Mia", "Rex", "Rex"}));
        QCOMPARE(column(*vacc, 2), (QStringList{shortDate(2025, 7, 1), shortDate(2025, 12, 9),
                                                shortDate(2026, 1, 10)}));
        // The medication stored last first; one that starts next week too.
        QCOMPARE(column(*medic, 1), (QStringList{"Drops", "Antibiotic"}));
        QCOMPARE(column(*medic, 2), (QStringList{"2 x daily", "2 x daily"}));
        QCOMPARE(medic->CellHelpTag(1, 0), QStringLiteral("Dog / Mix (Rex-1)"));
        QCOMPARE(vacc->ListIndex(), -1);
        QCOMPARE(control<QLabel>(window, "lbl_MainVacccination")->text(),
                 Strings::kVaccination_Latest());
        QCOMPARE(control<QLabel>(window, "lbl_MainMedication")->text(),
                 Strings::kMedication_Latest());

        window.DoPanel_Medic();
        QCOMPARE(window.currentPage(), int(MainWindow::PageMedic));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageMedic));
        myListBox* vaccPanel = control<myListBox>(window, "lb_VaccPanel");
        myListBox* medicPanel = control<myListBox>(window, "lb_MedicPanel");
        for (int col = 0; col < 3; ++col) {
            QCOMPARE(column(*vaccPanel, col), column(*vacc, col));
            QCOMPARE(column(*medicPanel, col), column(*medic, col));
        }
        QCOMPARE(medicPanel->CellHelpTag(0, 0), QStringLiteral("Cat / Mix (Mia-1)"));
        QCOMPARE(vaccPanel->Heading(2), Strings::kDate());
        QCOMPARE(medicPanel->Heading(2), Strings::kMedication_Dosage());
        QCOMPARE(control<QLabel>(window, "lbl_Vacccination")->text(), Strings::kVaccination());
        QCOMPARE(control<QLabel>(window, "lbl_Medication")->text(), Strings::kMedication());
        QCOMPARE(control<PictureButton>(window, "pb_VaccPrint")->toolTip(), Strings::kPrintHelp());

        // Nothing but the pages refill them: a new vaccination shows at the
        // next showing of each page.
        addVaccination(QStringLiteral("Rex"), QStringLiteral("New"), QStringLiteral("2025-08-01"));
        window.Reload_LB();
        QCOMPARE(vaccPanel->RowCount(), 3);
        window.DoPanel_Medic();
        QCOMPARE(vaccPanel->RowCount(), 4);
        QCOMPARE(vacc->RowCount(), 3);
        window.DoPanel_Central();
        QCOMPARE(vacc->RowCount(), 4);
        Q_UNUSED(centre);
    }

    // The date column sorts by the day in its cell tag, in both directions
    // (December before January of the next year, whatever the text says);
    // the other columns, and every column of the medications, by text.
    void sortingByDate_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("control centre") << "lb_VaccMain";
        QTest::newRow("medicine plan") << "lb_VaccPanel";
    }

    void sortingByDate() {
        QFETCH(QString, list);
        MainWindow window{app()->windowServices()};
        window.DoPanel_Medic();
        myListBox* vacc = control<myListBox>(window, qPrintable(list));
        vacc->setHeadingIndex(2);
        vacc->setSortDirection(Qt::DescendingOrder);
        vacc->Sort();
        QCOMPARE(column(*vacc, 1), (QStringList{"Lepto", "SHP", "Rabies"}));
        vacc->setSortDirection(Qt::AscendingOrder);
        vacc->Sort();
        QCOMPARE(column(*vacc, 1), (QStringList{"Rabies", "SHP", "Lepto"}));
        vacc->setHeadingIndex(1);
        vacc->Sort();
        QCOMPARE(column(*vacc, 1), (QStringList{"Lepto", "Rabies", "SHP"}));
        double key = 7;
        QVERIFY(!window.controlCentre()->lb_VaccMain_SortKey(0, 0, key));
        QVERIFY(!window.medicPlan()->lb_VaccPanel_SortKey(0, 1, key));
        QCOMPARE(key, 7.0);
    }

    // A double-click or Return opens the selected row in its dialog; the list
    // is refilled afterwards, whether the dialog saved or not, and shows no
    // selection. Without a selected row nothing opens.
    void openingARow_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("byKey");
        for (const char* name : {"lb_VaccMain", "lb_MedicMain", "lb_VaccPanel", "lb_MedicPanel"}) {
            QTest::addRow("%s, saved", name) << name << true << false;
            QTest::addRow("%s, cancelled, by Return", name) << name << false << true;
        }
    }

    void openingARow() {
        QFETCH(QString, list);
        QFETCH(bool, saves);
        QFETCH(bool, byKey);
        const bool vaccinations = list.startsWith(QLatin1String("lb_Vacc"));
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        if (list.endsWith(QLatin1String("Panel")))
            window.DoPanel_Medic();
        myListBox* box = control<myListBox>(window, qPrintable(list));
        const int rows = box->RowCount();
        const QString table =
            vaccinations ? QStringLiteral("vaccination") : QStringLiteral("medication");

        // No selection: nothing opens.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(dialogs().calls.isEmpty());

        box->setListIndex(0);
        const QString guid = box->RowTag(0).toString();
        dialogs().whileOpen = [&](const RecordingDialogs::Call&) {
            if (saves) {
                // The saved row leaves the window (ended, or reminded long ago).
                db().execute(QStringLiteral("UPDATE %1 SET %2 = '2025-01-01' WHERE GUID = ?")
                                 .arg(table, vaccinations ? QStringLiteral("reminder")
                                                          : QStringLiteral("date_end")),
                             {guid});
            } else {
                // Cancelled: the list is refilled all the same, so a row
                // stored meanwhile shows.
                addMedication(QStringLiteral("Mia"), QStringLiteral("Meanwhile"),
                              QStringLiteral("2025-06-30"), QStringLiteral("2025-07-30"));
                addVaccination(QStringLiteral("Mia"), QStringLiteral("Meanwhile"),
                               QStringLiteral("2025-07-30"));
            }
        };
        if (byKey)
            QTest::keyClick(box, Qt::Key_Return);
        else
            doubleClick(box->viewport(), box->visualRect(box->model()->index(0, 0)).center());
        QCOMPARE(dialogs().calls,
                 (QList<RecordingDialogs::Call>{
                     {vaccinations ? "editVaccination" : "editMedication", {guid}}}));
        QCOMPARE(box->RowCount(), saves ? rows - 1 : rows + 1);
        QCOMPARE(box->ListIndex(), -1);
        QCOMPARE(services().beeps, 0);
    }

    // Space and keypad Enter open as Return does; other keys only move.
    void theKeysThatOpen() {
        MainWindow window{app()->windowServices()};
        myListBox* box = window.controlCentre()->lb_MedicMain;
        box->setFocus();
        box->setListIndex(0);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->ListIndex(), 1);
        QVERIFY(dialogs().calls.isEmpty());
        QTest::keyClick(box, Qt::Key_Space);
        box->setListIndex(0);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(dialogs().methods(), (QStringList{"editMedication", "editMedication"}));
    }

    // The schedules' menu: two submenus, each with Complete, a separator and
    // the five kinds, from the catalogue of the interface language.
    void theScheduleMenu_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("English")
            << "en"
            << QStringList{"Medication plan today: Today Complete, -, Today Dog, Today Cat, Today "
                           "Bird, Today Rodent, Today Reptil",
                           "-",
                           "Medication plan week: Week Complete, -, Week Dog, Week Cat, Week "
                           "Bird, Week Rodent, Week Reptil"};
        QTest::newRow("German")
            << "de"
            << QStringList{"Medikationsplan heute: Heute gesamt, -, Heute Hund, Heute Katze, Heute "
                           "Vogel, Heute Nager, Heute Reptil",
                           "-",
                           "Medikationsplan Woche: Woche gesamt, -, Woche Hund, Woche Katze, "
                           "Woche Vogel, Woche Nager, Woche Reptil"};
    }

    void theScheduleMenu() {
        QFETCH(QString, language);
        QFETCH(QStringList, tree);
        const QString before = Catalogue::interfaceLanguage();
        Catalogue::setInterfaceLanguage(language);
        {
            MainWindow window{app()->windowServices()};
            QCOMPARE(menuTree(*control<PictureButton>(window, "pb_MedicPrint")->Menu()), tree);
        }
        Catalogue::setInterfaceLanguage(before);
    }

    // Each entry prints its selection with its report (the week's list of
    // all animals on the week's layout, every other on today's); the rodent
    // and reptile entries find the animals of the seeded genres.
    void eachEntryPrintsItsReport_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("report");
        QTest::addColumn<QStringList>("names");
        const int today = int(Report::MedicTodayReport);
        // Rex (Dog) and Mia (Cat) from init, Mia's Drops starting in three
        // days; below, each kind has one medication given today and one
        // starting in three days ("… later").
        QTest::newRow("Today Complete")
            << "Today Complete" << today << QStringList{"Mia", "Rat", "Rex", "Snake", "Tweety"};
        QTest::newRow("Today Dog") << "Today Dog" << today << QStringList{"Rex"};
        QTest::newRow("Today Cat") << "Today Cat" << today << QStringList{"Mia"};
        QTest::newRow("Today Bird") << "Today Bird" << today << QStringList{"Tweety"};
        QTest::newRow("Today Rodent") << "Today Rodent" << today << QStringList{"Rat"};
        QTest::newRow("Today Reptil") << "Today Reptil" << today << QStringList{"Snake"};
        QTest::newRow("Week Complete")
            << "Week Complete" << int(Report::MedicWeekReport)
            << QStringList{"Mia",   "Mia",         "Rat",    "Rat later",   "Rex",
                           "Snake", "Snake later", "Tweety", "Tweety later"};
        QTest::newRow("Week Dog") << "Week Dog" << today << QStringList{"Rex"};
        QTest::newRow("Week Cat") << "Week Cat" << today << QStringList{"Mia", "Mia"};
        QTest::newRow("Week Bird") << "Week Bird" << today << QStringList{"Tweety", "Tweety later"};
        QTest::newRow("Week Rodent") << "Week Rodent" << today << QStringList{"Rat", "Rat later"};
        QTest::newRow("Week Reptil")
            << "Week Reptil" << today << QStringList{"Snake", "Snake later"};
    }

    void eachEntryPrintsItsReport() {
        QFETCH(QString, text);
        QFETCH(int, report);
        QFETCH(QStringList, names);
        // The genres as the English database is seeded with them.
        const QList<std::pair<QString, QString>> kinds = {
            {"Bird", "Tweety"}, {"Rodent", "Rat"}, {"Reptil", "Snake"}};
        for (const auto& [genre, name] : kinds) {
            addPet(name, genre);
            addMedication(name, name, QStringLiteral("2025-06-01"), QStringLiteral("2025-07-31"));
            addPet(name + " later", genre);
            addMedication(name + " later", name, QStringLiteral("2025-07-03"),
                          QStringLiteral("2025-07-31"));
        }
        addMedication(QStringLiteral("Mia"), QStringLiteral("Pill"), QStringLiteral("2025-06-01"),
                      QStringLiteral("2025-07-31"));
        MainWindow window{app()->windowServices()};
        window.DoPanel_Medic();
        MedicPage* page = window.medicPlan();
        QAction* item = entry(*page->pb_MedicPrint->Menu(), text);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        page->pb_MedicPrint_MenuAction(item);
        QCOMPARE(prints().prints.size(), 1);
        const RecordingPrints::Print& printed = prints().prints.first();
        QCOMPARE(int(printed.kind), report);
        QStringList printedNames = RecordingPrints::column(printed.rows, QStringLiteral("name"));
        printedNames.sort();
        names.sort();
        QCOMPARE(printedNames, names);
        // An animal's medications stand together: ordered by its GUID.
        const QStringList pets = RecordingPrints::column(printed.rows, QStringLiteral("pet_GUID"));
        QStringList descending = pets;
        std::sort(descending.begin(), descending.end(), std::greater<>());
        QCOMPARE(pets, descending);
        QCOMPARE(services().beeps, 0);
    }

    // A selection without rows beeps and says so; nothing is printed. A text
    // that is no entry does nothing.
    void anEmptySelectionBeeps() {
        MainWindow window{app()->windowServices()};
        MedicPage* page = window.medicPlan();
        page->pb_MedicPrint_MenuAction(entry(*page->pb_MedicPrint->Menu(), "Week Bird"));
        QCOMPARE(services().beeps, 1);
        QCOMPARE(services().messages, QStringList{Strings::kWarning_PrintEmpty()});
        QVERIFY(prints().prints.isEmpty());

        QAction other(QStringLiteral("Week Insect"));
        page->pb_MedicPrint_MenuAction(&other);
        page->pb_MedicPrint_MenuAction(nullptr);
        QCOMPARE(services().beeps, 1);
        QVERIFY(prints().prints.isEmpty());
    }

    // The vaccination list prints as it is shown, sorted by the user; an
    // empty list beeps and says so.
    void theVaccinationListPrintsAsShown() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Medic();
        MedicPage* page = window.medicPlan();
        page->lb_VaccPanel->setHeadingIndex(2);
        page->lb_VaccPanel->setSortDirection(Qt::DescendingOrder);
        page->lb_VaccPanel->Sort();
        QTest::mouseClick(page->pb_VaccPrint, Qt::LeftButton);
        QCOMPARE(prints().prints.size(), 1);
        QCOMPARE(prints().prints.first().kind, Report::ListPrinter);
        QCOMPARE(prints().prints.first().list, QStringLiteral("lb_VaccPanel"));
        QCOMPARE(prints().prints.first().shown, (QStringList{"Rex", "Rex", "Mia"}));
        QCOMPARE(column(*page->lb_VaccPanel, 1), (QStringList{"Lepto", "SHP", "Rabies"}));

        db().execute(QStringLiteral("DELETE FROM vaccination"));
        window.DoPanel_Medic();
        page->pb_VaccPrint_Action();
        QCOMPARE(prints().prints.size(), 1);
        QCOMPARE(services().beeps, 1);
        QCOMPARE(services().messages, QStringList{Strings::kWarning_PrintEmpty()});
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestMedicPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_medic_page.moc"
