// Every report the program prints, in English and in German, over a shelter
// whose texts are as long as the reports' fields hold (names, a German
// animal number "2025-Katze-0033", the longest long date), written as PDF and
// read back with pdftotext -bbox as a reader would take it in:
//
// - every text a control drew comes out as its own word(s), at its place:
//   two texts drawn without a gap merge into one word, which no control drew;
// - no two words of different controls on one line are closer than 1 mm,
//   and words on different lines do not overlap;
// - titles, dates, names, captions and values print whole (in smaller type
//   where they must, a title on two lines), never ending in "…"; only a
//   list's cells may be cut.
//
// With PAWTRAIL_SCREENSHOTS naming a folder, page 1 of each report is also
// written there as PNG for a person to look at.

#include "ListData.h"
#include "PdfText.h"
#include "Screenshots.h"

#include "db/MedicalStore.h"
#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "db/ReportStore.h"
#include "pdf/MyDynaPDFMBS.h"
#include "reports/DiaryReport.h"
#include "reports/IntakeReport.h"
#include "reports/MedicReport.h"
#include "reports/MedicTodayReport.h"
#include "reports/MedicWeekReport.h"
#include "reports/PeopleListReport.h"
#include "reports/PetDataReport.h"
#include "reports/PetListReport.h"
#include "reports/RehomeReport.h"
#include "reports/TestReport.h"
#include "reports/TreatmentReport.h"

#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

const QString kAddress = QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
// A Thursday in September: the longest long date in both languages.
const QDate kToday(2027, 9, 30);

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// One text as a control drew it: what it was given, what it drew (lines
// joined by "\n"), where (millimetres from the paper's corner) and in what
// size.
struct Printed {
    int page = 0;
    QString control;
    QString given;
    QString drawn;
    QRectF box;
    double size = 0;
    int index = 0;      // which drawing of the run
    bool wraps = false; // the control breaks lines that are too wide (a title may)
    ReportFit fit = ReportFit::Shrink;
    double own = 0;    // the control's own size
    bool body = false; // drawn in a band of the body
};

QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

// The distance between two boxes (0 when they overlap).
double distance(const QRectF& a, const QRectF& b) {
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

// The shelter of the fixture: the animal "2025-Katze-0033" with its whole
// record (rehomed, and dead), its former and its new owner, treatments,
// medications, tests and diary entries, and the animals "2025-Hund-0117"
// and "2025-Katze-0040" in care with medications of this week.
struct Shelter {
    QString pet;

    explicit Shelter(Database& db) {
        pet = ListData::pet(db, {{"petID", S("2025-Katze-0033")},
                                 {"name", S("Rüdiger Prüfhund vom Lindenhof")},
                                 {"genre", S("Katze")},
                                 {"breed", S("Europäisch Kurzhaar")},
                                 {"sex", S("weiblich")},
                                 {"neutered", S("kastriert")},
                                 {"colour", S("schwarz-weiß getigert")},
                                 {"size", S("mittelgroß")},
                                 {"weight", 12.5},
                                 {"day_of_birth", S("2019-09-30")},
                                 {"day_of_death", S("2025-12-17")},
                                 {"death_reason", S("Chronisches Nierenversagen")},
                                 {"transponder", S("276098106234509")},
                                 {"tattoo", S("LT-2025-0033-HH")},
                                 {"passport", S("DE-0123456789")},
                                 {"traces", S("TR-2025-000331")},
                                 {"intake_day", S("2025-06-30")},
                                 {"intake_kind", S("Abgabe durch Besitzer")},
                                 {"rehome_day", S("2025-09-30")},
                                 {"rehome_kind", S("Vermittlung ins Ausland")}});
        const auto person = [&](const char* first, const char* last, bool donor) {
            const QString guid =
                ListData::person(db, {{"salutation", S("Frau Prof. Dr.")},
                                      {"firstname", S(first)},
                                      {"lastname", S(last)},
                                      {"street", S("Mönchengladbacher Straße 123a")},
                                      {"zip", S("41061")},
                                      {"city", S("Mönchengladbach")},
                                      {"country", S("Deutschland")},
                                      {"status", S("Adoptant")},
                                      {"status2", S("Pflegestelle")},
                                      {"status3", S("Fördermitglied")}});
            ListData::insert(db, QStringLiteral("people_x_pet"),
                             {{"people_GUID", guid},
                              {"pet_GUID", pet},
                              {"donor", donor ? 1 : 0},
                              {"receiver", donor ? 0 : 1}});
        };
        person("Hans-Joachim", "Schmidt-Oberhausen", true);
        person("Annemarie", "Wiesenthal-Brückner", false);
        const QString text =
            S("Die Katze wurde am Morgen vor dem Tor gefunden, mager und scheu; sie frisst "
              "seitdem gut und lässt sich streicheln.");
        for (const char* day : {"2025-09-30", "2025-07-31"}) {
            ListData::insert(db, QStringLiteral("treatment"),
                             {{"pet_GUID", pet},
                              {"date", S(day)},
                              {"reminder", S("2025-12-31")},
                              {"costs", 1234.5},
                              {"diagnosis", S("Zahnstein mit Entzündung des Zahnfleisches")},
                              {"medication", S("Amoxicillin 50 mg zweimal täglich")},
                              {"treatment", S("Zahnsanierung unter Vollnarkose")},
                              {"result", S("Gut verheilt, Kontrolle in vier Wochen")},
                              {"note", text}});
            ListData::insert(db, QStringLiteral("test"),
                             {{"pet_GUID", pet},
                              {"date", S(day)},
                              {"kind", S("Blutbild großes Profil")},
                              {"result", S("Nierenwerte erhöht, sonst unauffällig")}});
            ListData::insert(db, QStringLiteral("diary"),
                             {{"pet_GUID", pet}, {"date", S(day)}, {"entry", text}});
        }
        ListData::insert(db, QStringLiteral("medication"),
                         {{"pet_GUID", pet},
                          {"medication", S("Benazepril 5 mg")},
                          {"dosage", S("eine halbe Tablette morgens mit dem Futter")},
                          {"date_start", S("2025-06-30")},
                          {"date_end", S("2067-08-16")}});
        ListData::insert(db, QStringLiteral("medication"),
                         {{"pet_GUID", pet},
                          {"medication", S("Amoxicillin 50 mg")},
                          {"dosage", S("zweimal täglich eine Tablette")},
                          {"date_start", S("2025-09-30")},
                          {"date_end", S("2025-12-31")}});

        const QString dog = ListData::pet(db, {{"petID", S("2025-Hund-0117")},
                                               {"name", S("Bartholomäus Wuschelpfote")},
                                               {"genre", S("Hund")},
                                               {"breed", S("Deutscher Schäferhund")},
                                               {"transponder", S("276098106234510")},
                                               {"intake_day", S("2025-09-30")},
                                               {"intake_kind", S("Fundtier")},
                                               {"day_of_death", QString()},
                                               {"rehome_day", QString()}});
        for (const char* end : {"2067-08-16", "2027-12-31"})
            ListData::insert(db, QStringLiteral("medication"),
                             {{"pet_GUID", dog},
                              {"medication", S("Meloxicam Suspension 1,5 mg/ml")},
                              {"dosage", S("0,1 ml je kg Körpergewicht einmal täglich")},
                              {"date_start", S("2027-09-01")},
                              {"date_end", S(end)}});
        // Each word of the name fits the schedules' name box, the whole
        // name does not.
        const QString cat = ListData::pet(db, {{"petID", S("2025-Katze-0040")},
                                               {"name", S("Mister Whiskers")},
                                               {"genre", S("Katze")},
                                               {"intake_day", S("2025-10-01")},
                                               {"day_of_death", QString()},
                                               {"rehome_day", QString()}});
        ListData::insert(db, QStringLiteral("medication"),
                         {{"pet_GUID", cat},
                          {"medication", S("Prednisolon 5 mg")},
                          {"dosage", S("eine Tablette morgens")},
                          {"date_start", S("2027-09-01")},
                          {"date_end", S("2027-12-31")}});
    }
};

ListQuery allAnimals() {
    return {QStringLiteral("SELECT ") + PetFilterQuery::columns() +
                QStringLiteral(" FROM pet ORDER BY petID"),
            {}};
}

ListQuery allPeople() {
    return {QStringLiteral("SELECT ") + PeopleFilterQuery::columns() +
                QStringLiteral(" FROM people ORDER BY lastname, firstname"),
            {}};
}

} // namespace

class TestReportFit : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Screenshots m_shots;

    // Runs `report` over `rows` into `pdf`; what each control drew.
    static QList<Printed> print(Report& report, ReportRows& rows, const QString& pdf) {
        QList<Printed> printed;
        MyDynaPDFMBS document;
        if (!document.CreateNewPDF(pdf) || !document.Append())
            return printed;
        QPagedPaintDevice* device = document.PageGraphics();
        const double xMm = 25.4 / device->logicalDpiX();
        const double yMm = 25.4 / device->logicalDpiY();
        const QList<ReportControl*> body = report.body()->controls();
        report.Tracer = [&](const Report::Drawn& d) {
            const auto* label = dynamic_cast<const ReportLabel*>(d.control);
            if (!label)
                return;
            printed.append({d.page, d.control->name(), label->Text, d.text,
                            QRectF(d.box.left() * xMm, d.box.top() * yMm, d.box.width() * xMm,
                                   d.box.height() * yMm),
                            d.size, int(printed.size()),
                            label->Multiline || label->WordWrap || label->Fit == ReportFit::Title,
                            label->Fit, label->TextSize,
                            body.contains(const_cast<ReportControl*>(d.control))});
        };
        const Report::Result result = report.Run(rows, *device);
        report.Tracer = nullptr;
        if (!result || !document.EndPage() || !document.CloseFile())
            printed.clear();
        return printed;
    }

    // Prints `report` in `language` over the fixture's shelter into `pdf`;
    // what each control drew (nothing when the report did not run).
    static QList<Printed> printReport(const QString& language, const QString& report,
                                      const QString& pdf) {
        ListHome home(language);
        QLocale::setDefault(QLocale(language == QLatin1String("de") ? QStringLiteral("de_DE")
                                                                    : QStringLiteral("en_US")));
        home.services.fixedNow = QDateTime(kToday, QTime(9, 30));
        home.core.mAddress = kAddress;
        Database& db = home.db();
        const Shelter shelter(db);
        ReportStore store(db);
        MedicalStore medical(db);

        std::unique_ptr<Report> made;
        std::unique_ptr<Statement> statement;
        RowSet held;
        const auto perAnimal = [&](auto* animalReport) {
            animalReport->PetGUID = shelter.pet;
            made.reset(animalReport);
        };
        if (report == QLatin1String("PetListReport")) {
            made = std::make_unique<PetListReport>();
            statement = store.filtered(allAnimals());
        } else if (report == QLatin1String("IntakeReport")) {
            made = std::make_unique<IntakeReport>();
            statement = store.intakeList();
        } else if (report == QLatin1String("RehomeReport")) {
            made = std::make_unique<RehomeReport>();
            statement = store.rehomeList();
        } else if (report == QLatin1String("PeopleListReport")) {
            made = std::make_unique<PeopleListReport>();
            statement = store.filtered(allPeople());
        } else if (report == QLatin1String("PetDataReport")) {
            perAnimal(new PetDataReport);
            statement = store.petData(shelter.pet);
        } else if (report == QLatin1String("TreatmentReport")) {
            perAnimal(new TreatmentReport);
            statement = store.treatments(shelter.pet);
        } else if (report == QLatin1String("MedicReport")) {
            made = std::make_unique<MedicReport>();
            statement = store.medications(shelter.pet);
        } else if (report == QLatin1String("TestReport")) {
            perAnimal(new TestReport);
            statement = store.tests(shelter.pet);
        } else if (report == QLatin1String("DiaryReport")) {
            perAnimal(new DiaryReport);
            statement = store.diary(shelter.pet);
        } else if (report == QLatin1String("MedicWeekReport")) {
            made = std::make_unique<MedicWeekReport>();
            held = medical.schedule(MedicalStore::Period::Week, QString(), kToday);
        } else {
            made = std::make_unique<MedicTodayReport>();
            held = medical.schedule(MedicalStore::Period::Today, QString(), kToday);
        }
        if (statement) {
            StatementRows rows(std::move(statement));
            return print(*made, rows, pdf);
        }
        if (held.rowCount() < 2)
            return {};
        HeldRows rows(held);
        return print(*made, rows, pdf);
    }

private Q_SLOTS:
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    void everyReport_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("report");
        // The controls that are a list's cells: these may be cut with "…".
        QTest::addColumn<QStringList>("cells");
        const QStringList reports = {"PetListReport",    "IntakeReport",    "RehomeReport",
                                     "PeopleListReport", "PetDataReport",   "TreatmentReport",
                                     "MedicReport",      "TestReport",      "DiaryReport",
                                     "MedicWeekReport",  "MedicTodayReport"};
        const QHash<QString, QStringList> cells = {
            {"PetListReport",
             {"Name_Field", "Genre_Field", "Breed_Field", "Field1", "Neutered_Field",
              "Size_Field"}},
            {"IntakeReport", {"Kind_Field", "Name_Field", "Genre_Field", "Breed_Field"}},
            {"RehomeReport", {"Kind_Field", "Field1", "Genre_Field", "Breed_Field"}},
            {"PeopleListReport",
             {"Lastname_Field", "Firstname_Field", "Street_Field", "Country_Field", "ZIP_Field",
              "City_Field", "Status_Field", "Transponder_Field", "Weight_Field"}},
        };
        for (const char* language : {"en", "de"})
            for (const QString& report : reports)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, report)))
                    << QString::fromLatin1(language) << report << cells.value(report);
    }
    void everyReport() {
        QFETCH(QString, language);
        QFETCH(QString, report);
        QFETCH(QStringList, cells);
        const QString pdf = m_dir.filePath(QStringLiteral("%1_%2.pdf").arg(report, language));
        const QList<Printed> printed = printReport(language, report, pdf);
        QVERIFY2(!printed.isEmpty(), "the report did not run");
        if (m_shots.wanted()) {
            QVERIFY(PdfText::picture(pdf, 1, m_shots.file(report, QString())));
            QFile::remove(m_shots.file(report, QStringLiteral(".pdf")));
            QVERIFY(QFile::copy(pdf, m_shots.file(report, QStringLiteral(".pdf"))));
        }

        QStringList faults;
        // Whole: what a control was given is what it drew (a second line
        // only where the control wraps, at a blank); a cell may end in "…".
        for (const Printed& p : std::as_const(printed)) {
            QString lines = p.given;
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (!p.wraps && p.drawn.count(QLatin1Char('\n')) != lines.count(QLatin1Char('\n')))
                faults.append(QStringLiteral("%1 broke \"%2\" into lines").arg(p.control, p.given));
            const QString given = oneLine(p.given);
            const QString drawn = oneLine(p.drawn);
            if (drawn == given)
                continue;
            if (cells.contains(p.control) && drawn.endsWith(QChar(0x2026)) &&
                given.startsWith(drawn.chopped(1).trimmed()))
                continue;
            faults.append(QStringLiteral("%1 drew \"%2\" for \"%3\"").arg(p.control, drawn, given));
        }
        // A list's cell keeps its own size; a date or a number of the body
        // prints in one size on each page.
        QHash<QString, double> figureSizes; // by page and control
        for (const Printed& p : std::as_const(printed)) {
            if (cells.contains(p.control) && p.size != p.own)
                faults.append(
                    QStringLiteral("%1 drew \"%2\" in %3 pt").arg(p.control, p.drawn).arg(p.size));
            if (!p.body || p.fit != ReportFit::Figure)
                continue;
            const QString key = QStringLiteral("%1 on page %2").arg(p.control).arg(p.page);
            if (figureSizes.value(key, p.size) != p.size)
                faults.append(QStringLiteral("%1 prints in %2 and %3 pt")
                                  .arg(key)
                                  .arg(figureSizes.value(key))
                                  .arg(p.size));
            figureSizes.insert(key, p.size);
        }

        const int pages = PdfText::pages(pdf);
        QVERIFY(pages >= 1);
        for (int page = 1; page <= pages; ++page) {
            // Each word of the page belongs to the text of the control that
            // drew it there: one of its words, its box within the control's
            // (a text may run on below a box in the page header).
            const QList<PdfText::Word> words = PdfText::words(pdf, page);
            QList<int> owner;
            for (const PdfText::Word& word : words) {
                int best = -1;
                double nearest = 1e9;
                for (const Printed& p : std::as_const(printed)) {
                    if (p.page != page)
                        continue;
                    if (!p.drawn.split(QRegularExpression(QStringLiteral("\\s+")))
                             .contains(word.text))
                        continue;
                    const QRectF room = p.box.adjusted(-0.5, -1.5, 0.5, 6);
                    if (!room.contains(word.box.center()))
                        continue;
                    const double d = QLineF(room.center(), word.box.center()).length();
                    if (d < nearest) {
                        nearest = d;
                        best = p.index;
                    }
                }
                owner.append(best);
                if (best < 0)
                    faults.append(QStringLiteral("page %1: \"%2\" at %3 mm, %4 mm is no control's "
                                                 "word (texts drawn without a gap merge)")
                                      .arg(page)
                                      .arg(word.text)
                                      .arg(word.box.left(), 0, 'f', 1)
                                      .arg(word.box.top(), 0, 'f', 1));
            }
            // No two words of different controls on one line closer than
            // 1 mm; on different lines they do not overlap.
            for (qsizetype a = 0; a < words.size(); ++a)
                for (qsizetype b = a + 1; b < words.size(); ++b) {
                    if (owner.at(a) < 0 || owner.at(b) < 0 || owner.at(a) == owner.at(b))
                        continue;
                    const QRectF& boxA = words.at(a).box;
                    const QRectF& boxB = words.at(b).box;
                    const double shared =
                        std::min(boxA.bottom(), boxB.bottom()) - std::max(boxA.top(), boxB.top());
                    const bool oneLine = shared > 0.5 * std::min(boxA.height(), boxB.height());
                    const double d = distance(boxA, boxB);
                    if (oneLine ? d < 1.0 - 0.005 : d <= 0)
                        faults.append(
                            QStringLiteral("page %1: \"%2\" (%3) and \"%4\" (%5) are %6 mm apart")
                                .arg(page)
                                .arg(words.at(a).text, printed.at(owner.at(a)).control,
                                     words.at(b).text, printed.at(owner.at(b)).control)
                                .arg(d, 0, 'f', 2));
                }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // Texts of the fixture that show how the reports fit them, each as the
    // tracer saw it and, read back from page 1 of the PDF, in the size its
    // words' boxes give against the page number's: names that wrap before
    // they shrink, a title on two lines, the long date, a list's cell cut in
    // its own size, and a page's dates and animal numbers in one size.
    void fittedTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("given"); // empty: every text of the control on page 1
        // "*": cut with "…"; "2": whole on two lines; empty: as given
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        for (const char* language : {"en", "de"}) {
            for (const char* schedule : {"MedicWeekReport", "MedicTodayReport"}) {
                const QString row = QStringLiteral("%1 %2 ").arg(language, schedule);
                QTest::newRow(qPrintable(row + "each word fits: two lines in 9 pt"))
                    << language << schedule << "NameField"
                    << "Mister Whiskers"
                    << "Mister\nWhiskers" << 9.0 << 9.0;
                QTest::newRow(qPrintable(row + "a word wider than the box: its size"))
                    << language << schedule << "NameField" << S("Bartholomäus Wuschelpfote")
                    << S("Bartholomäus\nWuschelpfote") << 8.0 << 8.5;
            }
            const QString row = QStringLiteral("%1 ").arg(language);
            QTest::newRow(qPrintable(row + "a last name too long: cut in 9 pt"))
                << language << "PeopleListReport"
                << "Lastname_Field" << S("Schmidt-Oberhausen") << "*" << 9.0 << 9.0;
            QTest::newRow(qPrintable(row + "a postal code")) << language << "PeopleListReport"
                                                             << "ZIP_Field"
                                                             << "41061" << QString() << 9.0 << 9.0;
            QTest::newRow(qPrintable(row + "the intake list's dates: one size"))
                << language << "IntakeReport"
                << "Date_Field" << QString() << QString() << 7.0 << 9.0;
            QTest::newRow(qPrintable(row + "the intake list's numbers: one size"))
                << language << "IntakeReport"
                << "ID_Field" << QString() << QString() << 7.0 << 9.0;
        }
        // The day's box is 63.5 mm wide on the weekly schedule, 66.67 mm on
        // the daily one.
        QTest::newRow("de MedicWeekReport the long date")
            << "de"
            << "MedicWeekReport"
            << "DateLabel" << S("Donnerstag, 30. September 2027") << QString() << 11.5 << 11.5;
        QTest::newRow("de MedicTodayReport the long date")
            << "de"
            << "MedicTodayReport"
            << "DateLabel" << S("Donnerstag, 30. September 2027") << QString() << 12.0 << 12.0;
        QTest::newRow("de a title on two lines")
            << "de"
            << "TreatmentReport"
            << "Field1" << S("Behandlung: Rüdiger Prüfhund vom Lindenhof") << "2" << 7.0 << 12.0;
    }
    void fittedTexts() {
        QFETCH(QString, language);
        QFETCH(QString, report);
        QFETCH(QString, control);
        QFETCH(QString, given);
        QFETCH(QString, drawn);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        const QString pdf =
            m_dir.filePath(QStringLiteral("fitted_%1_%2.pdf").arg(report, language));
        const QList<Printed> printed = printReport(language, report, pdf);
        QVERIFY2(!printed.isEmpty(), "the report did not run");
        const QList<PdfText::Word> words = PdfText::words(pdf, 1);
        // The page number, to measure by.
        PdfText::Word number;
        double numberSize = 0;
        for (const Printed& p : printed)
            if (p.page == 1 && p.control == QLatin1String("PageNrLabel")) {
                numberSize = p.size;
                for (const PdfText::Word& word : words)
                    if (word.text == p.drawn && p.box.contains(word.box.center()))
                        number = word;
            }
        QVERIFY(!number.text.isEmpty());

        QList<double> sizes;
        for (const Printed& p : printed) {
            if (p.page != 1 || p.control != control || (!given.isEmpty() && p.given != given))
                continue;
            if (drawn == QLatin1String("*")) {
                QVERIFY2(p.drawn.endsWith(QChar(0x2026)), qPrintable(p.drawn));
                QVERIFY(p.given.startsWith(p.drawn.chopped(1)));
            } else if (drawn == QLatin1String("2")) {
                QCOMPARE(p.drawn.count(QLatin1Char('\n')), 1);
                QCOMPARE(oneLine(p.drawn), p.given);
            } else {
                QCOMPARE(p.drawn, drawn.isEmpty() ? p.given : drawn);
            }
            QVERIFY2(p.size >= smallest && p.size <= largest,
                     qPrintable(QStringLiteral("%1 in %2 pt").arg(p.drawn).arg(p.size)));
            sizes.append(p.size);
            // Read back, each of its words in that size.
            int found = 0;
            for (const PdfText::Word& word : words) {
                if (!p.box.contains(word.box.center()) || !p.drawn.contains(word.text))
                    continue;
                ++found;
                const double size = PdfText::pointSize(word, number, numberSize);
                QVERIFY2(qAbs(size - p.size) < 0.1,
                         qPrintable(QStringLiteral("%1: %2 pt, traced %3 pt")
                                        .arg(word.text)
                                        .arg(size)
                                        .arg(p.size)));
            }
            QVERIFY2(found > 0, qPrintable(p.drawn));
        }
        QVERIFY(!sizes.isEmpty());
        QCOMPARE(sizes.count(sizes.first()), sizes.size());
    }
};

QTEST_MAIN(TestReportFit)
#include "tst_report_fit.moc"
