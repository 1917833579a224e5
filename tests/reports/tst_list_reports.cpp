// The four list reports over rows of a real database, written as PDF and read
// back: pages, the address, captions, dates and page numbers on every page,
// controls at their millimetres, German captions, the order and choice of the
// intake and rehome lists, the values of the people list, and animal and
// chip numbers too wide for their columns printed whole on lines of their
// own in the lists and the medication schedules.
//
// With PAWTRAIL_SCREENSHOTS naming a folder, page 1 of each report is also
// written there as PNG, in English and in German, for a person to look at.

#include "ListData.h"
#include "PdfText.h"
#include "ReportPdf.h"
#include "ReportsByName.h"
#include "Screenshots.h"
#include "TracedPrint.h"

#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "db/ReportStore.h"
#include "reports/IntakeReport.h"
#include "reports/PeopleListReport.h"
#include "reports/PetListReport.h"
#include "reports/RehomeReport.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QString kAddress = QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");

// The animals of the list tests: numbered P-001 …, one intake a day from
// 5 April 2023 on, every third without a weight.
void animals(Database& db, int count) {
    Transaction transaction(db);
    for (int i = 1; i <= count; ++i) {
        QVariantMap columns{
            {QStringLiteral("petID"), QStringLiteral("P-%1").arg(i, 3, 10, QLatin1Char('0'))},
            {QStringLiteral("name"), QStringLiteral("Name%1").arg(i)},
            {QStringLiteral("genre"), QStringLiteral("Dog")},
            {QStringLiteral("breed"), QStringLiteral("Beagle")},
            {QStringLiteral("sex"), QStringLiteral("male")},
            {QStringLiteral("neutered"), QStringLiteral("yes")},
            {QStringLiteral("transponder"),
             QStringLiteral("2760981%1").arg(i, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("size"), QStringLiteral("45")},
            {QStringLiteral("intake_day"), QDate(2023, 4, 5).addDays(i - 1).toString(Qt::ISODate)},
        };
        if (i % 3 != 0)
            columns.insert(QStringLiteral("weight"), i == 1 ? 12.5 : i == 2 ? 0.0 : 1234.567);
        ListData::pet(db, columns);
    }
    transaction.commit();
}

// The text of page `n`, blanks of the layout folded into one.
QString pageText(const QString& pdf, int n) {
    return PdfText::page(pdf, n).simplified();
}

// Animal and chip numbers too wide for their columns even at 7 pt.
const QString kRabbit = QStringLiteral("2025-Kaninchen-10234");
const QString kGuineaPig = QStringLiteral("2025-Meerschweinchen-0042");
const QString kLongChip = QStringLiteral("27609810623450912345678"); // 23 digits

// The rabbit (with the long chip number) and the guinea pig, first in every
// list's order, and `others` animals with numbers as wide as usual; all
// rehomed (for the rehome list) or all in care, each with a medication
// given in the last days of September 2027.
void longNumbers(Database& db, bool rehomed, int others) {
    Transaction transaction(db);
    const auto add = [&](const QString& number, const QString& chip, int age) {
        const QString pet = ListData::pet(
            db,
            {{QStringLiteral("petID"), number},
             {QStringLiteral("name"), QStringLiteral("Name %1").arg(age)},
             {QStringLiteral("genre"), QStringLiteral("Kaninchen")},
             {QStringLiteral("breed"), QStringLiteral("Widder")},
             {QStringLiteral("transponder"), chip},
             {QStringLiteral("intake_day"), QDate(2027, 9, 30).addDays(-age).toString(Qt::ISODate)},
             {QStringLiteral("intake_kind"), QStringLiteral("Fundtier")},
             {QStringLiteral("day_of_death"), QString()},
             {QStringLiteral("rehome_day"), rehomed ? QStringLiteral("2027-09-30") : QString()},
             {QStringLiteral("rehome_kind"), rehomed ? QStringLiteral("Vermittlung") : QString()}});
        ListData::insert(db, QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("medication"), QStringLiteral("Benazepril 2,5 mg")},
                          {QStringLiteral("dosage"), QStringLiteral("eine Tablette")},
                          {QStringLiteral("date_start"), QStringLiteral("2027-09-01")},
                          {QStringLiteral("date_end"), QStringLiteral("2027-12-31")}});
    };
    add(kRabbit, kLongChip, 0);
    add(kGuineaPig, QStringLiteral("276098106234509"), 1);
    for (int i = 1; i <= others; ++i)
        add(QStringLiteral("2026-Hund-%1").arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("2760981%1").arg(i, 8, 10, QLatin1Char('0')), 1 + i);
    transaction.commit();
}

// The words that print `value` in the column from `left` to `right` (mm):
// one that begins it, each next word of the column the line under it, until
// they give it whole; none when the column does not show it.
QList<PdfText::Word> wordsOfValue(const QList<PdfText::Word>& words, const QString& value,
                                  double left, double right) {
    QList<PdfText::Word> column;
    for (const PdfText::Word& word : words)
        if (word.box.center().x() > left && word.box.center().x() < right)
            column.append(word);
    std::sort(column.begin(), column.end(), [](const PdfText::Word& a, const PdfText::Word& b) {
        return a.box.top() < b.box.top();
    });
    for (qsizetype i = 0; i < column.size(); ++i) {
        QString joined = column.at(i).text;
        if (!value.startsWith(joined))
            continue;
        QList<PdfText::Word> lines{column.at(i)};
        for (qsizetype k = i + 1;
             joined != value && k < column.size() && value.startsWith(joined + column.at(k).text);
             ++k) {
            joined += column.at(k).text;
            lines.append(column.at(k));
        }
        if (joined == value)
            return lines;
    }
    return {};
}

// How wide `text` is at 7 pt in the report font, in millimetres.
double widthAt7(const QString& text, bool bold) {
    QFont font(QString::fromLatin1(kReportSystemFont));
    font.setBold(bold);
    font.setPixelSize(700); // 100 pixels a point of 7 pt
    return QFontMetricsF(font).horizontalAdvance(text) / 100 * 25.4 / 72;
}

} // namespace

class TestListReports : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Screenshots m_shots;

    QString file(const QString& name) const {
        return m_dir.filePath(name + QStringLiteral(".pdf"));
    }

    // Page 1 as PNG for a person to look at, when asked for.
    void keepPicture(const QString& pdf, const QString& name) {
        if (!m_shots.wanted())
            return;
        // pdftoppm adds the ".png".
        QVERIFY(PdfText::picture(pdf, 1, m_shots.file(name, QString())));
    }

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    // 120 animals fill three pages (53 per page); each page carries the
    // address, the captions, the day of the printout and its number.
    void animalListPages() {
        ListHome home;
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        home.core.mAddress = kAddress;
        animals(home.db(), 120);
        PetListReport report(programSource());
        const QString pdf = file(QStringLiteral("pets"));
        QVERIFY(writePdf(report, ReportStore(home.db()).filtered(allAnimals()), pdf));
        QCOMPARE(PdfText::pages(pdf), 3);
        const QStringList captions = {"Inventory no.", "Intake",   "Name of pet", "Genre",  "Breed",
                                      "Sex",           "Neutered", "Chip-No.",    "Weight", "Size"};
        for (int page = 1; page <= 3; ++page) {
            const QString text = pageText(pdf, page);
            for (const QString& line : kAddress.split(QLatin1Char('\n')))
                QVERIFY2(text.contains(line),
                         qPrintable(QStringLiteral("page %1: %2").arg(page).arg(line)));
            for (const QString& caption : captions)
                QVERIFY2(text.contains(caption), qPrintable(caption));
            QVERIFY2(text.contains(QStringLiteral("3/7/24 ")), qPrintable(text.right(80)));
            QVERIFY(text.endsWith(QString::number(page)));
            QVERIFY(!text.contains(QStringLiteral("Organisation")));
        }
        const QString first = pageText(pdf, 1);
        // short dates, the weights through "#0.00", no weight as an empty cell
        QVERIFY(first.contains(
            QStringLiteral("P-001 4/5/23 Name1 Dog Beagle male yes 276098100000001 12.50 45")));
        QVERIFY(first.contains(
            QStringLiteral("P-002 4/6/23 Name2 Dog Beagle male yes 276098100000002 0.00 45")));
        QVERIFY(first.contains(
            QStringLiteral("P-003 4/7/23 Name3 Dog Beagle male yes 276098100000003 45")));
        QVERIFY(first.contains(QStringLiteral("1234.57")));
        QVERIFY(pageText(pdf, 2).contains(QStringLiteral("P-054 ")));
        QVERIFY(pageText(pdf, 3).contains(QStringLiteral("P-120 ")));
        keepPicture(pdf, QStringLiteral("report_petlist"));
    }

    // Sample controls stand at their millimetres (within half a millimetre).
    void animalListPositions() {
        ListHome home;
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        home.core.mAddress = kAddress;
        animals(home.db(), 2);
        PetListReport report(programSource());
        const QString pdf = file(QStringLiteral("positions"));
        QVERIFY(writePdf(report, ReportStore(home.db()).filtered(allAnimals()), pdf));
        const QList<PdfText::Word> words = PdfText::words(pdf, 1);
        const auto near = [](double actual, double expected) {
            return qAbs(actual - expected) < 0.5;
        };
        const auto check = [&](const char* text, double left, double right, double top,
                               double bottom) {
            const PdfText::Word word = PdfText::find(words, QString::fromUtf8(text));
            QVERIFY2(!word.text.isEmpty(), text);
            const QRectF& b = word.box;
            const QString where = QStringLiteral("%1 at %2 %3 %4 %5")
                                      .arg(QString::fromUtf8(text))
                                      .arg(b.left())
                                      .arg(b.right())
                                      .arg(b.top())
                                      .arg(b.bottom());
            if (left >= 0)
                QVERIFY2(near(b.left(), left), qPrintable(where));
            if (right >= 0)
                QVERIFY2(near(b.right(), right), qPrintable(where));
            // a text stands inside the band it belongs to
            QVERIFY2(b.top() >= top - 0.5 && b.bottom() <= bottom + 0.5, qPrintable(where));
        };
        check("Inventory", 5, -1, 20, 25);                 // petID_Label, middle of 20..25
        check("Chip-No.", 150, -1, 20, 25);                // Transponder_Label
        check("Weight", -1, 175 + 12, 20, 25);             // Weight_Label, right aligned
        check("P-001", 5, -1, 25 + 1.2, 25 + 1.2 + 3.9);   // petID_Field, top aligned
        check("4/5/23", 30, -1, 25 + 1.2, 25 + 1.2 + 3.9); // Intake_Field
        check("12.50", -1, 187, 25 + 1.2, 25 + 1.2 + 3.9); // Weight_Field, right aligned
        check("Tierheim", -1, -1, 5, 12);                  // OrgaLabel, first line at the top
        check("Musterstadt", -1, 205, 5, 22); // its third line, right aligned, below 17.5
        check("3/7/24", 5, -1, 297 - 6 + 1, 297 - 6 + 6); // DateFooter_Label
        const PdfText::Word e = PdfText::find(words, QStringLiteral("e.V."));
        QVERIFY(near(e.box.right(), 205));
    }

    void germanCaptionsAndDates() {
        ListHome home(QStringLiteral("de"));
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        home.core.mAddress = kAddress;
        animals(home.db(), 3);
        ListData::pet(home.db(), {{QStringLiteral("petID"), QStringLiteral("P-900")},
                                  {QStringLiteral("intake_day"), QStringLiteral("2024-01-02")},
                                  {QStringLiteral("rehome_day"), QStringLiteral("2024-02-10")}});
        struct Case {
            std::unique_ptr<Report> report;
            std::unique_ptr<Statement> rows;
            const char* name;
            QStringList texts;
        };
        ReportStore store(home.db());
        std::vector<Case> cases;
        cases.push_back(
            {std::make_unique<PetListReport>(programSource()),
             store.filtered(allAnimals()),
             "report_petlist",
             {Strings::kPet_ID(), Strings::kPet_IntakeShort(), Strings::kPet_Transponder(),
              QStringLiteral("05.04.23"), QStringLiteral("12,50"), QStringLiteral("0,00")}});
        cases.push_back({std::make_unique<IntakeReport>(programSource()),
                         store.intakeList(),
                         "report_intake",
                         {Strings::kIntake(), Strings::kIntake_Kind(), Strings::kDate(),
                          QStringLiteral("5. Apr. 2023")}});
        cases.push_back(
            {std::make_unique<RehomeReport>(programSource()),
             store.rehomeList(),
             "report_rehome",
             {Strings::kRehome(), Strings::kRehome_Kind(), QStringLiteral("10. Feb. 2024")}});
        for (Case& c : cases) {
            const QString pdf = file(QString::fromLatin1(c.name) + QStringLiteral("_de"));
            QVERIFY(writePdf(*c.report, std::move(c.rows), pdf));
            const QString text = pageText(pdf, 1);
            for (const QString& expected : c.texts) {
                QVERIFY2(Strings::kPet_ID() != QStringLiteral("Inventory no."), "no German texts");
                QVERIFY2(text.contains(expected),
                         qPrintable(QString::fromLatin1(c.name) + ": " + expected));
            }
            QVERIFY(text.contains(QStringLiteral("07.03.24")));
        }
    }

    // All animals, newest intake first, those without an intake day (empty
    // or NULL) last; the rehome list only those with a rehome day, by intake
    // day, newest first, whatever their rehome days.
    void intakeAndRehomeOrder() {
        ListHome home;
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        Database& db = home.db();
        const auto pet = [&](const char* id, const QVariant& intake, const QVariant& rehome) {
            ListData::pet(db, {{QStringLiteral("petID"), QString::fromLatin1(id)},
                               {QStringLiteral("intake_day"), intake},
                               {QStringLiteral("rehome_day"), rehome},
                               {QStringLiteral("intake_kind"), QStringLiteral("Found")},
                               {QStringLiteral("rehome_kind"), QStringLiteral("Adopted")}});
        };
        const QVariant null;
        pet("A-1", "2023-01-05", "2024-03-01");
        pet("A-2", "", "2023-06-01");
        pet("A-3", null, null);
        pet("A-4", "2024-02-01", "");
        pet("A-5", "2023-08-09", "2023-09-10");
        pet("A-6", "2022-12-24 08:00", "Christmas");
        const auto order = [](const QString& text) {
            QStringList ids;
            static const QRegularExpression id(QStringLiteral("A-\\d"));
            for (auto it = id.globalMatch(text); it.hasNext();)
                ids.append(it.next().captured());
            return ids;
        };
        IntakeReport intake(programSource());
        const QString intakePdf = file(QStringLiteral("intake"));
        QVERIFY(writePdf(intake, ReportStore(db).intakeList(), intakePdf));
        const QString intakeText = pageText(intakePdf, 1);
        const QStringList intakeOrder = order(intakeText);
        QCOMPARE(intakeOrder.mid(0, 4), QStringList({"A-4", "A-5", "A-1", "A-6"}));
        QCOMPARE(QSet<QString>(intakeOrder.begin() + 4, intakeOrder.end()),
                 QSet<QString>({"A-2", "A-3"}));
        QVERIFY(intakeText.contains(QStringLiteral("A-4 Feb 1, 2024 Found")));
        QVERIFY(intakeText.contains(QStringLiteral("A-6 Dec 24, 2022 Found")));

        RehomeReport rehome(programSource());
        const QString rehomePdf = file(QStringLiteral("rehome"));
        QVERIFY(writePdf(rehome, ReportStore(db).rehomeList(), rehomePdf));
        const QString rehomeText = pageText(rehomePdf, 1);
        QCOMPARE(order(rehomeText), QStringList({"A-5", "A-1", "A-6", "A-2"}));
        // (the date and the kind stay apart: two words)
        QVERIFY(rehomeText.contains(QStringLiteral("A-1 Mar 1, 2024 Adopted")));
        QVERIFY(rehomeText.contains(QStringLiteral("A-6 Christmas Adopted"))); // as stored
        QVERIFY(rehomeText.contains(QStringLiteral("Rehomed")));
        keepPicture(intakePdf, QStringLiteral("report_intake"));
        keepPicture(rehomePdf, QStringLiteral("report_rehome"));
    }

    // The people list prints each person's nine values in their columns; a
    // missing second or third state leaves its place blank.
    void peopleList() {
        ListHome home;
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        home.core.mAddress = kAddress;
        Database& db = home.db();
        ListData::person(db, {{QStringLiteral("lastname"), QStringLiteral("Meier")},
                              {QStringLiteral("firstname"), QStringLiteral("Anna")},
                              {QStringLiteral("street"), QStringLiteral("Lindenweg 3")},
                              {QStringLiteral("country"), QStringLiteral("DE")},
                              {QStringLiteral("zip"), QStringLiteral("54321")},
                              {QStringLiteral("city"), QStringLiteral("Musterstadt")},
                              {QStringLiteral("status"), QStringLiteral("Adopter")},
                              {QStringLiteral("status2"), QStringLiteral("Member")},
                              {QStringLiteral("status3"), QStringLiteral("Donor")}});
        ListData::person(db, {{QStringLiteral("lastname"), QStringLiteral("Abel")},
                              {QStringLiteral("firstname"), QStringLiteral("Bert")},
                              {QStringLiteral("status"), QStringLiteral("Vet")}});
        PeopleListReport report(programSource());
        const QString pdf = file(QStringLiteral("people"));
        QVERIFY(writePdf(report, ReportStore(db).filtered(allPeople()), pdf));
        QCOMPARE(PdfText::pages(pdf), 1);
        const QString text = pageText(pdf, 1);
        for (const char* heading : {"Lastname", "Firstname", "Street", "ZIP", "City", "Status"})
            QVERIFY2(text.contains(QString::fromLatin1(heading)), heading);
        QVERIFY(text.indexOf(QStringLiteral("Abel Bert")) <
                text.indexOf(QStringLiteral("Meier Anna")));
        const QList<PdfText::Word> words = PdfText::words(pdf, 1);
        const auto leftOf = [&](const char* text) {
            return PdfText::find(words, QString::fromLatin1(text)).box.left();
        };
        QVERIFY(qAbs(leftOf("Adopter") - 143) < 0.5);
        QVERIFY(qAbs(leftOf("Member") - 164) < 0.5);
        QVERIFY(qAbs(leftOf("Donor") - 185) < 0.5);
        QVERIFY(qAbs(leftOf("54321") - 99) < 0.5);
        QVERIFY(qAbs(leftOf("Vet") - 143) < 0.5);
        QVERIFY(text.contains(QStringLiteral("3/7/24")));
        keepPicture(pdf, QStringLiteral("report_people"));
    }

    // An animal or chip number too wide for its column even at 7 pt prints
    // whole at 7 pt on lines inside its column, broken after a hyphen where
    // it has one; its band grows, so that its lines stay clear of the rules
    // and of the next row. Read back from page 1. A page without such a
    // number lays out as ever: every row 5 mm high, every number on one
    // line, as many rows as the page held before.
    void numbersPrintWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("columns"); // the number fields
        QTest::addColumn<int>("rowsPerPage");     // a page without such a number; 0: not asked
        for (const char* language : {"en", "de"}) {
            const auto row = [&](const char* report, const QStringList& columns, int rows) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, report)))
                    << QString::fromLatin1(language) << QString::fromLatin1(report) << columns
                    << rows;
            };
            // 266 mm between header and footer: 53 bands of 5 mm
            row("PetListReport", {"petID_Field", "Transponder_Field"}, 53);
            // 256.6 mm: 51 bands
            row("IntakeReport", {"ID_Field", "Transponder_Field"}, 51);
            row("RehomeReport", {"ID_Field", "Transponder_Field"}, 51);
            row("MedicWeekReport", {"Field2"}, 0);
            row("MedicTodayReport", {"Field3"}, 0);
        }
    }
    void numbersPrintWhole() {
        QFETCH(QString, language);
        QFETCH(QString, report);
        QFETCH(QStringList, columns);
        QFETCH(int, rowsPerPage);
        ListHome home(language);
        QLocale::setDefault(QLocale(language == QLatin1String("de") ? QStringLiteral("de_DE")
                                                                    : QStringLiteral("en_US")));
        const QDate today(2027, 9, 30);
        home.services.fixedNow = QDateTime(today, QTime(9, 30));
        home.core.mAddress = kAddress;
        const bool schedule = report.startsWith(QLatin1String("Medic"));
        longNumbers(home.db(), report == QLatin1String("RehomeReport"), schedule ? 8 : 118);
        NamedReport made = reportByName(report, home.db(), QString(), today);
        const QString pdf = file(QStringLiteral("numbers_%1_%2").arg(report, language));
        const Printout printed =
            made.run([&](Report& r, ReportRows& rows) { return printTraced(r, rows, pdf); });
        QVERIFY(printed.ok);
        if (report == QLatin1String("IntakeReport"))
            keepPicture(pdf, QStringLiteral("report_intake_numbers"));

        const QList<PdfText::Word> words = PdfText::words(pdf, 1);
        // the page number, to measure type sizes by
        PdfText::Word pageNumber;
        for (const PdfText::Word& word : words)
            if (word.text == QLatin1String("1") && word.box.left() > 180 && word.box.top() > 270)
                pageNumber = word;
        QVERIFY(!pageNumber.text.isEmpty());
        const double pageNumberPt =
            static_cast<const ReportLabel*>(made.report->control(QStringLiteral("PageNrLabel")))
                ->TextSize;
        const auto pointsOf = [&](const PdfText::Word& word) {
            return PdfText::pointSize(word, pageNumber, pageNumberPt);
        };

        int broken = 0;
        for (const QString& name : columns) {
            const auto* field = static_cast<const ReportField*>(made.report->control(name));
            QVERIFY(field);
            const double left = field->Left;
            const double right = field->Left + field->Width;
            const bool chips = field->DataField == QLatin1String("transponder");
            const QStringList values =
                chips ? QStringList{kLongChip} : QStringList{kRabbit, kGuineaPig};
            for (const QString& value : values) {
                const QString where = QStringLiteral("%1 in %2").arg(value, name);
                // whole: its lines joined give it
                const QList<PdfText::Word> lines = wordsOfValue(words, value, left, right);
                QVERIFY2(!lines.isEmpty(), qPrintable(where + QStringLiteral(": not whole")));
                QRectF block = lines.first().box;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const QRectF& box = lines.at(i).box;
                    block = block.united(box);
                    // inside its column, each line under the one before
                    QVERIFY2(box.left() >= left - 0.1 && box.right() <= right + 0.1,
                             qPrintable(QStringLiteral("%1: \"%2\" from %3 to %4 mm")
                                            .arg(where, lines.at(i).text)
                                            .arg(box.left())
                                            .arg(box.right())));
                    if (i > 0)
                        QVERIFY2(box.top() >= lines.at(i - 1).box.bottom() - 0.05,
                                 qPrintable(where));
                    // broken after a hyphen where it has one
                    if (i + 1 < lines.size() && value.contains(QLatin1Char('-')))
                        QVERIFY2(lines.at(i).text.endsWith(QLatin1Char('-')),
                                 qPrintable(where + QStringLiteral(": ") + lines.at(i).text));
                }
                // at 7 pt on lines where it does not fit its column at 7 pt,
                // else on one line
                const double wide = widthAt7(value, field->Bold);
                if (wide > field->Width + 0.3) {
                    QVERIFY2(lines.size() > 1, qPrintable(where));
                    for (const PdfText::Word& line : lines)
                        QVERIFY2(qAbs(pointsOf(line) - 7) < 0.1,
                                 qPrintable(QStringLiteral("%1: \"%2\" in %3 pt")
                                                .arg(where, line.text)
                                                .arg(pointsOf(line))));
                    ++broken;
                } else if (wide < field->Width - 0.3) {
                    QCOMPARE(lines.size(), 1);
                }
                // clear of the rules
                for (const Printout::Drawn& rule : std::as_const(printed.rules))
                    if (rule.page == 1)
                        QVERIFY2(rule.y < block.top() - 0.05 || rule.y > block.bottom() + 0.05,
                                 qPrintable(QStringLiteral("%1: %2 at %3 mm crosses %4 to %5 mm")
                                                .arg(where, rule.control)
                                                .arg(rule.y)
                                                .arg(block.top())
                                                .arg(block.bottom())));
                // clear of every other word: the next row begins below it
                for (const PdfText::Word& other : words) {
                    bool own = false;
                    for (const PdfText::Word& line : lines)
                        own = own || line.box == other.box;
                    if (own)
                        continue;
                    const QRectF overlap = other.box.intersected(block);
                    QVERIFY2(overlap.width() < 0.05 || overlap.height() < 0.05,
                             qPrintable(QStringLiteral("%1 meets \"%2\"").arg(where, other.text)));
                    if (other.box.center().x() > left && other.box.center().x() < right &&
                        other.box.top() > block.top())
                        QVERIFY2(
                            other.box.top() >= block.bottom() - 0.05,
                            qPrintable(QStringLiteral("%1 above \"%2\"").arg(where, other.text)));
                }
            }
        }
        QVERIFY(broken > 0);

        if (rowsPerPage == 0)
            return;
        // Page 2 holds no such number: as many bands as a page ever held,
        // each 5 mm under the one before, each number on one line.
        QVERIFY(PdfText::pages(pdf) >= 3);
        QList<double> bottoms;
        for (const Printout::Drawn& rule : std::as_const(printed.rules))
            if (rule.page == 2 && rule.control == QLatin1String("HL2Shape"))
                bottoms.append(rule.y);
        QCOMPARE(bottoms.size(), rowsPerPage);
        std::sort(bottoms.begin(), bottoms.end());
        for (qsizetype i = 1; i < bottoms.size(); ++i)
            QVERIFY2(qAbs(bottoms.at(i) - bottoms.at(i - 1) - 5) < 0.01,
                     qPrintable(QStringLiteral("row %1: %2 mm").arg(i + 1).arg(bottoms.at(i))));
        for (const QString& name : columns) {
            int count = 0;
            for (const Printout::Drawn& text : std::as_const(printed.texts))
                if (text.page == 2 && text.control == name) {
                    ++count;
                    QVERIFY2(!text.text.contains(QLatin1Char('\n')), qPrintable(text.text));
                }
            QCOMPARE(count, rowsPerPage);
        }
        const QList<PdfText::Word> page2 = PdfText::words(pdf, 2);
        int numbers = 0;
        for (const PdfText::Word& word : page2)
            if (word.text.startsWith(QLatin1String("2026-Hund-")) && word.text.size() == 14)
                ++numbers;
        QCOMPARE(numbers, rowsPerPage);
    }

    // The pictures of page 1 in German too, for a person to look at.
    void germanPictures() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        ListHome home(QStringLiteral("de"));
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        home.core.mAddress = kAddress;
        animals(home.db(), 60);
        ListData::person(home.db(), {{QStringLiteral("lastname"), QStringLiteral("Meier")},
                                     {QStringLiteral("firstname"), QStringLiteral("Anna")},
                                     {QStringLiteral("status"), QStringLiteral("Adoptant")}});
        home.db().execute(QStringLiteral("UPDATE pet SET rehome_day = '2024-02-10', "
                                         "rehome_kind = 'Vermittlung' WHERE petID < 'P-030'"));
        ReportStore store(home.db());
        PetListReport pets(programSource());
        IntakeReport intake(programSource());
        RehomeReport rehome(programSource());
        PeopleListReport people(programSource());
        const auto picture = [&](Report& report, std::unique_ptr<Statement> rows,
                                 const QString& name) {
            const QString pdf = file(name + QStringLiteral("_pictures_de"));
            QVERIFY(writePdf(report, std::move(rows), pdf));
            keepPicture(pdf, name);
        };
        picture(pets, store.filtered(allAnimals()), QStringLiteral("report_petlist"));
        picture(intake, store.intakeList(), QStringLiteral("report_intake"));
        picture(rehome, store.rehomeList(), QStringLiteral("report_rehome"));
        picture(people, store.filtered(allPeople()), QStringLiteral("report_people"));
    }
};

QTEST_MAIN(TestListReports)
#include "tst_list_reports.moc"
