// Pictures of what the reports show the user, for a person to look at (in
// German with LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8): the print dialog, the
// PDF writer's question about an error and a warning, and the messages for
// nothing to print, a PDF that could not be written, a printout that failed
// (on its way to the printer, refused by the printer before it had a job,
// the print service not reached) and a PDF without a viewer. Only with PAWTRAIL_SCREENSHOTS naming
// a folder; the behaviour is tested in tst_report_commands and tst_pdf_document.

#include "ListData.h"
#include "RecordingDialogs.h"
#include "Screenshots.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "base/SafeFiles.h"
#include "db/PetFilterQuery.h"
#include "dialogs/ReportPrinter.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/widgets/ReportCommands.h"
#include "text/Catalogue.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>

class TestReportScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    // Runs `show` (which opens a modal window and waits), grabs the window
    // as `name` and closes it.
    void capture(const QString& name, const std::function<void()>& show) {
        bool grabbed = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || grabbed)
                return;
            QTest::qWait(300);
            grabbed = window->grab().save(m_shots.file(name));
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
                    cancel->click();
                else
                    box->buttons().last()->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
                dialog->reject();
            }
        });
        poll.start(100);
        show();
        poll.stop();
        QVERIFY2(grabbed, qPrintable(name));
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void windows() {
        TestHome home;
        RecordingDialogs dialogs;
        QVERIFY(app()->Event_Open());
        ListData::pet(app()->DB(), {{QStringLiteral("name"), QStringLiteral("Rex")},
                                    {QStringLiteral("intake_day"), QStringLiteral("2024-03-07")}});

        capture(QStringLiteral("report_print_dialog"), [] {
            QPrinter printer(QPrinter::HighResolution);
            PrintDialogs::get().print(printer);
        });
        capture(QStringLiteral("report_pdf_warning"), [] {
            MyDynaPDFMBS pdf(Services::get());
            pdf.Event_Error(-64, QStringLiteral("The font \"System\" has no glyph for U+2603."),
                            MyDynaPDFMBS::kWarningFlag);
        });
        capture(QStringLiteral("report_pdf_error"), [] {
            MyDynaPDFMBS pdf(Services::get());
            pdf.Event_Error(-3, QStringLiteral("Out of memory."), 0);
        });
        capture(QStringLiteral("report_nothing_to_print"),
                [] { ReportPrinter::nothingToPrint(Services::get()); });
        capture(QStringLiteral("report_pdf_not_written"), [] {
            SafeFiles::AtomicFile::setFaultHook(
                [](SafeFiles::AtomicFile::Step step, const QString&) {
                    return step == SafeFiles::AtomicFile::Step::Write ? ENOSPC : 0;
                });
            ReportCommands::Intake(*app(), ReportCommands::Output::Pdf);
            SafeFiles::AtomicFile::setFaultHook({});
        });
        capture(QStringLiteral("report_print_failed"), [] {
            Services::get().message(
                Strings::kReport_PrintFailed(),
                Strings::kReport_ReadFailed().arg(QStringLiteral("disk I/O error")) +
                    QStringLiteral("\n\n") + Strings::kReport_PrintCancelled(),
                Services::Icon::Stop);
        });
        capture(QStringLiteral("report_print_refused"), [] {
            Services::get().message(
                Strings::kReport_PrintFailed(),
                QStringLiteral("Destination \"office\" is not accepting jobs.\n\n") +
                    Strings::kReport_NothingPrinted(),
                Services::Icon::Stop);
        });
        capture(QStringLiteral("report_print_service_gone"), [] {
            Services::get().message(
                Strings::kReport_PrintFailed(),
                Strings::kReport_ServiceUnreachable().arg(QStringLiteral("/run/cups/cups.sock")) +
                    QStringLiteral("\n\n") + Strings::kReport_NothingPrinted(),
                Services::Icon::Stop);
        });
        capture(QStringLiteral("report_pdf_no_viewer"), [] {
            Services::get().message(Strings::kPDF_NotOpened().arg(
                QDir::toNativeSeparators(ReportCommands::pdfPath(Strings::kMenu_PetPrintList()))));
        });

        app()->DB().close();
        app()->ReleaseDataFolder();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestReportScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_screens.moc"
