// Pictures of the PDF files page and of the viewer in fit and 1:1 view, for
// a person to look at (in German with LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8).
// Only with PAWTRAIL_SCREENSHOTS naming a folder; the behaviour is tested in
// tst_pdf_files_page and tst_pdf_viewer.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/pdf/tst_viewer_screens

#include "RecordingDialogs.h"
#include "ReportPdf.h"
#include "Screenshots.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "db/ReportStore.h"
#include "mainwindow/MainWindow.h"
#include "pdf/widgets/PDFViewer.h"
#include "reports/IntakeReport.h"
#include "text/Catalogue.h"

#include "ListData.h"
#include "Patience.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QWindow>

class TestViewerScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    void save(QWidget& window, const QString& name) {
        QTest::qWait(300); // the thumbnails and the busy wheel settle
        QVERIFY(m_shots.save(window, name));
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void pageAndViewer() {
        TestHome home;
        RecordingDialogs dialogs;
        QVERIFY(app()->Event_Open());
        app()->mAddress =
            QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
        for (int i = 0; i < 150; ++i)
            ListData::pet(app()->DB(),
                          {{QStringLiteral("name"), QStringLiteral("Animal %1").arg(i)},
                           {QStringLiteral("petID"), QStringLiteral("A-%1").arg(i)},
                           {QStringLiteral("genre"), QStringLiteral("Dog")},
                           {QStringLiteral("intake_day"),
                            QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate)}});
        const QString documents = SafeFiles::documentsFolder();
        const QString report = QDir(documents).filePath(QStringLiteral("Intake list.pdf"));
        IntakeReport intake(programSource());
        QVERIFY(writePdf(intake, ReportStore(app()->DB()).intakeList(), report));
        for (const char* name : {"Pet list.pdf", "Pet data_Rex_Max.pdf", "People list.PDF"}) {
            QFile file(QDir(documents).filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3000 + 1000 * int(qstrlen(name)), 'x'));
        }

        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_PDF();
        save(window, QStringLiteral("pdf_files_page"));

        PDFViewer* viewer =
            PDFViewer::RunShared(report, {Services::installed(), PrintDialogs::installed(), app()});
        QVERIFY(viewer);
        WAIT_EXPOSED(viewer);
        WAIT_VERIFY(viewer->state().pages.size() >= 3);
        viewer->MoveNext(); // page 1 selected in the list
        save(*viewer, QStringLiteral("viewer_fit"));
        viewer->Out_MouseDown(300, 120);
        viewer->Out->update();
        save(*viewer, QStringLiteral("viewer_one_to_one"));
        // Zoom clicked (back to fit view), then Down twice: page 3, the
        // focus frame still on Zoom.
        QTest::mouseClick(viewer->ZoomButton, Qt::LeftButton);
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Down);
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Down);
        save(*viewer, QStringLiteral("viewer_keys_after_zoom"));
        viewer->close();
        app()->DB().close();
        app()->ReleaseDataFolder();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestViewerScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewer_screens.moc"
