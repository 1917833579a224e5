// Every command of the menu bar, chosen through its item with the main window
// in front and again with the About window in front: it is enabled and
// reaches its target (the dialog double, the services double, the main
// window's pages, the backup folder, the import and About windows), and it
// does not bring the main window forward. Also: File > Close in every front,
// and the main window opening again after the user closed it.

#include "base/SafeFiles.h"
#include "base/Services.h"
#include "controls/HelpWindow.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/AboutWindow.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/Catalogue.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/UsersStrings.h"

#include "FakePrintDialogs.h"
#include "MenuFixture.h"
#include "Patience.h"
#include "PostedEvents.h"
#include "RecordingDialogs.h"

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

namespace {

enum class Front { Main, About };

HelpWindow* openHelpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(window); help && help->isVisible())
            return help;
    }
    return nullptr;
}

QList<AboutWindow*> aboutWindows() {
    QList<AboutWindow*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<AboutWindow*>(window); about && about->isVisible())
            windows.append(about);
    }
    return windows;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int backups() {
    return int(QDir(SafeFiles::documentsFolder())
                   .entryList({QStringLiteral("ptl3_backup_*.sqlite")}, QDir::Files)
                   .size());
}

const QString kAnimal = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F90");

} // namespace

// A started program with its main window, the doubles, and an animal on
// record.
struct Program : MenuFixture {
    RecordingDialogs dialogs;
    FakePrintDialogs prints;
    MainWindow main{app()->windowServices()};
    QPushButton* peopleSave = nullptr;
    int saves = 0;
    QLineEdit* field = nullptr;

    Program() {
        prints.output = home.path() + QStringLiteral("/printed.pdf");
        prints.answers = QList<bool>(8, false); // every print dialog cancelled
        services.fixedNow = QDateTime(QDate(2026, 5, 4), QTime(10, 0));
        // The person page's Save stands for an edited page.
        peopleSave = new QPushButton(main.page(MainWindow::PagePeople));
        peopleSave->setEnabled(false);
        main.setPageSaver(MainWindow::PagePeople, peopleSave, [this] {
            ++saves;
            return true;
        });
        field = new QLineEdit(main.page(MainWindow::PageCentral));
        app()->DB().execute(
            QStringLiteral("INSERT INTO pet (GUID, petID, name, intake_day) VALUES (?, ?, ?, ?)"),
            {kAnimal, QStringLiteral("2026-0001"), QStringLiteral("Bello"),
             QStringLiteral("2026-05-01")});
        main.mCurrentPetGUID = kAnimal;
        // The person page shows stored people only.
        main.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        app()->DB().execute(QStringLiteral("INSERT INTO people (GUID, lastname) VALUES (?, ?)"),
                            {main.mCurrentPeopleGUID, QStringLiteral("Adler")});
    }
    ~Program() {
        delete AboutWindow::existing();
        if (ImportWindow* import = ImportWindow::existing())
            import->close();
        if (HelpWindow* help = openHelpWindow())
            help->close();
        settle();
    }

    // Brings `front` forward; the About window is opened first when needed.
    bool bringForward(Front front) {
        if (front == Front::Main)
            return bringToFront(main);
        main.show();
        return bringToFront(*AboutWindow::shared(Services::installed(), *app()));
    }
    QWidget* frontWindow(Front front) {
        return front == Front::Main ? static_cast<QWidget*>(&main)
                                    : static_cast<QWidget*>(AboutWindow::existing());
    }
};

// What one item's command must reach. `prepare` runs with the front window
// in front, `reached` after the command.
struct Command {
    std::function<void(Program&, Front)> prepare;
    std::function<bool(Program&, Front)> reached;
    // Whether the front window stays in front (false: the command shows or
    // closes a window).
    bool keepsFront = true;
};

namespace {

using Check = std::function<bool(Program&, Front)>;

Command dialogAsked(const char* method) {
    return {{}, [method](Program& p, Front) {
                return p.dialogs.methods().contains(QString::fromLatin1(method));
            }};
}

Command exportAsked() {
    return {{}, [](Program& p, Front) { return p.services.fileDialogs.size() == 1; }};
}

// A report: its print dialog, its PDF opened, or its message that nothing
// was found.
Command reportMade() {
    return {{}, [](Program& p, Front) {
                return p.prints.printDialogs == 1 ||
                       (p.services.launched.size() == 1 &&
                        p.services.launched.first().path().endsWith(QLatin1String(".pdf"))) ||
                       p.services.messages.contains(Strings::kWarning_PrintEmpty());
            }};
}

Command pageShown(int page) {
    return {{}, [page](Program& p, Front) { return p.main.currentPage() == page; }};
}

// The Edit items: with the main window in front they edit its focused text
// field; in front of the About window its read-only text can be copied and
// selected only.
Command edit(const char* name) {
    const QString item = QString::fromLatin1(name);
    auto prepare = [](Program& p, Front front) {
        QGuiApplication::clipboard()->setText(QStringLiteral("Bello"));
        if (front == Front::Main) {
            p.main.DoPanel_Central();
            p.field->show();
            p.field->setFocus();
            QTest::keyClicks(p.field, QStringLiteral("Rex 2"));
            p.field->selectAll();
        } else {
            QTextEdit* info = AboutWindow::existing()->ta_Info;
            info->setFocus();
            QTextCursor cursor(info->document());
            cursor.setPosition(0);
            cursor.setPosition(8, QTextCursor::KeepAnchor);
            info->setTextCursor(cursor);
        }
    };
    Check reached = [item](Program& p, Front front) {
        const QString clip = QGuiApplication::clipboard()->text();
        if (front == Front::About) {
            QTextEdit* info = AboutWindow::existing()->ta_Info;
            if (item == QLatin1String("EditCopy"))
                return clip == info->toPlainText().left(8);
            return info->textCursor().selectedText().size() > 8; // EditSelectAll
        }
        const QString text = p.field->text();
        if (item == QLatin1String("EditUndo"))
            return text != QLatin1String("Rex 2");
        if (item == QLatin1String("EditCut"))
            return text.isEmpty() && clip == QLatin1String("Rex 2");
        if (item == QLatin1String("EditCopy"))
            return text == QLatin1String("Rex 2") && clip == QLatin1String("Rex 2");
        if (item == QLatin1String("EditPaste"))
            return text == QLatin1String("Bello");
        if (item == QLatin1String("EditClear"))
            return text.isEmpty();
        return p.field->selectedText() == QLatin1String("Rex 2"); // EditSelectAll
    };
    return {prepare, reached};
}

// Every item of the bar that runs a command, with what it must reach. Quit
// is left out: it ends the run (tst_menubar chooses it).
const QHash<QString, Command>& commands() {
    static const QHash<QString, Command> table = [] {
        QHash<QString, Command> t;
        t[QStringLiteral("FileSave")] = {[](Program& p, Front) {
                                             p.main.DoPanel_People();
                                             p.peopleSave->setEnabled(true);
                                         },
                                         [](Program& p, Front) { return p.saves == 1; }};
        t[QStringLiteral("FileClose")] = {{},
                                          [](Program& p, Front front) {
                                              if (front == Front::Main)
                                                  return p.main.isVisible() &&
                                                         app()->openWindows().contains(&p.main);
                                              settle();
                                              return !AboutWindow::existing() && p.main.isVisible();
                                          },
                                          false};
        t[QStringLiteral("FileBackup")] = {{}, [](Program&, Front) { return backups() == 1; }};
        t[QStringLiteral("FileImport")] = {{},
                                           [](Program&, Front) {
                                               ImportWindow* import = ImportWindow::existing();
                                               return import && import->isVisible() &&
                                                      app()->openWindows().count(import) == 1 &&
                                                      WAITED_FOR_ACTIVE(import);
                                           },
                                           false};
        for (const char* name :
             {"FileExportPeople", "FileExportPet", "FileExportTreatment", "FileExportMedication",
              "FileExportTest", "FileExportVaccination", "FileExportDiary"})
            t[QString::fromLatin1(name)] = exportAsked();
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            t[QString::fromLatin1(name)] = edit(name);
        t[QStringLiteral("PeopleNew")] = pageShown(MainWindow::PagePeople);
        t[QStringLiteral("PeopleFind")] = dialogAsked("search");
        t[QStringLiteral("PeoplePrintList")] = dialogAsked("peopleFilter");
        t[QStringLiteral("PeoplePDFList")] = dialogAsked("peopleFilter");
        t[QStringLiteral("PetNew")] = pageShown(MainWindow::PagePet);
        t[QStringLiteral("PetFind")] = dialogAsked("search");
        t[QStringLiteral("PetPrintList")] = dialogAsked("petFilter");
        t[QStringLiteral("PetPDFList")] = dialogAsked("petFilter");
        for (const char* name :
             {"PetPrintIntake", "PetPrintRehome", "PetPrintData", "PetPrintTreatment",
              "PetPrintMedic", "PetPrintTest", "PetPrintDiary", "PetPDFIntake", "PetPDFRehome",
              "PetPDFData", "PetPDFTreatment", "PetPDFMedic", "PetPDFTest", "PetPDFDiary"})
            t[QString::fromLatin1(name)] = reportMade();
        t[QStringLiteral("WindowMinimize")] = {
            {}, [](Program& p, Front front) { return p.frontWindow(front)->isMinimized(); }, false};
        t[QStringLiteral("WindowZoom")] = {{}, [](Program& p, Front front) {
                                               return p.frontWindow(front)->windowState().testFlag(
                                                   Qt::WindowMaximized);
                                           }};
        t[QStringLiteral("WindowSize")] = {
            [](Program& p, Front) { p.main.setContentFrame(QRect(30, 40, 1200, 900)); },
            [](Program& p, Front) { return p.main.contentFrame().size() == QSize(1024, 768); }};
        t[QStringLiteral("HelpAbout")] = {{},
                                          [](Program&, Front) {
                                              AboutWindow* about = AboutWindow::existing();
                                              return about && aboutWindows().size() == 1 &&
                                                     app()->openWindows().count(about) == 1 &&
                                                     WAITED_FOR_ACTIVE(about);
                                          },
                                          false};
        t[QStringLiteral("HelpWebsite")] = {
            {}, [](Program& p, Front) {
                return p.services.launched ==
                       QList<QUrl>{QUrl(QStringLiteral("https://www.quillmoor.example/pawtrail"))};
            }};
        t[QStringLiteral("HelpPrefs")] = pageShown(MainWindow::PagePrefs);
        t[QStringLiteral("HelpHelp")] = {
            {}, [](Program&, Front) { return openHelpWindow() != nullptr; }, false};
        return t;
    }();
    return table;
}

// What the About window does not serve, and why: it has no standard size,
// its text is read-only, and Save saves only with the main window in front.
bool servedInFrontOf(const QString& item, Front front) {
    if (front == Front::Main)
        return true;
    static const QStringList notServed = {QStringLiteral("WindowSize"), QStringLiteral("EditUndo"),
                                          QStringLiteral("EditCut"),    QStringLiteral("EditPaste"),
                                          QStringLiteral("EditClear"),  QStringLiteral("FileSave")};
    return !notServed.contains(item);
}

} // namespace

class TestMenuCommands : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Program> p;

private Q_SLOTS:
    void init() { p = std::make_unique<Program>(); }
    void cleanup() { p.reset(); }

    // The walk below covers every item of the bar that runs a command.
    void theWalkCoversEveryItem() {
        QStringList items;
        for (QAction* item : MenuFixture::bar().allItems()) {
            if (item->isSeparator() || MenuFixture::bar().isMenu(item) ||
                qobject_cast<WindowsOpenItem*>(item) ||
                item->objectName() == QLatin1String("FileQuit"))
                continue;
            items << item->objectName();
        }
        QStringList walked = commands().keys();
        items.sort();
        walked.sort();
        QCOMPARE(items, walked);
    }

    void everyCommandReachesItsTarget_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("front");
        for (QAction* item : MainMenuBar::instance().allItems()) {
            const QString name = item->objectName();
            if (!commands().contains(name))
                continue;
            for (const Front front : {Front::Main, Front::About})
                QTest::addRow("%s, %s in front", qPrintable(name),
                              front == Front::Main ? "main window" : "About window")
                    << name << int(front);
        }
    }

    void everyCommandReachesItsTarget() {
        QFETCH(QString, item);
        QFETCH(int, front);
        const Front in = Front(front);
        const Command& command = commands().value(item);
        QVERIFY(p->bringForward(in));
        QWidget* before = QApplication::activeWindow();
        if (command.prepare)
            command.prepare(*p, in);

        MenuFixture::bar().EnableMenuItems();
        QAction* action = MenuFixture::bar().item(item);
        QVERIFY(action);
        if (!servedInFrontOf(item, in)) {
            QVERIFY2(!action->isEnabled(), "not served in front of this window");
            return;
        }
        QVERIFY2(action->isEnabled(), "enabled");
        action->trigger();
        QVERIFY2(command.reached(*p, in), "the command reached its target");
        if (command.keepsFront) {
            // What the command posted is delivered first: a window it showed
            // takes the front only then, and until then the front before is
            // still the front. A closed dialog hands the focus back through
            // the event loop.
            QVERIFY(postedEventsDelivered());
            WAIT_COMPARE(QApplication::activeWindow(), before);
        }
    }

    void theCloseCommand_data() {
        QTest::addColumn<QString>("front"); // main, about, hidden, none
        QTest::newRow("the main window: nothing closes") << "main";
        QTest::newRow("the About window closes") << "about";
        QTest::newRow("a hidden window: nothing happens") << "hidden";
        QTest::newRow("no window: nothing happens") << "none";
    }

    void theCloseCommand() {
        QFETCH(QString, front);
        if (front == QLatin1String("main")) {
            QVERIFY(p->bringForward(Front::Main));
        } else if (front == QLatin1String("about")) {
            QVERIFY(p->bringForward(Front::About));
        } else if (front == QLatin1String("hidden")) {
            QVERIFY(p->bringForward(Front::About));
            AboutWindow::existing()->hide();
        } else {
            p->main.hide();
        }
        QWidget* active = QApplication::activeWindow();
        const QList<QWidget*> listed = app()->openWindows();

        QVERIFY(!app()->_FileClose_Action());
        settle();
        if (front == QLatin1String("about")) {
            QVERIFY(!AboutWindow::existing());
            QCOMPARE(app()->openWindows(), QList<QWidget*>{&p->main});
        } else {
            QCOMPARE(app()->openWindows(), listed);
            if (front == QLatin1String("hidden"))
                QVERIFY(AboutWindow::existing() && active != AboutWindow::existing());
        }
        QCOMPARE(p->main.isVisible(), front != QLatin1String("none"));
    }

    // Closed while the About window stays open, the main window comes back
    // for the next command that runs on it: the same window, listed again
    // once, with the command's page.
    void theMainWindowOpensAgain() {
        QVERIFY(p->bringForward(Front::About));
        QVERIFY(p->main.close());
        QVERIFY(!p->main.isVisible());
        QVERIFY(!app()->openWindows().contains(&p->main));

        QVERIFY(choose("PetNew"));
        QCOMPARE(app()->mainWindow(), &p->main);
        QVERIFY(p->main.isVisible());
        QCOMPARE(app()->openWindows().count(&p->main), 1);
        QCOMPARE(p->main.currentPage(), int(MainWindow::PagePet));

        // Once open, further commands leave the entry alone.
        QVERIFY(choose("HelpPrefs"));
        QCOMPARE(app()->openWindows().count(&p->main), 1);
    }

    // Where the desktop finds no web browser, the homepage command says so
    // with the address, in the interface language; with one it says nothing.
    void theHomepageWithoutABrowser_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("browser");
        QTest::newRow("a browser") << "en" << true;
        QTest::newRow("no browser") << "en" << false;
        QTest::newRow("no browser, German") << "de" << false;
    }

    void theHomepageWithoutABrowser() {
        QFETCH(QString, language);
        QFETCH(bool, browser);
        const QString homepage = QStringLiteral("https://www.quillmoor.example/pawtrail");
        Catalogue::setInterfaceLanguage(language);
        p->services.systemOpens = browser;
        QVERIFY(choose("HelpWebsite"));
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(p->services.launched, QList<QUrl>{QUrl(homepage)});
        if (browser) {
            QVERIFY(p->services.messages.isEmpty());
        } else {
            QCOMPARE(p->services.messages,
                     QStringList{Strings::kMenu_HomepageNotOpened(language).arg(homepage)});
            QVERIFY(p->services.messages.first().contains(homepage));
        }
    }
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    useLargeOffscreenScreen(folder);
    App application(argc, argv);
    TestMenuCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menucommands.moc"
