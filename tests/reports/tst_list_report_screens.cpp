// Pictures of the intake list of a full shelter for a person to look at:
// the top of pages 2 and 3 (the page header and the first rows below it),
// where a row once printed the number and date of the row before. From the
// fixture database in German (seed 41) and in English (seed 42). Only with
// PAWTRAIL_SCREENSHOTS naming a folder; the rows are compared with their
// data in tst_list_report_rows.

#include "ListData.h"
#include "PdfText.h"
#include "ReportPdf.h"
#include "ReportsByName.h"
#include "Screenshots.h"
#include "ShelterFixture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TestListReportScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    void intakeListPageTops_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << QStringLiteral("de");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void intakeListPageTops() {
        QFETCH(QString, language);
        ListHome home(language);
        QLocale::setDefault(QLocale(language == QLatin1String("de") ? QStringLiteral("de_DE")
                                                                    : QStringLiteral("en_US")));
        home.services.fixedNow = QDateTime(ShelterFixture::today(), QTime(9, 30));
        home.core.mAddress =
            QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
        ShelterFixture::fill(home.db(), language);
        NamedReport made = reportByName(QStringLiteral("IntakeReport"), home.db(), QString(),
                                        ShelterFixture::today());
        const QString pdf = m_dir.filePath(QStringLiteral("intake_%1.pdf").arg(language));
        QVERIFY(made.run([&](Report& r, ReportRows& rows) { return writePdf(r, rows, pdf); }));
        QVERIFY(PdfText::pages(pdf) >= 3);
        const int dpi = 150;
        for (int page = 2; page <= 3; ++page) {
            const QString name = QStringLiteral("report_intake_page%1_top").arg(page);
            const QString whole = m_dir.filePath(name);
            QVERIFY(PdfText::picture(pdf, page, whole, dpi));
            const QImage picture(whole + QStringLiteral(".png"));
            QVERIFY(!picture.isNull());
            // the page header (25.4 mm) and about ten rows below it
            const int height = qRound(80 / 25.4 * dpi);
            QVERIFY(picture.copy(0, 0, picture.width(), height).save(m_shots.file(name)));
        }
    }
};

QTEST_MAIN(TestListReportScreens)
#include "tst_list_report_screens.moc"
