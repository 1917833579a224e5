// The PDF files of a folder as the PDF files page lists them: which names
// count, what a size reads as in English and German, and the numbers the
// size texts sort by.

#include "pdf/PdfFileList.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// QtTest pairs a slot with the _data function of the same name, so names() and sizes() run once
// for each row of their tables. The other slots build their own input.
class TestPdfFileList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("upper case") << "Report.PDF" << true;
        QTest::newRow("lower case") << "report.pdf" << true;
        QTest::newRow("mixed") << "Pet list.Pdf" << true;
        QTest::newRow("another extension after it") << "report.pdf.txt" << false;
        // A test for the letters alone would take this name and "reportpdf"; the dot before them
        // has to be there.
        QTest::newRow("the bare word") << "pdf" << false;
        QTest::newRow("no dot") << "reportpdf" << false;
    }
    void names() {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QCOMPARE(PdfFileList::isPdfName(name), listed);
    }

    void listsTheFolderItselfOnly() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        auto write = [&](const QString& name, qint64 bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'x'));
        };
        // These two names differ only in case, so the test needs a file system that tells them
        // apart. Otherwise the second write would empty the first file.
        write(QStringLiteral("Report.PDF"), 1536);
        write(QStringLiteral("report.pdf"), 0);
        write(QStringLiteral("report.pdf.txt"), 10);
        write(QStringLiteral("pdf"), 10);
        // QFile creates no folders, so inner has to exist before the write into it.
        QVERIFY(dir.mkpath(QStringLiteral("inner")));
        write(QStringLiteral("inner/deeper.pdf"), 10);
        QVERIFY(dir.mkpath(QStringLiteral("folder.pdf"))); // a folder, not a file

        // A set leaves the order of the entries out of the comparison.
        QSet<QString> names;
        for (const PdfFileList::Entry& entry : PdfFileList::list(folder.path())) {
            names.insert(entry.name);
            QVERIFY(entry.created.isValid());
            QCOMPARE(entry.size, entry.name == QLatin1String("Report.PDF") ? 1536 : 0);
        }
        // Equality also proves what is left out: the .txt name, the bare "pdf", the file one level
        // down and the folder named like a PDF.
        QCOMPARE(names,
                 (QSet<QString>{QStringLiteral("Report.PDF"), QStringLiteral("report.pdf")}));
        QVERIFY(PdfFileList::list(dir.filePath(QStringLiteral("missing"))).empty());
    }

    void sizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // The casts give the values the column's type, which QtTest checks. A kB is 1024 bytes
        // here, so 1536 reads as 1.50.
        QTest::newRow("empty") << qint64(0) << "0.00 kB"
                               << "0,00 kB";
        QTest::newRow("one and a half") << qint64(1536) << "1.50 kB"
                                        << "1,50 kB";
        QTest::newRow("a megabyte") << qint64(1048576) << "1,024.00 kB"
                                    << "1.024,00 kB";
        QTest::newRow("large") << qint64(1536) * 1024 * 1024 << "1,572,864.00 kB"
                               << "1.572.864,00 kB";
    }
    void sizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Fixed locales keep the expected separators independent of the machine's settings.
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QCOMPARE(PdfFileList::sizeText(bytes, en), english);
        QCOMPARE(PdfFileList::sizeText(bytes, de), german);
        // The texts read back as the same number in their own locale.
        QCOMPARE(PdfFileList::sizeValue(english, en), bytes / 1024.0);
        // The value counts kB, not bytes: 1536 gives 1.5.
        QCOMPARE(PdfFileList::sizeValue(german, de), bytes / 1024.0);
    }

    void sizesOrderByNumber() {
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        // As plain text "10.00 kB" would come before "2.00 kB", and "1,000.00 kB" before "999.00
        // kB".
        QVERIFY(PdfFileList::sizeValue("2.00 kB", en) < PdfFileList::sizeValue("10.00 kB", en));
        QVERIFY(PdfFileList::sizeValue("999.00 kB", en) <
                PdfFileList::sizeValue("1,000.00 kB", en));
        // Text that holds no number counts as 0.
        QCOMPARE(PdfFileList::sizeValue("nonsense", en), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestPdfFileList)
#include "tst_pdf_file_list.moc"
