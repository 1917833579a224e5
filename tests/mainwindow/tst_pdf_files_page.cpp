// The PDF files page: which files of Documents it lists, their sizes in
// English and German, sorting dates by their creation times and sizes by
// their numbers, opening a file by a double-click or Return, keypad Enter and
// Space (a beep without a selection), a viewer per opening, the page icon's
// About window, and a Documents folder that cannot be had.

#include "PageFixture.h"
#include "TestFiles.h"

#include "base/SafeFiles.h"
#include "controls/Canvas.h"
#include "controls/TQSourceList.h"
#include "mainwindow/pages/PdfFilesPage.h"
#include "pdf/widgets/PDFViewer.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>

namespace {

// A file of `bytes` bytes in the Documents folder; false when it could not be
// written.
[[nodiscard]] bool writeFile(const QString& name, qint64 bytes) {
    // The leading :: picks the global helper. Unqualified, the name would find this overload,
    // which takes a size and not a QByteArray. The content is plain x characters, so the listing
    // tests do not rely on valid PDF data.
    return ::writeFile(QDir(documents()).filePath(name), QByteArray(bytes, 'x'));
}

// Writes a real one-page PDF showing its own name, for the tests that open a file in a viewer. The
// folder is made first because QPdfWriter does not create missing directories.
void writePdf(const QString& name) {
    QDir().mkpath(documents());
    QPdfWriter writer(QDir(documents()).filePath(name));
    // Declared after the writer and so destroyed before it, which ends the painting and completes
    // the document while the writer still exists.
    QPainter g(&writer);
    g.drawText(QPointF(100, 100), name);
}

// Clicks five pixels inside the left edge of the column's heading, at half its height. The event
// goes to the viewport because a QHeaderView is a scroll area and takes its mouse input there.
void clickHeading(myListBox& list, int col) {
    QHeaderView* heading = list.header();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(col) + 5, heading->height() / 2));
}

// The viewer windows open now.
QList<PDFViewer*> viewers() {
    QList<PDFViewer*> open;
    for (QWidget* window : app()->openWindows())
        if (auto* viewer = qobject_cast<PDFViewer*>(window))
            open.append(viewer);
    return open;
}

// Builds a list row by hand. The date cell alone carries a tag, the creation time in seconds since
// the epoch, so a test can make the shown text and the sort key disagree.
myListBox::Row row(const QString& date, double created, const QString& name, const QString& size) {
    myListBox::Row filled;
    filled.cells = {date, name, size};
    filled.cellTags = {created};
    return filled;
}

} // namespace

// Each test gets a new fixture from init. Files are written before DoPanel_PDF, since showing the
// page is what fills the list; a later change on disk shows after the next call.
class TestPdfFilesPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<PageFixture>(); }
    void cleanup() {
        // Iterates over the list that viewers() returned by value, so windows that close do not
        // disturb the loop.
        for (PDFViewer* viewer : viewers())
            viewer->close();
        // Carries out deletions still pending from deleteLater, which would otherwise wait for an
        // event loop, while the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failed QCOMPARE leaves its test at once, so the switch to German is undone here and
        // not at the end of that test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fixture.reset();
    }

    void listsThePdfFilesOfDocuments() {
        QVERIFY(writeFile(QStringLiteral("Report.PDF"), 1536));
        QVERIFY(writeFile(QStringLiteral("report.pdf"), 0));
        // Neither this name nor the next is expected in the list: one ends in .txt, the other has
        // no dot before its pdf.
        QVERIFY(writeFile(QStringLiteral("report.pdf.txt"), 10));
        QVERIFY(writeFile(QStringLiteral("pdf"), 10));
        QVERIFY(writeFile(QStringLiteral("big.pdf"), 1048576));
        // Its time of writing, where the file system keeps no time of birth.
        const QDateTime written(QDate(2023, 11, 5), QTime(8, 30));
        {
            // ReadWrite opens the file without truncating it, so it keeps its 1048576 bytes, and
            // setFileTime needs an open file. The block closes it before its times are read.
            QFile big(QDir(documents()).filePath(QStringLiteral("big.pdf")));
            QVERIFY(big.open(QIODevice::ReadWrite));
            QVERIFY(big.setFileTime(written, QFileDevice::FileModificationTime));
        }
        const QDateTime born = QFileInfo(QDir(documents()).filePath(QStringLiteral("big.pdf")))
                                   .fileTime(QFileDevice::FileBirthTime);
        // The file in the subfolder must stay out of the list, as the page does not descend into
        // folders.
        QDir(documents()).mkpath(QStringLiteral("inner"));
        QVERIFY(writeFile(QStringLiteral("inner/deeper.pdf"), 10));
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePDF));
        QCOMPARE(window.NavigationList->selectedItem(), window.navigationItem(MainWindow::PagePDF));
        myListBox* list = control<myListBox>(window, "lb_PDF");
        // The window is never shown here, so isVisible() would be false. isVisibleTo() tells
        // whether the list would appear along with the window.
        QVERIFY(list->isVisibleTo(&window));
        QCOMPARE(list->Heading(0), Strings::kDate());
        QCOMPARE(list->Heading(1), Strings::kPDF_Name());
        QCOMPARE(list->Heading(2), Strings::kPDF_Size());
        QCOMPARE(control<QLabel>(window, "lbl_PDFList")->text(), Strings::kPDF_List());
        QCOMPARE(list->ColumnAlignment(2), myListBox::Alignment::Decimal);
        QCOMPARE(list->ListIndex(), -1);
        QStringList names = column(*list, 1);
        // Row order is not under test here. The sort is case-sensitive, which puts Report.PDF
        // before big.pdf.
        names.sort();
        QCOMPARE(names, (QStringList{"Report.PDF", "big.pdf", "report.pdf"}));
        // Sizes are in units of 1024 bytes with two decimals: 1536 / 1024 = 1.50, and 1048576 /
        // 1024 = 1,024.00, which also brings in the group separator.
        QCOMPARE(list->Cell(rowOf(*list, 1, "Report.PDF"), 2), QStringLiteral("1.50 kB"));
        QCOMPARE(list->Cell(rowOf(*list, 1, "report.pdf"), 2), QStringLiteral("0.00 kB"));
        QCOMPARE(list->Cell(rowOf(*list, 1, "big.pdf"), 2), QStringLiteral("1,024.00 kB"));
        const int big = rowOf(*list, 1, "big.pdf");
        const QDateTime created =
            QDateTime::fromMSecsSinceEpoch(qint64(list->CellTag(big, 0).toDouble() * 1000));
        // The tag holds seconds as a double: a millisecond may round away.
        QVERIFY(qAbs(created.msecsTo(born.isValid() ? born : written)) <= 1);
        QCOMPARE(list->Cell(big, 0), QLocale().toString(created.date(), QLocale::ShortFormat));

        // German separators.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Showing the page again refills the same list widget, and the sizes are then formatted
        // with the new default locale.
        window.DoPanel_PDF();
        QCOMPARE(list->Cell(rowOf(*list, 1, "big.pdf"), 2), QStringLiteral("1.024,00 kB"));
    }

    void sortingByTimesAndNumbers() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        myListBox* list = control<myListBox>(window, "lb_PDF");
        // Short dates whose texts sort the other way round than the days.
        const double jan2 = QDateTime(QDate(2024, 1, 2), QTime(9, 0)).toSecsSinceEpoch();
        const double dec31 = QDateTime(QDate(2023, 12, 31), QTime(9, 0)).toSecsSinceEpoch();
        std::vector<myListBox::Row> rows;
        rows.push_back(row("1/2/24", jan2, "b.pdf", "999.00 kB"));
        rows.push_back(row("12/31/23", dec31, "c.pdf", "1,000.00 kB"));
        // Shows the same date as b.pdf but was created 60 seconds later, so the tag alone puts it
        // after b.pdf.
        rows.push_back(row("1/2/24", jan2 + 60, "a.pdf", "2.00 kB"));
        // The text says 1 January, but the tag is one hour after that of c.pdf, so it has to land
        // second. Sorted by text, it would come first.
        rows.push_back(row("1/1/24", dec31 + 3600, "d.pdf", "10.00 kB"));
        list->SetRows(std::move(rows));
        clickHeading(*list, 0);
        QCOMPARE(column(*list, 1), (QStringList{"c.pdf", "d.pdf", "b.pdf", "a.pdf"}));
        // As text, "1,000.00 kB" would come first and "999.00 kB" last. The expected order is that
        // of the numbers 2, 10, 999 and 1000.
        clickHeading(*list, 2);
        QCOMPARE(column(*list, 2),
                 (QStringList{"2.00 kB", "10.00 kB", "999.00 kB", "1,000.00 kB"}));
        clickHeading(*list, 1);
        QCOMPARE(column(*list, 1), (QStringList{"a.pdf", "b.pdf", "c.pdf", "d.pdf"}));
    }

    void keysOpenTheSelectedFile_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysOpenTheSelectedFile() {
        QFETCH(int, key);
        writePdf(QStringLiteral("Pet list.pdf"));
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        myListBox* list = control<myListBox>(window, "lb_PDF");
        list->setFocus();
        QTest::keyClick(list, Qt::Key(key)); // nothing selected: a beep
        QCOMPARE(services().beeps, 1);
        QVERIFY(viewers().isEmpty());
        list->setListIndex(0);
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(viewers().size(), 1);
        QCOMPARE(viewers().first()->name, QStringLiteral("Pet list.pdf"));
        // Still one beep, the one from the key press without a selection: opening a file adds
        // none.
        QCOMPARE(services().beeps, 1);
        QVERIFY(services().messages.isEmpty());
        // Other keys go on to the list.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->ListIndex(), 0);
    }

    void twoDoubleClicksOpenTwoViewers() {
        writePdf(QStringLiteral("Intake.pdf"));
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        myListBox* list = control<myListBox>(window, "lb_PDF");
        // The signal is emitted directly with row 0, yet nothing opens: the selection decides, not
        // the row passed along. Unlike the keys, this path does not beep, as the last check
        // confirms.
        Q_EMIT list->openRequested(0); // no selection: nothing
        QVERIFY(viewers().isEmpty());
        list->setListIndex(0);
        Q_EMIT list->openRequested(0);
        Q_EMIT list->openRequested(0);
        QCOMPARE(viewers().size(), 2);
        QCOMPARE(services().beeps, 0);
    }

    void aFileGoneMeanwhileOpensNothing() {
        writePdf(QStringLiteral("Gone.pdf"));
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        // Removed after the list was filled, so its row is still there to select. Opening it must
        // give neither a viewer nor a message.
        QVERIFY(QFile::remove(QDir(documents()).filePath(QStringLiteral("Gone.pdf"))));
        myListBox* list = control<myListBox>(window, "lb_PDF");
        list->setListIndex(0);
        Q_EMIT list->openRequested(0);
        QVERIFY(viewers().isEmpty());
        QVERIFY(services().messages.isEmpty());
    }

    void theIconShowsTheAboutWindow() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        auto* icon = control<Canvas>(window, "cv_PDF");
        // Emitting the signal bypasses the widget's enabled state, so that is checked separately.
        QVERIFY(icon->isEnabled());
        Q_EMIT icon->DoubleClick(10, 10);
        QCOMPARE(dialogs().methods(), QStringList{"about"});
    }

    void withoutDocumentsTheListStaysHidden() {
        QVERIFY(writeFile(QStringLiteral("x.pdf"), 1));
        MainWindow window{app()->windowServices()};
        window.DoPanel_PDF();
        myListBox* list = control<myListBox>(window, "lb_PDF");
        // Confirms that the list held a row, so the zero at the end shows that the failed refill
        // cleared it.
        QCOMPARE(list->RowCount(), 1);
        // Documents blocked by a file of that name.
        QVERIFY(QDir(documents()).removeRecursively());
        // Opening for writing creates a regular file at the folder's path, so the folder cannot be
        // created there again.
        QFile blocker(documents());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        window.DoPanel_PDF();
        QVERIFY(!list->isVisibleTo(&window));
        QCOMPARE(list->RowCount(), 0);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    // Fixes the locale whatever the machine's settings, since the expected sizes use English
    // separators. cleanup() sets the same one after each test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TestPdfFilesPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdf_files_page.moc"
