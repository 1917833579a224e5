// The menu bar: its tree of menus and items in both languages, the windows
// that carry it, which items are enabled when, the shortcuts, and the
// commands of the frame (Save, Close, Quit, the Edit items, Help).

#include "app/ModernPreferences.h"
#include "base/InstallSettings.h"
#include "controls/HelpWindow.h"
#include "controls/TQSourceList.h"
#include "mainwindow/MainWindow.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PrintStrings.h"

#include "MenuFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <array>
#include <functional>

namespace {

using Text = QString (*)(const QString&);

// One row of the bar: the menu or submenu that holds it (none for a menu),
// its name, its text (none: a separator) and its shortcut as Qt writes it.
struct Row {
    const char* parent;
    const char* name;
    Text text;
    const char* shortcut;
};

const Row kTree[] = {
    {"", "FileMenu", Strings::kMenu_File, ""},
    {"FileMenu", "FileSave", Strings::kMenu_FileSave, "Ctrl+S"},
    {"FileMenu", "UntitledSeparator1", nullptr, ""},
    {"FileMenu", "FileClose", Strings::kMenu_FileClose, "Ctrl+W"},
    {"FileMenu", "FileBackup", Strings::kMenu_FileBackup, ""},
    {"FileMenu", "FileSeparator0", nullptr, ""},
    {"FileMenu", "FileExport", Strings::kMenu_FileExport, ""},
    {"FileExport", "FileImport", Strings::kMenu_FileImport, ""},
    {"FileExport", "UntitledSeparator4", nullptr, ""},
    {"FileExport", "FileExportPeople", Strings::kMenu_FileExportPeople, ""},
    {"FileExport", "FileExportPet", Strings::kMenu_FileExportPet, ""},
    {"FileExport", "FileExportTreatment", Strings::kMenu_FileExportTreatment, ""},
    {"FileExport", "FileExportMedication", Strings::kMenu_FileExportMedication, ""},
    {"FileExport", "FileExportTest", Strings::kMenu_FileExportTest, ""},
    {"FileExport", "FileExportVaccination", Strings::kMenu_FileExportVaccination, ""},
    {"FileExport", "FileExportDiary", Strings::kMenu_FileExportDiary, ""},
    {"FileMenu", "FileQuit", Strings::kMenu_FileQuit, "Ctrl+Q"},

    {"", "EditMenu", Strings::kMenu_Edit, ""},
    {"EditMenu", "EditUndo", Strings::kMenu_EditUndo, "Ctrl+Z"},
    {"EditMenu", "EditSeparator1", nullptr, ""},
    {"EditMenu", "EditCut", Strings::kMenu_EditCut, "Ctrl+X"},
    {"EditMenu", "EditCopy", Strings::kMenu_EditCopy, "Ctrl+C"},
    {"EditMenu", "EditPaste", Strings::kMenu_EditPaste, "Ctrl+V"},
    {"EditMenu", "EditClear", Strings::kMenu_EditDelete, ""},
    {"EditMenu", "EditSeparator2", nullptr, ""},
    {"EditMenu", "EditSelectAll", Strings::kMenu_EditSelectAll, "Ctrl+A"},

    {"", "PeopleMenu", Strings::kMenu_People, ""},
    {"PeopleMenu", "PeopleNew", Strings::kMenu_PeopleNew, "Ctrl+Shift+N"},
    {"PeopleMenu", "PeopleFind", Strings::kMenu_PeopleFind, "Ctrl+Shift+F"},
    {"PeopleMenu", "UntitledSeparator2", nullptr, ""},
    {"PeopleMenu", "PeoplePrint", Strings::kMenu_Print, ""},
    {"PeoplePrint", "PeoplePrintList", Strings::kMenu_PeoplePrintList, "Ctrl+Shift+P"},
    {"PeopleMenu", "PeoplePDF", Strings::kMenu_PDF, ""},
    {"PeoplePDF", "PeoplePDFList", Strings::kMenu_PeoplePrintList, ""},

    {"", "PetMenu", Strings::kMenu_Pet, ""},
    {"PetMenu", "PetNew", Strings::kMenu_PetNew, "Ctrl+N"},
    {"PetMenu", "PetFind", Strings::kMenu_PetFind, "Ctrl+F"},
    {"PetMenu", "UntitledSeparator3", nullptr, ""},
    {"PetMenu", "PetPrint", Strings::kMenu_Print, ""},
    {"PetPrint", "PetPrintList", Strings::kMenu_PetPrintList, ""},
    {"PetPrint", "PetPrintIntake", Strings::kMenu_PetPrintIntake, ""},
    {"PetPrint", "PetPrintRehome", Strings::kMenu_PetPrintRehome, ""},
    {"PetPrint", "UntitledSeparator", nullptr, ""},
    {"PetPrint", "PetPrintData", Strings::kMenu_PetPrintData, "Ctrl+P"},
    {"PetPrint", "PetPrintTreatment", Strings::kMenu_PetPrintTreatment, ""},
    {"PetPrint", "PetPrintMedic", Strings::kMenu_PetPrintMedic, ""},
    {"PetPrint", "PetPrintTest", Strings::kMenu_PetPrintTest, ""},
    {"PetPrint", "PetPrintDiary", Strings::kMenu_PetPrintDiary, ""},
    {"PetMenu", "PetPDF", Strings::kMenu_PDF, ""},
    {"PetPDF", "PetPDFList", Strings::kMenu_PetPrintList, ""},
    {"PetPDF", "PetPDFIntake", Strings::kMenu_PetPrintIntake, ""},
    {"PetPDF", "PetPDFRehome", Strings::kMenu_PetPrintRehome, ""},
    {"PetPDF", "UntitledSeparator0", nullptr, ""},
    {"PetPDF", "PetPDFData", Strings::kMenu_PetPrintData, ""},
    {"PetPDF", "PetPDFTreatment", Strings::kMenu_PetPrintTreatment, ""},
    {"PetPDF", "PetPDFMedic", Strings::kMenu_PetPrintMedic, ""},
    {"PetPDF", "PetPDFTest", Strings::kMenu_PetPrintTest, ""},
    {"PetPDF", "PetPDFDiary", Strings::kMenu_PetPrintDiary, ""},

    {"", "WindowsMenu", Strings::kMenu_Windows, ""},
    {"WindowsMenu", "WindowMinimize", Strings::kMenu_Minimize, "Ctrl+M"},
    {"WindowsMenu", "WindowZoom", Strings::kMenu_Zoom, "Ctrl++"},
    {"WindowsMenu", "WindowSize", Strings::kMenu_WindowsSize, "Ctrl+-"},
    {"WindowsMenu", "UntitledSeparator5", nullptr, ""},

    {"", "HelpMenu", Strings::kMenu_Help, ""},
    {"HelpMenu", "HelpAbout", Strings::kMenu_HelpAbout, "Ctrl+I"},
    {"HelpMenu", "HelpWebsite", Strings::kMenu_HelpWebsite, ""},
    {"HelpMenu", "HelpPrefs", Strings::kMenu_HelpPrefs, "Ctrl+,"},
    {"HelpMenu", "HelpSeparator0", nullptr, ""},
    {"HelpMenu", "HelpHelp", Strings::kMenu_HelpHelp, ""},
};

HelpWindow* openHelpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(window); help && help->isVisible())
            return help;
    }
    return nullptr;
}

// The items that need a current animal.
const QStringList kPerAnimal = {
    QStringLiteral("PetPrintData"),    QStringLiteral("PetPrintTreatment"),
    QStringLiteral("PetPrintMedic"),   QStringLiteral("PetPrintTest"),
    QStringLiteral("PetPrintDiary"),   QStringLiteral("PetPDFData"),
    QStringLiteral("PetPDFTreatment"), QStringLiteral("PetPDFMedic"),
    QStringLiteral("PetPDFTest"),      QStringLiteral("PetPDFDiary")};

// The items enabled in front of the main window with no record opened and
// nothing edited.
const QSet<QString> kEnabledWithoutARecord = {
    QStringLiteral("FileClose"), QStringLiteral("FileQuit"), QStringLiteral("WindowMinimize"),
    QStringLiteral("WindowZoom"), QStringLiteral("WindowSize"), QStringLiteral("HelpWebsite"),
    QStringLiteral("HelpPrefs"), QStringLiteral("HelpHelp"),
    // the CSV exports
    QStringLiteral("FileExportPeople"), QStringLiteral("FileExportPet"),
    QStringLiteral("FileExportTreatment"), QStringLiteral("FileExportMedication"),
    QStringLiteral("FileExportTest"), QStringLiteral("FileExportVaccination"),
    QStringLiteral("FileExportDiary"),
    // a new animal, the finds
    QStringLiteral("PetNew"), QStringLiteral("PetFind"), QStringLiteral("PeopleFind"),
    // the backup
    QStringLiteral("FileBackup"),

    // the spreadsheet import
    QStringLiteral("FileImport"),

    // the list reports
    QStringLiteral("PetPrintList"), QStringLiteral("PetPrintIntake"),
    QStringLiteral("PetPrintRehome"), QStringLiteral("PeoplePrintList"),
    QStringLiteral("PetPDFList"), QStringLiteral("PetPDFIntake"), QStringLiteral("PetPDFRehome"),
    QStringLiteral("PeoplePDFList"),

    // the new person
    QStringLiteral("PeopleNew"),

    // the About window
    QStringLiteral("HelpAbout")};

// A row as the bar holds it.
QString describe(const MainMenuBar& bar, const QAction* item) {
    const QAction* parent = bar.parentOf(item);
    return QStringLiteral("%1 > %2 \"%3\" %4")
        .arg(parent ? parent->objectName() : QString(), item->objectName(),
             item->isSeparator() ? QStringLiteral("-") : item->text(),
             item->shortcut().toString(QKeySequence::PortableText));
}

QString describe(const Row& row, const QString& language) {
    return QStringLiteral("%1 > %2 \"%3\" %4")
        .arg(QLatin1String(row.parent), QLatin1String(row.name),
             row.text ? row.text(language) : QStringLiteral("-"), QLatin1String(row.shortcut));
}

// The same rows as a built menu bar widget shows them.
QStringList describe(const QMenuBar& widget) {
    QStringList rows;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (const QAction* action : menu->actions()) {
            const QMenu* submenu = action->menu();
            const QString name = submenu ? submenu->objectName() : action->objectName();
            rows << QStringLiteral("%1 > %2 \"%3\" %4")
                        .arg(menu->objectName(), name,
                             action->isSeparator() ? QStringLiteral("-") : action->text(),
                             action->shortcut().toString(QKeySequence::PortableText));
            if (submenu)
                walk(submenu);
        }
    };
    for (const QAction* action : widget.actions()) {
        rows << QStringLiteral(" > %1 \"%2\" ").arg(action->menu()->objectName(), action->text());
        walk(action->menu());
    }
    return rows;
}

} // namespace

class TestMenuBar : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MenuFixture> m;

    // A main window whose three savable pages have a Save button each, and a
    // text field to type in.
    struct Main {
        MainWindow window{app()->windowServices()};
        std::array<QPushButton*, MainWindow::PageCount> buttons{};
        std::array<int, MainWindow::PageCount> saves{};
        QLineEdit* field = nullptr;

        Main() {
            for (int page : {MainWindow::PagePet, MainWindow::PagePeople, MainWindow::PagePrefs}) {
                buttons[page] = new QPushButton(window.page(page));
                buttons[page]->setEnabled(false);
                window.setPageSaver(page, buttons[page], [this, page] {
                    ++saves[page];
                    return true;
                });
            }
            field = new QLineEdit(window.page(MainWindow::PagePeople));
            window.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
            // The person record page shows stored people only.
            app()->DB().execute(QStringLiteral("INSERT INTO people (GUID, lastname) VALUES (?, ?)"),
                                {window.mCurrentPeopleGUID, QStringLiteral("Adler")});
        }
        void showPeople() {
            window.DoPanel_People();
            field->setFocus();
        }
    };

private Q_SLOTS:
    void init() { m = std::make_unique<MenuFixture>(); }
    void cleanup() {
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        if (HelpWindow* help = openHelpWindow())
            help->close();
        m.reset();
    }

    void theWholeTree_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    // Names, parents, texts, order and shortcuts of every item, in the bar and
    // in the menu bar that a window carries; the same shortcuts in both
    // languages, none of them twice.
    void theWholeTree() {
        QFETCH(QString, language);
        Catalogue::setInterfaceLanguage(language);
        MainMenuBar bar;

        QStringList expected;
        for (const Row& row : kTree)
            expected << describe(row, language);
        QStringList actual;
        const QList<QAction*> items = bar.allItems();
        for (const QAction* item : items)
            actual << describe(bar, item);
        QCOMPARE(actual, expected);

        // Each is found by its name, submenu items too, and is named so.
        for (const Row& row : kTree) {
            QAction* item = bar.item(QString::fromLatin1(row.name));
            QVERIFY2(item, row.name);
            QCOMPARE(item->objectName(), QString::fromLatin1(row.name));
            QCOMPARE(bar.isMenu(item), bar.children(item).size() > 0);
            QVERIFY(item->isVisible());
        }
        QCOMPARE(bar.menus().size(), 6);
        QCOMPARE(bar.Child(QStringLiteral("WindowsMenu")), bar.item(QStringLiteral("WindowsMenu")));
        QVERIFY(!bar.Child(QStringLiteral("FileExport"))); // a submenu, not a menu

        // The texts are the language's own.
        QCOMPARE(bar.Child(QStringLiteral("FileMenu"))->text() ==
                     Strings::kMenu_File(QStringLiteral("en")),
                 language == QLatin1String("en"));

        QSet<QString> shortcuts;
        for (const QAction* item : items) {
            const QString shortcut = item->shortcut().toString(QKeySequence::PortableText);
            if (shortcut.isEmpty())
                continue;
            QVERIFY2(!shortcuts.contains(shortcut), qPrintable(shortcut));
            shortcuts.insert(shortcut);
            QCOMPARE(item->shortcutContext(), Qt::ApplicationShortcut);
        }
        QCOMPARE(shortcuts.size(), 19);

        // On macOS only Quit, About, the home page and the preferences move to
        // the application menu; no other item moves by its text.
        for (const QAction* item : items) {
            const QString name = item->objectName();
            const QAction::MenuRole role =
                name == QLatin1String("FileQuit")    ? QAction::QuitRole
                : name == QLatin1String("HelpAbout") ? QAction::AboutRole
                : name == QLatin1String("HelpWebsite") || name == QLatin1String("HelpPrefs")
                    ? QAction::ApplicationSpecificRole
                    : QAction::NoRole;
            QCOMPARE(item->menuRole(), role);
        }

        // A window's menu bar shows the same tree with the same items.
        QMainWindow window;
        QMenuBar* widget = bar.createMenuBar(&window);
        window.setMenuBar(widget);
        QCOMPARE(describe(*widget), expected);
        QCOMPARE(widget->findChild<QMenu*>(QStringLiteral("FileExport"))->actions().last(),
                 bar.item(QStringLiteral("FileExportDiary")));
    }

    // One bar for the whole program: every window's menu bar holds the very
    // same items.
    void oneBarForEveryWindow() {
        MainMenuBar& bar = MainMenuBar::instance();
        QCOMPARE(&MainMenuBar::instance(), &bar);
        QCOMPARE(MainMenuBar::existing(), &bar);
        MainWindow main{app()->windowServices()};
        QMainWindow other;
        other.setMenuBar(bar.createMenuBar(&other));
        for (QMenuBar* widget : {main.menuBar(), other.menuBar()}) {
            const auto* file = widget->findChild<QMenu*>(QStringLiteral("FileMenu"));
            QVERIFY(file);
            QCOMPARE(file->actions().first(), bar.item(QStringLiteral("FileSave")));
            QCOMPARE(widget->actions().size(), 6);
        }
    }

    // With the main window in front, no record opened and nothing edited,
    // exactly the items that need no record are enabled.
    void whatIsEnabledWithoutARecord() {
        Main main;
        QVERIFY(bringToFront(main.window));
        main.window.NavigationList->setFocus();
        MenuFixture::bar().EnableMenuItems();
        for (QAction* item : MenuFixture::bar().allItems()) {
            if (item->isSeparator() || MenuFixture::bar().isMenu(item))
                continue;
            const bool entry = item->objectName().isEmpty(); // the main window's entry
            QCOMPARE(item->isEnabled(),
                     entry || kEnabledWithoutARecord.contains(item->objectName()));
        }
        // In front of a window without Windows-menu handlers those three have
        // nothing to run.
        QWidget other;
        other.setWindowTitle(QStringLiteral("Other"));
        QVERIFY(bringToFront(other));
        MenuFixture::bar().EnableMenuItems();
        QVERIFY(!MenuFixture::item("WindowZoom")->isEnabled());
        QVERIFY(!MenuFixture::item("WindowMinimize")->isEnabled());
        QVERIFY(!MenuFixture::item("WindowSize")->isEnabled());
        QVERIFY(MenuFixture::item("FileClose")->isEnabled());
    }

    void saveIsOfferedOnlyWhenItWouldSave_data() {
        QTest::addColumn<int>("shown");       // the page the main window shows
        QTest::addColumn<int>("edited");      // the page whose Save button is enabled, or -1
        QTest::addColumn<bool>("otherFront"); // another window is in front
        QTest::addColumn<bool>("offered");
        const int none = -1;
        QTest::newRow("person page, edited")
            << int(MainWindow::PagePeople) << int(MainWindow::PagePeople) << false << true;
        QTest::newRow("animal page, edited")
            << int(MainWindow::PagePet) << int(MainWindow::PagePet) << false << true;
        QTest::newRow("preferences, edited")
            << int(MainWindow::PagePrefs) << int(MainWindow::PagePrefs) << false << true;
        QTest::newRow("person page, nothing edited")
            << int(MainWindow::PagePeople) << none << false << false;
        QTest::newRow("people list, the person page's button on")
            << int(MainWindow::PagePeopleList) << int(MainWindow::PagePeople) << false << false;
        QTest::newRow("control centre") << int(MainWindow::PageCentral) << none << false << false;
        QTest::newRow("another window in front, person page edited")
            << int(MainWindow::PagePeople) << int(MainWindow::PagePeople) << true << false;
        QTest::newRow("another window in front, nothing edited")
            << int(MainWindow::PagePeople) << none << true << false;
    }

    // Save is enabled exactly when the command would save the main window's
    // shown page, which it does only while the main window is in front; the
    // rule on its own and in the enabling pass.
    void saveIsOfferedOnlyWhenItWouldSave() {
        QFETCH(int, shown);
        QFETCH(int, edited);
        QFETCH(bool, otherFront);
        QFETCH(bool, offered);
        Main main;
        main.window.mCurrentPetGUID = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
        if (edited >= 0)
            main.buttons[edited]->setEnabled(true);
        main.window.pp_Main->setCurrentIndex(shown);
        QAction* save = MenuFixture::item("FileSave");

        QWidget other;
        QVERIFY(bringToFront(otherFront ? other : static_cast<QWidget&>(main.window)));
        save->setEnabled(true);
        app()->Event_EnableMenuItems();
        QCOMPARE(save->isEnabled(), offered);
        QCOMPARE(app()->canSaveData(), offered);

        MenuFixture::bar().EnableMenuItems();
        QCOMPARE(save->isEnabled(), offered);

        // Choosing it saves that page; the command itself saves nothing
        // where it is not offered.
        if (offered)
            save->trigger();
        else
            app()->SaveData();
        QCOMPARE(main.saves[shown], offered ? 1 : 0);
    }

    // Without a current animal the main window disables the ten per-animal
    // reports and leaves the lists; with one it leaves all as they are.
    void perAnimalReportsNeedACurrentAnimal() {
        Main main;
        const QStringList lists = {
            QStringLiteral("PetPrintList"),   QStringLiteral("PetPrintIntake"),
            QStringLiteral("PetPrintRehome"), QStringLiteral("PetPDFList"),
            QStringLiteral("PetPDFIntake"),   QStringLiteral("PetPDFRehome")};
        auto enableAll = [&] {
            for (const QString& name : kPerAnimal + lists)
                MenuFixture::bar().item(name)->setEnabled(true);
            MenuFixture::item("FileSave")->setEnabled(true);
        };
        enableAll();
        main.window.Event_EnableMenuItems();
        for (const QString& name : kPerAnimal)
            QVERIFY2(!MenuFixture::bar().item(name)->isEnabled(), qPrintable(name));
        for (const QString& name : lists)
            QVERIFY2(MenuFixture::bar().item(name)->isEnabled(), qPrintable(name));
        QVERIFY(MenuFixture::item("FileSave")->isEnabled()); // not the main window's rule

        main.window.mCurrentPetGUID = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
        enableAll();
        main.window.Event_EnableMenuItems();
        for (const QString& name : kPerAnimal + lists)
            QVERIFY2(MenuFixture::bar().item(name)->isEnabled(), qPrintable(name));
    }

    // The enabled state is brought up to date before a shortcut is matched:
    // Ctrl+S does nothing once Save has nothing to save, even while the item
    // still looked enabled, and works as soon as there is something to save.
    void aShortcutFollowsTheRulesOfTheMoment() {
        Main main;
        QVERIFY(bringToFront(main.window));
        main.showPeople();
        QAction* save = MenuFixture::item("FileSave");
        QPushButton* button = main.buttons[MainWindow::PagePeople];

        QSignalSpy fired(save, &QAction::triggered);

        button->setEnabled(true);
        MenuFixture::bar().EnableMenuItems();
        QVERIFY(save->isEnabled());
        button->setEnabled(false); // saved by its own button since
        QTest::keyClick(main.field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fired.count(), 0);
        QVERIFY(!save->isEnabled());

        button->setEnabled(true); // edited again; the item still shows disabled
        QTest::keyClick(main.field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fired.count(), 1);
        QCOMPARE(main.saves[MainWindow::PagePeople], 1);
    }

    // The shortcuts work in every window of the program, also in one without
    // a menu bar of its own; Save there saves nothing (not the main window's
    // page behind it).
    void shortcutsWorkInEveryWindow() {
        Main main;
        main.window.show();
        main.showPeople();
        main.buttons[MainWindow::PagePeople]->setEnabled(true);
        QWidget other;
        other.setWindowTitle(QStringLiteral("Other"));
        auto* field = new QLineEdit(&other);
        QVERIFY(bringToFront(other));
        field->setFocus();

        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(main.saves[MainWindow::PagePeople], 0);

        QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!other.isVisible()); // Close window

        QVERIFY(bringToFront(main.window));
        QTest::keyClick(main.field, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(main.window.isVisible()); // never the main window
        QTest::keyClick(main.field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(main.saves[MainWindow::PagePeople], 1); // the main window in front
    }

    void closeLeavesTheMainWindowOpen() {
        Main main;
        QVERIFY(bringToFront(main.window));
        QVERIFY(!app()->_FileClose_Action());
        QVERIFY(main.window.isVisible());

        // Another window closes, and leaves the Windows menu as it does.
        ListedWindow other(QStringLiteral("About"));
        QVERIFY(bringToFront(other));
        QCOMPARE(app()->openWindows(), (QList<QWidget*>{&main.window, &other}));
        QVERIFY(!app()->_FileClose_Action()); // never reports the item handled
        QVERIFY(!other.isVisible());
        QVERIFY(main.window.isVisible());
        QCOMPARE(app()->openWindows(), QList<QWidget*>{&main.window});
    }

    void editItems_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text field") << "QLineEdit";
        QTest::newRow("text area") << "QTextEdit";
        QTest::newRow("plain text area") << "QPlainTextEdit";
        QTest::newRow("editable popup") << "QComboBox";
    }

    // The Edit items work on the focused field, each when it can.
    void editItems() {
        QFETCH(QString, kind);
        QWidget window;
        QWidget* editor = nullptr;
        std::function<QString()> text;
        if (kind == QLatin1String("QLineEdit")) {
            auto* line = new QLineEdit(&window);
            text = [line] { return line->text(); };
            editor = line;
        } else if (kind == QLatin1String("QTextEdit")) {
            auto* area = new QTextEdit(&window);
            area->setAcceptRichText(false);
            text = [area] { return area->toPlainText(); };
            editor = area;
        } else if (kind == QLatin1String("QPlainTextEdit")) {
            auto* area = new QPlainTextEdit(&window);
            text = [area] { return area->toPlainText(); };
            editor = area;
        } else {
            auto* combo = new QComboBox(&window);
            combo->setEditable(true);
            text = [combo] { return combo->currentText(); };
            editor = combo;
        }
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        button->move(0, 200);
        QVERIFY(bringToFront(window));
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Rex 2"));
        QCOMPARE(text(), QStringLiteral("Rex 2"));

        auto enabled = [](const char* name) {
            MenuFixture::bar().EnableMenuItems();
            return MenuFixture::item(name)->isEnabled();
        };
        // Nothing selected: nothing to cut, copy or delete.
        QVERIFY(enabled("EditUndo"));
        QVERIFY(enabled("EditPaste"));
        QVERIFY(enabled("EditSelectAll"));
        QVERIFY(!enabled("EditCut"));
        QVERIFY(!enabled("EditCopy"));
        QVERIFY(!enabled("EditClear"));

        QGuiApplication::clipboard()->clear();
        QVERIFY(choose("EditSelectAll"));
        QVERIFY(choose("EditCopy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Rex 2"));
        QVERIFY(choose("EditClear"));
        QCOMPARE(text(), QString());
        QVERIFY(choose("EditPaste"));
        QCOMPARE(text(), QStringLiteral("Rex 2"));
        QVERIFY(choose("EditSelectAll"));
        QVERIFY(choose("EditCut"));
        QCOMPARE(text(), QString());
        QVERIFY(choose("EditUndo"));
        QCOMPARE(text(), QStringLiteral("Rex 2"));

        // Without a text field in focus the Edit items have nothing to work on.
        button->setFocus();
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            QVERIFY2(!enabled(name), name);
    }

    void aReadOnlyFieldCanOnlyBeCopied() {
        QWidget window;
        auto* line = new QLineEdit(QStringLiteral("Bello"), &window);
        line->setReadOnly(true);
        QVERIFY(bringToFront(window));
        line->setFocus();
        QVERIFY(choose("EditSelectAll"));
        QVERIFY(choose("EditCopy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bello"));
        for (const char* name : {"EditUndo", "EditCut", "EditPaste", "EditClear"})
            QVERIFY2(!choose(name), name);
        QCOMPARE(line->text(), QStringLiteral("Bello"));
    }

    void helpOpensTheFirstPage() {
        QVERIFY(!openHelpWindow());
        QVERIFY(choose("HelpHelp"));
        HelpWindow* help = openHelpWindow();
        QVERIFY(help);
        QCOMPARE(help->browser()->source().fragment(), QStringLiteral("Page0"));
    }

    void theHomepageComesFromTheSettings_data() {
        QTest::addColumn<QString>("setting"); // empty: the built-in default
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("built in") << QString()
                                  << QUrl(QStringLiteral("https://www.quillmoor.example/pawtrail"));
        QTest::newRow("installation")
            << "https://shelter.example.org/pawtrail"
            << QUrl(QStringLiteral("https://shelter.example.org/pawtrail"));
    }

    void theHomepageComesFromTheSettings() {
        QFETCH(QString, setting);
        QFETCH(QUrl, opened);
        if (!setting.isEmpty()) {
            QSettings settings(m->home.settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Homepage"), setting);
            settings.sync();
            InstallSettings::reload();
        }
        QVERIFY(choose("HelpWebsite"));
        QCOMPARE(m->services.launched, QList<QUrl>{opened});
    }

    void preferencesShowTheirPage() {
        Main main;
        QVERIFY(choose("HelpPrefs"));
        QCOMPARE(main.window.currentPage(), int(MainWindow::PagePrefs));
    }

    // Quit closes the windows (the main window stores its frame as it closes)
    // and ends the run.
    void quitClosesEveryWindowAndEndsTheRun() {
        Main main;
        main.window.setContentFrame(QRect(120, 80, 1100, 800));
        QVERIFY(bringToFront(main.window));
        QWidget other;
        other.show();
        QTimer::singleShot(0, app(), [] { QVERIFY(choose("FileQuit")); });
        // Should Quit fail, the run must still end for the test to report it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, app(), [] { QCoreApplication::exit(1); });
        guard.start(60000);
        QCOMPARE(app()->exec(), 0);
        QVERIFY(!main.window.isVisible());
        QVERIFY(!other.isVisible());
        QCOMPARE(ModernPreferences::Preferences()->Get(QStringLiteral("MainWindowWidth")).toInt(),
                 1100);
        QVERIFY(app()->openWindows().isEmpty());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestMenuBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menubar.moc"
