// The four list reports over rows of a real database, written as PDF and read
// back: pages, the address, captions, dates and page numbers on every page,
// controls at their millimetres, German captions, the order and choice of the
// intake and rehome lists, and the values of the people list.
//
// With PAWTRAIL_SCREENSHOTS naming a folder, page 1 of each report is also
// written there as PNG, in English and in German, for a person to look at.

#include "ListData.h"
#include "PdfText.h"
#include "ReportPdf.h"
#include "Screenshots.h"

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
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kAddress = QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");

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
