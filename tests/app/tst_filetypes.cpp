// The five file types: their data, the filters they give file dialogs, and
// which dropped files each of them takes.

#include "app/FileTypes.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Just enough of each format for the system's MIME database to know it by its
// content.
QByteArray contentOf(const QString& kind) {
    if (kind == QLatin1String("jpeg"))
        return QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000") + QByteArray(64, 0);
    if (kind == QLatin1String("png"))
        return QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(64, 0);
    if (kind == QLatin1String("pdf"))
        return "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n";
    // Every other kind ends here, "text" included, so a kind that is not spelled as above also
    // yields text. covers() deals with "folder" and "none" itself and does not pass them in.
    return "Name;Genre\nRex;Dog\nMimi;Cat\n";
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a partner named
// _data runs once for each row the partner adds. The rows refer to types by name, which
// FileTypes::byName() turns into a record, so a broken lookup shows up in several tests at once.
class TestFileTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row for each record. The extensions are a single string, dots included, joined by
    // semicolons; table() compares it whole, so the order counts as well: ".jpg;.jpeg" would not
    // equal ".jpeg;.jpg".
    void table_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("macType");
        QTest::addColumn<QString>("uti");
        QTest::addColumn<QString>("conformsTo");

        QTest::newRow("text") << "text/plain"
                              << ".csv;.text;.txt"
                              << "TEXT"
                              << "public.text" << QString();
        QTest::newRow("any") << "special/any" << QString() << "????" << QString() << QString();
        // The trailing space in "PDF " belongs to the value: without it the size would be 3, and
        // table() asks for 4.
        QTest::newRow("pdf") << "application/pdf"
                             << ".pdf"
                             << "PDF "
                             << "com.adobe.pdf" << QString();
        QTest::newRow("jpeg") << "image/jpeg"
                              << ".jfif;.jpe;.jpeg;.jpg"
                              << "JPEG"
                              << "public.jpeg"
                              << "public.image";
        QTest::newRow("png") << "image/png"
                             << ".png"
                             << "PNGf"
                             << "public.png"
                             << "public.image";
    }

    void table() {
        QFETCH(QString, name);
        QFETCH(QString, extensions);
        QFETCH(QString, macType);
        QFETCH(QString, uti);
        QFETCH(QString, conformsTo);

        const FileType* type = FileTypes::byName(name);
        // QVERIFY leaves the slot when it fails, so the lines below never follow a null pointer.
        QVERIFY(type);
        QCOMPARE(type->Name, name);
        QCOMPARE(type->toString(), name);
        QCOMPARE(type->Extensions, extensions);
        QCOMPARE(type->MacType, macType);
        QCOMPARE(type->MacType.size(), 4);
        QCOMPARE(type->UTI, uti);
        QCOMPARE(type->ConformsTo, conformsTo);
        QVERIFY(type->MacCreator.isEmpty());
        QVERIFY(type->MimeType.isEmpty());
        QVERIFY(type->Imported);
    }

    // Each accessor answers the one shared record, in the order of the table.
    void accessorsAnswerTheSharedRecords() {
        // Initialising twice must leave the records as they are: if the second call added them
        // again, the size below would be 10 and not 5.
        FileTypes::_Initialize();
        FileTypes::_Initialize();
        // The accessors return references, so these are the addresses of the records themselves.
        // Their order has to match that of all(), because the loop pairs both lists by index.
        const QList<const FileType*> accessors{&FileTypes::TextPlain(), &FileTypes::Any(),
                                               &FileTypes::Pdf(), &FileTypes::Jpeg(),
                                               &FileTypes::Png()};
        const QList<FileType>& all = FileTypes::all();
        // Checked before the loop, which uses one index for both lists: with a sixth record in
        // all(), accessors.at(5) would be out of range.
        QCOMPARE(all.size(), 5);
        for (int i = 0; i < all.size(); ++i) {
            // Compares addresses, not contents: a copy with equal fields would fail. The next line
            // asks the same of byName(), so all three ways must lead to one object.
            QCOMPARE(accessors.at(i), &all.at(i));
            QCOMPARE(FileTypes::byName(all.at(i).Name), accessors.at(i));
        }
        QCOMPARE(FileTypes::Pdf().MacType, QStringLiteral("PDF "));
        QVERIFY(FileTypes::Any().Extensions.isEmpty());
        QVERIFY(FileTypes::Any().UTI.isEmpty());
        QVERIFY(FileTypes::Any().extensionList().isEmpty());
        QCOMPARE(FileTypes::Jpeg().extensionList(),
                 QStringList({QStringLiteral("jfif"), QStringLiteral("jpe"), QStringLiteral("jpeg"),
                              QStringLiteral("jpg")}));
    }

    void byName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::newRow("jpeg") << "image/jpeg"
                              << "image/jpeg";
        QTest::newRow("case") << "Image/PNG"
                              << "image/png";
        QTest::newRow("any") << "special/any"
                             << "special/any";
        QTest::newRow("gif") << "image/gif" << QString();
        QTest::newRow("extension is no name") << ".pdf" << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void byName() {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const FileType* type = FileTypes::byName(name);
        // A missing record counts as an empty string, which lets one comparison serve both
        // outcomes. The name compared is the record's own, not the one searched for: "Image/PNG"
        // has to come back as "image/png".
        QCOMPARE(type ? type->Name : QString(), found);
    }

    void nameFilter_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("filter");
        QTest::newRow("pdf") << QStringList{"application/pdf"} << "PDF (*.pdf)";
        QTest::newRow("jpeg") << QStringList{"image/jpeg"} << "JPEG (*.jfif *.jpe *.jpeg *.jpg)";
        QTest::newRow("png") << QStringList{"image/png"} << "PNG (*.png)";
        QTest::newRow("text") << QStringList{"text/plain"} << "Text (*.csv *.text *.txt)";
        QTest::newRow("any") << QStringList{"special/any"} << "All files (*)";
        // Several types give one entry that joins all labels and patterns, followed by an entry
        // for each type. The entries are separated by ";;", which is how Qt's file dialogs tell
        // filters apart.
        QTest::newRow("pictures")
            << QStringList{"image/jpeg", "image/png"}
            << "JPEG, PNG (*.jfif *.jpe *.jpeg *.jpg *.png);;JPEG (*.jfif *.jpe *.jpeg *.jpg);;"
               "PNG (*.png)";
        // Three names, one filter: image/gif has no record, and "APPLICATION/PDF" is the same
        // record as the name before it. With one type left there is no joined entry either.
        QTest::newRow("unknown and repeated names left out")
            << QStringList{"image/gif", "application/pdf", "APPLICATION/PDF"} << "PDF (*.pdf)";
        QTest::newRow("none") << QStringList{} << QString();
    }

    void nameFilter() {
        QFETCH(QStringList, names);
        QFETCH(QString, filter);
        QCOMPARE(FileTypes::nameFilter(names), filter);
        // For a single type the record's own nameFilter() must agree with the static one. The
        // pointer is used unchecked, so a row with exactly one name has to name a known type.
        if (names.size() == 1)
            QCOMPARE(FileTypes::byName(names.first())->nameFilter(), filter);
    }

    // The words of a file dialog's filter follow the interface language.
    void nameFilterInGerman() {
        // The language set here outlasts this slot. Both filters are therefore fetched while
        // German is set, and English is back before the first QCOMPARE, which leaves the slot on
        // failure and would otherwise hand German to the tests that follow.
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        const QString any = FileTypes::Any().nameFilter();
        const QString text = FileTypes::byName(QStringLiteral("text/plain"))->nameFilter();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QCOMPARE(any, QStringLiteral("Alle Dateien (*)"));
        QCOMPARE(text, QStringLiteral("Text (*.csv *.text *.txt)"));
    }

    // Which files a type takes: by extension (any case), by content when the
    // name does not tell, and by a MIME type handed in with the drop.
    void covers_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");    // created in a temporary folder
        QTest::addColumn<QString>("content"); // jpeg, png, pdf, text, folder, none
        QTest::addColumn<QString>("mime");    // handed in; empty: looked up
        QTest::addColumn<bool>("covered");

        QTest::newRow("jpeg .jpg") << "image/jpeg"
                                   << "rex.jpg"
                                   << "jpeg" << QString() << true;
        QTest::newRow("jpeg .JPG") << "image/jpeg"
                                   << "REX.JPG"
                                   << "jpeg" << QString() << true;
        QTest::newRow("jpeg .jpeg") << "image/jpeg"
                                    << "rex.jpeg"
                                    << "jpeg" << QString() << true;
        QTest::newRow("jpeg .jpe") << "image/jpeg"
                                   << "rex.jpe"
                                   << "jpeg" << QString() << true;
        QTest::newRow("jpeg .jfif") << "image/jpeg"
                                    << "rex.jfif"
                                    << "jpeg" << QString() << true;
        QTest::newRow("jpeg by content") << "image/jpeg"
                                         << "rex"
                                         << "jpeg" << QString() << true;
        QTest::newRow("jpeg refuses png") << "image/jpeg"
                                          << "rex.png"
                                          << "png" << QString() << false;
        QTest::newRow("jpeg refuses png content") << "image/jpeg"
                                                  << "rex"
                                                  << "png" << QString() << false;
        QTest::newRow("only the last extension counts") << "image/jpeg"
                                                        << "rex.jpg.txt"
                                                        << "text" << QString() << false;
        // No file is created, so there is no content to look at and no extension in the name: the
        // answer rests on the MIME type handed in.
        QTest::newRow("jpeg named by the drop") << "image/jpeg"
                                                << "dropped"
                                                << "none"
                                                << "image/jpeg" << true;
        QTest::newRow("png .png") << "image/png"
                                  << "logo.png"
                                  << "png" << QString() << true;
        QTest::newRow("png by content") << "image/png"
                                        << "logo"
                                        << "png" << QString() << true;
        QTest::newRow("png named by the drop") << "image/png"
                                               << "dropped"
                                               << "none"
                                               << "image/png" << true;
        QTest::newRow("png refuses jpeg") << "image/png"
                                          << "rex.jpg"
                                          << "jpeg" << QString() << false;
        // The extension alone would match, so this row shows that a folder is turned away in spite
        // of its name.
        QTest::newRow("png refuses a folder named like one") << "image/png"
                                                             << "album.png"
                                                             << "folder" << QString() << false;
        QTest::newRow("pdf .PDF") << "application/pdf"
                                  << "Report.PDF"
                                  << "pdf" << QString() << true;
        QTest::newRow("pdf by content") << "application/pdf"
                                        << "report"
                                        << "pdf" << QString() << true;
        QTest::newRow("pdf refuses text") << "application/pdf"
                                          << "report.txt"
                                          << "text" << QString() << false;
        QTest::newRow("text .csv") << "text/plain"
                                   << "animals.csv"
                                   << "text" << QString() << true;
        QTest::newRow("text .text") << "text/plain"
                                    << "notes.text"
                                    << "text" << QString() << true;
        QTest::newRow("text without extension") << "text/plain"
                                                << "README"
                                                << "text" << QString() << true;
        // The MIME database lists text/csv as a kind of text/plain, so a match by inheritance has
        // to count, not just an equal name.
        QTest::newRow("text takes what is text underneath") << "text/plain"
                                                            << "dropped"
                                                            << "none"
                                                            << "text/csv" << true;
        QTest::newRow("text refuses pictures") << "text/plain"
                                               << "rex.jpg"
                                               << "jpeg" << QString() << false;
        QTest::newRow("any: a picture") << "special/any"
                                        << "rex.jpg"
                                        << "jpeg" << QString() << true;
        QTest::newRow("any: unknown extension") << "special/any"
                                                << "scan.xyz"
                                                << "text" << QString() << true;
        QTest::newRow("any: no extension") << "special/any"
                                           << "blob"
                                           << "png" << QString() << true;
        // Even the type without extensions, which takes the three files above, stops at folders.
        QTest::newRow("any: not a folder") << "special/any"
                                           << "attachments"
                                           << "folder" << QString() << false;
    }

    // Builds what the row describes in a folder of its own, then asks the type about the full
    // path. The temporary folder is new for each row and goes away with dir, so rows may reuse
    // names such as "rex.jpg" without seeing each other's files.
    void covers() {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(QString, content);
        QFETCH(QString, mime);
        QFETCH(bool, covered);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(file);
        if (content == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(file));
        } else if (content != QLatin1String("none")) {
            // The file closes when out leaves this block, so its bytes are written out before
            // covers() looks at them.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(contentOf(content));
        }

        const FileType* fileType = FileTypes::byName(type);
        QVERIFY(fileType);
        if (mime.isEmpty()) {
            QCOMPARE(fileType->covers(path), covered);
        } else {
            const QMimeType mimeType = QMimeDatabase().mimeTypeForName(mime);
            // mimeTypeForName() returns an invalid type for a name it does not know. Stopping here
            // keeps a system without that entry from looking like a wrong answer of covers().
            QVERIFY(mimeType.isValid());
            QCOMPARE(fileType->covers(path, mimeType), covered);
        }
    }

    // Both overloads must refuse, the second even with a MIME type looked up by the type's own
    // name. The loop includes the type for any file, which has no extensions that could rule a
    // path out.
    void nothingCoversAnEmptyPath() {
        for (const FileType& type : FileTypes::all()) {
            QVERIFY(!type.covers(QString()));
            QVERIFY(!type.covers(QString(), QMimeDatabase().mimeTypeForName(type.Name)));
        }
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
