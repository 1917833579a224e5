// The main window made as the program's start makes it: shown before its
// control centre is filled, which happens right after the first paint. Once
// the event loop has run, or as soon as a person does something, the window
// stands exactly as the opening that fills everything at once leaves it.

#include "PageFixture.h"
#include "Patience.h"

#include "controls/TQSourceList.h"
#include "controls/TQSourceListItem.h"
#include "mainwindow/pages/ControlCentrePage.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

const char* const kLists[] = {"lb_PetLatest", "lb_PeopleLatest", "lb_Reminder", "lb_VaccMain",
                              "lb_MedicMain"};
const char* const kPopups[] = {"pm_pet_Genre",      "pm_pet_Breed",   "pm_pet_State",
                               "pm_pet_IntakeKind", "pm_pet_Housing", "pm_pet_TransportKind",
                               "pm_pet_RehomeKind", "pm_pet_Registry"};

// The page whose side-bar item is selected, -1 for none.
int selectedPage(const MainWindow& window) {
    const TQSourceListItem* selected = window.NavigationList->selectedItem();
    for (int page = 0; page < MainWindow::PageCount; ++page)
        if (selected && window.navigationItem(page) == selected)
            return page;
    return -1;
}

// Everything the opening leaves behind, one line each, so that a comparison
// names what differs.
QStringList state(MainWindow& window) {
    QStringList lines;
    lines << QStringLiteral("page %1").arg(window.currentPage())
          << QStringLiteral("side bar %1").arg(selectedPage(window))
          << QStringLiteral("address %1").arg(control<QLabel>(window, "lbl_Address")->text());
    for (const char* name : kLists) {
        const myListBox* list = control<myListBox>(window, name);
        for (int row = 0; row < list->RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < list->ColumnCount(); ++col)
                cells << list->Cell(row, col);
            lines << QString::fromLatin1(name) + QLatin1Char(' ') + cells.join(QLatin1Char('|'));
        }
    }
    for (const char* name : kPopups) {
        const QComboBox* popup = control<QComboBox>(window, name);
        QStringList items;
        for (int i = 0; i < popup->count(); ++i)
            items << popup->itemText(i);
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(QString::fromLatin1(name), popup->isEnabled() ? "on" : "off")
                     .arg(popup->currentIndex())
                     .arg(items.join(QLatin1Char('|')));
    }
    lines << QStringLiteral("current %1 %2 changed %3")
                 .arg(window.mCurrentPetGUID, window.mCurrentPeopleGUID)
                 .arg(window.mChanged)
          << QStringLiteral("reload %1 %2 %3 %4 %5")
                 .arg(window.reload_LB_Pet)
                 .arg(window.reload_LB_People)
                 .arg(window.reload_LB_Reminder)
                 .arg(window.reload_LB_Genre)
                 .arg(window.reload_LB_User);
    return lines;
}

// The pointer comes to the side-bar row of `page` and clicks it, each event
// delivered at once (no event loop runs in between).
void clickItem(MainWindow& window, int page) {
    TQSourceList* list = window.NavigationList;
    const int row = list->RowNumberOfItem(window.navigationItem(page));
    QVERIFY2(row >= 0, "the item has no row");
    const QPoint at(60, row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestStartOpening : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;

    Database& db() { return m_fixture->db(); }

    // What a person does to the window before the event loop has run.
    void act(MainWindow& window, const QString& action) {
        if (action == QLatin1String("click"))
            clickItem(window, MainWindow::PagePeopleList);
        else if (action == QLatin1String("key"))
            QTest::keyClick(window.NavigationList, Qt::Key_End);
        else if (action == QLatin1String("menu"))
            window.Event_EnableMenuItems(); // before a menu opens or a shortcut is matched
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        m_fixture->services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        app()->mAddress = QStringLiteral("Paws e.V.\nMain Street 1\n12345 Town");
        const QString rex =
            ListData::pet(db(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                 {QStringLiteral("genre"), QStringLiteral("Dog")},
                                 {QStringLiteral("intake_day"), QStringLiteral("2025-06-01")}});
        ListData::person(db(), {{QStringLiteral("lastname"), QStringLiteral("Miller")}});
        ListData::reminder(db(), QStringLiteral("2025-06-29 10:00:00"), QStringLiteral("pet"), rex,
                           QStringLiteral("Worming"), QStringLiteral("Dog Rex"));
        ListData::insert(db(), QStringLiteral("vaccination"),
                         {{QStringLiteral("pet_GUID"), rex},
                          {QStringLiteral("vaccination"), QStringLiteral("Rabies")},
                          {QStringLiteral("reminder"), QStringLiteral("2025-07-04")}});
        ListData::insert(db(), QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), rex},
                          {QStringLiteral("medication"), QStringLiteral("Drops")},
                          {QStringLiteral("dosage"), QStringLiteral("2 x daily")},
                          {QStringLiteral("date_start"), QStringLiteral("2025-06-20")},
                          {QStringLiteral("date_end"), QStringLiteral("2025-07-10")}});
    }
    void cleanup() { m_fixture.reset(); }

    void theWindowIsPaintedFirstAndEndsAsTheImmediateOpening_data() {
        QTest::addColumn<QString>("action"); // what a person does before the loop runs
        QTest::addColumn<bool>("shown");     // the window is shown first
        QTest::addColumn<int>("page");       // the page shown in the end
        QTest::newRow("nothing: the first paint ends the opening")
            << QString() << true << int(MainWindow::PageCentral);
        QTest::newRow("a click on the people list's item")
            << QStringLiteral("click") << true << int(MainWindow::PagePeopleList);
        QTest::newRow("the End key in the side bar")
            << QStringLiteral("key") << true << int(MainWindow::PagePDF);
        QTest::newRow("a menu of the desktop's bar, the window not yet painted")
            << QStringLiteral("menu") << false << int(MainWindow::PageCentral);
    }
    void theWindowIsPaintedFirstAndEndsAsTheImmediateOpening() {
        QFETCH(QString, action);
        QFETCH(bool, shown);
        QFETCH(int, page);

        QStringList expected;
        {
            MainWindow immediate{app()->windowServices()};
            QVERIFY(immediate.isOpened());
            if (shown)
                immediate.show();
            act(immediate, action);
            QCoreApplication::processEvents();
            expected = state(immediate);
        }
        // Every list of the control centre has a row to compare.
        for (const char* name : kLists)
            QVERIFY2(!expected.filter(QString::fromLatin1(name) + QLatin1Char(' ')).isEmpty(),
                     name);

        MainWindow window{app()->windowServices(), MainWindow::Opening::AfterFirstPaint};
        QSignalSpy opened(&window, &MainWindow::opened);
        // Made, but not yet filled: nothing selected, the lists empty.
        QVERIFY(!window.isOpened());
        QCOMPARE(selectedPage(window), -1);
        QCOMPARE(window.controlCentre()->lb_PetLatest->RowCount(), 0);
        QCOMPARE(window.controlCentre()->lb_VaccMain->RowCount(), 0);
        if (shown) {
            window.show();
            QVERIFY(!window.isOpened()); // showing alone fills nothing
        }
        act(window, action);
        if (!action.isEmpty()) {
            // The person's input met the window opened: the steps ran first.
            QVERIFY(window.isOpened());
            QCOMPARE(opened.size(), 1);
        }
        WAIT_VERIFY(window.isOpened());
        QCOMPARE(window.currentPage(), page);
        QCOMPARE(selectedPage(window), page);
        QCoreApplication::processEvents();
        QCOMPARE(state(window), expected);
        QCOMPARE(opened.size(), 1); // the steps ran once
        window.finishOpening();
        QCOMPARE(opened.size(), 1);
    }

    // Closing the window before the steps have run: they run first, so that
    // a window opened again later holds its control centre.
    void closingBeforeTheStepsRunsThemFirst() {
        MainWindow window{app()->windowServices(), MainWindow::Opening::AfterFirstPaint};
        window.show();
        QVERIFY(window.close());
        QVERIFY(window.isOpened());
        window.Reopen();
        QVERIFY(window.isVisible());
        QCOMPARE(window.currentPage(), int(MainWindow::PageCentral));
        QCOMPARE(column(*window.controlCentre()->lb_PetLatest, 0), QStringList{"Rex"});
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestStartOpening test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_opening.moc"
