// The list reports printed from a full shelter and read back from the PDF,
// word by word with the words' boxes: the rows printed, page after page, are
// the report's rows from the database, field by field (numbers, dates in
// the report's form, chip numbers, postal codes, names, costs; a cell the
// layout cuts by its beginning), none missing, none doubled, none printed
// where no field stands. In English and German: the animal, intake, rehome
// and people lists of the fixture databases (300 animals, seeds 41 and 42),
// the German people list with a foreign postal code on page 2, the two
// medication schedules with running medications over three pages and one
// long animal number on page 2, and the treatment report of an animal
// treated often, with costs too wide for their column on page 2.

#include "ListData.h"
#include "PdfText.h"
#include "ReportPdf.h"
#include "ReportsByName.h"
#include "ShelterFixture.h"
#include "TracedPrint.h"

#include "db/MedicalStore.h"
#include "reports/ReportParts.h"
#include "reports/engine/ReportFormats.h"
#include "text/strings/MedicationStrings.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

const QString kAddress = QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
const QString kForeignCode = QStringLiteral("NL-1234 AB");
const QString kLongNumber = QStringLiteral("2025-Meerschweinchen-10234");
const double kWideCosts = 98765432.1;

// How a report prints a field's value where that is not the value as stored
// (a date in the report's form, an end date, costs).
using Form = std::function<QString(const QVariant& value, const QString& text)>;

Form dateIn(DateForm form) {
    return [form](const QVariant&, const QString& text) {
        return ReportFormats::storedDate(text, form);
    };
}

QString endDate(const QVariant&, const QString& text) {
    return text.startsWith(QLatin1String(ReportParts::kPermanentEnd))
               ? Strings::kMedication_Permanent()
               : ReportFormats::storedDate(text, DateForm::Short);
}

QString costs(const QVariant& value, const QString&) {
    return ReportFormats::number(value.toDouble(), QStringLiteral("###0.00"));
}

// The fields of each report that print in a form of their own.
std::map<QString, Form> formsOf(const QString& report) {
    if (report == QLatin1String("PetListReport"))
        return {{QStringLiteral("Intake_Field"), dateIn(DateForm::Short)}};
    if (report == QLatin1String("IntakeReport") || report == QLatin1String("RehomeReport"))
        return {{QStringLiteral("Date_Field"), dateIn(DateForm::Abbreviated)}};
    if (report == QLatin1String("MedicWeekReport"))
        return {{QStringLiteral("EndField"), endDate}};
    if (report == QLatin1String("MedicTodayReport"))
        return {{QStringLiteral("Field2"), endDate}};
    if (report == QLatin1String("TreatmentReport"))
        return {{QStringLiteral("Field2"), dateIn(DateForm::Short)},
                {QStringLiteral("Field4"), dateIn(DateForm::Short)},
                {QStringLiteral("Field9"), costs}};
    return {};
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

// The body's fields over a column, in the order of the body.
QList<const ReportField*> bodyFields(const Report& report) {
    QList<const ReportField*> fields;
    for (const ReportControl* control : report.body()->controls())
        if (control->kind() == ReportControl::Kind::Field &&
            !static_cast<const ReportField*>(control)->DataField.isEmpty())
            fields.append(static_cast<const ReportField*>(control));
    return fields;
}

// What each row should print in each of `fields`: its stored text, a number
// through the field's output format, a field of `forms` in its form.
QList<QStringList> rowsOf(ReportRows& rows, const QList<const ReportField*>& fields,
                          const std::map<QString, Form>& forms) {
    QList<int> columns;
    for (const ReportField* field : fields)
        columns.append(rows.columnIndex(field->DataField));
    QList<QStringList> list;
    while (rows.next()) {
        QStringList row;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const QVariant value = rows.value(columns.at(f));
            QString text = value.isNull() ? QString() : rows.text(columns.at(f));
            if (!value.isNull() && isNumber(value) && !fields.at(f)->OutputFormat.isEmpty())
                text = ReportFormats::number(value.toDouble(), fields.at(f)->OutputFormat);
            if (const auto form = forms.find(fields.at(f)->name()); form != forms.end())
                text = form->second(value, text);
            row.append(text);
        }
        list.append(row);
    }
    return list;
}

// The words whose middle lies inside `box` (0.3 mm leeway), line after line,
// each line's words left to right, joined by blanks.
QString wordsIn(const QList<PdfText::Word>& words, const QRectF& box) {
    const QRectF inside = box.adjusted(-0.3, -0.3, 0.3, 0.3);
    QList<PdfText::Word> found;
    for (const PdfText::Word& word : words)
        if (inside.contains(word.box.center()))
            found.append(word);
    std::sort(found.begin(), found.end(), [](const PdfText::Word& a, const PdfText::Word& b) {
        if (qAbs(a.box.center().y() - b.box.center().y()) > 1)
            return a.box.center().y() < b.box.center().y();
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const PdfText::Word& word : std::as_const(found))
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

QString squeezed(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// Whether the words read print `expected`: all of it (a line broken where
// the layout broke it), or its beginning ending in "…".
bool printsAs(const QString& read, const QString& expected) {
    const QString r = squeezed(read);
    const QString e = squeezed(expected);
    if (r == e)
        return true;
    return r.endsWith(QChar(0x2026)) && r.size() > 1 && e.startsWith(r.chopped(1));
}

// Medications running from ten days before `today` to two months after it,
// one for each of the first `count` animals in care by their numbers, in
// place of the fixture's: so neighbouring rows, across a page break too,
// belong to different animals.
void runningMedications(Database& db, const QDate& today, int count, const QString& language) {
    const bool de = language == QLatin1String("de");
    const QStringList medicines =
        de ? QStringList{"Amoxicillin 250 mg", "Meloxicam 1,5 mg/ml", "Benazepril 2,5 mg",
                         "Prednisolon 5 mg", "Omeprazol 10 mg"}
           : QStringList{"Amoxicillin 250 mg", "Meloxicam 1.5 mg/ml", "Benazepril 2.5 mg",
                         "Prednisolone 5 mg", "Omeprazole 10 mg"};
    const QStringList dosages =
        de ? QStringList{"zweimal täglich eine Tablette", "0,5 ml morgens", "eine Tablette abends"}
           : QStringList{"one tablet twice a day", "0.5 ml in the morning",
                         "one tablet in the evening"};
    const RowSet pets = db.select(QStringLiteral("SELECT GUID FROM pet WHERE IFNULL(day_of_death, "
                                                 "'') = '' AND IFNULL(rehome_day, '') = '' ORDER "
                                                 "BY petID LIMIT ?"),
                                  {count});
    Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM medication"));
    for (int i = 0; i < pets.rowCount(); ++i)
        ListData::insert(db, QStringLiteral("medication"),
                         {{QStringLiteral("pet_GUID"), pets.text(i, QStringLiteral("GUID"))},
                          {QStringLiteral("medication"), medicines.at(i % medicines.size())},
                          {QStringLiteral("dosage"), dosages.at(i % dosages.size())},
                          {QStringLiteral("date_start"), today.addDays(-10).toString(Qt::ISODate)},
                          {QStringLiteral("date_end"), today.addMonths(2).toString(Qt::ISODate)}});
    transaction.commit();
}

// An animal treated every three days, newest first: one treatment a band,
// five a page; the eighth's costs too wide for their column at 9 pt. Answers
// its GUID.
QString treatedAnimal(Database& db, const QDate& today, const QString& language) {
    const bool de = language == QLatin1String("de");
    const QString pet = ListData::pet(
        db, {{QStringLiteral("petID"), QStringLiteral("2025-Hund-0999")},
             {QStringLiteral("name"), QStringLiteral("Stupsi")},
             {QStringLiteral("genre"), de ? QStringLiteral("Hund") : QStringLiteral("Dog")}});
    const QStringList diagnoses = de ? QStringList{"Otitis externa", "Zahnstein", "Impfung",
                                                   "Durchfall", "Bissverletzung am Vorderlauf"}
                                     : QStringList{"Otitis externa", "Tartar", "Vaccination",
                                                   "Diarrhoea", "Bite wound on the foreleg"};
    Transaction transaction(db);
    for (int i = 0; i < 16; ++i) {
        const QDate day = today.addDays(-3 * i);
        ListData::insert(
            db, QStringLiteral("treatment"),
            {{QStringLiteral("pet_GUID"), pet},
             {QStringLiteral("date"), day.toString(Qt::ISODate)},
             {QStringLiteral("reminder"),
              i % 3 == 0 ? day.addDays(14).toString(Qt::ISODate) : QString()},
             {QStringLiteral("costs"), i == 7 ? kWideCosts : 15 + 13.5 * i},
             {QStringLiteral("diagnosis"), diagnoses.at(i % diagnoses.size())},
             {QStringLiteral("treatment"), de ? QStringLiteral("Untersuchung, Behandlung")
                                              : QStringLiteral("Examination, treatment")},
             {QStringLiteral("result"), de ? QStringLiteral("gut") : QStringLiteral("good")},
             {QStringLiteral("medication"), QString()},
             {QStringLiteral("note"), QString()}});
    }
    transaction.commit();
    return pet;
}

} // namespace

class TestListReportRows : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    void rowsAsStored_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("change"); // what the case adds to the fixture
        for (const char* language : {"de", "en"}) {
            const auto row = [&](const char* report, const char* change) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2%3").arg(
                    QString::fromLatin1(report), QString::fromLatin1(language),
                    *change ? QStringLiteral(", ") + QString::fromLatin1(change) : QString())))
                    << QString::fromLatin1(report) << QString::fromLatin1(language)
                    << QString::fromLatin1(change);
            };
            row("PetListReport", "");
            row("IntakeReport", "");
            row("RehomeReport", "");
            row("PeopleListReport", "");
            if (QLatin1String(language) == QLatin1String("de"))
                row("PeopleListReport", "a foreign postal code on page 2");
            row("MedicWeekReport", "running medications, a long number on page 2");
            row("MedicTodayReport", "running medications, a long number on page 2");
            row("TreatmentReport", "costs too wide on page 2");
        }
    }
    void rowsAsStored() {
        QFETCH(QString, report);
        QFETCH(QString, language);
        QFETCH(QString, change);
        ListHome home(language);
        const bool de = language == QLatin1String("de");
        QLocale::setDefault(QLocale(de ? QStringLiteral("de_DE") : QStringLiteral("en_US")));
        const QDate today = ShelterFixture::today();
        home.services.fixedNow = QDateTime(today, QTime(9, 30));
        home.core.mAddress = kAddress;
        Database& db = home.db();
        ShelterFixture::fill(db, language);

        // What the case adds, and the value of the row it must find on page
        // 2, not that page's first row (the field and the value).
        QString pet;
        QString markField;
        QString markValue;
        if (change.startsWith(QLatin1String("a foreign"))) {
            // the seventh person of page 2 (52 bands a page)
            const RowSet people =
                db.select(QStringLiteral("SELECT GUID FROM people ORDER BY "
                                         "lastname, firstname LIMIT 1 OFFSET 58"));
            db.execute(QStringLiteral("UPDATE people SET zip = ? WHERE GUID = ?"),
                       {kForeignCode, people.text(0, QStringLiteral("GUID"))});
            markField = QStringLiteral("ZIP_Field");
            markValue = kForeignCode;
        } else if (change.startsWith(QLatin1String("running"))) {
            runningMedications(db, today, 80, language);
            // the sixth medication of page 2 (23 bands a page)
            const RowSet schedule = MedicalStore(db).schedule(
                report == QLatin1String("MedicWeekReport") ? MedicalStore::Period::Week
                                                           : MedicalStore::Period::Today,
                QString(), today);
            QVERIFY(schedule.rowCount() > 3 * 23);
            db.execute(QStringLiteral("UPDATE pet SET petID = ? WHERE GUID = ?"),
                       {kLongNumber, schedule.text(28, QStringLiteral("pet_GUID"))});
            markField = report == QLatin1String("MedicWeekReport") ? QStringLiteral("Field2")
                                                                   : QStringLiteral("Field3");
            markValue = kLongNumber;
        } else if (change.startsWith(QLatin1String("costs"))) {
            pet = treatedAnimal(db, today, language);
            markField = QStringLiteral("Field9");
            markValue = ReportFormats::number(kWideCosts, QStringLiteral("###0.00"));
        }

        NamedReport made = reportByName(report, db, pet, today);
        const QString pdf = m_dir.filePath(QStringLiteral("%1_%2_%3.pdf")
                                               .arg(report, language)
                                               .arg(QString::number(qHash(change))));
        const Printout printed =
            made.run([&](Report& r, ReportRows& rows) { return printTraced(r, rows, pdf); });
        QVERIFY(printed.ok);
        const int pages = PdfText::pages(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

        // The rows again, as the report reads them.
        NamedReport again = reportByName(report, db, pet, today);
        const QList<const ReportField*> fields = bodyFields(*again.report);
        const QList<QStringList> expected = again.run(
            [&](Report&, ReportRows& rows) { return rowsOf(rows, fields, formsOf(report)); });
        QVERIFY(!expected.isEmpty());

        // Each body field's boxes in band order, and the words of each page.
        std::map<QString, QList<Printout::Drawn>> boxes;
        std::set<QString> bodyNames;
        for (const ReportField* field : fields)
            bodyNames.insert(field->name());
        for (const ReportControl* control : made.report->body()->controls())
            bodyNames.insert(control->name());
        for (const Printout::Drawn& d : printed.texts)
            if (bodyNames.count(d.control))
                boxes[d.control].append(d);
        std::map<int, QList<PdfText::Word>> words;
        for (int page = 1; page <= pages; ++page)
            words[page] = PdfText::words(pdf, page);

        QStringList faults;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const QString name = fields.at(f)->name();
            const QList<Printout::Drawn>& drawn = boxes[name];
            QCOMPARE(drawn.size(), expected.size());
            for (qsizetype r = 0; r < expected.size(); ++r) {
                const QString read = wordsIn(words[drawn.at(r).page], drawn.at(r).box);
                if (!printsAs(read, expected.at(r).at(f)))
                    faults.append(QStringLiteral("row %1 (page %2), %3: \"%4\" for \"%5\"")
                                      .arg(r + 1)
                                      .arg(drawn.at(r).page)
                                      .arg(name, read, expected.at(r).at(f)));
            }
        }
        // Nothing between the page header and footer prints outside the
        // body's boxes: no value twice.
        const double bodyTop = made.report->header()->Height;
        const double bodyBottom = 297 - made.report->footer()->Height;
        for (const auto& [page, list] : words)
            for (const PdfText::Word& word : list) {
                const QPointF middle = word.box.center();
                if (middle.y() < bodyTop || middle.y() > bodyBottom)
                    continue;
                bool placed = false;
                for (const auto& [name, drawn] : boxes)
                    for (const Printout::Drawn& d : drawn)
                        placed = placed || (d.page == page &&
                                            d.box.adjusted(-0.3, -0.3, 0.3, 0.3).contains(middle));
                if (!placed)
                    faults.append(QStringLiteral("page %1: \"%2\" at %3, %4 mm, in no field")
                                      .arg(page)
                                      .arg(word.text)
                                      .arg(middle.x())
                                      .arg(middle.y()));
            }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) +
                                              faults.mid(0, 30).join(QLatin1Char('\n'))));

        // The case's own row stands on page 2, not as its first.
        if (!markField.isEmpty()) {
            const qsizetype field =
                std::find_if(fields.begin(), fields.end(),
                             [&](const ReportField* f) { return f->name() == markField; }) -
                fields.begin();
            QVERIFY(field < fields.size());
            const QList<Printout::Drawn>& drawn = boxes[markField];
            int found = 0;
            for (qsizetype r = 0; r < expected.size(); ++r) {
                if (expected.at(r).at(field) != markValue)
                    continue;
                ++found;
                QCOMPARE(drawn.at(r).page, 2);
                QVERIFY2(r > 0 && drawn.at(r - 1).page == 2, qPrintable(markValue));
            }
            QVERIFY(found > 0);
        }
    }
};

QTEST_MAIN(TestListReportRows)
#include "tst_list_report_rows.moc"
