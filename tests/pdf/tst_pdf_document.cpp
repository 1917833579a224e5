// The program's PDF document: a file that takes an older one's place only
// when it is complete, A4 pages from the paper's corner, one empty page when
// nothing was drawn, failures with a reason; and its question about the PDF
// writer's errors and warnings.

#include "FakeServices.h"
#include "PdfText.h"
#include "TestFiles.h"

#include "base/SafeFiles.h"
#include "pdf/MyDynaPDFMBS.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Draws `pages` pages with "Page <n>" at 20 mm from the corner.
bool drawPages(QPagedPaintDevice& device, int pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Device units per millimetre: at 72 dpi one is about 2.83 units, so 20 mm lands at about
    // 56.7, and the same drawing code fits whatever resolution the device reports.
    const double mm = device.logicalDpiX() / 25.4;
    for (int page = 1; page <= pages; ++page) {
        // begin() already opens the first page, so newPage() comes only before the second and
        // later ones: 3 pages take two calls. Calling it after each page would leave an empty one
        // at the end.
        if (page > 1 && !device.newPage())
            return false;
        // The point is the left end of the text's baseline, so the letters stand above 20 mm. That
        // is why only the left edge is compared with 20 later.
        painter.drawText(QPointF(20 * mm, 20 * mm), QStringLiteral("Page %1").arg(page));
    }
    // The result of end() is passed on so that a painter that can't finish also counts as a failed
    // drawing.
    return painter.end();
}

} // namespace

class TestPdfDocument : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run, so each test uses its own file name, and later tests that
    // list a folder's files make a subfolder first.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs after every test and every data row, also when a QVERIFY left the test early. The hook
    // set in failures() refers to that function's locals, so it must not outlive the row.
    void cleanup() { SafeFiles::AtomicFile::setFaultHook({}); }

    // Each report page becomes a page of the file, in order, A4, measured
    // from the paper's corner; the older file is replaced.
    void writesItsPages() {
        const QString file = path(QStringLiteral("Pet list.pdf"));
        QVERIFY(writeFile(file, "older"));
        MyDynaPDFMBS pdf(Services::get());
        QVERIFY(pdf.CreateNewPDF(file));
        QVERIFY(pdf.Append());
        // All three pages are drawn through the one device between a single Append() and
        // EndPage(); the page breaks come from newPage().
        QVERIFY(drawPages(*pdf.PageGraphics(), 3));
        QVERIFY(pdf.EndPage());
        QVERIFY(pdf.CloseFile());
        QCOMPARE(PdfText::pages(file), 3);
        const QString info = PdfText::run(QStringLiteral("pdfinfo"), {file});
        // A4 is 210 × 297 mm, which is 595.3 × 841.9 points at 72 to the inch.
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
        const QList<PdfText::Word> words = PdfText::words(file, 3);
        const PdfText::Word page = PdfText::find(words, QStringLiteral("Page"));
        // Word boxes are in millimetres from the paper's corner. If drawing started at a page
        // margin instead, the left edge would be off by that margin, far beyond the 0.5 allowed.
        QVERIFY(qAbs(page.box.left() - 20) < 0.5);
        QVERIFY(PdfText::page(file, 3).contains(QStringLiteral("Page 3")));
        // Also shows that no temporary file stays behind. It lists the shared folder itself, so it
        // relies on this test being the first to write there; Qt Test runs the slots in declared
        // order.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"Pet list.pdf"});
    }

    // Nothing drawn: a file of one empty page, never an empty file.
    void nothingDrawnIsOneEmptyPage() {
        const QString file = path(QStringLiteral("empty.pdf"));
        MyDynaPDFMBS pdf(Services::get());
        QVERIFY(pdf.CreateNewPDF(file));
        QVERIFY(pdf.Append());
        QVERIFY(pdf.EndPage());
        QVERIFY(pdf.CloseFile());
        QCOMPARE(PdfText::pages(file), 1);
    }

    // A document dropped before CloseFile (a report run that failed) leaves
    // the older file as it was and nothing beside it.
    void aDroppedDocumentKeepsTheOlderFile() {
        const QDir folder(path(QStringLiteral("dropped")));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString file = folder.filePath(QStringLiteral("Intake list.pdf"));
        QVERIFY(writeFile(file, "older"));
        {
            // The inner block destroys the document before the checks below, with neither
            // EndPage() nor CloseFile() called.
            MyDynaPDFMBS pdf(Services::get());
            QVERIFY(pdf.CreateNewPDF(file));
            QVERIFY(pdf.Append());
            QVERIFY(drawPages(*pdf.PageGraphics(), 2));
        }
        QCOMPARE(readFile(file), QByteArray("older"));
        QCOMPARE(folder.entryList(QDir::Files), QStringList{"Intake list.pdf"});
    }

    // Every way the file can fail: the step that fails answers false with a
    // reason, and an older file stays.
    void failures_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("atCreate");
        // An empty reason means that any non-empty error text will do.
        QTest::addColumn<QString>("reason");
        using Step = SafeFiles::AtomicFile::Step;
        QTest::newRow("folder not writable")
            << int(Step::Open) << EACCES << true << Strings::kError_WriteNoPermission();
        QTest::newRow("read-only disk") << int(Step::Open) << EROFS << true << QString();
        QTest::newRow("disk full while writing")
            << int(Step::Write) << ENOSPC << false << Strings::kError_WriteDiskFull();
        QTest::newRow("sync fails") << int(Step::Sync) << EIO << false << QString();
        QTest::newRow("rename fails")
            << int(Step::Rename) << EACCES << false << Strings::kError_WriteNoPermission();
    }
    void failures() {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(bool, atCreate);
        QFETCH(QString, reason);
        // Step and error together give each row a folder of its own: the two Open rows differ in
        // the error, the two EACCES rows in the step.
        const QDir folder(path(QStringLiteral("fail%1-%2").arg(step).arg(error)));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString file = folder.filePath(QStringLiteral("Rehome list.pdf"));
        QVERIFY(writeFile(file, "older"));
        // The hook answers an errno value to make the chosen step fail and 0 to let any other step
        // go on.
        SafeFiles::AtomicFile::setFaultHook([&](SafeFiles::AtomicFile::Step at, const QString&) {
            return int(at) == step ? error : 0;
        });
        MyDynaPDFMBS pdf(Services::get());
        // A failing Open shows at once in CreateNewPDF(). Write, Sync and Rename failures are
        // expected only from CloseFile(), so every call before it must still succeed.
        if (atCreate) {
            QVERIFY(!pdf.CreateNewPDF(file));
        } else {
            QVERIFY(pdf.CreateNewPDF(file));
            QVERIFY(pdf.Append());
            QVERIFY(drawPages(*pdf.PageGraphics(), 2));
            QVERIFY(pdf.EndPage());
            QVERIFY(!pdf.CloseFile());
        }
        QVERIFY(!pdf.errorString().isEmpty());
        if (!reason.isEmpty())
            QVERIFY2(pdf.errorString().startsWith(reason), qPrintable(pdf.errorString()));
        QCOMPARE(readFile(file), QByteArray("older"));
        QCOMPARE(folder.entryList(QDir::Files), QStringList{"Rehome list.pdf"});
    }

    void aMissingFolderIsNamed() {
        MyDynaPDFMBS pdf(Services::get());
        QVERIFY(!pdf.CreateNewPDF(path(QStringLiteral("no/such/folder/x.pdf"))));
        QVERIFY(pdf.errorString().startsWith(Strings::kError_WriteNoFolder()));
        // After a failed create there is nothing to draw on, and the later calls answer false
        // instead of going on.
        QVERIFY(pdf.PageGraphics() == nullptr);
        QVERIFY(!pdf.Append());
        QVERIFY(!pdf.CloseFile());
    }

    // The writer's errors and warnings: logged, asked about, answered.
    void errorsAndWarnings_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ignoring");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        // 0 lets the writer go on, -1 stops it.
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("ignoringAfter");
        const int warning = MyDynaPDFMBS::kWarningFlag;
        QTest::newRow("error, Continue")
            << 0 << false << int(Services::Action) << true << 0 << false;
        QTest::newRow("error, Cancel")
            << 4 << false << int(Services::Cancel) << true << -1 << false;
        // Ignoring covers warnings only: an error is still asked about, and the setting stays on.
        QTest::newRow("error while ignoring warnings")
            << 0 << true << int(Services::Action) << true << 0 << true;
        QTest::newRow("warning, Continue")
            << warning << false << int(Services::Action) << true << 0 << false;
        QTest::newRow("warning, Ignore warnings")
            << warning << false << int(Services::Alternate) << true << 0 << true;
        QTest::newRow("warning, Cancel")
            << warning << false << int(Services::Cancel) << true << -1 << false;
        // The warning flag has to be found as one bit among others, so comparing the whole type
        // with it would fail here.
        QTest::newRow("warning among other flags") << (warning | 0x10 | 0x4000000) << false
                                                   << int(Services::Cancel) << true << -1 << false;
        // Cancel would give -1 if the question were asked, so the result 0 shows that the answer
        // was not used.
        QTest::newRow("warning while ignoring")
            << warning << true << int(Services::Cancel) << false << 0 << true;
        QTest::newRow("dialog closed otherwise")
            << 0 << false << int(Services::None) << true << 0 << false;
    }
    void errorsAndWarnings() {
        QFETCH(int, type);
        QFETCH(bool, ignoring);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, result);
        QFETCH(bool, ignoringAfter);
        FakeServices services;
        services.answers = {answer};
        MyDynaPDFMBS pdf(Services::get());
        pdf.IgnoreWarnings = ignoring;
        // Must be announced before the call. Qt Test fails the test if the message doesn't come,
        // so this also proves that an ignored warning is still logged.
        QTest::ignoreMessage(QtWarningMsg, "42: Font not found");
        QCOMPARE(pdf.Event_Error(42, QStringLiteral("Font not found"), type), result);
        QCOMPARE(pdf.IgnoreWarnings, ignoringAfter);
        QCOMPARE(services.alerts.size(), asked ? 1 : 0);
        // Without an alert the list is empty, and first() below needs an entry.
        if (!asked)
            return;
        const FakeServices::Alert& alert = services.alerts.first();
        const bool warning = MyDynaPDFMBS::isWarning(type);
        QCOMPARE(alert.icon, Services::Icon::Caution);
        QCOMPARE(alert.text, warning ? Strings::kPDF_Warning() : Strings::kPDF_Error());
        QCOMPARE(alert.explanation, QStringLiteral("42: Font not found"));
        // The third button is empty for an error, since only warnings can be ignored from then on.
        QCOMPARE(alert.buttons,
                 QStringList({Strings::kPDF_Continue(), Strings::kCancel(),
                              warning ? Strings::kPDF_IgnoreWarnings() : QString()}));
    }

    // Each document asks anew; an empty message leaves the text ending in ": ".
    void eachDocumentAsksAnew() {
        FakeServices services;
        services.answers = {Services::Alternate};
        const int warning = MyDynaPDFMBS::kWarningFlag;
        // Each announcement covers one message, hence one for each of the three calls below.
        QTest::ignoreMessage(QtWarningMsg, "7: ");
        QTest::ignoreMessage(QtWarningMsg, "7: ");
        QTest::ignoreMessage(QtWarningMsg, "7: ");
        MyDynaPDFMBS first(Services::get());
        QCOMPARE(first.Event_Error(7, {}, warning), 0);
        QCOMPARE(first.Event_Error(7, {}, warning), 0); // ignored now
        // A new document starts with IgnoreWarnings off although the first one turned it on, so
        // the alerts come to 1 + 0 + 1 = 2.
        MyDynaPDFMBS second(Services::get());
        QCOMPARE(second.Event_Error(7, {}, warning), 0);
        QCOMPARE(services.alerts.size(), 2);
        QCOMPARE(services.alerts.first().explanation, QStringLiteral("7: "));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestPdfDocument)
#include "tst_pdf_document.moc"
