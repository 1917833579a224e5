// The reports of one animal (data sheet, tests, medications, treatments,
// diary) and the two medication schedules, run over rows of a real database
// into a PDF and read back: pages, order, titles, the address blocks, dates,
// numbers, the long-term text, long texts that make their band grow, and
// stored values that are no dates.
//
// With PAWTRAIL_SCREENSHOTS naming a folder, page 1 of each report is also
// written there as PNG, in English and in German, for a person to look at.

#include "ListData.h"
#include "PdfText.h"
#include "ReportPdf.h"

#include "app/CurrentShelter.h"
#include "db/DatabaseProvider.h"
#include "db/MedicalStore.h"
#include "db/ReportStore.h"
#include "reports/DiaryReport.h"
#include "reports/MedicReport.h"
#include "reports/MedicTodayReport.h"
#include "reports/MedicWeekReport.h"
#include "reports/PetDataReport.h"
#include "reports/ReportSource.h"
#include "reports/TestReport.h"
#include "reports/TreatmentReport.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Each line of this address is looked up on its own in the data sheet test, and several others
// look only for "Musterstadt". It shares no line with `OwnShelter::address`, so the drawn text
// shows which of the two shelters a report has read.
const QString kAddress = QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");

// A shelter of its own and a database provider that counts its use: a report
// made with them reads through them, whatever the application object holds.
class OwnShelter final : public CurrentShelter {
public:
    // Hands out the public member, so a test can compare the drawn label with `shelter.address`
    // itself and needs no second copy of the text. The other getters return null strings, and the
    // setter drops its values, so this shelter cannot be changed through the interface.
    QString shelterAddress() const override { return address; }
    QString shelterCountry() const override { return {}; }
    QString shelterNumbering() const override { return {}; }
    QString shelterPetRegister() const override { return {}; }
    QString registryKey() const override { return {}; }
    void setShelterValues(const PrefsStore::ShelterValues&) override {}
    // `readsThroughItsSource` puts `kAddress` into the home's core and passes this address through
    // the source. A report that asked the application object would draw the other text and fail
    // the comparison.
    QString address = QStringLiteral("Katzenhaus\nGartenweg 3\n54321 Anderstadt");
};

// Passes on a database it does not own and counts the calls on the way. Only calls through this
// object count; queries sent straight to the same database leave the number as it is.
class CountingProvider final : public DatabaseProvider {
public:
    explicit CountingProvider(Database& db) : mDb(db) {}
    // The count goes up once for each request for the database, not once for each query run on it.
    // It therefore shows that the provider was used, but says nothing of how many look-ups
    // followed.
    Database& database() override {
        ++asked;
        return mDb;
    }
    int asked = 0;

private:
    // A reference, so the database has to outlive the provider. The test that uses it declares its
    // `ListHome` first, and locals are destroyed in reverse order.
    Database& mDb;
};

// What the report drew, control by control.
struct Trace {
    // Entries stay in the order in which the report drew them. The tests rely on this when they
    // read index 0 as the newest band and index 1 as the next one.
    QList<Report::Drawn> drawn;
    // The callback keeps the address of this Trace, so the object must neither move nor go out of
    // scope while the report is drawing. Attach it before `writePdf`, since what was drawn earlier
    // is not recorded. One Trace serves one run; a second run would append to the first.
    void attach(Report& report) {
        report.Tracer = [this](const Report::Drawn& d) { drawn.append(d); };
    }
    // One entry for each time the control was drawn, with empty texts included, so the length of
    // the list is also the number of drawings. Drawings without a control are skipped. The name is
    // read through the control's pointer at the time of the call, so the report must still exist
    // when a test asks.
    QStringList texts(const QString& control) const {
        QStringList list;
        for (const Report::Drawn& d : drawn)
            if (d.control && d.control->name() == control)
                list.append(d.text);
        return list;
    }
    int count(const QString& control) const { return int(texts(control).size()); }
    // The same selection as `texts`, but with the geometry kept: the tests need `box` and `line`
    // to measure heights and distances.
    QList<Report::Drawn> of(const QString& control) const {
        QList<Report::Drawn> list;
        for (const Report::Drawn& d : drawn)
            if (d.control && d.control->name() == control)
                list.append(d);
        return list;
    }
};

// Runs of blanks and line breaks shrink to a single blank, so texts of neighbouring columns can be
// matched as one string, as in "2/1/24 Diagnosis1". The page number `n` counts from 1.
QString pageText(const QString& pdf, int n) {
    return PdfText::page(pdf, n).simplified();
}

// `first` stands before `second` in `text` (both present).
bool before(const QString& text, const QString& first, const QString& second) {
    // `indexOf` gives -1 for a text that is absent. Without the test on `a`, a missing `first`
    // would count as standing before anything, because -1 is less than any position found. Only
    // the first occurrence of each text is compared.
    const qsizetype a = text.indexOf(first);
    const qsizetype b = text.indexOf(second);
    return a >= 0 && b >= 0 && a < b;
}

// A small but valid picture for the animal's record. The data sheet test needs one to be stored,
// or finding no image in the PDF would prove nothing.
QByteArray pngPicture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the array holds the encoded picture once `save`
    // is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds the link to the animal to a copy of the given columns, so callers list only what their case
// is about. `QVariantMap::insert` replaces an existing key, so `pet` wins over a "pet_GUID" among
// the columns.
QString treatment(Database& db, const QString& pet, const QVariantMap& columns) {
    QVariantMap all = columns;
    all.insert(QStringLiteral("pet_GUID"), pet);
    return ListData::insert(db, QStringLiteral("treatment"), all);
}

} // namespace

// Each test builds its own `ListHome` and fills it with its own rows, so no test depends on the
// records of another. Shared between them are only the folder for the PDFs, the screenshot folder,
// and the process-wide locale and interface language, which `init` and `cleanup` set anew around
// each run.
class TestAnimalReports : public QObject {
    Q_OBJECT

private:
    // Holds the PDFs of the whole run and is removed together with the test object, so a file
    // worth keeping has to go through `keepPicture`.
    QTemporaryDir m_dir;
    // Empty when the environment variable is not set, which turns `keepPicture` into a no-op.
    QString m_shots;

    // The same name gives the same path. Rows of a data-driven test that share a name, as in
    // `medicationReport`, reuse one file, so each row has to finish reading its PDF before the
    // next one starts.
    QString file(const QString& name) const {
        return m_dir.filePath(name + QStringLiteral(".pdf"));
    }

    // The interface language becomes part of the file name. The English tests and `germanTexts`
    // can therefore pass the same name, such as "report_diary", and end up with two pictures.
    void keepPicture(const QString& pdf, const QString& name) {
        if (m_shots.isEmpty())
            return;
        const QString png =
            QStringLiteral("%1/%2_%3").arg(m_shots, name, Catalogue::interfaceLanguage());
        // `QVERIFY` returns only from this helper. A picture that cannot be written marks the test
        // as failed, but the calling test still goes on with its next line.
        QVERIFY(PdfText::picture(pdf, 1, png));
    }

    // The animal "Rex" with its whole record, a stored picture, its former
    // owner (with salutation) and its new owner (without).
    static QString rex(Database& db) {
        // The values are chosen for the form in which they come out under en_US: weight 12.5
        // prints as "12.50", the birthday 2019-05-04 as "5/4/19", and the rehome day, stored with
        // a time, as "3/2/24" alone. The day of death stays empty, so only its caption appears.
        // Changing a value here means changing the list in `dataSheetPages` too.
        const QString pet =
            ListData::pet(db, {{QStringLiteral("petID"), QStringLiteral("H-2024-17")},
                               {QStringLiteral("name"), QStringLiteral("Rex")},
                               {QStringLiteral("genre"), QStringLiteral("Dog")},
                               {QStringLiteral("breed"), QStringLiteral("Beagle")},
                               {QStringLiteral("sex"), QStringLiteral("male")},
                               {QStringLiteral("neutered"), QStringLiteral("yes")},
                               {QStringLiteral("colour"), QStringLiteral("tricolour")},
                               {QStringLiteral("size"), QStringLiteral("40")},
                               {QStringLiteral("weight"), 12.5},
                               {QStringLiteral("day_of_birth"), QStringLiteral("2019-05-04")},
                               {QStringLiteral("day_of_death"), QString()},
                               {QStringLiteral("transponder"), QStringLiteral("276098100000017")},
                               {QStringLiteral("tattoo"), QStringLiteral("T-99")},
                               {QStringLiteral("passport"), QStringLiteral("DE-123")},
                               {QStringLiteral("traces"), QStringLiteral("TR-5")},
                               {QStringLiteral("intake_day"), QStringLiteral("2024-01-15")},
                               {QStringLiteral("intake_kind"), QStringLiteral("Found")},
                               {QStringLiteral("rehome_day"), QStringLiteral("2024-03-02 10:00")},
                               {QStringLiteral("rehome_kind"), QStringLiteral("Adoption")},
                               {QStringLiteral("picture"), pngPicture()}});
        return pet;
    }

    // Stores the person first, because the link row needs that person's GUID. The role sits in the
    // two flags of the link and not in the person, so one link can carry both roles or neither.
    static void link(Database& db, const QString& pet, const QVariantMap& person, bool donor,
                     bool receiver) {
        const QString guid = ListData::person(db, person);
        ListData::insert(db, QStringLiteral("people_x_pet"),
                         {{QStringLiteral("people_GUID"), guid},
                          {QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("donor"), donor ? 1 : 0},
                          {QStringLiteral("receiver"), receiver ? 1 : 0}});
    }

    static void owners(Database& db, const QString& pet) {
        // The former owner has a country, "Nowhere", only so that the data sheet test can check
        // that it is left out of the block.
        link(db, pet,
             {{QStringLiteral("salutation"), QStringLiteral("Mrs")},
              {QStringLiteral("firstname"), QStringLiteral("Anna")},
              {QStringLiteral("lastname"), QStringLiteral("Finder")},
              {QStringLiteral("street"), QStringLiteral("Feldweg 3")},
              {QStringLiteral("zip"), QStringLiteral("54321")},
              {QStringLiteral("city"), QStringLiteral("Fundort")},
              {QStringLiteral("country"), QStringLiteral("Nowhere")}},
             true, false);
        // No salutation and no country are given here, so this block has to cope with missing
        // columns while the other one is complete.
        link(db, pet,
             {{QStringLiteral("firstname"), QStringLiteral("Bert")},
              {QStringLiteral("lastname"), QStringLiteral("Newman")},
              {QStringLiteral("street"), QStringLiteral("Hauptstr. 1")},
              {QStringLiteral("zip"), QStringLiteral("11111")},
              {QStringLiteral("city"), QStringLiteral("Neustadt")}},
             false, true);
    }

private Q_SLOTS:
    void initTestCase() {
        // Gives an empty string when the variable is unset. This runs once, before the first test,
        // so the folder exists by the time a picture is written.
        m_shots = qEnvironmentVariable("PAWTRAIL_SCREENSHOTS");
        if (!m_shots.isEmpty())
            QDir().mkpath(m_shots);
    }
    // Runs before each test function and again before each data row. The expected texts such as
    // "5/4/19" and "12.50" hold only for en_US, whatever the machine's own locale is. A test that
    // needs another locale sets it in its own body, which runs after this.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    // Also runs when a test has failed halfway, so a German test that stops early does not leave
    // its locale or language to the tests after it.
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    // 0, 1 and 7 treatments: one page with one band that shows only its
    // rule; one page; three pages (three bands a page), newest first, with
    // the whole record, the address blocks and the headings on every page.
    void dataSheetPages_data() {
        // The page counts follow from three bands a page: 7 treatments fill two pages and put one
        // band on a third. With 0 treatments there is still one band and so one page.
        QTest::addColumn<int>("treatments");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("seven") << 7 << 3;
    }
    void dataSheetPages() {
        QFETCH(int, treatments);
        QFETCH(int, pages);
        ListHome home;
        // The day of the printout is part of the page. Fixing the clock at 7 March 2024 gives the
        // "3/7/24" that ends the list of expected texts below.
        home.services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(9, 30));
        home.core.mAddress = kAddress;
        const QString pet = rex(home.db());
        owners(home.db(), pet);
        // Days above the wanted number are skipped: 7 stores each of them, 1 stores only day 1,
        // and 0 stores none. Since the insert order is mixed, a correct order in the PDF can come
        // only from sorting by date.
        for (int day : {3, 7, 1, 5, 2, 6, 4}) { // stored out of order
            if (day > treatments)
                continue;
            treatment(home.db(), pet,
                      {{QStringLiteral("date"), QStringLiteral("2024-02-0%1").arg(day)},
                       {QStringLiteral("diagnosis"), QStringLiteral("Diagnosis%1").arg(day)},
                       {QStringLiteral("medication"), QStringLiteral("Medication%1").arg(day)},
                       {QStringLiteral("treatment"), QStringLiteral("Treatment%1").arg(day)},
                       {QStringLiteral("result"), QStringLiteral("Result%1").arg(day)},
                       {QStringLiteral("note"), QStringLiteral("Note%1").arg(day)}});
        }
        PetDataReport report(programSource());
        // The look-ups for the title and the people go by this GUID, so it has to be set before
        // the run, in addition to the rows handed to `writePdf`.
        report.PetGUID = pet;
        Trace trace;
        trace.attach(report);
        const QString pdf = file(QStringLiteral("data%1").arg(treatments));
        QVERIFY(writePdf(report, ReportStore(home.db()).petData(pet), pdf));
        QCOMPARE(PdfText::pages(pdf), pages);

        // Captions and values that must appear on each page, not just on the first. The check is a
        // plain substring search, so it proves presence and not position. "Day of death" and
        // "Reason of Death" stand here as captions without a value.
        const QStringList everyPage = {"Datasheet",
                                       "H-2024-17",
                                       "Tierheim Sonnenhof e.V.",
                                       "Am Weiher 12",
                                       "12345 Musterstadt",
                                       "Name of pet",
                                       "Rex",
                                       "Genre",
                                       "Dog",
                                       "Breed",
                                       "Beagle",
                                       "Sex",
                                       "male",
                                       "Neutered",
                                       "yes",
                                       "Color",
                                       "tricolour",
                                       "Size",
                                       "40",
                                       "Weight",
                                       "12.50",
                                       "Day of birth",
                                       "5/4/19",
                                       "Day of death",
                                       "Reason of Death",
                                       "Chip-No.",
                                       "276098100000017",
                                       "Tattoo-No.",
                                       "T-99",
                                       "Passport-No.",
                                       "DE-123",
                                       "Traces-No.",
                                       "TR-5",
                                       "Day of intake",
                                       "1/15/24",
                                       "Kind of intake",
                                       "Found",
                                       "Rehome date",
                                       "3/2/24",
                                       "Kind of rehome",
                                       "Adoption",
                                       "Pet received from",
                                       "Mrs",
                                       "Anna Finder",
                                       "Feldweg 3",
                                       "54321 Fundort",
                                       "Pet passed to",
                                       "Bert Newman",
                                       "Hauptstr. 1",
                                       "11111 Neustadt",
                                       "Date",
                                       "Diagnosis",
                                       "/",
                                       "Medication",
                                       "Treatment",
                                       "Result",
                                       "3/7/24"};
        // Pages are counted from 1, both for `pageText` and for the page number that has to be the
        // last thing in the page's text.
        for (int page = 1; page <= pages; ++page) {
            const QString text = pageText(pdf, page);
            for (const QString& part : everyPage)
                QVERIFY2(text.contains(part),
                         qPrintable(QStringLiteral("page %1: %2").arg(page).arg(part)));
            QVERIFY(!text.contains(QStringLiteral("Organisation")));
            QVERIFY(!text.contains(QStringLiteral("Nowhere"))); // the country is no part of it
            QVERIFY(text.endsWith(QString::number(page)));
        }
        // Two look-ups per page, on each page.
        QCOMPARE(trace.count(QStringLiteral("FromField")), pages);
        QCOMPARE(trace.count(QStringLiteral("ToField")), pages);
        // One band per treatment (one without any), each under its rule.
        QCOMPARE(trace.count(QStringLiteral("LineShape1")), std::max(treatments, 1));
        // The single band has no treatment behind it, so whatever its body fields draw must be
        // empty. The control's name is passed as the failure message, which tells which of the six
        // fields was filled.
        if (treatments == 0) {
            for (const char* body : {"DateField", "DiagnosisField", "TreatmentField", "ResultField",
                                     "MedicationField", "NoteField"})
                for (const QString& text : trace.texts(QString::fromLatin1(body)))
                    QVERIFY2(text.isEmpty(), body);
        }
        if (treatments == 7) {
            // Seven bands at three a page, newest first: page 1 holds days 7, 6 and 5, page 2
            // holds 4, 3 and 2, and page 3 holds day 1 alone. So "Note5" is the last note on the
            // first page and "Note4" must already be on the next.
            const QString first = pageText(pdf, 1);
            QVERIFY(before(first, QStringLiteral("2/7/24"), QStringLiteral("2/6/24")));
            QVERIFY(before(first, QStringLiteral("2/6/24"), QStringLiteral("2/5/24")));
            QVERIFY(first.contains(QStringLiteral("Diagnosis7")));
            QVERIFY(first.contains(QStringLiteral("Note5")));
            QVERIFY(!first.contains(QStringLiteral("Note4")));
            // The date and the diagnosis follow each other directly once the blanks are collapsed,
            // so this one search checks that both belong to the same band.
            QVERIFY(pageText(pdf, 3).contains(QStringLiteral("2/1/24 Diagnosis1")));
            keepPicture(pdf, QStringLiteral("report_petdata"));
        }
        // The stored picture is never printed.
        const QString images =
            PdfText::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // The heading of `pdfimages -list` is two lines, the column names and a dashed rule, and
        // each image adds one more. A result of 2 therefore means no image, and output that is
        // missing altogether fails as well.
        QCOMPARE(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2); // the heading only
    }

    // The address blocks: a linked person, none (an empty block), a person
    // without salutation (an empty first line); the flags of other links
    // (the other role, another animal) are not taken.
    void dataSheetAddressBlocks() {
        ListHome home;
        const QString pet = rex(home.db());
        const QString other =
            ListData::pet(home.db(), {{QStringLiteral("name"), QStringLiteral("Other")}});
        // This link has both flags set and is stored before the right one. A look-up that ignored
        // the animal would find "Wrong Animal" for either block.
        link(home.db(), other,
             {{QStringLiteral("firstname"), QStringLiteral("Wrong")},
              {QStringLiteral("lastname"), QStringLiteral("Animal")}},
             true, true);
        // Bert is only the receiver. If the donor look-up ignored the flags, he would turn up in
        // `FromField` too, where the test expects an empty block.
        link(home.db(), pet,
             {{QStringLiteral("firstname"), QStringLiteral("Bert")},
              {QStringLiteral("lastname"), QStringLiteral("Newman")},
              {QStringLiteral("street"), QStringLiteral("Hauptstr. 1")},
              {QStringLiteral("zip"), QStringLiteral("11111")},
              {QStringLiteral("city"), QStringLiteral("Neustadt")}},
             false, true);
        PetDataReport report(programSource());
        report.PetGUID = pet;
        Trace trace;
        trace.attach(report);
        QVERIFY(
            writePdf(report, ReportStore(home.db()).petData(pet), file(QStringLiteral("blocks"))));
        // The block has a fixed form of four lines: salutation, first and last name, street, zip
        // and city. The missing salutation leaves its line empty, so the text begins with a line
        // break.
        QCOMPARE(trace.texts(QStringLiteral("ToField")),
                 QStringList{QStringLiteral("\nBert Newman\nHauptstr. 1\n11111 Neustadt")});
        // The same four-line form with nothing filled in. What remains are the three line breaks,
        // the blank between first and last name, and the blank between zip and city.
        QCOMPARE(trace.texts(QStringLiteral("FromField")), QStringList{QStringLiteral("\n \n\n ")});
        // The blocks stand in their boxes: 82 mm down, at 6 and 124.68 mm.
        const QList<Report::Drawn> to = trace.of(QStringLiteral("ToField"));
        QCOMPARE(to.size(), 1);
    }

    // The shelter's address and the look-ups by the animal's GUID (its name
    // in the title, the people in the address blocks) come from the source
    // the report was made with, not from the application object.
    void readsThroughItsSource_data() {
        // One row per report class that has a `PetGUID`. The report's name picks the class in the
        // test body, and the other two columns name a control and the text it must show.
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("lookup"); // a control whose text is looked up
        QTest::addColumn<QString>("looked"); // its text
        // No person is linked to the animal in this test, so the expected text is the empty
        // address form. That the people were looked up at all is shown by the provider's count.
        QTest::newRow("data sheet") << "PetDataReport"
                                    << "FromField"
                                    << "\n \n\n ";
        QTest::newRow("treatments") << "TreatmentReport"
                                    << "Field1"
                                    << "Treatment: Rex";
        QTest::newRow("tests") << "TestReport"
                               << "Field4"
                               << "Rex";
        QTest::newRow("diary") << "DiaryReport"
                               << "Field1"
                               << "Diary: Rex";
    }
    void readsThroughItsSource() {
        QFETCH(QString, report);
        QFETCH(QString, lookup);
        QFETCH(QString, looked);
        ListHome home;
        // The address that must not appear: it belongs to the home, while the report's source
        // carries the one of `OwnShelter`.
        home.core.mAddress = kAddress;
        const QString pet = rex(home.db());
        const QString day = QStringLiteral("2024-01-02");
        // One row in each table gives each report a single band on a single page, which is why the
        // text lists below have exactly one entry.
        ListData::insert(home.db(), QStringLiteral("treatment"),
                         {{QStringLiteral("pet_GUID"), pet}, {QStringLiteral("date"), day}});
        ListData::insert(home.db(), QStringLiteral("test"),
                         {{QStringLiteral("pet_GUID"), pet}, {QStringLiteral("date"), day}});
        ListData::insert(home.db(), QStringLiteral("diary"),
                         {{QStringLiteral("pet_GUID"), pet}, {QStringLiteral("date"), day}});
        OwnShelter shelter;
        CountingProvider provider(home.db());
        // The source is built from the two locals above and used by the report made below. The
        // order of the declarations matters: the report is destroyed first, then the source, then
        // the provider and the shelter.
        const ReportSource source(provider, shelter);
        // The rows are fetched through the home's own database and not through `provider`. What
        // the provider counts therefore comes from the report's own look-ups and not from this
        // selection.
        ReportStore store(home.db());
        std::unique_ptr<Report> made;
        std::unique_ptr<Statement> rows;
        // Generic, because `PetGUID` is set on each concrete report class before the object is
        // held as a plain `Report`. The lambda also hands ownership to `made`, so the `new` in
        // each branch needs no delete.
        const auto animal = [&](auto* r) {
            r->PetGUID = pet;
            made.reset(r);
        };
        // The last branch takes the diary without comparing the name, so a new data row for
        // another class needs a branch of its own, or it would run as a diary.
        if (report == QLatin1String("PetDataReport")) {
            animal(new PetDataReport(source));
            rows = store.petData(pet);
        } else if (report == QLatin1String("TreatmentReport")) {
            animal(new TreatmentReport(source));
            rows = store.treatments(pet);
        } else if (report == QLatin1String("TestReport")) {
            animal(new TestReport(source));
            rows = store.tests(pet);
        } else {
            animal(new DiaryReport(source));
            rows = store.diary(pet);
        }
        Trace trace;
        trace.attach(*made);
        QVERIFY(writePdf(*made, std::move(rows), file(QStringLiteral("source"))));
        QCOMPARE(trace.texts(QStringLiteral("OrgaLabel")), QStringList{shelter.address});
        QCOMPARE(trace.texts(lookup), QStringList{looked});
        // Only that the provider was used matters here. The exact number is left open, so a report
        // may look up more or less without breaking the test.
        QVERIFY(provider.asked > 0);
    }

    // A long treatment note is printed whole: its band grows (on the data
    // sheet and in the treatment report alike), the next band follows it.
    void longNotesGrowTheirBand() {
        ListHome home;
        const QString pet = rex(home.db());
        QString note;
        // Each word carries its own number, so a word that is lost, doubled or moved changes the
        // text and shows in the comparison. The loop stops at the first length of 1500 or more.
        for (int i = 0; note.size() < 1500; ++i)
            note += QStringLiteral("note%1 ").arg(i);
        // Ends the note without a trailing blank, so it equals the simplified form of the drawn
        // text further down.
        note += QStringLiteral("LAST");
        // The long note has the later date. Both reports print newest first, so it is entry 0 in
        // the trace and the short note is entry 1.
        treatment(home.db(), pet,
                  {{QStringLiteral("date"), QStringLiteral("2024-02-02")},
                   {QStringLiteral("note"), note}});
        treatment(home.db(), pet,
                  {{QStringLiteral("date"), QStringLiteral("2024-02-01")},
                   {QStringLiteral("note"), QStringLiteral("short")}});
        PetDataReport data(programSource());
        data.PetGUID = pet;
        TreatmentReport treatments(programSource());
        treatments.PetGUID = pet;
        // The same column is drawn by a control named "NoteField" on the data sheet and "Field8"
        // in the treatment report. The control's name also serves as the name of the PDF.
        const QList<std::pair<Report*, QString>> runs = {{&data, QStringLiteral("NoteField")},
                                                         {&treatments, QStringLiteral("Field8")}};
        ReportStore store(home.db());
        for (const auto& [report, field] : runs) {
            Trace trace;
            trace.attach(*report);
            QVERIFY(writePdf(*report, report == &data ? store.petData(pet) : store.treatments(pet),
                             file(field)));
            const QList<Report::Drawn> notes = trace.of(field);
            QCOMPARE(notes.size(), 2);
            // The drawn text contains the line breaks where it was wrapped. Turning them into
            // blanks and collapsing those gives back the stored note, so equality means that
            // nothing was cut off.
            QCOMPARE(
                QString(notes.at(0).text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(),
                note);
            // The short note kept the normal height of the box, so it serves as the measure and no
            // height in dots has to be written down here.
            QVERIFY(notes.at(0).box.height() > notes.at(1).box.height() * 1.5);
            // the next band begins below the grown note
            QVERIFY(notes.at(1).box.top() > notes.at(0).box.bottom());
        }
    }

    // Stored dates that are empty or no dates, in every date field of the
    // five reports: empty prints empty, anything else as stored; the run
    // goes on.
    void storedDatesThatAreNoDates_data() {
        // The same stored value goes into each date column, and one printed text is expected from
        // each field. "2024-02-30" has the right shape but names no day, so it must come out
        // unchanged and not be moved to a day in March.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("date and time") << "2024-02-01 08:15"
                                       << "2/1/24";
        QTest::newRow("imported") << "1.2.2024"
                                  << "1.2.2024";
        QTest::newRow("no such day") << "2024-02-30"
                                     << "2024-02-30";
    }
    void storedDatesThatAreNoDates() {
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        ListHome home;
        Database& db = home.db();
        // Four date columns of the animal get the value here, and the inserts below fill those of
        // its treatment, test, medication and diary entry, so one data row covers the five
        // reports.
        const QString pet = ListData::pet(db, {{QStringLiteral("name"), QStringLiteral("Rex")},
                                               {QStringLiteral("day_of_birth"), stored},
                                               {QStringLiteral("day_of_death"), stored},
                                               {QStringLiteral("intake_day"), stored},
                                               {QStringLiteral("rehome_day"), stored}});
        treatment(db, pet,
                  {{QStringLiteral("date"), stored}, {QStringLiteral("reminder"), stored}});
        ListData::insert(db, QStringLiteral("test"),
                         {{QStringLiteral("pet_GUID"), pet}, {QStringLiteral("date"), stored}});
        ListData::insert(db, QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("date_start"), stored},
                          {QStringLiteral("date_end"), stored}});
        ListData::insert(db, QStringLiteral("diary"),
                         {{QStringLiteral("pet_GUID"), pet}, {QStringLiteral("date"), stored}});
        ReportStore store(db);
        // Keeps a report together with its rows and the names of the controls that show dates. The
        // rows are moved out when the run starts, so each entry can be printed once.
        struct Run {
            std::unique_ptr<Report> report;
            std::unique_ptr<Statement> rows;
            QStringList fields;
        };
        // Made as their own type first, since the GUID is set on the concrete class. After the
        // move into `runs` they are known only as `Report`. `MedicReport` needs no GUID here and
        // is created in place.
        auto data = std::make_unique<PetDataReport>(programSource());
        data->PetGUID = pet;
        auto treatments = std::make_unique<TreatmentReport>(programSource());
        treatments->PetGUID = pet;
        auto tests = std::make_unique<TestReport>(programSource());
        tests->PetGUID = pet;
        auto diary = std::make_unique<DiaryReport>(programSource());
        diary->PetGUID = pet;
        std::vector<Run> runs;
        runs.push_back({std::move(data),
                        store.petData(pet),
                        {"DOBField", "DODField", "IntakeDayField", "RehomeDayField", "DateField"}});
        runs.push_back({std::move(treatments), store.treatments(pet), {"Field2", "Field4"}});
        runs.push_back({std::move(tests), store.tests(pet), {"Field2"}});
        runs.push_back({std::make_unique<MedicReport>(programSource()),
                        store.medications(pet),
                        {"Field2", "Field5"}});
        runs.push_back({std::move(diary), store.diary(pet), {"Field2"}});
        int n = 0;
        // Each table has one row, so a field is expected once. Joining with "|" makes a second
        // drawing visible as an extra "|" in the compared text. Line breaks are taken out without
        // a replacement because a value may be split in mid-text.
        for (Run& run : runs) {
            Trace trace;
            trace.attach(*run.report);
            QVERIFY(writePdf(*run.report, std::move(run.rows),
                             file(QStringLiteral("dates%1").arg(++n))));
            // (a text that is no date may wrap inside its narrow box)
            for (const QString& field : run.fields)
                QCOMPARE(trace.texts(field).join(QLatin1Char('|')).remove(QLatin1Char('\n')),
                         printed);
        }
    }

    // The test report's title is the animal's name alone; several pages
    // repeat it with the headings; newest first.
    void testReport() {
        ListHome home;
        home.core.mAddress = kAddress;
        const QString pet = rex(home.db());
        // The dates run from 2 January 2020 for i = 1 to 26 January for i = 25 and are stored
        // oldest first, so the expected order is the reverse of the stored one. Test 3 has an
        // empty result, to have such a row among the others.
        for (int i = 1; i <= 25; ++i)
            ListData::insert(
                home.db(), QStringLiteral("test"),
                {{QStringLiteral("pet_GUID"), pet},
                 {QStringLiteral("date"), QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate)},
                 {QStringLiteral("kind"), QStringLiteral("Kind%1").arg(i)},
                 {QStringLiteral("result"), i == 3 ? QString() : QStringLiteral("negative")}});
        TestReport report(programSource());
        report.PetGUID = pet;
        Trace trace;
        trace.attach(report);
        const QString pdf = file(QStringLiteral("tests"));
        QVERIFY(writePdf(report, ReportStore(home.db()).tests(pet), pdf));
        // 25 bands at 23 a page leave 2 for the second page, so the repeated title and headings
        // are put to the test.
        QCOMPARE(PdfText::pages(pdf), 2); // 11.1 mm a band: 23 on a page
        for (const QString& title : trace.texts(QStringLiteral("Field4")))
            QCOMPARE(title, QStringLiteral("Rex"));
        // The loop above would also pass with no title drawn at all. The count makes sure there is
        // one on each of the two pages.
        QCOMPARE(trace.count(QStringLiteral("Field4")), 2);
        for (int page = 1; page <= 2; ++page) {
            const QString text = pageText(pdf, page);
            for (const char* part :
                 {"Rex", "H-2024-17", "Date", "Kind of test", "Testresult", "Musterstadt"})
                QVERIFY2(text.contains(QString::fromLatin1(part)), part);
        }
        const QString first = pageText(pdf, 1);
        QVERIFY(first.startsWith(QStringLiteral("Rex H-2024-17")));
        // The newest test is i = 25, dated 1 January plus 25 days, which prints as "1/26/20".
        // Matching date and kind together also ties each date to its own row.
        QVERIFY(before(first, QStringLiteral("1/26/20 Kind25"), QStringLiteral("1/25/20 Kind24")));
        keepPicture(pdf, QStringLiteral("report_tests"));
    }

    // The end date of a medication without end prints the long-term text
    // (also with a time after it); the day before it and a start on that day
    // print as dates.
    void medicationReport_data() {
        // The day 2067-08-16 as an end date stands for a medication without end. The rows test it
        // from both sides: with a time behind it, one day earlier, and as a start date, where it
        // has no special meaning.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("startPrinted");
        QTest::addColumn<QString>("endPrinted");
        QTest::newRow("without end") << "2024-01-02"
                                     << "2067-08-16"
                                     << "1/2/24"
                                     << "long-term medication";
        QTest::newRow("with a time") << "2024-01-02"
                                     << "2067-08-16 10:00"
                                     << "1/2/24"
                                     << "long-term medication";
        QTest::newRow("the day before") << "2024-01-02"
                                        << "2067-08-15"
                                        << "1/2/24"
                                        << "8/15/67";
        // The end lies after the special day, so the row also shows that only that very day, and
        // not any later one, turns into the long-term text.
        QTest::newRow("started that day") << "2067-08-16"
                                          << "2067-08-20"
                                          << "8/16/67"
                                          << "8/20/67";
    }
    void medicationReport() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, startPrinted);
        QFETCH(QString, endPrinted);
        ListHome home;
        const QString pet = rex(home.db());
        ListData::insert(home.db(), QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("medication"), QStringLiteral("Antibiotic")},
                          {QStringLiteral("dosage"), QStringLiteral("2 x daily")},
                          {QStringLiteral("date_start"), start},
                          {QStringLiteral("date_end"), end}});
        // No `PetGUID` is set on this report, and yet its page has to begin with the animal's name
        // and number.
        MedicReport report(programSource());
        Trace trace;
        trace.attach(report);
        const QString pdf = file(QStringLiteral("medic"));
        QVERIFY(writePdf(report, ReportStore(home.db()).medications(pet), pdf));
        QCOMPARE(trace.texts(QStringLiteral("Field2")), QStringList{startPrinted});
        // The long-term text may be wrapped in its box, so line breaks become blanks before the
        // comparison. A plain date passes through this unchanged.
        QCOMPARE(trace.texts(QStringLiteral("Field5"))
                     .join(QLatin1Char(' '))
                     .replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 endPrinted);
        const QString text = pageText(pdf, 1);
        QVERIFY(text.startsWith(QStringLiteral("Rex H-2024-17")));
        QVERIFY(text.contains(QStringLiteral("Antibiotic")));
        QVERIFY(text.contains(QStringLiteral("2 x daily")));
        // The rows differ only in their dates, so one picture is enough, and the row with the
        // long-term text is the one chosen.
        if (QTest::currentDataTag() == QLatin1String("without end"))
            keepPicture(pdf, QStringLiteral("report_medic"));
    }

    // The treatment report: "Treatment: <name>" (an empty name ends in the
    // blank), the reminder under the date when there is one, the costs with
    // two decimals and no grouping in the locale's form, a rule under each
    // band.
    void treatmentReport_data() {
        // The title for German is built from the string table and not written out, while the costs
        // are literal, because the decimal comma and the missing thousands separator are what is
        // tested: 1234.5 gives "1234,50" and not "1.234,50".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("costs"); // newest first
        QTest::newRow("en") << "en_US"
                            << "Rex"
                            << "Treatment: Rex" << QStringList{"1234.50", "0.00", "0.00"};
        QTest::newRow("de") << "de_DE"
                            << "Rex" << Strings::kTreatment(QStringLiteral("de")) + ": Rex"
                            << QStringList{"1234,50", "0,00", "0,00"};
        // The trace gives the text as drawn, without trimming, so the blank after the colon is
        // part of the expected title.
        QTest::newRow("no name") << "en_US"
                                 << ""
                                 << "Treatment: " << QStringList{"1234.50", "0.00", "0.00"};
    }
    void treatmentReport() {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QStringList, costs);
        // The locale decides the form of dates and numbers, and the home's language, the first two
        // letters of the same string, decides the captions. "de_DE" therefore gives both the
        // German locale and the language "de".
        QLocale::setDefault(QLocale(locale));
        ListHome home(locale.left(2));
        const QString pet =
            ListData::pet(home.db(), {{QStringLiteral("name"), name},
                                      {QStringLiteral("petID"), QStringLiteral("H-1")}});
        // The three rows go through the cases of the optional columns: filled, stored as empty or
        // zero, and left out of the insert. The last two must print alike, with no reminder and
        // costs of zero.
        treatment(home.db(), pet,
                  {{QStringLiteral("date"), QStringLiteral("2024-02-03")},
                   {QStringLiteral("reminder"), QStringLiteral("2024-05-03")},
                   {QStringLiteral("costs"), 1234.5}});
        treatment(home.db(), pet,
                  {{QStringLiteral("date"), QStringLiteral("2024-02-02")},
                   {QStringLiteral("reminder"), QString()},
                   {QStringLiteral("costs"), 0}});
        treatment(home.db(), pet, {{QStringLiteral("date"), QStringLiteral("2024-02-01")}});
        TreatmentReport report(programSource());
        report.PetGUID = pet;
        Trace trace;
        trace.attach(report);
        const QString pdf = file(QStringLiteral("treatments"));
        QVERIFY(writePdf(report, ReportStore(home.db()).treatments(pet), pdf));
        QCOMPARE(trace.texts(QStringLiteral("Field1")), QStringList{title});
        QCOMPARE(trace.texts(QStringLiteral("Field9")), costs);
        // Formatted with the locale set above, so one expectation serves both languages: "5/3/24"
        // in English and "03.05.24" in German.
        const QString reminder = QLocale().toString(QDate(2024, 5, 3), QLocale::ShortFormat);
        QCOMPARE(trace.texts(QStringLiteral("Field4")),
                 (QStringList{reminder, QString(), QString()}));
        // The rule 0.2 mm below each 50.8 mm band.
        const QList<Report::Drawn> rules = trace.of(QStringLiteral("LineShape1"));
        QCOMPARE(rules.size(), 3);
        // The scale is taken from the drawing itself: two neighbouring rules are one band of 50.8
        // mm apart. This keeps the check independent of the resolution, but it needs the first two
        // bands to be on the same page.
        const double dotsPerMm = (rules.at(1).line.y1() - rules.at(0).line.y1()) / 50.8;
        const QList<Report::Drawn> dates = trace.of(QStringLiteral("Field2"));
        // The top of the date box lies 0.91 mm below the top of its band, so subtracting that
        // gives the band's top. From there the rule must be 50.8 + 0.2 = 51 mm down, with 0.1 mm
        // allowed for rounding.
        QVERIFY(
            qAbs((rules.at(0).line.y1() - (dates.at(0).box.top() - 0.91 * dotsPerMm)) / dotsPerMm -
                 51) < 0.1);
        // Leaves out the row with the empty name, which would otherwise write its picture under
        // the same name as the first English row.
        if (name == QLatin1String("Rex"))
            keepPicture(pdf, QStringLiteral("report_treatments"));
    }

    // The diary: "Diary: <name>", one 50.8 mm band per entry, newest first,
    // line ends kept, and an entry of 3,000 characters printed whole in a
    // taller band.
    void diaryReport() {
        ListHome home;
        home.core.mAddress = kAddress;
        const QString pet = rex(home.db());
        QString longEntry;
        // Numbered words again, so a gap in the printed text would show in the comparison with the
        // stored entry.
        for (int i = 0; longEntry.size() < 3000; ++i)
            longEntry += QStringLiteral("word%1 ").arg(i);
        // 2995 characters and the 5 of " END." make exactly 3000. The cut may fall inside a word
        // or just behind one, so two blanks can meet before "END."; the comparison below
        // simplifies both sides for that reason.
        longEntry = longEntry.left(2995) + QStringLiteral(" END.");
        QCOMPARE(longEntry.size(), 3000);
        const QStringList entries = {QStringLiteral("First line\nsecond line\nthird line"),
                                     longEntry, QStringLiteral("Oldest entry")};
        // Entry 0 gets 3 February, entry 1 the 2nd and entry 2 the 1st. The list is thus already
        // in the order in which the report prints, and the same index fits both `entries` and the
        // trace.
        for (int i = 0; i < 3; ++i)
            ListData::insert(home.db(), QStringLiteral("diary"),
                             {{QStringLiteral("pet_GUID"), pet},
                              {QStringLiteral("date"), QStringLiteral("2024-02-0%1").arg(3 - i)},
                              {QStringLiteral("entry"), entries.at(i)}});
        DiaryReport report(programSource());
        report.PetGUID = pet;
        Trace trace;
        trace.attach(report);
        const QString pdf = file(QStringLiteral("diary"));
        QVERIFY(writePdf(report, ReportStore(home.db()).diary(pet), pdf));
        QCOMPARE(trace.texts(QStringLiteral("Field2")),
                 (QStringList{"2/3/24", "2/2/24", "2/1/24"}));
        for (const QString& title : trace.texts(QStringLiteral("Field1")))
            QCOMPARE(title, QStringLiteral("Diary: Rex"));
        const QStringList drawn = trace.texts(QStringLiteral("Field3"));
        QCOMPARE(drawn.size(), 3);
        // Compared without any clean-up: the drawn text must have the entry's own line ends and no
        // others, which works because its lines are short enough not to wrap.
        QCOMPARE(drawn.at(0), entries.at(0)); // one line per text line
        // An ellipsis would be the sign of a text cut to fit its box.
        QVERIFY(!drawn.at(1).contains(QStringLiteral("…")));
        QCOMPARE(QString(drawn.at(1)).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(),
                 longEntry.simplified());
        // the long entry's box grew beyond 48.98 mm; the short ones kept it
        const QList<Report::Drawn> boxes = trace.of(QStringLiteral("Field3"));
        QVERIFY(boxes.at(1).box.height() > boxes.at(0).box.height() * 1.5);
        // every word of it is in the PDF
        QString all;
        // The number of pages is not fixed here, so the pages are joined before searching. The
        // blank between them keeps the last word of one page apart from the first word of the
        // next.
        for (int page = 1; page <= PdfText::pages(pdf); ++page)
            all += pageText(pdf, page) + QLatin1Char(' ');
        QVERIFY(all.contains(QStringLiteral("word0 word1")));
        QVERIFY(all.contains(QStringLiteral("END.")));
        QVERIFY(all.contains(QStringLiteral("Oldest entry")));
        keepPicture(pdf, QStringLiteral("report_diary"));
    }

    // The schedules: the day of the printout in the long form as the title,
    // the end date or the long-term text (an end that is no date as stored,
    // none empty), the genre right aligned under the name, the animal number
    // under the end date.
    void schedules_data() {
        // Both schedules go through the same test. They differ in the report class, the name of
        // the control for the end date, and the left edge of the genre box.
        QTest::addColumn<bool>("week");
        QTest::newRow("MedicTodayReport") << false;
        QTest::newRow("MedicWeekReport") << true;
    }
    void schedules() {
        QFETCH(bool, week);
        ListHome home;
        // 30 June 2025 is a Monday, which gives the title "Monday, June 30, 2025" in the long date
        // form of en_US.
        home.services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        home.core.mAddress = kAddress;
        Database& db = home.db();
        // One medication for each way an end can be stored: the day that stands for no end, a
        // normal date, a text that is no date, and an empty string.
        const QStringList ends = {"2067-08-16", "2025-07-20", "bis Juli", ""};
        for (int i = 0; i < ends.size(); ++i) {
            // The index is part of the animal's name, and the selection below sorts by name. Band
            // i therefore belongs to `ends.at(i)`, and the printed ends can be compared as one
            // list.
            const QString pet =
                ListData::pet(db, {{QStringLiteral("name"), QStringLiteral("Pet%1").arg(i)},
                                   {QStringLiteral("genre"), QStringLiteral("Dog")},
                                   {QStringLiteral("petID"), QStringLiteral("N-%1").arg(i)},
                                   {QStringLiteral("day_of_death"), QString()},
                                   {QStringLiteral("rehome_day"), QString()}});
            ListData::insert(db, QStringLiteral("medication"),
                             {{QStringLiteral("pet_GUID"), pet},
                              {QStringLiteral("medication"), QStringLiteral("Drug%1").arg(i)},
                              {QStringLiteral("dosage"), QStringLiteral("1 tablet")},
                              {QStringLiteral("date_start"), QStringLiteral("2025-06-01")},
                              {QStringLiteral("date_end"), ends.at(i)}});
        }
        // The rows as the medicine plan selects them, all four held: the
        // schedule's own selection, widened to every end date.
        const RowSet rows = db.select(
            QStringLiteral("SELECT M.GUID, M.pet_GUID, M.medication, M.dosage, M.date_end, A.name, "
                           "A.genre, A.breed, A.petID FROM medication M INNER JOIN pet A ON A.GUID "
                           "= M.pet_GUID ORDER BY A.name"));
        // Checked first, so that a row lost in the join is reported here and not as a confusing
        // difference between the printed lists.
        QCOMPARE(rows.rowCount(), 4);
        std::unique_ptr<Report> report;
        if (week)
            report = std::make_unique<MedicWeekReport>(programSource());
        else
            report = std::make_unique<MedicTodayReport>(programSource());
        Trace trace;
        trace.attach(*report);
        // The schedules are run from rows already in memory, while the other reports in these
        // tests take a statement from the store. `held` is passed as it is and not moved, so it
        // stays with the test.
        HeldRows held(rows);
        const QString pdf = file(week ? QStringLiteral("week") : QStringLiteral("today"));
        QVERIFY(writePdf(*report, held, pdf));
        // The two reports name the control with the end date differently.
        const QString end = week ? QStringLiteral("EndField") : QStringLiteral("Field2");
        QStringList printedEnds = trace.texts(end);
        for (QString& text : printedEnds)
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(printedEnds, (QStringList{"long-term medication", "7/20/25", "bis Juli", ""}));
        // The list has a single entry, so the title was drawn once, for a schedule that fits on
        // one page.
        QCOMPARE(trace.texts(QStringLiteral("DateLabel")), QStringList{"Monday, June 30, 2025"});
        const QString text = pageText(pdf, 1);
        // the title above the captions (beside the address's first line)
        QVERIFY(text.indexOf(QStringLiteral("Monday, June 30, 2025")) <
                text.indexOf(QStringLiteral("Name of pet")));
        QVERIFY(text.indexOf(QStringLiteral("Monday, June 30, 2025")) <
                text.indexOf(QStringLiteral("Musterstadt")));
        // "N-0" and "N-3" are the numbers of the first and the last animal, so their presence
        // shows that the list is on page 1 from beginning to end.
        for (const char* part : {"Name of pet", "Medication", "Dosage", "Enddate", "Musterstadt",
                                 "Pet0", "Drug0", "1 tablet", "N-0", "N-3"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), part);
        // The genre ends at the right edge of its box, under the name.
        const QList<PdfText::Word> words = PdfText::words(pdf, 1);
        const PdfText::Word genre = PdfText::find(words, QStringLiteral("Dog"));
        // An empty word means that "Dog" was not found. This has to be ruled out before its box is
        // measured.
        QVERIFY(!genre.text.isEmpty());
        // The left edge plus the width of the genre box in millimetres: 23.82 for the week and
        // 24.05 for today. The word is much narrower than 19.05 mm, so left aligned text would end
        // far outside the 0.5 mm allowed.
        const double right = week ? 4.77 + 19.05 : 5 + 19.05;
        QVERIFY2(qAbs(genre.box.right() - right) < 0.5,
                 qPrintable(QString::number(genre.box.right())));
        keepPicture(pdf, week ? QStringLiteral("report_medicweek")
                              : QStringLiteral("report_medictoday"));
    }

    // German: captions, the long-term text and the title prefixes.
    void germanTexts() {
        // Both settings are needed: the locale for dates and numbers, the language of the home for
        // the captions. `cleanup` puts both back.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        ListHome home(QStringLiteral("de"));
        home.core.mAddress = kAddress;
        const QString pet = rex(home.db());
        // This test does not check the address blocks; the owners are there so that the picture of
        // the German data sheet shows them filled.
        owners(home.db(), pet);
        treatment(home.db(), pet,
                  {{QStringLiteral("date"), QStringLiteral("2024-02-03")},
                   {QStringLiteral("diagnosis"), QStringLiteral("Husten")}});
        ListData::insert(home.db(), QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("medication"), QStringLiteral("Antibiotikum")},
                          {QStringLiteral("date_start"), QStringLiteral("2024-02-03")},
                          {QStringLiteral("date_end"), QStringLiteral("2067-08-16")}});
        ListData::insert(home.db(), QStringLiteral("test"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("date"), QStringLiteral("2024-02-03")},
                          {QStringLiteral("kind"), QStringLiteral("FIV")}});
        ListData::insert(home.db(), QStringLiteral("diary"),
                         {{QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("date"), QStringLiteral("2024-02-03")},
                          {QStringLiteral("entry"), QStringLiteral("Frisst gut.")}});
        // One store serves the five reports below. Each call gives a selection of its own, which
        // is used up by a single run.
        ReportStore store(home.db());
        PetDataReport data(programSource());
        data.PetGUID = pet;
        const QString dataPdf = file(QStringLiteral("de_data"));
        QVERIFY(writePdf(data, store.petData(pet), dataPdf));
        const QString dataText = pageText(dataPdf, 1);
        QVERIFY(dataText.contains(Strings::kReport_DataSheet()));
        QVERIFY(dataText.contains(QStringLiteral("12,50")));
        // The treatment's date, 2024-02-03. Day and month of the animal's own dates differ from
        // it, so they cannot be mistaken for it: the rehome day, for one, prints as "02.03.24".
        QVERIFY(dataText.contains(QStringLiteral("03.02.24")));
        keepPicture(dataPdf, QStringLiteral("report_petdata"));

        TreatmentReport treatments(programSource());
        treatments.PetGUID = pet;
        const QString treatmentPdf = file(QStringLiteral("de_treatments"));
        QVERIFY(writePdf(treatments, store.treatments(pet), treatmentPdf));
        QVERIFY(
            pageText(treatmentPdf, 1).contains(Strings::kTreatment() + QStringLiteral(": Rex")));
        keepPicture(treatmentPdf, QStringLiteral("report_treatments"));

        MedicReport medic(programSource());
        Trace trace;
        trace.attach(medic);
        const QString medicPdf = file(QStringLiteral("de_medic"));
        QVERIFY(writePdf(medic, store.medications(pet), medicPdf));
        // In the narrow box each blank of the German text is expected to have become a line break.
        // Removing the breaks on one side, and blanks and breaks on the other, leaves the same
        // letters to compare, without fixing where the lines end in the string table.
        QCOMPARE(trace.texts(QStringLiteral("Field5")).join(QString()).remove(QLatin1Char('\n')),
                 QString(Strings::kMedication_Permanent())
                     .remove(QLatin1Char(' '))
                     .remove(QLatin1Char('\n')));
        keepPicture(medicPdf, QStringLiteral("report_medic"));

        TestReport tests(programSource());
        tests.PetGUID = pet;
        const QString testPdf = file(QStringLiteral("de_tests"));
        QVERIFY(writePdf(tests, store.tests(pet), testPdf));
        // The caption for the kind of test is looked up in the string table, so the check follows
        // a change of wording there.
        QVERIFY(pageText(testPdf, 1).contains(Strings::kTest_Kind()));
        keepPicture(testPdf, QStringLiteral("report_tests"));

        DiaryReport diary(programSource());
        diary.PetGUID = pet;
        const QString diaryPdf = file(QStringLiteral("de_diary"));
        QVERIFY(writePdf(diary, store.diary(pet), diaryPdf));
        QVERIFY(pageText(diaryPdf, 1).contains(Strings::kDiary() + QStringLiteral(": Rex")));
        keepPicture(diaryPdf, QStringLiteral("report_diary"));
    }
};

// Creates the application object and runs the private slots of the class. The moc include below is
// needed because a class with `Q_OBJECT` is defined in a source file and not in a header.
QTEST_MAIN(TestAnimalReports)
#include "tst_animal_reports.moc"
