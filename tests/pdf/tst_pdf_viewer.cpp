// The viewer window on PDFs made here (and one checked-in page with a link):
// one page without the thumbnail column, three pages with their thumbnails
// in order, a picture, content it cannot show closing the window with a
// message, the link framed in red, Save writing the loaded bytes (also after
// Rotate; a failed save keeps the older file), Print onto a PDF printer,
// closing while thumbnails render, the Windows menu's entries and commands,
// the minimum size and the arrow keys, wherever the focus is in the window.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "Patience.h"
#include "PdfText.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "pdf/PdfPages.h"
#include "pdf/ThumbnailWorker.h"
#include "pdf/widgets/PDFViewer.h"
#include "text/strings/PagesStrings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>

namespace {

// A PDF of `sizes.size()` pages, each of its size, with "Page <n>" on it.
void makePdf(const QString& path, const QList<QPageSize::PageSizeId>& sizes) {
    // The list must not be empty, because its first size is set before the painter starts the
    // first page. The painter is declared after the writer, so it is destroyed first and ends the
    // document while the writer still exists.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(sizes.first()));
    writer.setPageMargins(QMarginsF());
    QPainter g(&writer);
    for (int page = 0; page < sizes.size(); ++page) {
        if (page > 0) {
            // The size has to change before newPage(), since it applies to the page begun next.
            // The first page is already open when painting starts, hence the check on page.
            writer.setPageSize(QPageSize(sizes.at(page)));
            writer.newPage();
        }
        g.setFont(QFont(QStringLiteral("Liberation Sans"), 40));
        // Positions are in the writer's dots, 1200 to the inch by default, so the text's baseline
        // lies one inch below the top edge.
        g.drawText(QPointF(300, 1200), QStringLiteral("Page %1").arg(page + 1));
    }
}

// The macro has to be a string literal, as it is joined to the path at compile time. The path then
// does not depend on the folder the test runs in.
QString linkPdf() {
    return QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/pdf/data/link.pdf");
}

// A well-formed PDF whose page tree holds no page.
QByteArray pagelessPdf() {
    // An object's number is its place in this list plus one, so "2 0 R" in the catalog means the
    // second entry, the page tree.
    const QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [] /Count 0 >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the cross-reference table
        // needs the byte where it starts. The header is 9 bytes long, so object 1 starts at 9 and
        // its entry begins with 0000000009.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    // Also taken before the table is appended: startxref has to name the byte where "xref" begins.
    const qsizetype xref = pdf.size();
    // Three entries: the free entry 0 and the two objects. The count has to agree with /Size in
    // the trailer, so a further object would change both.
    pdf += "xref\n0 3\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf +=
        "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A short write counts as a failure. Empty bytes succeed and leave an empty file, which the
// "empty" row further down relies on.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a comparison with known content fails instead of
// stopping the program.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page of that size as the viewer shows it: twice its whole points.
QSize doubled(QPageSize::PageSizeId id) {
    // A4 is 595 x 842 points, which gives 1190 x 1684 pixels.
    const QSizeF points = QPageSize(id).sizePoints();
    return {2 * int(points.width()), 2 * int(points.height())};
}

// Limits instead of one exact colour, so that pixels blended slightly with their surroundings
// still count.
bool isRed(const QColor& colour) {
    return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
}

// What the program hands a viewer: the installed doubles, the application.
PDFViewer::Uses viewerUses() {
    // The installed doubles are looked up at the moment of the call, so a test creates its fakes
    // before it calls RunShared.
    return {Services::installed(), PrintDialogs::installed(), app()};
}

} // namespace

// The PDFs are made once and shared by the tests. A test creates its fakes, opens a viewer through
// RunShared and drives it by clicks, keys or direct calls. Thumbnails come from a worker, so tests
// that need them wait for the page count first. cleanup() then closes what is left and checks that
// no window or worker remains for the next test.
class TestPdfViewer : public QObject {
    Q_OBJECT

private:
    // One folder serves all tests, so a file written by one test or data row is still there for
    // the next. Tests that check a written file remove an older one first.
    QTemporaryDir mFolder;
    QString path(const QString& name) const { return mFolder.filePath(name); }
    QString onePage, threePages, fiftyPages;

private Q_SLOTS:
    void initTestCase() {
        onePage = path(QStringLiteral("one.pdf"));
        threePages = path(QStringLiteral("three.pdf"));
        fiftyPages = path(QStringLiteral("fifty.pdf"));
        makePdf(onePage, {QPageSize::A4});
        // Three different sizes, so that swapped pages show in the sizes of their thumbnails.
        makePdf(threePages, {QPageSize::A4, QPageSize::A6, QPageSize::Letter});
        // Enough pages that many are still to come when the window is closed at the fifth.
        makePdf(fiftyPages, QList<QPageSize::PageSizeId>(50, QPageSize::A4));
    }

    // Runs after each test and each data row, also after a failed one.
    void cleanup() {
        for (QWidget* window : app()->openWindows())
            window->close();
        // Deferred deletions normally wait for an event loop. Sending them here destroys the
        // closed windows before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(app()->openWindows().isEmpty());
        QCOMPARE(ThumbnailWorker::running(), 0);
    }

    void onePageHasNoThumbnails() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(onePage, viewerUses());
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), Strings::kPDF());
        QCOMPARE(viewer->name, QStringLiteral("one.pdf"));
        QVERIFY(viewer->isPDF);
        // A single page has no column beside it, so the page area starts at the left edge and
        // takes the full width, and no worker is started.
        QVERIFY(!viewer->List->isVisible());
        QVERIFY(viewer->Out->isVisible());
        QCOMPARE(viewer->Out->x(), 0);
        QCOMPARE(viewer->Out->width(), viewer->width());
        QVERIFY(!viewer->Thread1());
        QVERIFY(!viewer->Wheel->isVisible());
        // A4 at twice its whole points.
        QCOMPARE(viewer->state().Pic.size(), doubled(QPageSize::A4));
        for (QPushButton* button : {viewer->SaveButton, viewer->PrintButton, viewer->MyCloseButton,
                                    viewer->RotateButton, viewer->ZoomButton})
            QVERIFY(button->isEnabled());
        QCOMPARE(app()->openWindows(), QList<QWidget*>{viewer});
        QVERIFY(services.messages.isEmpty());
    }

    void threePagesGetTheirThumbnailsInOrder() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        QVERIFY(viewer->List->isVisible());
        QCOMPARE(viewer->Out->x(), 199);
        QVERIFY(viewer->Thread1());
        // The thumbnails arrive after RunShared has returned, so their number is waited for and
        // not read at once.
        WAIT_COMPARE(viewer->state().pages.size(), size_t(3));
        const ViewerState& state = viewer->state();
        // A4, A6 and Letter fitted into 148 x 198: the order shows in the sizes.
        QCOMPARE(state.pages[0].size(), QSize(139, 198));
        QCOMPARE(state.pages[1].size(), QSize(140, 198));
        // Letter is limited by the width: 612 x 792 points brought to 148 across come to about 191
        // in height. A4 and A6 are limited by the height of 198.
        QCOMPARE(state.pages[2].size(), QSize(148, 191));
        // A thumbnail spans many rows of the list, and the lower Letter picture needs one fewer.
        // Page 1 has rows 0 to 41, page 2 rows 42 to 83 and page 3 rows 84 to 124; the arrow key
        // tests count on these numbers.
        QCOMPARE(int(state.rows.size()), 42 + 42 + 41);
        QCOMPARE(viewer->List->model()->rowCount(), int(state.rows.size()));
        QCOMPARE(state.rows.front().page, 0);
        QCOMPARE(state.rows.back().page, 2);
        // The last thumbnail can be there before the thread has ended, so the end is waited for
        // separately.
        WAIT_VERIFY(viewer->Thread1()->finished());
    }

    // The thumbnails are kept packed; unpacked they are the pages as rendered,
    // pixel for pixel, and the column paints them.
    void thumbnailsShowTheirPages() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        WAIT_COMPARE(viewer->state().pages.size(), size_t(3));
        QFile file(threePages);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // A second, independent load of the same file gives the pictures to compare with.
        PdfPages pages;
        QCOMPARE(pages.load(data), PdfPages::Status::Ready);
        for (int page = 0; page < 3; ++page) {
            const QImage shown = viewer->state().pages[size_t(page)].image();
            const QImage rendered =
                pages.render(page, ViewerState::thumbnailSize(pages.pointSize(page)));
            // Both sides use ViewerState::thumbnailSize, so the pictures can be compared without
            // scaling.
            QCOMPARE(shown.size(), rendered.size());
            QVERIFY(shown == rendered);
            // "Page n" in black on white.
            QVERIFY(shown.pixelColor(0, 0) == QColor(Qt::white));
            // Two blank pictures would be equal as well, so at least one dark pixel is required.
            // The search stops at the first one.
            bool ink = false;
            for (int y = 0; y < shown.height() && !ink; ++y)
                for (int x = 0; x < shown.width() && !ink; ++x)
                    ink = qGray(shown.pixel(x, y)) < 128;
            QVERIFY(ink);
        }
        // The column's strip rows, below the first spacer, paint the first
        // page's thumbnail: its ink where the thumbnail has it.
        viewer->List->scrollToTop();
        // With the list scrolled to the top, row 0 is at y 0 of the grabbed picture, which the
        // offsets below assume.
        const QImage column =
            viewer->List->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage first = viewer->state().pages[0].image();
        // The thumbnail is painted in the middle of the column's width.
        const int left = (viewer->List->viewport()->width() - first.width()) / 2;
        int inked = 0;
        // The spacer above the thumbnail is one strip high, hence the offset kStrip. The bounds
        // keep the reads inside the grabbed picture when the column shows only part of the
        // thumbnail.
        for (int y = 0; y < first.height() && ViewerState::kStrip + y < column.height(); ++y) {
            for (int x = 0; x < first.width() && left + x < column.width(); ++x) {
                if (qGray(first.pixel(x, y)) >= 128)
                    continue;
                ++inked;
                QCOMPARE(column.pixel(left + x, ViewerState::kStrip + y), first.pixel(x, y));
            }
        }
        // Without this the loops would also pass if they had compared nothing.
        QVERIFY(inked > 0);
        WAIT_VERIFY(viewer->Thread1()->finished());
    }

    void aPictureIsShownWithAnEmptyList() {
        FakeServices services;
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString png = path(QStringLiteral("picture.png"));
        QVERIFY(picture.save(png));
        PDFViewer* viewer = PDFViewer::RunShared(png, viewerUses());
        QVERIFY(viewer);
        QVERIFY(!viewer->isPDF);
        QCOMPARE(viewer->state().Pic.size(), QSize(300, 200));
        QVERIFY(viewer->List->isVisible());
        QCOMPARE(viewer->List->model()->rowCount(), 0);
        QVERIFY(!viewer->Thread1());
        // The picture keeps its size and is centred in the 544 x 578 page area: (544 - 300) / 2 =
        // 122 and (578 - 200) / 2 = 189.
        QCOMPARE(viewer->state().fitRect(), QRect(122, 189, 300, 200));
    }

    // The kind names the file and also selects what is written into it. Every file ends in .pdf,
    // so the differing messages come from the content and not from the name.
    void contentItCannotShowClosesTheWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file") << "text" << Strings::kPDF_NotShown();
        QTest::newRow("empty file") << "empty" << Strings::kPDF_NotShown();
        QTest::newRow("password") << "encrypted" << Strings::kPDF_Locked();
        QTest::newRow("broken PDF") << "broken" << Strings::kPDF_Damaged();
        QTest::newRow("PDF without pages") << "pageless" << Strings::kPDF_NoPages();
        // No branch of the test writes this kind, so the path leads to no file.
        QTest::newRow("missing file") << "missing" << Strings::kPDF_Unreadable();
    }
    void contentItCannotShowClosesTheWindow() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString file = path(kind + QStringLiteral(".pdf"));
        if (kind == QLatin1String("text"))
            QVERIFY(writeBytes(file, "Dear shelter,\nthis is no PDF.\n"));
        else if (kind == QLatin1String("empty"))
            QVERIFY(writeBytes(file, {}));
        else if (kind == QLatin1String("broken"))
            QVERIFY(writeBytes(file, "%PDF-1.4\nnothing else\n"));
        else if (kind == QLatin1String("pageless"))
            QVERIFY(writeBytes(file, pagelessPdf()));
        else if (kind == QLatin1String("encrypted")) {
            // Encrypts the one-page PDF with a user password, an owner password and a 256-bit key;
            // the "--" ends the encryption options, then input and output follow. The qpdf program
            // has to be installed for this row.
            QProcess qpdf;
            qpdf.start(QStringLiteral("qpdf"),
                       {QStringLiteral("--encrypt"), QStringLiteral("secret"),
                        QStringLiteral("owner"), QStringLiteral("256"), QStringLiteral("--"),
                        onePage, file});
            QVERIFY(Patience::ended(qpdf, "qpdf", __FILE__, __LINE__));
            QCOMPARE(qpdf.exitCode(), 0);
        }
        FakeServices services;
        // RunShared returns null when the content cannot be shown. The window's deletion is
        // deferred, so it is carried out before the list of open windows is checked.
        QVERIFY(!PDFViewer::RunShared(file, viewerUses()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(services.messages, QStringList{message});
        QVERIFY(app()->openWindows().isEmpty());
    }

    void theLinkIsFramedInRed() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(linkPdf(), viewerUses());
        QVERIFY(viewer);
        const QImage& pic = viewer->state().Pic;
        QCOMPARE(pic.size(), QSize(1190, 1684));
        // The link's rectangle 100..300 x 600..650 points from the bottom:
        // pixels 200..600 across, 384..484 down.
        QVERIFY(isRed(pic.pixelColor(200, 430)));
        QVERIFY(isRed(pic.pixelColor(600, 430)));
        QVERIFY(isRed(pic.pixelColor(400, 384)));
        QVERIFY(isRed(pic.pixelColor(400, 484)));
        // The frame is an outline only: the middle of the link keeps the page's own colour.
        QVERIFY(!isRed(pic.pixelColor(400, 430)));
        QVERIFY(!isRed(pic.pixelColor(100, 100)));
        // Its web address stands at the frame's top-left corner.
        int red = 0;
        // The band ends at row 383, just above the frame's top edge at 384, so only the red of the
        // address is counted and not the line itself.
        for (int x = 200; x < 400; ++x)
            for (int y = 370; y < 384; ++y)
                red += isRed(pic.pixelColor(x, y));
        QVERIFY(red > 20);
    }

    void saveWritesTheLoadedBytes_data() {
        QTest::addColumn<bool>("rotated");
        QTest::newRow("as loaded") << false;
        QTest::newRow("after Rotate and Zoom") << true;
    }
    // Save has to write the bytes of the file as it was loaded. Rotate and Zoom change the view
    // only, so both rows expect the same copy.
    void saveWritesTheLoadedBytes() {
        QFETCH(bool, rotated);
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        if (rotated) {
            viewer->RotateButton->click();
            viewer->ZoomButton->click();
        }
        const QString copy = path(QStringLiteral("copy.pdf"));
        // The copy of the previous row would otherwise still be there and satisfy the comparison
        // even if nothing was saved.
        QFile::remove(copy);
        // The answer the fake file dialog will give; with no path left it acts as cancelled.
        services.savePaths = {copy};
        viewer->SaveButton->click();
        QCOMPARE(readBytes(copy), readBytes(threePages));
        QVERIFY(services.fileDialogs.first().contains(QLatin1String("three.pdf")));
        QVERIFY(services.messages.isEmpty());
    }

    void saveCancelledOrFailed() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(onePage, viewerUses());
        QVERIFY(viewer);
        const QString target = path(QStringLiteral("older.pdf"));
        QVERIFY(writeBytes(target, "older content"));
        viewer->SaveButton->click(); // no answer: cancelled
        QCOMPARE(readBytes(target), QByteArray("older content"));
        QVERIFY(services.messages.isEmpty());

        // A disk that fills up: the older file stays, and the user is told.
        SafeFiles::AtomicFile::setFaultHook([](SafeFiles::AtomicFile::Step step, const QString&) {
            // The hook's result stands for an errno: ENOSPC makes the write step fail, and 0 lets
            // the other steps go on.
            return step == SafeFiles::AtomicFile::Step::Write ? ENOSPC : 0;
        });
        services.savePaths = {target};
        viewer->SaveButton->click();
        // The hook is shared by all AtomicFile objects, so it is removed before the checks. A
        // failed check leaves the slot at once and would keep the hook set for later tests.
        SafeFiles::AtomicFile::setFaultHook({});
        QCOMPARE(readBytes(target), QByteArray("older content"));
        QCOMPARE(services.messages, QStringList{Strings::kPDF_WriteFileFailed()});
        QVERIFY(!services.explanations.first().isEmpty());
        // The failed save does not close the window, so the user can still save elsewhere.
        QVERIFY(viewer->isVisible());
    }

    void printPrintsEveryPage() {
        FakeServices services;
        FakePrintDialogs dialogs;
        dialogs.output = path(QStringLiteral("printed.pdf"));
        QFile::remove(dialogs.output);
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        // Only the first dialog gets an answer here, a refusal. The second click finds none left,
        // and the fake then accepts.
        dialogs.answers = {false};
        viewer->PrintButton->click(); // cancelled
        QVERIFY(!QFile::exists(dialogs.output));
        viewer->PrintButton->click();
        QCOMPARE(PdfText::pages(dialogs.output), 3);
        // The cancelled dialog counts too.
        QCOMPARE(dialogs.printDialogs, 2);
        QVERIFY(services.messages.isEmpty());
    }

    void printingAPictureSaysSo() {
        FakeServices services;
        FakePrintDialogs dialogs;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString png = path(QStringLiteral("small.png"));
        QVERIFY(picture.save(png));
        PDFViewer* viewer = PDFViewer::RunShared(png, viewerUses());
        QVERIFY(viewer);
        viewer->PrintButton->click();
        QCOMPARE(services.messages, QStringList{Strings::kPDF_ReadFailed()});
        // The message comes in place of the print dialog, which is not opened at all.
        QCOMPARE(dialogs.printDialogs, 0);
    }

    void closingWhileThumbnailsRenderLeavesNoThread() {
        FakeServices services;
        // Atomic because the worker writes it while the test reads it. It starts at -1, since 0 is
        // already a valid page index.
        std::atomic<int> reached{-1};
        // The hook runs on the worker's thread before a page is rendered. It has to be set before
        // RunShared, which starts the worker.
        ThumbnailWorker::beforePage() = [&](int index, const std::atomic<bool>& stopping) {
            reached = index;
            // Holding the worker at a known page makes the close fall in the middle of the work on
            // every run. The loop ends only when the worker is told to stop.
            if (index == 4) // page 5: held until the window closes
                while (!stopping)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        // A QPointer turns null if the viewer is deleted. The checks after close() still use the
        // viewer, which works because its deletion is deferred.
        QPointer<PDFViewer> viewer = PDFViewer::RunShared(fiftyPages, viewerUses());
        QVERIFY(viewer);
        WAIT_COMPARE(reached.load(), 4);
        const size_t shown = viewer->state().pages.size();
        viewer->close(); // waits for page 5 to end
        QCOMPARE(ThumbnailWorker::running(), 0);
        QCOMPARE(reached.load(), 4); // no page after the fifth was begun
        QVERIFY(!viewer->UpdateTimer->isActive());
        // No thumbnail was added by the close, although the worker was in the middle of its work.
        QCOMPARE(viewer->state().pages.size(), shown);
        QVERIFY(app()->openWindows().isEmpty());
        // The hook refers to the local variable reached, so it must not outlive this function.
        ThumbnailWorker::beforePage() = {};
    }

    void eachViewerHasItsOwnEntry() {
        FakeServices services;
        PDFViewer* first = PDFViewer::RunShared(onePage, viewerUses());
        // Opening the same file again gives a second window and does not bring back the first.
        PDFViewer* second = PDFViewer::RunShared(onePage, viewerUses());
        QVERIFY(first && second && first != second);
        QCOMPARE(app()->openWindows().size(), 2);
        first->MyCloseButton->click();
        QCOMPARE(app()->openWindows(), QList<QWidget*>{second});
    }

    void windowSizes() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        QCOMPARE(viewer->size(), QSize(752, 650));
        // The wheel is centred in the window: (752 - 32) / 2 = 360 and (650 - 32) / 2 = 309.
        QCOMPARE(viewer->Wheel->geometry(), QRect(360, 309, 32, 32));
        viewer->resize(100, 100);
        // A smaller request is raised to the minimum size.
        QCOMPARE(viewer->size(), QSize(576, 294));
        viewer->resize(1000, 800);
        // The column keeps its width and grows only in height. The page area takes the rest: 248
        // pixels more width and 150 more height than at 752 x 650 turn 544 x 578 into 792 x 728.
        QCOMPARE(viewer->List->geometry(), QRect(10, 20, 167, 728));
        QCOMPARE(viewer->Out->geometry(), QRect(199, 20, 792, 728));
        QCOMPARE(viewer->SaveButton->geometry(), QRect(886, 760, 94, 20));
        QCOMPARE(viewer->MyCloseButton->geometry(), QRect(447, 760, 94, 20));
        QVERIFY(viewer->_WindowSize_Action());
        QCOMPARE(viewer->size(), QSize(752, 650));
        QCOMPARE(viewer->Out->geometry(), QRect(199, 20, 544, 578));
        QVERIFY(viewer->_WindowZoom_Action());
        QVERIFY(viewer->_WindowMinimize_Action());
    }

    void arrowKeysStepPages() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        WAIT_COMPARE(viewer->state().pages.size(), size_t(3));
        // A copy, so it keeps the first page's picture after the viewer has moved on.
        const QImage first = viewer->state().Pic;
        QTest::keyClick(viewer, Qt::Key_Down); // no selection: the first row
        QCOMPARE(viewer->selectedRow(), 0);
        QTest::keyClick(viewer, Qt::Key_Down);
        // Down goes to the first row of the next page, not to the next row: page 2 starts at row
        // 42.
        QCOMPARE(viewer->selectedRow(), 42);
        QCOMPARE(viewer->state().Pic.size(), doubled(QPageSize::A6));
        viewer->List->setFocus();
        QTest::keyClick(viewer->List, Qt::Key_Down);
        QCOMPARE(viewer->selectedRow(), 84);
        QTest::keyClick(viewer->List, Qt::Key_Down); // the last page: nothing
        QCOMPARE(viewer->selectedRow(), 84);
        QTest::keyClick(viewer->List, Qt::Key_Up);
        // Up goes to the last row of the previous page, so from 84 it reaches 83 and then 41, not
        // 42 and 0.
        QCOMPARE(viewer->selectedRow(), 83);
        QTest::keyClick(viewer->List, Qt::Key_Up);
        QCOMPARE(viewer->selectedRow(), 41);
        QCOMPARE(viewer->state().Pic, first);
        // A key that is not handled returns false.
        QVERIFY(!viewer->Out_KeyDown(Qt::Key_Left));
    }

    // Up and Down step pages wherever the focus is in the viewer, delivered
    // through the window as the hand types them: right after the opening,
    // after a click on Zoom or Rotate (the focus frame stays on the button),
    // in the thumbnail column. The first press with no page chosen chooses
    // page 1; the ends change nothing.
    void arrowKeysStepWhereverTheFocusIs_data() {
        // The text is the object name of the widget that gets the focus. Empty leaves the focus
        // where the opening put it.
        QTest::addColumn<QString>("focus");
        QTest::newRow("opened") << "";
        QTest::newRow("after Zoom") << "ZoomButton";
        QTest::newRow("after Rotate") << "RotateButton";
        QTest::newRow("thumbnails") << "List";
    }

    void arrowKeysStepWhereverTheFocusIs() {
        QFETCH(QString, focus);
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        // Keyboard focus needs an active window, so this comes before any click or key.
        WAIT_ACTIVE(viewer);
        WAIT_COMPARE(viewer->state().pages.size(), size_t(3));
        if (focus == QLatin1String("List")) {
            viewer->List->setFocus(Qt::MouseFocusReason);
        } else if (!focus.isEmpty()) {
            auto* button = viewer->findChild<QPushButton*>(focus);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), button);
        }
        const QWidget* focused = QApplication::focusWidget();
        // Compares pages instead of rows, because Down and Up stop at different rows of the same
        // page. Without a selection it gives -1.
        const auto page = [viewer] {
            const int row = viewer->selectedRow();
            return row < 0 ? -1 : viewer->state().rows[size_t(row)].page;
        };
        // Keys sent to the window reach whichever widget has the focus, as real typing does; sent
        // to a widget they would skip that choice.
        QWindow* window = viewer->windowHandle();
        // Seven presses from no selection: the first Down chooses page index 0, the fourth stays
        // on the last page, and the final Up stays on the first.
        const QList<QPair<Qt::Key, int>> steps = {
            {Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2},
            {Qt::Key_Up, 1},   {Qt::Key_Up, 0},   {Qt::Key_Up, 0}};
        for (const auto& [key, expected] : steps) {
            QTest::keyClick(window, key);
            QCOMPARE(page(), expected);
            // Stepping through the pages must not take the focus away from the button or the
            // column.
            QCOMPARE(QApplication::focusWidget(), focused);
        }
        // Other keys keep their own handling: Left moves a button's focus on.
        if (focus.endsWith(QLatin1String("Button"))) {
            // Only the Zoom and Rotate rows come here, as their names end in "Button".
            QTest::keyClick(window, Qt::Key_Left);
            QCOMPARE(page(), 0);
            QVERIFY(QApplication::focusWidget() != focused);
        }
    }

    // A field that takes text keeps the arrows.
    void aTextFieldKeepsTheArrows() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        WAIT_ACTIVE(viewer);
        WAIT_COMPARE(viewer->state().pages.size(), size_t(3));
        // Chooses the first page, so that an arrow wrongly taken by the viewer would show as
        // another row, 42 after one Down.
        viewer->MoveNext();
        QCOMPARE(viewer->selectedRow(), 0);
        // The field is a child of the viewer and is deleted with it.
        auto* search = new QLineEdit(viewer);
        search->setGeometry(10, 610, 150, 20);
        search->show();
        search->setFocus(Qt::MouseFocusReason);
        QWindow* window = viewer->windowHandle();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(window, key);
            QCOMPARE(viewer->selectedRow(), 0);
            QCOMPARE(QApplication::focusWidget(), search);
        }
        QTest::keyClicks(search, QStringLiteral("Bello"));
        QCOMPARE(search->text(), QStringLiteral("Bello"));
    }

    void aNewPageKeepsTheViewAndStartsAtItsCorner() {
        FakeServices services;
        PDFViewer* viewer = PDFViewer::RunShared(threePages, viewerUses());
        QVERIFY(viewer);
        WAIT_COMPARE(viewer->state().pages.size(), size_t(3));
        // The click zooms in around the point that was hit, which moves the picture to the left
        // and makes the offset negative.
        viewer->Out_MouseDown(300, 300);
        QVERIFY(viewer->state().zoomed);
        QVERIFY(viewer->state().DrawOffsetX < 0);
        // Two steps are needed: with no row selected the first one only chooses page 1, and the
        // second brings a really new page.
        viewer->MoveNext();
        viewer->MoveNext();
        QVERIFY(viewer->state().zoomed);
        QCOMPARE(viewer->state().DrawOffsetX, qint64(0));
        QCOMPARE(viewer->state().DrawOffsetY, qint64(0));
    }
};

int main(int argc, char** argv) {
    // The viewer needs the program's own application class, so main() is written out here. It is
    // created before any widget and destroyed after the test object.
    App application(argc, argv);
    TestPdfViewer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdf_viewer.moc"
