// The main window's frame: the side bar and its pages, the section states in
// the preferences, the frame (the content area below the menu bar) kept in the
// preferences, the unsaved-changes question.

#include "app/ModernPreferences.h"
#include "app/widgets/App.h"
#include "controls/HelpWindow.h"
#include "controls/TQSourceList.h"
#include "controls/TQSourceListItem.h"
#include "mainwindow/MainWindow.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"

#include "FakeServices.h"
#include "Patience.h"
#include "Screenshots.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

namespace {

using Prefs = ModernPreferences::Prefs;

Prefs& prefs() {
    return *ModernPreferences::Preferences();
}

// A click on the side-bar row that shows `item` now.
void clickItem(MainWindow& window, int page) {
    TQSourceList* list = window.NavigationList;
    const int row = list->RowNumberOfItem(window.navigationItem(page));
    QVERIFY2(row >= 0, "the item has no row");
    // Successive clicks land apart, so that two tests' clicks never make a
    // double-click on a real display.
    static int clicks = 0;
    const int x = 40 + (clicks++ % 8) * 16;
    const QPoint at(x, row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    // The pointer comes to the row first, as a person's would.
    QTest::mouseMove(list->viewport(), at + QPoint(1, 1));
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

QString sectionOf(int page) {
    switch (page) {
    case MainWindow::PageCentral:
        return Strings::kNav_Main();
    case MainWindow::PagePetList:
    case MainWindow::PagePet:
    case MainWindow::PageMedic:
    case MainWindow::PageInOut:
        return Strings::kNav_Animal();
    case MainWindow::PagePeopleList:
    case MainWindow::PagePeople:
        return Strings::kNav_People();
    case MainWindow::PagePDF:
        return Strings::kNav_PDFFiles();
    default:
        return Strings::kNav_Prefs();
    }
}

// Takes a key out of the stored preferences, as an older or damaged file would
// lack it, and loads the store again.
void removePreference(const QString& key) {
    QVERIFY(ModernPreferences::Preferences()->Save());
    QFile file(ModernPreferences::Preferences()->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    object.remove(key);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
    file.close();
    QVERIFY(ModernPreferences::Preferences()->Load());
    QVERIFY(!ModernPreferences::Preferences()->contains(key));
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;

    [[nodiscard]] static bool start() { return app()->Event_Open(); }
    // A stored person to show on the person record page.
    void storePerson(const QString& guid) {
        app()->DB().execute(QStringLiteral("INSERT INTO people (GUID, lastname) VALUES (?, ?)"),
                            {guid, QStringLiteral("Adler")});
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        QVERIFY(start());
    }
    void cleanup() {
        if (app()->hasDB())
            app()->DB().close();
        app()->ReleaseDataFolder(); // before the test's home goes
        m_services.reset();
        m_home.reset();
    }

    // The "?" button and the Help menu open the one help window, which
    // outlives the main window: it hands its web links to the services
    // installed when a link is followed, not to those the window was made
    // with.
    void theHelpButtonOpensTheProgramsHelp() {
        {
            FakeServices windowOwn;
            MainWindow window{app()->windowServices()};
            auto* button = window.findChild<QToolButton*>(QStringLiteral("v"));
            QVERIFY(button);
            button->click();
        }
        HelpWindow* help = nullptr;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<HelpWindow*>(shown); found && found->isVisible())
                help = found;
        QVERIFY(help);
        const QUrl web(QStringLiteral("https://www.tasso.net/"));
        Q_EMIT help->browser()->anchorClicked(web);
        QCOMPARE(m_services->launched, QList<QUrl>{web});
        help->close();
    }

    void theWindowAndItsFrame() {
        MainWindow window{app()->windowServices()};
        QCOMPARE(window.windowTitle(), Strings::kSoftware_Version());
        QVERIFY(window.menuBar());
        QCOMPARE(window.menuBar()->objectName(), QStringLiteral("MainMenuBar"));
        QCOMPARE(app()->mainWindow(), &window);
        QCOMPARE(window.pp_Main->count(), 14);
        QCOMPARE(window.NavigationList->objectName(), QStringLiteral("NavigationList"));
        // With every section expanded: 5 sections and 13 items.
        QCOMPARE(window.NavigationList->ListCount(), 18);
        QVERIFY(window.navigationItem(MainWindow::PageAccounts) == nullptr);
        // The control centre is shown at the start, its item selected.
        QCOMPARE(window.currentPage(), int(MainWindow::PageCentral));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageCentral));
        QCOMPARE(app()->openWindows(), QList<QWidget*>{&window});

        window.resize(1600, 1000);
        window.show();
        WAIT_EXPOSED(&window);
        QCOMPARE(window.NavigationList->width(), 208);
        QCOMPARE(window.pp_Main->width(), window.centralWidget()->width() - 208);
        QCOMPARE(window.NavigationList->height(), window.centralWidget()->height());
        // The content area is the part below the menu bar, as the frame says.
        const QWidget* content = window.centralWidget();
        QCOMPARE(window.contentFrame(), QRect(content->mapToGlobal(QPoint(0, 0)), content->size()));

        // However small the window is made, the content area keeps the
        // designed size; the menu bar comes on top of it.
        window.resize(200, 200);
        QCoreApplication::processEvents();
        QCOMPARE(content->size(), QSize(1024, 768));
        QCOMPARE(window.contentFrame().size(), QSize(1024, 768));
        QVERIFY(window.height() > 768);
    }

    void everyItemOpensItsPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("collapsed"); // a section collapsed first, or none
        const QList<QPair<const char*, int>> pages = {
            {"control centre", MainWindow::PageCentral},
            {"animal list", MainWindow::PagePetList},
            {"animal record", MainWindow::PagePet},
            {"medicine plan", MainWindow::PageMedic},
            {"intake and rehome", MainWindow::PageInOut},
            {"people list", MainWindow::PagePeopleList},
            {"person record", MainWindow::PagePeople},
            {"preferences", MainWindow::PagePrefs},
            {"registry", MainWindow::PageTasso},
            {"value lists", MainWindow::PageValueLists},
            {"breeds", MainWindow::PageGenre},
            {"backup", MainWindow::PageBackup},
            {"PDF files", MainWindow::PagePDF},
        };
        const QStringList collapsible = {Strings::kNav_Animal(), Strings::kNav_People(),
                                         Strings::kNav_Prefs(), Strings::kNav_PDFFiles()};
        for (const auto& [name, page] : pages) {
            QTest::addRow("%s", name) << page << QString();
            for (const QString& section : collapsible) {
                if (section != sectionOf(page))
                    QTest::addRow("%s, %s collapsed", name, qPrintable(section)) << page << section;
            }
        }
    }

    void everyItemOpensItsPage() {
        QFETCH(int, page);
        QFETCH(QString, collapsed);
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        if (!collapsed.isEmpty())
            window.NavigationList->CollapseSection(collapsed);
        QSignalSpy shown(&window, &MainWindow::pageShown);
        clickItem(window, page);
        // Without a chosen record the record items show their list.
        const int expected = page == MainWindow::PagePet      ? int(MainWindow::PagePetList)
                             : page == MainWindow::PagePeople ? int(MainWindow::PagePeopleList)
                                                              : page;
        QCOMPARE(window.currentPage(), expected);
        QCOMPARE(shown.count(), 1); // filled once, never twice
        QCOMPARE(window.NavigationList->selectedItem(), window.navigationItem(expected));
    }

    // A page method run from code (a list's double-click, a find) shows its
    // page once and selects its item without a second, nested run.
    void pageMethodsFromCodeRunOnce() {
        MainWindow window{app()->windowServices()};
        QSignalSpy shown(&window, &MainWindow::pageShown);
        window.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        storePerson(window.mCurrentPeopleGUID);
        window.DoPanel_People();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PagePeople));

        // A collapsed section does not change which page an item opens.
        window.NavigationList->CollapseSection(Strings::kNav_Animal());
        shown.clear();
        window.DoPanel_PetList();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePetList));
        QCOMPARE(shown.count(), 1);
        window.SelectNavigationItem(MainWindow::PageBackup);
        QCOMPARE(window.currentPage(), int(MainWindow::PageBackup));

        // The user-accounts page has no item and selects none.
        window.DoPanel_Accounts();
        QCOMPARE(window.currentPage(), int(MainWindow::PageAccounts));
    }

    void sectionStatesFollowTheUserAndSurviveARestart() {
        {
            MainWindow window{app()->windowServices()};
            window.show();
            window.NavigationList->CollapseSection(Strings::kNav_Animal());
            window.NavigationList->CollapseSection(Strings::kNav_PDFFiles());
            QCOMPARE(prefs().Get(QStringLiteral("Nav_Animal")).toBool(), false);
            QCOMPARE(prefs().Get(QStringLiteral("Nav_PDFFiles")).toBool(), false);
            QCOMPARE(prefs().Get(QStringLiteral("Nav_People")).toBool(), true);
            window.close();
        }
        app()->Event_Close();
        app()->DB().close();
        QVERIFY(start()); // the next run reads the saved file
        MainWindow window{app()->windowServices()};
        QCOMPARE(window.NavigationList->ListCount(), 18 - 4 - 1);
        QCOMPARE(
            window.NavigationList->RowNumberOfItem(window.navigationItem(MainWindow::PagePetList)),
            -1);
        QVERIFY(window.NavigationList->RowNumberOfItem(
                    window.navigationItem(MainWindow::PagePeople)) > 0);

        window.NavigationList->ExpandSection(Strings::kNav_Animal());
        QCOMPARE(prefs().Get(QStringLiteral("Nav_Animal")).toBool(), true);
    }

    void aMissingSectionKeyReadsAsExpanded() {
        prefs().Set(QStringLiteral("Nav_People"), false);
        removePreference(QStringLiteral("Nav_People"));
        MainWindow window{app()->windowServices()};
        QVERIFY(window.NavigationList->RowNumberOfItem(
                    window.navigationItem(MainWindow::PagePeople)) > 0);
        QVERIFY(m_services->alerts.isEmpty()); // no error report
    }

    // The preferences keep the content area's place and size.
    void theFrameRoundTripsThroughThePreferences() {
        QRect frame;
        {
            MainWindow window{app()->windowServices()};
            window.setContentFrame(QRect(140, 90, 1200, 820));
            frame = window.contentFrame();
            QCOMPARE(frame, QRect(140, 90, 1200, 820));
            QVERIFY(window.geometry().top() < 90); // the menu bar lies above
            window.close();
        }
        QCOMPARE(prefs().Get(QStringLiteral("MainWindowLeft")).toLongLong(), frame.left());
        QCOMPARE(prefs().Get(QStringLiteral("MainWindowTop")).toLongLong(), frame.top());
        QCOMPARE(prefs().Get(QStringLiteral("MainWindowWidth")).toLongLong(), frame.width());
        QCOMPARE(prefs().Get(QStringLiteral("MainWindowHeight")).toLongLong(), frame.height());
        QVERIFY(app()->openWindows().isEmpty()); // the window left the Windows menu
        MainWindow again{app()->windowServices()};
        QCOMPARE(again.contentFrame(), frame);
    }

    // The first start's frame: left 0 is not applied (the window stays centred
    // across), the top edge becomes 45, the size 1024 x 768.
    void firstStartCentresTheWindow() {
        MainWindow window{app()->windowServices()};
        const QRect screen = window.screen()->availableGeometry();
        QCOMPARE(window.contentFrame().size(), QSize(1024, 768));
        QCOMPARE(window.contentFrame().top(), 45);
        QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
    }

    // A stored frame off every screen (a second monitor unplugged) is brought
    // onto the screen; a frame larger than the screen is made to fit it, but
    // never smaller than the designed size.
    void aFrameOffTheScreenIsBroughtBack_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QSize>("size");
        QTest::newRow("far right and below") << QRect(5000, 3000, 1024, 768) << QSize(1024, 768);
        QTest::newRow("left of the screen") << QRect(-3000, 200, 1100, 800) << QSize(1100, 800);
        QTest::newRow("larger than the screen") << QRect(100, 100, 3000, 2500) << QSize();
        QTest::newRow("half over the edge") << QRect(1000, 600, 1024, 768) << QSize(1024, 768);
    }

    void aFrameOffTheScreenIsBroughtBack() {
        QFETCH(QRect, stored);
        QFETCH(QSize, size);
        prefs().Set(QStringLiteral("MainWindowLeft"), qint64(stored.left()));
        prefs().Set(QStringLiteral("MainWindowTop"), qint64(stored.top()));
        prefs().Set(QStringLiteral("MainWindowWidth"), qint64(stored.width()));
        prefs().Set(QStringLiteral("MainWindowHeight"), qint64(stored.height()));
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        const QRect screen = window.screen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1400, 1000));
        QVERIFY2(screen.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        if (size.isValid())
            QCOMPARE(window.contentFrame().size(), size);
        else
            QCOMPARE(window.frameGeometry().size(), screen.size());
        QVERIFY(window.contentFrame().width() >= 1024 && window.contentFrame().height() >= 768);
    }

    void badFrameKeysCountAsMissing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value"); // invalid: the key is removed
        QTest::newRow("no left") << "MainWindowLeft" << QVariant();
        QTest::newRow("no height") << "MainWindowHeight" << QVariant();
        QTest::newRow("text") << "MainWindowTop" << QVariant(QStringLiteral("top"));
        QTest::newRow("Boolean") << "MainWindowWidth" << QVariant(true);
    }

    void badFrameKeysCountAsMissing() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        prefs().Set(QStringLiteral("MainWindowLeft"), qint64(300));
        prefs().Set(QStringLiteral("MainWindowTop"), qint64(200));
        if (value.isValid())
            prefs().Set(key, value);
        else
            removePreference(key);
        MainWindow window{app()->windowServices()}; // opens without an error and centred
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(m_services->alerts.isEmpty());
    }

    void unsavedChangesAreAskedAbout_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("save") << int(Services::Action);
        QTest::newRow("don't save") << int(Services::Alternate);
    }

    void unsavedChangesAreAskedAbout() {
        QFETCH(int, answer);
        MainWindow window{app()->windowServices()};
        int saved = 0;
        auto* button = new QPushButton(window.page(MainWindow::PagePeople));
        window.setPageSaver(MainWindow::PagePeople, button, [&] {
            ++saved;
            button->setEnabled(false);
            return true;
        });
        window.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        storePerson(window.mCurrentPeopleGUID);
        window.DoPanel_People();

        window.mChanged = true;
        button->setEnabled(true);
        m_services->answers = {answer};
        window.DoPanel_PetList();
        QCOMPARE(m_services->beeps, 1);
        QCOMPARE(m_services->alerts.size(), 1);
        const FakeServices::Alert& question = m_services->alerts.first();
        QCOMPARE(question.text, Strings::kUnsaved_Warning());
        QCOMPARE(question.buttons, (QStringList{Strings::kSave(), QString(), Strings::kNoSave()}));
        QCOMPARE(saved, answer == Services::Action ? 1 : 0);
        QVERIFY(!window.mChanged);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePetList));

        // Without changes: no sound, no question.
        window.DoPanel_Central();
        QCOMPARE(m_services->beeps, 1);
        QCOMPARE(m_services->alerts.size(), 1);
    }

    // Before the session ends, the session manager asks the program to keep
    // its state: where the user may be asked, the unsaved-changes question
    // comes; the frame reaches the preferences file either way.
    void theSessionEndKeepsTheState_data() {
        QTest::addColumn<bool>("interaction");
        QTest::newRow("the user may be asked") << true;
        QTest::newRow("no one to ask") << false;
    }

    void theSessionEndKeepsTheState() {
        QFETCH(bool, interaction);
        MainWindow window{app()->windowServices()};
        window.setContentFrame(QRect(150, 120, 1100, 800));
        int saved = 0;
        auto* button = new QPushButton(window.page(MainWindow::PagePeople));
        window.setPageSaver(MainWindow::PagePeople, button, [&] {
            ++saved;
            return true;
        });
        window.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        storePerson(window.mCurrentPeopleGUID);
        window.DoPanel_People();
        window.mChanged = true;
        button->setEnabled(true);

        app()->commitData(interaction);
        QCOMPARE(m_services->alerts.size(), interaction ? 1 : 0);
        QCOMPARE(saved, interaction ? 1 : 0);
        const QJsonObject stored = QJsonDocument::fromJson(readFile(prefs().fileName())).object();
        QCOMPARE(stored.value(QStringLiteral("MainWindowLeft")).toInt(), 150);
        QCOMPARE(stored.value(QStringLiteral("MainWindowWidth")).toInt(), 1100);
    }

    // With PAWTRAIL_SCREENSHOTS naming a folder, the window at its designed size.
    void screenshot() {
        const Screenshots shots;
        if (!shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        QCOMPARE(window.centralWidget()->size(), QSize(1024, 768));
        const QPixmap shot = window.grab();
        QVERIFY(shot.save(shots.folder() + QStringLiteral("/mainwindow.png")));
    }

    void standardSize() {
        MainWindow window{app()->windowServices()};
        window.show();
        window.resize(1400, 900);
        QVERIFY(window._WindowSize_Action());
        QCOMPARE(window.contentFrame().size(), QSize(1024, 768));
    }
};

int main(int argc, char** argv) {
    // One screen of 1400 x 1000, where the designed window fits with room.
    QTemporaryDir screens;
    const QString config = screens.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(
            R"({"windowFrameMargins": false, "screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1400,
                       "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    App application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
