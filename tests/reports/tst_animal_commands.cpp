// The ten commands of the animal shown in the main window (Pets > Print and
// Pets > PDF: data sheet, treatments, medications, tests, diary) as the user
// meets them: no animal shown, an animal not saved yet, an animal without
// rows of a kind, the print dialog, the five PDFs of one animal side by side
// in either language, names that are no safe file names, a file that cannot
// be written, and the menu items' enabling.

#include "FakePrintDialogs.h"
#include "FakeServices.h"
#include "ListData.h"
#include "PdfText.h"
#include "RecordingDialogs.h"
#include "StartedProgram.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "base/SafeFiles.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/ReportsStrings.h"
#include "text/strings/UsersStrings.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <cerrno>

namespace {

struct Program : StartedProgram {
    RecordingDialogs dialogs;
    FakePrintDialogs printer;

    Program() {
        services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
        printer.output = QDir(home.path()).filePath(QStringLiteral("printed.pdf"));
    }
    ~Program() {
        SafeFiles::AtomicFile::setFaultHook({});
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
    // Every file and folder below Documents, relative to it.
    QStringList documentsTree() const {
        QStringList entries;
        QDirIterator it(documents(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(QDir(documents()).relativeFilePath(it.next()));
        entries.sort();
        return entries;
    }
    bool run(const QString& action) { return runCommand(action); }

    // An animal with one row of each kind (or none of `without`).
    QString animal(const QString& name, const QString& without = QString()) {
        const QString pet = ListData::pet(db(), {{QStringLiteral("name"), name},
                                                 {QStringLiteral("genre"), QStringLiteral("Dog")}});
        const QVariantMap owned{{QStringLiteral("pet_GUID"), pet},
                                {QStringLiteral("date"), QStringLiteral("2024-02-01")}};
        for (const char* table : {"treatment", "test", "diary"})
            if (without != QLatin1String(table))
                ListData::insert(db(), QString::fromLatin1(table), owned);
        if (without != QLatin1String("medication"))
            medication(pet);
        return pet;
    }
    void medication(const QString& pet) {
        ListData::insert(db(), QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("medication"), QStringLiteral("Drops")},
                          {QStringLiteral("date_start"), QStringLiteral("2024-02-01")},
                          {QStringLiteral("date_end"), QStringLiteral("2067-08-16")}});
    }
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Kind {
    const char* report; // Data, Treatment …
    const char* table;  // the rows it prints
    QString (*title)(const QString&);
};
const Kind kKinds[] = {
    {"Data", "treatment", Strings::kMenu_PetPrintData},
    {"Treatment", "treatment", Strings::kMenu_PetPrintTreatment},
    {"Medic", "medication", Strings::kMenu_PetPrintMedic},
    {"Test", "test", Strings::kMenu_PetPrintTest},
    {"Diary", "diary", Strings::kMenu_PetPrintDiary},
};

QStringList allItems() {
    QStringList items;
    for (const Kind& kind : kKinds) {
        items.append(QStringLiteral("PetPrint") + QLatin1String(kind.report));
        items.append(QStringLiteral("PetPDF") + QLatin1String(kind.report));
    }
    return items;
}

void commandColumns() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("title");
}

void addCommands() {
    for (const Kind& kind : kKinds)
        for (bool pdf : {false, true})
            QTest::addRow("%s%s", pdf ? "PetPDF" : "PetPrint", kind.report)
                << QString::fromLatin1(kind.report) << pdf << kind.title(QStringLiteral("en"));
}

} // namespace

class TestAnimalCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without an animal shown (or without the main window) a command answers
    // false and leaves no trace.
    void noAnimalShown_data() { commandColumns(), addCommands(); }
    void noAnimalShown() {
        QFETCH(QString, report);
        QFETCH(bool, pdf);
        Program program;
        program.animal(QStringLiteral("Rex"));
        const QString item = (pdf ? QStringLiteral("PetPDF") : QStringLiteral("PetPrint")) + report;
        QVERIFY(!program.run(item));
        MainWindow window{app()->windowServices()};
        QVERIFY(!program.run(item));
        QCOMPARE(program.services.beeps, 0);
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(program.printer.printDialogs, 0);
        QVERIFY(program.services.launched.isEmpty());
        QVERIFY(program.documentsTree().isEmpty());
    }

    // A new animal has its GUID but no stored record: every command says
    // there is nothing to print, except the medications, which are stored
    // under that GUID and print with an empty name ("Pet medication_.pdf").
    void anUnsavedAnimal_data() { commandColumns(), addCommands(); }
    void anUnsavedAnimal() {
        QFETCH(QString, report);
        QFETCH(bool, pdf);
        QFETCH(QString, title);
        Program program;
        MainWindow window{app()->windowServices()};
        window.mCurrentPetGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        program.medication(window.mCurrentPetGUID);
        const QString item = (pdf ? QStringLiteral("PetPDF") : QStringLiteral("PetPrint")) + report;
        QVERIFY(program.run(item));
        if (report != QLatin1String("Medic")) {
            QCOMPARE(program.services.beeps, 1);
            QCOMPARE(program.services.messages, QStringList{Strings::kWarning_PrintEmpty()});
            QCOMPARE(program.printer.printDialogs, 0);
            QVERIFY(program.documentsTree().isEmpty());
            return;
        }
        QCOMPARE(program.services.beeps, 0);
        QVERIFY(program.services.messages.isEmpty());
        if (pdf) {
            QCOMPARE(program.documentsTree(), QStringList{QStringLiteral("Pet medication_.pdf")});
            QCOMPARE(program.services.launched.size(), 1);
        } else {
            QCOMPARE(program.printer.printDialogs, 1);
            QCOMPARE(PdfText::pages(program.printer.output), 1);
        }
    }

    // An animal without rows of one kind: that command says so, the data
    // sheet prints all the same (the record without treatments).
    void anAnimalWithoutRowsOfAKind_data() {
        commandColumns();
        QTest::addColumn<QString>("without");
        for (const Kind& kind : kKinds)
            for (bool pdf : {false, true})
                QTest::addRow("%s%s", pdf ? "PetPDF" : "PetPrint", kind.report)
                    << QString::fromLatin1(kind.report) << pdf << kind.title(QStringLiteral("en"))
                    << QString::fromLatin1(kind.table);
    }
    void anAnimalWithoutRowsOfAKind() {
        QFETCH(QString, report);
        QFETCH(bool, pdf);
        QFETCH(QString, title);
        QFETCH(QString, without);
        Program program;
        MainWindow window{app()->windowServices()};
        window.mCurrentPetGUID = program.animal(QStringLiteral("Rex"), without);
        const QString item = (pdf ? QStringLiteral("PetPDF") : QStringLiteral("PetPrint")) + report;
        QVERIFY(program.run(item));
        const bool prints = report == QLatin1String("Data");
        QCOMPARE(program.services.beeps, prints ? 0 : 1);
        QCOMPARE(program.services.messages.size(), prints ? 0 : 1);
        if (pdf)
            QCOMPARE(program.documentsTree(),
                     prints ? QStringList{title + QStringLiteral("_Rex.pdf")} : QStringList{});
        else
            QCOMPARE(program.printer.printDialogs, prints ? 1 : 0);
    }

    // Printing: the print dialog at 300 dpi, the pages on the chosen
    // printer; Cancel prints nothing and says nothing.
    void printing_data() {
        QTest::addColumn<QString>("report");
        for (const Kind& kind : kKinds)
            QTest::newRow(kind.report) << QString::fromLatin1(kind.report);
    }
    void printing() {
        QFETCH(QString, report);
        Program program;
        MainWindow window{app()->windowServices()};
        window.mCurrentPetGUID = program.animal(QStringLiteral("Rex"));
        program.printer.answers = {false};
        QVERIFY(program.run(QStringLiteral("PetPrint") + report));
        QVERIFY(!QFile::exists(program.printer.output));
        QVERIFY(program.run(QStringLiteral("PetPrint") + report));
        QCOMPARE(program.printer.resolutions, (QList<int>{300, 300}));
        QCOMPARE(PdfText::pages(program.printer.output), 1);
        QVERIFY(PdfText::page(program.printer.output, 1).contains(QStringLiteral("Rex")));
        QVERIFY(program.services.messages.isEmpty());
        QCOMPARE(program.services.beeps, 0);
        QVERIFY(program.documentsTree().isEmpty());
    }

    // The five PDFs of one animal stand side by side, named after the menu
    // texts of the interface language; each is opened once, a rerun
    // replaces it.
    void fivePdfsSideBySide_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
    }
    void fivePdfsSideBySide() {
        QFETCH(QString, language);
        Program program;
        Catalogue::setInterfaceLanguage(language);
        MainWindow window{app()->windowServices()};
        window.mCurrentPetGUID = program.animal(QStringLiteral("Rex"));
        program.animal(QStringLiteral("Other"));
        QStringList expected;
        for (const Kind& kind : kKinds) {
            QVERIFY(program.run(QStringLiteral("PetPDF") + QLatin1String(kind.report)));
            expected.append(kind.title(language) + QStringLiteral("_Rex.pdf"));
        }
        expected.sort();
        QCOMPARE(program.documentsTree(), expected);
        QCOMPARE(program.services.launched.size(), 5);
        for (const QString& name : expected)
            QVERIFY2(PdfText::pages(QDir(documents()).filePath(name)) == 1, qPrintable(name));
        QVERIFY(program.run(QStringLiteral("PetPDFDiary")));
        QCOMPARE(program.documentsTree(), expected);
    }

    // A name that is no safe file name gives exactly one file, directly in
    // Documents, and that file is the one opened.
    void namesThatAreNoFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "Rex/Max";
        QTest::newRow("parent") << "../x";
        QTest::newRow("colon") << "a:b";
        QTest::newRow("tab") << "Rex\tMax";
        QTest::newRow("hidden") << ".hidden";
        QTest::newRow("300 characters") << QString(300, QLatin1Char('R'));
    }
    void namesThatAreNoFileNames() {
        QFETCH(QString, name);
        Program program;
        MainWindow window{app()->windowServices()};
        window.mCurrentPetGUID = program.animal(name);
        const QString outside = QDir(documents()).filePath(QStringLiteral("../x.pdf"));
        QVERIFY(program.run(QStringLiteral("PetPDFData")));
        const QStringList tree = program.documentsTree();
        QCOMPARE(tree.size(), 1);
        const QString file = tree.first();
        QVERIFY2(!file.contains(QLatin1Char('/')) && !file.startsWith(QLatin1Char('.')),
                 qPrintable(file));
        QVERIFY(!file.contains(QLatin1Char('\t')));
        QVERIFY(file.startsWith(QStringLiteral("Pet data_")));
        QVERIFY(file.endsWith(QStringLiteral(".pdf")));
        QVERIFY(file.toUtf8().size() <= 255);
        QVERIFY(!QFile::exists(outside));
        QCOMPARE(program.services.launched,
                 QList<QUrl>{QUrl::fromLocalFile(QDir(documents()).filePath(file))});
    }

    // A file that cannot be written: false, a message naming the file and
    // the reason, the older file kept, nothing opened.
    void aFileThatCannotBeWritten() {
        Program program;
        MainWindow window{app()->windowServices()};
        window.mCurrentPetGUID = program.animal(QStringLiteral("Rex"));
        const QString file = QDir(documents()).filePath(QStringLiteral("Pet diary_Rex.pdf"));
        QDir().mkpath(documents());
        {
            QFile older(file);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        SafeFiles::AtomicFile::setFaultHook([](SafeFiles::AtomicFile::Step step, const QString&) {
            return step == SafeFiles::AtomicFile::Step::Open ? EACCES : 0;
        });
        QVERIFY(!program.run(QStringLiteral("PetPDFDiary")));
        QCOMPARE(readFile(file), QByteArray("older"));
        QVERIFY(program.services.launched.isEmpty());
        QCOMPARE(program.services.messages,
                 QStringList{Strings::kPDF_WriteFailed().arg(QDir::toNativeSeparators(file))});
        QVERIFY(
            program.services.explanations.first().startsWith(Strings::kError_WriteNoPermission()));
    }

    // The ten items are served by the program; the main window disables them
    // while no animal is shown.
    void menuItems() {
        Program program;
        MainWindow window{app()->windowServices()};
        MainMenuBar& bar = MainMenuBar::instance();
        bar.EnableMenuItems();
        for (const QString& name : allItems())
            QVERIFY2(bar.item(name)->isEnabled(), qPrintable(name));
        window.Event_EnableMenuItems();
        for (const QString& name : allItems())
            QVERIFY2(!bar.item(name)->isEnabled(), qPrintable(name));
        window.mCurrentPetGUID = program.animal(QStringLiteral("Rex"));
        bar.EnableMenuItems();
        window.Event_EnableMenuItems();
        for (const QString& name : allItems())
            QVERIFY2(bar.item(name)->isEnabled(), qPrintable(name));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestAnimalCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_animal_commands.moc"
