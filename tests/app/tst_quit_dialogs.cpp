// A quit signal while a print or page setup dialog is open (the services
// unattended from then on): the dialog counts as cancelled whatever it
// answered, as Qt's print dialog answers "print" when the signal closes its
// question about replacing the file. Every command that shows one of them
// starts nothing and says nothing: the nine print commands, the medicine
// plan's schedules, the intake and rehome lists of their page, the list
// printer on each of its five lists (its page setup and its print dialog)
// and the PDF viewer's Print. The dialog here answers yes and aims the
// printer at a double that records every page begun. The filtered lists'
// filter dialogs closed by the signal, or left with Search as it comes,
// lead to no print dialog and no PDF.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "FrontWindows.h"
#include "Leftovers.h"
#include "ListData.h"
#include "PdfPages.h"
#include "PrinterDouble.h"
#include "RecordedHandovers.h"
#include "RecordingDialogs.h"
#include "StartedProgram.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/myListBox.h"
#include "controls/PictureButton.h"
#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/AccountsPage.h"
#include "mainwindow/pages/GenrePage.h"
#include "mainwindow/pages/InOutPage.h"
#include "mainwindow/pages/MedicPage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PetListPage.h"
#include "pdf/widgets/PDFViewer.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Which of the two dialogs the signal comes in.
enum class During { PrintDialog, PageSetup };

// A started program with animals, people, a running medication and a
// vaccination; the rows share it (its start takes the time).
struct Shelter : StartedProgram {
    Shelter() : StartedProgram(QDateTime(QDate(2025, 6, 30), QTime(8, 0))) { fill(); }

    void fill() {
        Transaction transaction(db());
        rex = ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                   {QStringLiteral("genre"), QStringLiteral("Dog")},
                                   {QStringLiteral("intake_day"), QStringLiteral("2025-01-02")},
                                   {QStringLiteral("rehome_day"), QString()},
                                   {QStringLiteral("day_of_death"), QString()}});
        ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Mia")},
                             {QStringLiteral("intake_day"), QStringLiteral("2025-01-05")},
                             {QStringLiteral("rehome_day"), QStringLiteral("2025-06-01")}});
        for (int i = 1; i <= 30; ++i)
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Name%1").arg(i)},
                                 {QStringLiteral("intake_day"),
                                  QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate)}});
        for (int i = 1; i <= 10; ++i)
            ListData::person(db(), {{QStringLiteral("lastname"), QStringLiteral("Last%1").arg(i)}});
        const QVariantMap owned{{QStringLiteral("pet_GUID"), rex},
                                {QStringLiteral("date"), QStringLiteral("2025-06-01")}};
        for (const char* table : {"treatment", "test", "diary"})
            ListData::insert(db(), QString::fromLatin1(table), owned);
        ListData::insert(db(), QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), rex},
                          {QStringLiteral("medication"), QStringLiteral("Drops")},
                          {QStringLiteral("dosage"), QStringLiteral("2 x daily")},
                          {QStringLiteral("date_start"), QStringLiteral("2025-06-20")},
                          {QStringLiteral("date_end"), QStringLiteral("2025-07-10")}});
        ListData::insert(db(), QStringLiteral("vaccination"),
                         {{QStringLiteral("pet_GUID"), rex},
                          {QStringLiteral("vaccination"), QStringLiteral("SHP")},
                          {QStringLiteral("reminder"), QStringLiteral("2025-07-09")}});
        transaction.commit();
    }

    QString rex;
};

// One row's program: services of its own (attended until the signal), the
// printer's dialogs answered by the test, a main window of its own (the
// list printer's page setup not asked yet).
struct Program {
    explicit Program(const Shelter& shelter) : rex(shelter.rex), home(shelter.home.path()) {
        services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        printer.printerDouble = &job;
    }

    FakeServices services;
    FakePrintDialogs printer;
    PrinterDouble job;
    RecordedHandovers handovers;             // what reached the printer
    std::optional<RecordingDialogs> filters; // for the filtered lists' commands
    std::unique_ptr<MainWindow> window;
    QString rex;
    QString home;

    // The signal comes while the dialog `during` is open (the first of its
    // kind), which then answers yes all the same.
    void signalDuring(During during) {
        printer.whileOpen = [this, during] {
            const bool now = during == During::PrintDialog
                                 ? printer.printDialogs == 1
                                 : printer.pageSetups == 1 && printer.printDialogs == 0;
            if (now)
                services.endUnattended();
        };
    }

    MainWindow& mainWindow() {
        if (!window)
            window = std::make_unique<MainWindow>(app()->windowServices());
        return *window;
    }

    // Runs the menu command `item`, a filter answered with every row.
    void runMenuCommand(const QString& item) {
        filters.emplace();
        if (item == QLatin1String("PetPrintList"))
            filters->filterAnswers = {{QStringLiteral("SELECT ") + PetFilterQuery::columns() +
                                           QStringLiteral(" FROM pet ORDER BY petID"),
                                       {}}};
        else if (item == QLatin1String("PeoplePrintList"))
            filters->filterAnswers = {{QStringLiteral("SELECT ") + PeopleFilterQuery::columns() +
                                           QStringLiteral(" FROM people ORDER BY lastname"),
                                       {}}};
        mainWindow().mCurrentPetGUID = rex;
        QVERIFY(StartedProgram::runCommand(item));
    }
};

QAction* menuEntry(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->menu()) {
            if (QAction* found = menuEntry(*item->menu(), text))
                return found;
        } else if (item->text() == text) {
            return item;
        }
    }
    return nullptr;
}

// Runs the command `command` of the program: a menu item's name, or one of
// the pages' and the viewer's print controls.
void runCommand(Program& program, const QString& command) {
    MainWindow& window = program.mainWindow();
    if (command == QLatin1String("medicine plan")) {
        window.DoPanel_Medic();
        MedicPage* page = window.medicPlan();
        page->pb_MedicPrint_Open(); // the menu as the button opens it
        QAction* item = menuEntry(*page->pb_MedicPrint->Menu(), QStringLiteral("Today Complete"));
        QVERIFY(item);
        page->pb_MedicPrint_MenuAction(item);
    } else if (command == QLatin1String("intake page, intakes")) {
        window.DoPanel_InOut();
        window.inOut()->pb_IOPrintIntake_Action();
    } else if (command == QLatin1String("intake page, rehomings")) {
        window.DoPanel_InOut();
        window.inOut()->pb_IOPrintRehome_Action();
    } else if (command == QLatin1String("animal list")) {
        window.DoPanel_PetList();
        window.petList()->sg_Pet_Pressed(1);
    } else if (command == QLatin1String("people list")) {
        window.DoPanel_PeopleList();
        window.peopleList()->sg_People_Pressed(1);
    } else if (command == QLatin1String("accounts")) {
        window.accounts()->sg_User_Pressed(1);
    } else if (command == QLatin1String("breeds")) {
        window.DoPanel_Genre();
        window.genre()->sg_Genre_Pressed(1);
    } else if (command == QLatin1String("vaccinations")) {
        window.DoPanel_Medic();
        QVERIFY(window.medicPlan()->lb_VaccPanel->RowCount() > 0);
        window.medicPlan()->pb_VaccPrint_Action();
    } else if (command == QLatin1String("viewer")) {
        const QString file = QDir(program.home).filePath(QStringLiteral("shown.pdf"));
        writePdfPages(file, 3);
        QPointer<PDFViewer> viewer =
            PDFViewer::RunShared(file, {Services::installed(), PrintDialogs::installed(), app()});
        QVERIFY(viewer);
        viewer->PrintButton->click();
        viewer->close();
    } else {
        program.runMenuCommand(command);
    }
}

// Plays the filter window named `name` once it is in front: fills `field`
// with `text`, ends the services' attendance (the quit signal) and then
// either closes the window as the program does at the signal or presses
// its Search as the signal comes.
std::unique_ptr<FrontWatch> playFilter(Services& services, const QString& name,
                                       const QString& field, const QString& text, bool search,
                                       int& played) {
    return std::make_unique<FrontWatch>([=, &services, &played](QWidget& front) {
        if (front.objectName() != name)
            return true;
        ++played;
        if (auto* typed = front.findChild<QLineEdit*>(field))
            typed->setText(text);
        services.endUnattended();
        if (!search)
            closeAsAQuitSignal();
        else if (auto* button = front.findChild<QPushButton*>(QStringLiteral("pb_Search")))
            button->click();
        return false;
    });
}

const char* const kMenuCommands[] = {"PetPrintList",    "PetPrintIntake", "PetPrintRehome",
                                     "PeoplePrintList", "PetPrintData",   "PetPrintTreatment",
                                     "PetPrintMedic",   "PetPrintTest",   "PetPrintDiary"};
const char* const kLists[] = {"animal list", "people list", "accounts", "breeds", "vaccinations"};

} // namespace

Q_DECLARE_METATYPE(During)

class TestQuitDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<Shelter> m_shelter;

private Q_SLOTS:
    void initTestCase() { m_shelter = std::make_unique<Shelter>(); }
    void cleanupTestCase() { m_shelter.reset(); }

    void cleanup() {
        for (QWidget* window : app()->openWindows())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The signal comes while the dialog is open, and the dialog answers yes
    // (print, or the page setup confirmed): no page is begun, no job is
    // aborted, nothing is said; the list printer asks for its page setup
    // again next time.
    void aDialogClosedBySignalPrintsNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<During>("during");
        QTest::addColumn<int>("printDialogs"); // shown
        for (const char* item : kMenuCommands)
            QTest::newRow(item) << QString::fromLatin1(item) << During::PrintDialog << 1;
        for (const char* page : {"medicine plan", "intake page, intakes", "intake page, rehomings"})
            QTest::newRow(page) << QString::fromLatin1(page) << During::PrintDialog << 1;
        for (const char* list : kLists) {
            QTest::addRow("%s, print dialog", list)
                << QString::fromLatin1(list) << During::PrintDialog << 1;
            QTest::addRow("%s, page setup", list)
                << QString::fromLatin1(list) << During::PageSetup << 0;
        }
        QTest::newRow("the viewer's Print") << QStringLiteral("viewer") << During::PrintDialog << 1;
    }
    void aDialogClosedBySignalPrintsNothing() {
        QFETCH(QString, command);
        QFETCH(During, during);
        QFETCH(int, printDialogs);
        Program program(*m_shelter);
        program.signalDuring(during);
        runCommand(program, command);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(program.printer.printDialogs, printDialogs);
        QCOMPARE(program.job.pages, 0);
        QCOMPARE(program.job.aborts, 0);
        QCOMPARE(program.job.state, QPrinter::Idle);
        QCOMPARE(program.handovers.handed.size(), 0);
        QVERIFY2(program.services.messages.isEmpty(),
                 qPrintable(program.services.messages.join(QLatin1Char('|'))));
        QCOMPARE(program.services.beeps, 0);
    }

    // The filtered lists' commands with the program's own filter dialog: the
    // signal closes it, or comes as its Search is pressed; either way no
    // print dialog opens and no PDF is written.
    void aFilterAtASignalLeadsNowhere_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("search");
        for (const char* item : {"PetPrintList", "PeoplePrintList", "PetPDFList", "PeoplePDFList"})
            for (const bool search : {false, true})
                QTest::addRow("%s, %s", item, search ? "Search as the signal comes" : "closed")
                    << QString::fromLatin1(item) << search;
    }
    void aFilterAtASignalLeadsNowhere() {
        QFETCH(QString, item);
        QFETCH(bool, search);
        Program program(*m_shelter);
        const bool people = item.startsWith(QLatin1String("People"));
        int played = 0;
        const auto player = playFilter(
            program.services,
            people ? QStringLiteral("PeopleFilterWindow") : QStringLiteral("PetFilterWindow"),
            people ? QStringLiteral("tf_LastName") : QStringLiteral("tf_Name"),
            people ? QStringLiteral("Last") : QStringLiteral("Name"), search, played);
        const QStringList documentsBefore = folderEntries(documents());
        QVERIFY(StartedProgram::runCommand(item));
        QCOMPARE(played, 1);
        QCOMPARE(program.printer.printDialogs, 0);
        QCOMPARE(program.job.pages, 0);
        QCOMPARE(program.handovers.handed.size(), 0);
        QCOMPARE(folderEntries(documents()), documentsBefore);
        QVERIFY(program.services.launched.isEmpty());
    }

    // Without a signal the same dialogs' yes prints (the rows above would
    // pass without printing anything at all otherwise).
    void withoutASignalTheSameDialogsPrint_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"PetPrintIntake", "PetPrintList", "medicine plan",
                                    "intake page, intakes", "animal list", "viewer"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void withoutASignalTheSameDialogsPrint() {
        QFETCH(QString, command);
        Program program(*m_shelter);
        runCommand(program, command);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(program.printer.printDialogs, 1);
        // One whole document handed to the printer, none of it drawn on
        // the printer's own engine.
        QCOMPARE(program.handovers.handed.size(), 1);
        QVERIFY(program.handovers.handed.first().pages() > 0);
        QCOMPARE(program.job.pages, 0);
        QVERIFY2(program.services.messages.isEmpty(),
                 qPrintable(program.services.messages.join(QLatin1Char('|'))));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestQuitDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit_dialogs.moc"
