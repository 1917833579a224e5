// The import window as the user meets it: opened from File > File import (one
// window, one Windows-menu entry), its six controls, Escape and Return, its
// sizes and window commands, the table choice, loading workbooks into the
// preview (with every failure told in a message), and the import with its
// question, success, failure and cancel; the keys on the progress windows.

#include "app/widgets/App.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "exchange/SpreadsheetImport.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/Catalogue.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ImportStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/PeopleStrings.h"

#include "FakeServices.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "ProgressKeys.h"
#include "TestHome.h"
#include "WorkbookFixtures.h"

// This has to stand before the include, because a header sees such a switch only while it is being
// read. The tests themselves take just SQLITE_FULL from sqlite3.h.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Walks the actions under the Windows menu and keeps the captions of those that stand for an open
// window. The menu's other commands are skipped by the cast, so an empty list means that no window
// is entered there.
QStringList windowEntries() {
    MainMenuBar& bar = MainMenuBar::instance();
    QStringList texts;
    for (QAction* item : bar.children(bar.Child(QStringLiteral("WindowsMenu")))) {
        if (qobject_cast<WindowsOpenItem*>(item))
            texts << item->text();
    }
    return texts;
}

// A table name cannot be bound as a parameter, so it is joined to the statement; callers pass
// fixed names. The database must be open.
qint64 count(const QString& table) {
    return app()
        ->DB()
        .select(QStringLiteral("SELECT count(*) AS n FROM ") + table)
        .integer(QStringLiteral("n"));
}

// Fails the `failAt`-th INSERT, or runs `action` at it.
class InsertHook {
public:
    // The tracer sees the text of each statement. The prefix test comes first in the condition, so
    // other statements do not move the counter. With `at` 3, two INSERTs pass and the third runs
    // the action; the fourth finds the counter at 4 and passes again. The lambda keeps a pointer
    // to this object, which must therefore stay where it was built.
    InsertHook(int at, std::function<void()> action) {
        Database::setTracer([this, at, action](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT")) && ++m_seen == at)
                action();
        });
    }
    // The tracer belongs to the whole Database class and points into this object, so it has to go
    // when the object goes. For the same reason only one hook can be active at a time.
    ~InsertHook() { Database::setTracer({}); }

private:
    // INSERTs seen since this hook was set; others run before it do not count.
    int m_seen = 0;
};

// Gives each cell a text made of its row and column, both from 0, so that a test can tell which
// row it looks at: listRows(2, 45) has "1-0" as the first cell of its second row. `columns` should
// match the chosen table, 45 for animals and 22 for people.
std::vector<myListBox::Row> listRows(int count, int columns) {
    std::vector<myListBox::Row> rows;
    for (int i = 0; i < count; ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << QStringLiteral("%1-%2").arg(i).arg(c);
        // Only the cell texts matter here; the other two members of the row stay empty.
        rows.push_back({cells, {}, {}});
    }
    return rows;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, and once
// per row where a slot of the same name ending in _data supplies rows. Every run thus has its own
// home, services and database, while the workbook fixtures are made once for all of them.
class TestImportWindow : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase() and only read afterwards; the home and the services below are
    // replaced for each test.
    std::unique_ptr<WorkbookFixtures> m_files;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;

    // Opens the window through the menu, in front.
    ImportWindow* openWindow() {
        // Null stands for both failures: the menu command could not be chosen, or the window did
        // not come up on the screen.
        if (!choose("FileImport"))
            return nullptr;
        ImportWindow* window = ImportWindow::existing();
        if (window && !WAITED_FOR_EXPOSED(window))
            return nullptr;
        return window;
    }

    // Loads a fixture through the file button, as the user would.
    bool load(ImportWindow* window, const QString& name) {
        // The spy must be listening before the click, or a load that ends quickly would be missed.
        // True means only that the load came to its end: a refused workbook also emits
        // loadFinished, so callers look at the messages and the rows to learn how it went.
        QSignalSpy finished(window, &ImportWindow::loadFinished);
        // The fake file dialog answers with the path queued here. With nothing queued it behaves
        // as if the user had cancelled.
        m_services->openPaths << m_files->path(name);
        window->pb_File->click();
        return WAITED_FOR(!finished.isEmpty());
    }

private Q_SLOTS:
    void initTestCase() {
        // Some tests compare with English texts written out in full, such as the one for a failed
        // INSERT, so the language is fixed before anything is opened.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        m_files = std::make_unique<WorkbookFixtures>(true);
        QVERIFY2(m_files->error().isEmpty(), qPrintable(m_files->error()));
    }
    void init() {
        // The order matters: the home and the fake services have to be in place when Event_Open()
        // starts the program's work, since it would otherwise meet the real ones.
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        QVERIFY(app()->Event_Open());
    }
    void cleanup() {
        // Qt Test calls cleanup() after a failed test too, so nothing is taken for granted here.
        // The tracer goes first, so that no hook can run on statements issued while things are
        // closed.
        Database::setTracer({});
        if (ImportWindow* window = ImportWindow::existing())
            window->close();
        // A closed window is gone only after the event loop has turned, hence the wait. It must be
        // gone before the database, the services and the home it works with are taken away below.
        WAIT_VERIFY(!ImportWindow::existing());
        if (app()->hasDB())
            app()->DB().close();
        m_services.reset();
        m_home.reset();
    }

    // ---- opening and closing

    void fileImportTwiceGivesOneWindow() {
        ImportWindow* window = openWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), Strings::kImport_Title());
        QCOMPARE(windowEntries(), QStringList{Strings::kImport_Title()});
        // Three rows mark this very window. Choosing index 0 again picks the table that is already
        // shown, which must not empty the list; the row count further down checks this as well as
        // the second menu command.
        window->lb_Import->AddRows(listRows(3, 45));
        window->pm_Table->setListIndex(0);

        QVERIFY(choose("FileImport"));
        // Compared by address: the command has to bring back the same object, not an equal new
        // one.
        QCOMPARE(ImportWindow::existing(), window);
        QCOMPARE(windowEntries(), QStringList{Strings::kImport_Title()});
        QCOMPARE(window->lb_Import->RowCount(), 3);

        window->close();
        WAIT_VERIFY(!ImportWindow::existing());
        QVERIFY(windowEntries().isEmpty());
        // Rows that were only in the preview never reach the table when the window is closed.
        QCOMPARE(count(QStringLiteral("pet")), 0);

        // A new window starts as the first did.
        window = openWindow();
        QCOMPARE(window->pm_Table->Text(), Strings::kPet());
        QCOMPARE(window->lb_Import->RowCount(), 0);
        QCOMPARE(window->lb_Import->ColumnCount(), 45);
        QCOMPARE(window->lb_Import->Heading(0), Strings::kPet_Number());
        QCOMPARE(window->lb_Import->Heading(44), Strings::kPet_Description());
    }

    void theSixControls() {
        ImportWindow* window = openWindow();
        struct Placed {
            const char* name;
            QRect rect;
        };
        // Positions are x, y, width and height inside the parent. Each control is found by its
        // object name, which also serves as the message when it is missing.
        const Placed placed[] = {
            {"pb_File", {20, 52, 160, 20}},         {"lb_Import", {20, 106, 760, 442}},
            {"lbl_ImportInfo", {200, 20, 564, 74}}, {"pb_Import", {652, 560, 128, 20}},
            {"pm_Table", {20, 19, 160, 20}},        {"pb_Cancel", {552, 560, 88, 20}}};
        QCOMPARE(window->contentSize(), QSize(800, 600));
        for (const Placed& control : placed) {
            auto* widget = window->findChild<QWidget*>(QLatin1String(control.name));
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->geometry(), control.rect);
            QVERIFY(widget->isEnabled());
        }
        QCOMPARE(window->pb_File->text(), Strings::kFile_Import());
        QCOMPARE(window->pb_Import->text(), Strings::kFile_DataImport());
        QCOMPARE(window->pb_Cancel->text(), Strings::kCancel());
        QCOMPARE(window->pb_Cancel->toolTip(), Strings::kCancelHelp());
        QCOMPARE(window->pm_Table->toolTip(), Strings::kFile_TableHelp());
        QCOMPARE(window->lbl_ImportInfo->text(), Strings::kFile_ImportLabel());
        QVERIFY(window->lbl_ImportInfo->wordWrap());
        QCOMPARE(window->pm_Table->RowCount(), 2);
        QCOMPARE(window->pm_Table->List(0), Strings::kPet());
        QCOMPARE(window->pm_Table->List(1), Strings::kPeople());
        // The list states its widths as one text with a number for each column, so the expected
        // value is "80" 45 times, joined by commas.
        QCOMPARE(window->lb_Import->ColumnWidths(),
                 QStringList(45, QStringLiteral("80")).join(u','));
        // Without a default button, Return has nothing to press;
        // escapeIsCancelAndReturnPressesNothing() tries this with real keys.
        QVERIFY(!window->pb_File->isDefault() && !window->pb_Import->isDefault() &&
                !window->pb_Cancel->isDefault());

        // Grown, the window keeps the buttons at the bottom right, the popup and
        // the file button at the top left, and widens the label and the list.
        window->resize(1000, 800 + window->height() - window->contentSize().height());
        // The window system may apply the new size later, so the test waits for it before it looks
        // at the controls. The content has grown by 200 each way, from 800 x 600 to 1000 x 800.
        WAIT_COMPARE(window->contentSize(), QSize(1000, 800));
        // A control held at the bottom right moves by the whole growth: 652 + 200 = 852 and 560 +
        // 200 = 760.
        QCOMPARE(window->pb_Import->geometry(), QRect(852, 760, 128, 20));
        QCOMPARE(window->pb_Cancel->geometry(), QRect(752, 760, 88, 20));
        // The list grows both ways, 760 + 200 = 960 and 442 + 200 = 642, while the label below
        // takes only the width, 564 + 200 = 764, and keeps its height of 74.
        QCOMPARE(window->lb_Import->geometry(), QRect(20, 106, 960, 642));
        QCOMPARE(window->lbl_ImportInfo->geometry(), QRect(200, 20, 764, 74));
        QCOMPARE(window->pb_File->geometry(), QRect(20, 52, 160, 20));
        QCOMPARE(window->pm_Table->geometry(), QRect(20, 19, 160, 20));
    }

    void escapeIsCancelAndReturnPressesNothing() {
        ImportWindow* window = openWindow();
        QVERIFY(bringToFront(*window));
        window->lb_Import->AddRows(listRows(2, 45));
        // The worst case for Return: the import button has the focus and there are rows to import.
        // Had the key pressed it, the question would show up among the alerts.
        window->pb_Import->setFocus();
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(m_services->alerts.isEmpty());
        QCOMPARE(ImportWindow::existing(), window);

        QTest::keyClick(window, Qt::Key_Escape);
        WAIT_VERIFY(!ImportWindow::existing());
        QVERIFY(m_services->alerts.isEmpty()); // closing asks nothing
        QCOMPARE(count(QStringLiteral("pet")), 0);
    }

    void sizesAndWindowCommands() {
        // A second window is open so that a command acting on the wrong one is noticed; the checks
        // on `main` below depend on it.
        MainWindow main{app()->windowServices()};
        ImportWindow* window = openWindow();
        QVERIFY(bringToFront(*window));
        // resize() and minimumSize() speak of the whole window, contentSize() only of the area of
        // the controls. The difference in height is added wherever the two are compared.
        const int bar = window->height() - window->contentSize().height();
        QCOMPARE(window->minimumSize(), QSize(800, 600 + bar));
        // Asked for less than its minimum, the window stops at the minimum instead of taking 500 x
        // 300.
        window->resize(500, 300);
        QCOMPARE(window->size(), QSize(800, 600 + bar));

        window->resize(1100, 900);
        window->move(5, 5);
        // The window is first made larger and moved to a corner, so that both effects of the
        // command can be seen: the size goes back to 800 x 600 and the window is centred across
        // the screen.
        QVERIFY(choose("WindowSize"));
        WAIT_COMPARE(window->contentSize(), QSize(800, 600));
        const QRect screen = window->screen()->availableGeometry();
        // QRect::center() works in whole numbers, so two centred rectangles may differ by one
        // pixel through rounding.
        QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 1);

        // The same command zooms and, given again, restores.
        QVERIFY(choose("WindowZoom"));
        QVERIFY(window->isMaximized());
        QVERIFY(!main.isMaximized());
        QVERIFY(choose("WindowZoom"));
        QVERIFY(!window->isMaximized());
        QVERIFY(choose("WindowMinimize"));
        QVERIFY(window->isMinimized());
        QVERIFY(!main.isMinimized());
    }

    // ---- the table choice

    void switchingTheTableEmptiesTheList() {
        ImportWindow* window = openWindow();
        // Starts with four loaded rows, so that the switch has something to empty. They were read
        // for the animals' columns and would not fit those of people.
        QVERIFY(load(window, QStringLiteral("openpyxl_basic.xlsx")));
        QCOMPARE(window->lb_Import->RowCount(), 4);

        window->pm_Table->setListIndex(1);
        QCOMPARE(window->lb_Import->RowCount(), 0);
        QCOMPARE(window->lb_Import->ColumnCount(), 22);
        QCOMPARE(window->lb_Import->ColumnWidths(),
                 QStringList(22, QStringLiteral("90")).join(u','));
        QCOMPARE(window->lb_Import->Heading(10), QStringLiteral("Status2"));
        QCOMPARE(window->lb_Import->Heading(11), QStringLiteral("Status3"));
        QCOMPARE(window->lb_Import->Heading(21), Strings::kPeople_Longitude());

        // Going back restores the animals' columns but not the rows, which were dropped at the
        // first switch.
        window->pm_Table->setListIndex(0);
        QCOMPARE(window->lb_Import->ColumnCount(), 45);
        QCOMPARE(window->lb_Import->ColumnWidths(),
                 QStringList(45, QStringLiteral("80")).join(u','));
        QCOMPARE(window->lb_Import->Heading(12), Strings::kPet_DOB());
        QCOMPARE(window->lb_Import->RowCount(), 0);
    }

    // ---- loading

    void loadingFillsThePreview() {
        ImportWindow* window = openWindow();
        QVERIFY(load(window, QStringLiteral("openpyxl_basic.xlsx")));
        QVERIFY(m_services->fileDialogs.last().endsWith(
            QStringLiteral("Excel document (*.xlsx *.XLSX)")));
        // The expected cells come from the description kept with the fixtures, looked up by file
        // name, and not from the reader under test.
        const std::vector<QStringList> expected =
            WorkbookFixtures::rows(m_files->workbooks()
                                       .value(QStringLiteral("openpyxl_basic.xlsx"))
                                       .toObject()
                                       .value(QStringLiteral("rows"))
                                       .toArray());
        QCOMPARE(window->lb_Import->RowCount(), int(expected.size()));
        for (int r = 0; r < window->lb_Import->RowCount(); ++r) {
            // All 45 columns are compared, so each expected row must hold at least 45 cells, empty
            // ones included.
            for (int c = 0; c < 45; ++c)
                QCOMPARE(window->lb_Import->Cell(r, c), expected[size_t(r)][c]);
        }
        // -1 means that no row is selected; a load must not select one.
        QCOMPARE(window->lb_Import->ListIndex(), -1);
        QVERIFY(m_services->messages.isEmpty());

        // A second workbook follows the first.
        QVERIFY(load(window, QStringLiteral("zip_shared_rich.xlsx")));
        // The new rows are added at the end: after four rows, the second workbook's two make six,
        // and its first row has index 4.
        QCOMPARE(window->lb_Import->RowCount(), int(expected.size()) + 2);
        QCOMPARE(window->lb_Import->Cell(int(expected.size()), 1), QStringLiteral("Rich text"));

        // A cancelled file dialog changes nothing.
        window->pb_File->click();
        // Both queued paths were used up by the loads above, so this click got no file. The rows
        // and the loading state must be as before.
        QCOMPARE(window->lb_Import->RowCount(), int(expected.size()) + 2);
        QVERIFY(!window->isLoading());
    }

    void badFilesAreToldAndChangeNothing_data() {
        // Each row is named after its file, so a failure names the workbook. A workbook without
        // sheets and one with an empty sheet count as failures too.
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"not_a_zip.xlsx", "old_format.xlsx", "truncated.xlsx", "malformed_sheet.xlsx",
              "dtd.xlsx", "bad_shared_index.xlsx", "missing_sheet.xlsx", "bomb_declared.xlsx",
              "huge_row.xlsx", "no_sheets.xlsx", "empty_sheet.xlsx"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void badFilesAreToldAndChangeNothing() {
        QFETCH(QString, name);
        ImportWindow* window = openWindow();
        // Two rows stand in the list beforehand, to show that a refused file neither empties it
        // nor adds to it.
        window->lb_Import->AddRows(listRows(2, 45));
        QVERIFY(load(window, name));
        // Exactly one message, which names the file, gives a reason and carries the stop icon.
        QCOMPARE(m_services->messages.size(), 1);
        QVERIFY(m_services->messages.first().contains(name));
        QVERIFY(!m_services->explanations.first().isEmpty());
        QCOMPARE(m_services->messageIcons.first(), Services::Icon::Stop);
        QVERIFY(m_services->alerts.isEmpty()); // no bug report either
        QCOMPARE(window->lb_Import->RowCount(), 2);
        // The text listRows() gave the second row, so these are the old rows and not merely two of
        // them.
        QCOMPARE(window->lb_Import->Cell(1, 0), QStringLiteral("1-0"));
    }

    // One byte changed inside a part whose XML stays well-formed (a shared
    // text, a cell value, a style, the sheet's name, a second sheet's text;
    // the part stored or deflated): only the part's checksum tells. The file
    // is refused as damaged and nothing can be imported; the same workbook
    // unchanged imports every row.
    void changedBytesImportNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("damaged");
        // Five parts in two forms make ten damaged workbooks; the intact one added below makes
        // eleven runs.
        for (const char* part : {"shared", "sheet", "styles", "workbook", "second_sheet"}) {
            for (const char* form : {"stored", "deflated"}) {
                const QString name = QStringLiteral("crc_%1_%2.xlsx").arg(part, form);
                QTest::newRow(qPrintable(name)) << name << true;
            }
        }
        QTest::newRow("crc_intact.xlsx") << QStringLiteral("crc_intact.xlsx") << false;
    }
    void changedBytesImportNothing() {
        QFETCH(QString, name);
        QFETCH(bool, damaged);
        ImportWindow* window = openWindow();
        QVERIFY(load(window, name));
        // The click follows in both cases. For a damaged workbook it must find an empty list and
        // therefore do nothing.
        window->pb_Import->click();
        if (!damaged) {
            // No answer was queued for the question, and the fake then lets the import go on. This
            // run shows that the refusals come from the changed byte and not from the way the
            // workbooks are built.
            QCOMPARE(count(QStringLiteral("pet")), 2000);
            return;
        }
        QCOMPARE(m_services->messages.size(), 1);
        QCOMPARE(m_services->messages.first(), Strings::kImport_ErrorFile().arg(name));
        const QString damage = Strings::kImport_ErrorDamaged();
        // Only the part of the text before its first bracket is compared, so what the brackets
        // hold may vary. If the text had no bracket, indexOf() would give -1 and left() the whole
        // text.
        QVERIFY2(m_services->explanations.first().startsWith(damage.left(damage.indexOf('('))),
                 qPrintable(m_services->explanations.first()));
        QCOMPARE(window->lb_Import->RowCount(), 0);
        QVERIFY(m_services->alerts.isEmpty()); // no question: nothing to import
        QCOMPARE(count(QStringLiteral("pet")), 0);
    }

    void cancellingALoadKeepsTheList() {
        ImportWindow* window = openWindow();
        window->lb_Import->AddRows(listRows(2, 45));
        QSignalSpy finished(window, &ImportWindow::loadFinished);
        // LoadFile() is called directly and returns while the reading still goes on, which leaves
        // time to cancel it. Going through load() would wait for the end.
        window->LoadFile(m_files->path(QStringLiteral("openpyxl_basic.xlsx")));
        QVERIFY(window->isLoading());
        auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("pd_Load"));
        QVERIFY(progress);
        progress->cancel();
        // loadFinished comes after a cancelled load as well, so one signal is enough to wait for.
        WAIT_VERIFY(!finished.isEmpty());
        QCOMPARE(window->lb_Import->RowCount(), 2);
        // Cancelling is the user's own wish and not a failure, so nothing is told.
        QVERIFY(m_services->messages.isEmpty());
    }

    // ---- importing

    void importStoresEveryRowAndCloses() {
        MainWindow main{app()->windowServices()};
        ImportWindow* window = openWindow();
        window->pm_Table->setListIndex(1);
        QVERIFY(load(window, QStringLiteral("openpyxl_people.xlsx")));
        // 999 rows join the one from the workbook, which makes the 1000 counted below. They have
        // 22 cells each, as the people table is chosen.
        window->lb_Import->AddRows(listRows(999, 22));
        // Counted beforehand, so that people already in a new database do not upset the result.
        const qint64 before = count(QStringLiteral("people"));

        window->pb_Import->click();

        // The import runs within the click, so its results can be checked at once; only the
        // closing of the window has to be waited for.
        QCOMPARE(m_services->alerts.size(), 1);
        const FakeServices::Alert& question = m_services->alerts.first();
        QCOMPARE(question.icon, Services::Icon::Caution);
        QCOMPARE(question.text, Strings::kFile_DataImport());
        QCOMPARE(question.explanation, Strings::kFile_Explanation());
        QCOMPARE(question.buttons,
                 (QStringList{Strings::kFile_DataImport(), Strings::kCancel(), QString()}));
        QCOMPARE(count(QStringLiteral("people")), before + 1000);
        // Looks at the values as stored: the date as ISO text, and a field with no value as NULL
        // rather than an empty text.
        const RowSet erika = app()->DB().select(
            QStringLiteral("SELECT lastname, day_of_birth, longitude, paypal FROM people WHERE "
                           "firstname = ?"),
            {QStringLiteral("Erika")});
        QCOMPARE(erika.text(QStringLiteral("lastname")), QStringLiteral("Mustermann"));
        QCOMPARE(erika.text(QStringLiteral("day_of_birth")), QStringLiteral("1964-08-12"));
        QCOMPARE(erika.text(QStringLiteral("longitude")), QStringLiteral("7.1"));
        QVERIFY(erika.value(0, QStringLiteral("paypal")).isNull());
        QCOMPARE(m_services->messages, QStringList{Strings::kFile_Success()});
        // Only the list of the imported table is marked for reloading; animalsSetTheirReloadFlag()
        // checks the opposite case.
        QVERIFY(main.reload_LB_People);
        QVERIFY(!main.reload_LB_Pet);
        WAIT_VERIFY(!ImportWindow::existing());
    }

    void animalsSetTheirReloadFlag() {
        // The reload flags belong to the main window, so one has to exist before the import.
        MainWindow main{app()->windowServices()};
        ImportWindow* window = openWindow();
        QVERIFY(load(window, QStringLiteral("openpyxl_basic.xlsx")));
        window->pb_Import->click();
        QCOMPARE(count(QStringLiteral("pet")), 4);
        QVERIFY(main.reload_LB_Pet);
        QVERIFY(!main.reload_LB_People);
    }

    void cancelledQuestionStoresNothing() {
        ImportWindow* window = openWindow();
        window->lb_Import->AddRows(listRows(5, 45));
        // The queued answer is taken by the next question. The rows and the window stay, so the
        // user can still import them later.
        m_services->answers << Services::Cancel;
        window->pb_Import->click();
        QCOMPARE(m_services->alerts.size(), 1);
        QCOMPARE(count(QStringLiteral("pet")), 0);
        QCOMPARE(window->lb_Import->RowCount(), 5);
        QCOMPARE(ImportWindow::existing(), window);
    }

    void anEmptyListAsksNothing() {
        ImportWindow* window = openWindow();
        window->pb_Import->click();
        QVERIFY(m_services->alerts.isEmpty());
        QVERIFY(m_services->messages.isEmpty());
    }

    void aFailedInsertIsToldAndStoresNothing() {
        ImportWindow* window = openWindow();
        window->lb_Import->AddRows(listRows(100, 45));
        // 100 rows of 45 cells are 4500 values. With at most 999 in one statement they have to be
        // spread over several INSERTs, so that a third one is reached at all.
        app()->DB().setBoundValueLimit(999);
        // The error is thrown from inside the tracer and so reaches the import like one from the
        // database itself, after two INSERTs have gone by.
        InsertHook failure(3, [] {
            throw DatabaseError(SQLITE_FULL, QStringLiteral("database or disk is full"));
        });
        window->pb_Import->click();
        QCOMPARE(m_services->messages,
                 QStringList{QStringLiteral("Error inserting into pet: database or disk is full")});
        // Nothing remains of the two INSERTs before the failure: the import is stored whole or not
        // at all.
        QCOMPARE(count(QStringLiteral("pet")), 0);
        QCOMPARE(window->lb_Import->RowCount(), 100);
        QCOMPARE(ImportWindow::existing(), window);
    }

    // Only Escape and a click on Cancel end the reading of a workbook or the
    // import of its rows; Return, Enter and Space typed on either progress
    // window leave the work to its end.
    void theProgressWindowsKeys_data() {
        QTest::addColumn<bool>("importing"); // else reading the workbook
        // Adds the columns for the key, its modifiers and whether it cancels. `importing` has to
        // be the first column, because the rows below are filled in that order.
        addProgressKeyColumns();
        for (const bool importing : {false, true})
            for (const ProgressKey& key : kProgressKeys)
                QTest::addRow("%s, %s", importing ? "importing" : "reading", key.name)
                    << importing << key;
    }

    void theProgressWindowsKeys() {
        QFETCH(bool, importing);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, cancels);
        ImportWindow* window = openWindow();
        // Both cases start with two rows. The import adds 98 to reach 100; the reading counts from
        // these two.
        window->lb_Import->AddRows(listRows(2, 45));
        // Whether the key cancelled at once (unknown when the work ended and
        // took its window along meanwhile).
        std::optional<bool> cancelledAtOnce;
        const auto typeOn = [&](QProgressDialog* progress) {
            if (!progress)
                return;
            // Handling the key may let the work finish and delete the window before press()
            // returns. The guarded pointer is then null, and wasCanceled() is not asked.
            const QPointer<QProgressDialog> shown(progress);
            // A QProgressDialog shows itself only after a while. It is shown here at once, so that
            // the keys arrive however short the work is.
            shown->show();
            press(*shown, key, modifiers);
            if (shown)
                cancelledAtOnce = shown->wasCanceled();
        };
        if (importing) {
            window->lb_Import->AddRows(listRows(98, 45));
            app()->DB().setBoundValueLimit(999);
            // The click returns only when the import is over, so the key has to be typed from
            // inside it. At the second INSERT the progress window exists and there are rows still
            // to come.
            InsertHook typed(2, [&] {
                typeOn(window->findChild<QProgressDialog*>(QStringLiteral("pd_Import")));
            });
            window->pb_Import->click();
            // Cancelled, even the rows of the first INSERT are gone; otherwise all 100 are stored.
            QCOMPARE(count(QStringLiteral("pet")), cancels ? 0 : 100);
        } else {
            QSignalSpy finished(window, &ImportWindow::loadFinished);
            window->LoadFile(m_files->path(QStringLiteral("openpyxl_basic.xlsx")));
            // Reading goes on after LoadFile() has returned, so here the key can be typed from
            // outside.
            typeOn(window->findChild<QProgressDialog*>(QStringLiteral("pd_Load")));
            WAIT_VERIFY(!finished.isEmpty());
            // Cancelled, the list stays as it was; else the workbook's four
            // rows follow.
            QCOMPARE(window->lb_Import->RowCount(), cancels ? 2 : 6);
        }
        // If the dialog vanished during the key press, or was never found, value_or() gives the
        // expected value and this check passes; the row counts above decide then.
        QCOMPARE(cancelledAtOnce.value_or(cancels), cancels);
    }

    void cancellingTheImportRollsBack() {
        ImportWindow* window = openWindow();
        window->lb_Import->AddRows(listRows(100, 45));
        app()->DB().setBoundValueLimit(999);
        // One INSERT has gone before, so there is something to roll back. If the dialog were not
        // found, the import would run to its end and the count below would fail.
        InsertHook cancel(2, [window] {
            auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("pd_Import"));
            if (progress)
                progress->cancel();
        });
        window->pb_Import->click();
        QCOMPARE(count(QStringLiteral("pet")), 0);
        QCOMPARE(window->lb_Import->RowCount(), 100);
        // Neither success nor failure is told after cancelling, and the window stays open with its
        // rows.
        QVERIFY(m_services->messages.isEmpty());
        QCOMPARE(ImportWindow::existing(), window);
    }
};

int main(int argc, char** argv) {
    // The window and the main window need a screen larger than the offscreen
    // default of 800 x 600 to be zoomed and centred.
    QTemporaryDir folder;
    // Only the plain platform name is replaced. Another platform, or an offscreen setting that
    // already has options, stays as it is.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString path = folder.filePath(QStringLiteral("screen.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // 1600 x 1200 leaves room for the largest size used in these tests, 1100 x 900, and
            // for telling a zoomed window from an ordinary one.
            file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1600,
                           "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
            file.close();
            // Qt reads this variable when the application object is built, so it has to be set
            // before App. The folder is declared at the top of main() and therefore outlives the
            // application that reads the file.
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
        }
    }
    App application(argc, argv);
    TestImportWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importwindow.moc"
