// Every report the program prints, in English and in German, over a shelter
// whose texts are as long as the reports' fields hold (names, a German
// animal number "2025-Katze-0033", the longest long date) and longer (animal
// numbers and a chip number too wide for their columns even at 7 pt), written
// as PDF and read back with pdftotext -bbox as a reader would take it in:
//
// - every text a control drew comes out as its own word(s), at its place:
//   two texts drawn without a gap merge into one word, which no control drew;
// - words of different controls on one line keep 1 mm between them, and
//   words on different lines do not overlap;
// - titles, dates, names, captions and values print whole (in smaller type
//   where they must, a title on two lines, a date or number of the body too
//   wide even at 7 pt on lines whose joining gives it), never ending in "…";
//   only a list's text cells may be cut, and a heading the layout table
//   names;
// - the layout is the one of tests/reports/data/layouts.md: each control's
//   box, the box the engine drew it in, the place of its words in the PDF
//   (within the box, at the edge its alignment gives) and their type size
//   (measured from the words' height against the page number's), with the
//   exceptions named there; a text prints smaller than its own size only
//   where it would not fit, and a date or number column prints in one size
//   down a page.
//
// With PAWTRAIL_SCREENSHOTS naming a folder, page 1 of each report is also
// written there as PNG for a person to look at.

#include "LayoutTables.h"
#include "ListData.h"
#include "PdfText.h"
#include "ReportPdf.h"
#include "ReportsByName.h"
#include "Screenshots.h"

#include "pdf/MyDynaPDFMBS.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString kAddress = QStringLiteral("Tierheim Sonnenhof e.V.\nAm Weiher 12\n12345 Musterstadt");
// A Thursday in September: the longest long date in both languages.
const QDate kToday(2027, 9, 30);

// How far a word may stand outside its control's box, in millimetres.
constexpr double kLeeway = 0.1;
// Millimetres compared as equal.
constexpr double kSame = 0.005;
// Points compared as equal (a size is a quarter point step).
constexpr double kSamePt = 0.06;
const QChar kEllipsis(0x2026);

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// One text as a control drew it: what it was given, what it drew (lines
// joined by "\n"), where (millimetres from the paper's corner) and in what
// size.
struct Printed {
    int page = 0;
    QString control;
    QString section;
    QString given;
    QString drawn;
    QRectF box;
    double size = 0;
    int index = 0;      // which drawing of the run
    bool wraps = false; // the control breaks lines that are too wide (a date or number never)
    int band = -1;      // the body's band, counted through the run
    int align = 0;      // the control's TextAlign and VerticalAlign
    int valign = 0;
    ReportFit fit = ReportFit::Shrink;
};

struct Run {
    QString pdf;
    QList<Printed> printed;
    double pageHeight = 0;     // mm
    double footerHeight = 0;   // mm
    QStringList controlFaults; // the controls against the table
};

QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

QStringList wordsOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The distance between two boxes (0 when they overlap).
double distance(const QRectF& a, const QRectF& b) {
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

// Two words stand on one line when their boxes share more than half the
// height of the lower one.
bool oneLineTogether(const QRectF& a, const QRectF& b) {
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return shared > std::min(a.height(), b.height()) / 2;
}

QString mm(double value) {
    return QString::number(value, 'f', 2);
}

// The shelter of the fixture: the animal "2025-Katze-0033" with its whole
// record (rehomed, and dead), its former and its new owner, treatments,
// medications, tests and diary entries; in care, each with medications of
// this week, "Bartholomäus Wuschelpfote" (two words each wider than the
// schedules' name box), "Mister Whiskers" (a name that fits that box on two
// lines only), "Kuschelmaus" and "Sonnenschein" (one word that fills the
// box to its edge, in bold and in plain type), the first with a medication
// of two lines; "2025-Meerschweinchen-0042" in care and
// "2025-Kaninchen-10234" rehomed, with a chip number of 23 digits (numbers
// too wide for their columns even at 7 pt); people with long town names.
struct Shelter {
    QString pet;

    explicit Shelter(Database& db) {
        pet = ListData::pet(db, {{"petID", S("2025-Katze-0033")},
                                 {"name", S("Rüdiger Prüfhund von Hohenschönhausen")},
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
        const auto person = [&](const char* first, const char* last, const char* city) {
            return ListData::person(db, {{"salutation", S("Frau Prof. Dr.")},
                                         {"firstname", S(first)},
                                         {"lastname", S(last)},
                                         {"street", S("Mönchengladbacher Straße 123a")},
                                         {"zip", S("41061")},
                                         {"city", S(city)},
                                         {"country", S("Deutschland")},
                                         {"status", S("Adoptant")},
                                         {"status2", S("Pflegestelle")},
                                         {"status3", S("Fördermitglied")}});
        };
        const auto link = [&](const QString& guid, bool donor) {
            ListData::insert(db, QStringLiteral("people_x_pet"),
                             {{"people_GUID", guid},
                              {"pet_GUID", pet},
                              {"donor", donor ? 1 : 0},
                              {"receiver", donor ? 0 : 1}});
        };
        link(person("Hans-Joachim", "Schmidt-Oberhausen", "Mönchengladbach"), true);
        link(person("Annemarie", "Wiesenthal-Brückner", "Mönchengladbach"), false);
        person("Karl-Theodor", "Freiherr von Stein", "Neustadt an der Weinstraße");
        person("Marie-Luise", "Oberhuber", "Garmisch-Partenkirchen");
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

        const auto inCare = [&](const char* number, const char* name, const char* genre,
                                const char* intake) {
            return ListData::pet(db, {{"petID", S(number)},
                                      {"name", S(name)},
                                      {"genre", S(genre)},
                                      {"breed", S("Deutscher Schäferhund")},
                                      {"transponder", S("276098106234510")},
                                      {"intake_day", S(intake)},
                                      {"intake_kind", S("Fundtier")},
                                      {"day_of_death", QString()},
                                      {"rehome_day", QString()}});
        };
        const auto medication = [&](const QString& animal, const char* text, const char* end) {
            ListData::insert(db, QStringLiteral("medication"),
                             {{"pet_GUID", animal},
                              {"medication", S(text)},
                              {"dosage", S("0,1 ml je kg Körpergewicht einmal täglich")},
                              {"date_start", S("2027-09-01")},
                              {"date_end", S(end)}});
        };
        const QString dog =
            inCare("2025-Hund-0117", "Bartholomäus Wuschelpfote", "Hund", "2025-09-30");
        for (const char* end : {"2067-08-16", "2027-12-31"})
            medication(dog, "Meloxicam Suspension 1,5 mg/ml", end);
        medication(inCare("2025-Katze-0034", "Mister Whiskers", "Katze", "2025-06-30"),
                   "Meloxicam Suspension 0,5 mg/ml", "2027-12-31");
        medication(inCare("2025-Hund-0118", "Kuschelmaus", "Hund", "2025-09-30"),
                   "Prednisolon 5 mg Tabletten in absteigender Dosis, nach drei Wochen "
                   "ausschleichen",
                   "2027-12-31");
        medication(inCare("2025-Katze-0035", "Sonnenschein", "Katze", "2025-06-30"),
                   "Benazepril 2,5 mg", "2027-12-31");
        // Numbers too wide for their columns even at 7 pt: an animal in care
        // and one rehomed with a chip number of 23 digits.
        medication(inCare("2025-Meerschweinchen-0042", "Krümel", "Nager", "2025-06-30"),
                   "Benazepril 2,5 mg", "2027-12-31");
        ListData::pet(db, {{"petID", S("2025-Kaninchen-10234")},
                           {"name", S("Hoppel")},
                           {"genre", S("Kaninchen")},
                           {"transponder", S("27609810623450912345678")},
                           {"intake_day", S("2025-06-30")},
                           {"intake_kind", S("Fundtier")},
                           {"rehome_day", S("2025-09-30")},
                           {"rehome_kind", S("Vermittlung")}});
    }
};

const QStringList kReports = {"PetListReport",    "IntakeReport",    "RehomeReport",
                              "PeopleListReport", "PetDataReport",   "TreatmentReport",
                              "MedicReport",      "TestReport",      "DiaryReport",
                              "MedicWeekReport",  "MedicTodayReport"};

// The section each control of `report` is added to.
QHash<const ReportControl*, QString> sectionsOf(const Report& report) {
    QHash<const ReportControl*, QString> sections;
    for (const ReportSection* section : {report.header(), report.body(), report.footer()})
        if (section)
            for (const ReportControl* control : section->controls())
                sections.insert(control, section->name());
    return sections;
}

// The words of a page that a control drew: those whose middle lies in its
// box (widened by the leeway, and below it by as many lines as it drew
// beyond what the box holds), in reading order, grouped into lines.
QList<QList<PdfText::Word>> wordsIn(const QList<PdfText::Word>& words, const QRectF& box,
                                    double reach) {
    const QRectF room = box.adjusted(-kLeeway, -kLeeway, kLeeway, std::max(kLeeway, reach));
    QList<PdfText::Word> inside;
    for (const PdfText::Word& word : words)
        if (room.contains(word.box.center()))
            inside.append(word);
    std::sort(inside.begin(), inside.end(), [](const PdfText::Word& a, const PdfText::Word& b) {
        if (std::abs(a.box.top() - b.box.top()) > 0.3)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    QList<QList<PdfText::Word>> lines;
    for (const PdfText::Word& word : std::as_const(inside)) {
        if (lines.isEmpty() || std::abs(lines.last().first().box.top() - word.box.top()) > 0.3)
            lines.append(QList<PdfText::Word>());
        lines.last().append(word);
    }
    return lines;
}

// The box of a line of words.
QRectF lineBox(const QList<PdfText::Word>& line) {
    QRectF box = line.first().box;
    for (const PdfText::Word& word : line)
        box = box.united(word.box);
    return box;
}

} // namespace

class TestReportFit : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Screenshots m_shots;
    QHash<QString, LayoutTables::Layout> m_layouts;
    // The report font's ascent, as a share of its ascent and descent: where
    // a word's baseline lies in its box.
    double m_ascent = 0;

    // Runs `report` over `rows` into `pdf`: what each control drew.
    static Run print(Report& report, ReportRows& rows, const QString& pdf) {
        Run run;
        run.pdf = pdf;
        MyDynaPDFMBS document(Services::get());
        if (!document.CreateNewPDF(pdf) || !document.Append())
            return run;
        QPagedPaintDevice* device = document.PageGraphics();
        run.pageHeight = device->pageLayout().fullRect(QPageLayout::Millimeter).height();
        run.footerHeight = report.footer() ? report.footer()->Height : 0;
        const double xMm = 25.4 / device->logicalDpiX();
        const double yMm = 25.4 / device->logicalDpiY();
        const QHash<const ReportControl*, QString> sections = sectionsOf(report);
        QList<const ReportControl*> body;
        if (report.body())
            for (const ReportControl* control : report.body()->controls())
                body.append(control);
        int band = -1;
        qsizetype lastInBody = body.size();
        report.Tracer = [&](const Report::Drawn& d) {
            const auto* label = dynamic_cast<const ReportLabel*>(d.control);
            if (!label)
                return;
            Printed p{d.page,
                      d.control->name(),
                      sections.value(d.control),
                      label->Text,
                      d.text,
                      QRectF(d.box.left() * xMm, d.box.top() * yMm, d.box.width() * xMm,
                             d.box.height() * yMm),
                      d.size,
                      int(run.printed.size()),
                      (label->Multiline || label->WordWrap) && label->Fit != ReportFit::Figure,
                      -1,
                      label->TextAlign,
                      label->VerticalAlign,
                      label->Fit};
            // A band draws its controls in the order of its section.
            const qsizetype at = body.indexOf(d.control);
            if (at >= 0) {
                if (at <= lastInBody)
                    ++band;
                lastInBody = at;
                p.band = band;
            }
            run.printed.append(p);
        };
        report.Clock = &Services::get();
        const Report::Result result = report.Run(rows, *device);
        report.Tracer = nullptr;
        if (!result || !document.EndPage() || !document.CloseFile())
            run.printed.clear();
        return run;
    }

    // Runs the report named `report` over the fixture in `language`.
    Run runReport(const QString& language, const QString& report) {
        ListHome home(language);
        QLocale::setDefault(QLocale(language == QLatin1String("de") ? QStringLiteral("de_DE")
                                                                    : QStringLiteral("en_US")));
        home.services.fixedNow = QDateTime(kToday, QTime(9, 30));
        home.core.mAddress = kAddress;
        Database& db = home.db();
        const Shelter shelter(db);
        NamedReport made = reportByName(report, db, shelter.pet, kToday);
        const QString pdf = m_dir.filePath(QStringLiteral("%1_%2.pdf").arg(report, language));
        Run run = made.run([&](Report& r, ReportRows& rows) { return print(r, rows, pdf); });
        if (!run.printed.isEmpty())
            run.controlFaults = controlFaults(*made.report, report, language);
        if (!run.printed.isEmpty() && m_shots.wanted()) {
            PdfText::picture(pdf, 1, m_shots.file(report, QString()));
            QFile::remove(m_shots.file(report, QStringLiteral(".pdf")));
            QFile::copy(pdf, m_shots.file(report, QStringLiteral(".pdf")));
        }
        return run;
    }

    // The faults of the report's controls against its table: every text
    // control has its row and each row its control, in its section, with
    // the table's box (or the one an exception names), size, style,
    // alignment and wrapping.
    QStringList controlFaults(const Report& report, const QString& name,
                              const QString& language) const {
        QStringList faults;
        const LayoutTables::Layout& layout = m_layouts[name];
        const QHash<const ReportControl*, QString> sections = sectionsOf(report);
        QStringList seen;
        for (const ReportControl* control : report.controls()) {
            const auto* label = dynamic_cast<const ReportLabel*>(control);
            if (!label)
                continue;
            seen.append(label->name());
            const LayoutTables::Row* row = layout.row(label->name());
            if (!row) {
                faults.append(label->name() + QStringLiteral(" has no row in the table"));
                continue;
            }
            const QRectF box = expectedBox(layout, *row, language);
            const QRectF built(label->Left, label->Top, label->Width, label->Height);
            QStringList wrong;
            if (sections.value(control) != row->section)
                wrong.append(QStringLiteral("in %1").arg(sections.value(control)));
            if (std::abs(built.left() - box.left()) > 1e-9 ||
                std::abs(built.top() - box.top()) > 1e-9 ||
                std::abs(built.width() - box.width()) > 1e-9 ||
                std::abs(built.height() - box.height()) > 1e-9)
                wrong.append(QStringLiteral("at %1, %2, %3 x %4")
                                 .arg(built.left())
                                 .arg(built.top())
                                 .arg(built.width())
                                 .arg(built.height()));
            if (label->TextSize != row->size)
                wrong.append(QStringLiteral("%1 pt").arg(label->TextSize));
            if (label->Bold != row->bold)
                wrong.append(label->Bold ? QStringLiteral("bold") : QStringLiteral("plain"));
            if (label->TextAlign != row->align || label->VerticalAlign != row->valign)
                wrong.append(QStringLiteral("aligned %1 / %2")
                                 .arg(label->TextAlign)
                                 .arg(label->VerticalAlign));
            const QString wrap = label->Multiline && label->WordWrap ? QStringLiteral("wrap")
                                 : label->WordWrap                   ? QStringLiteral("word wrap")
                                 : label->Multiline                  ? QStringLiteral("multiline")
                                                                     : QStringLiteral("one line");
            if (wrap != row->wrap)
                wrong.append(wrap);
            if (!wrong.isEmpty())
                faults.append(QStringLiteral("%1 (layouts.md:%2) is %3")
                                  .arg(label->name())
                                  .arg(row->line)
                                  .arg(wrong.join(QStringLiteral(", "))));
        }
        for (const LayoutTables::Row& row : layout.rows)
            if (!seen.contains(row.control))
                faults.append(row.control + QStringLiteral(" of the table is missing"));
        return faults;
    }

    // The box a control stands in: the table's, or the one an exception
    // moved it to.
    static QRectF expectedBox(const LayoutTables::Layout& layout, const LayoutTables::Row& row,
                              const QString& language) {
        for (const LayoutTables::Exception& e : layout.exceptionsOf(row.control, language))
            if (e.box)
                return *e.box;
        return row.box;
    }

    // The named size exception of a control ("" when none).
    static QString sizeException(const LayoutTables::Layout& layout, const QString& control,
                                 const QString& language) {
        for (const LayoutTables::Exception& e : layout.exceptionsOf(control, language))
            if (!e.size.isEmpty())
                return e.size;
        return {};
    }

    // A list's cell: a text of one line in the body, not a date or number.
    static bool isCell(const Printed& p) {
        return p.section == QLatin1String("Body") && !p.wraps && p.fit == ReportFit::Shrink;
    }

    // Whether a text that does not fit may end in "…": a list's text cell,
    // or a control named so; never a date or a number.
    static bool mayBeCut(const Printed& p, const QString& exception) {
        if (exception.endsWith(QLatin1String(" cut")))
            return true;
        return isCell(p);
    }

    // A date or number of the body: too wide for its box even at the
    // floor, it prints on lines.
    static bool isBodyFigure(const Printed& p) {
        return p.fit == ReportFit::Figure && p.section == QLatin1String("Body");
    }

    // What the type size of a word is measured against: the page number of
    // `page`, in its own size (points 0 when there is none).
    struct Yardstick {
        PdfText::Word word;
        double points = 0;
        double sizeOf(const PdfText::Word& other) const {
            return PdfText::pointSize(other, word, points);
        }
        // The words that `p` drew: in its box, and below it as far as its
        // lines reach.
        QList<QList<PdfText::Word>> linesOf(const Printed& p,
                                            const QList<PdfText::Word>& words) const {
            const double lineMm = word.box.height() / points * p.size * 1.1;
            const double lines = p.drawn.count(QLatin1Char('\n')) + 1;
            return wordsIn(words, p.box, std::max(0.0, lines * lineMm - p.box.height()) + kLeeway);
        }
    };
    static Yardstick yardstick(const Run& run, const LayoutTables::Layout& layout, int page,
                               const QList<PdfText::Word>& words) {
        const LayoutTables::Row* row = layout.row(QStringLiteral("PageNrLabel"));
        for (const Printed& p : run.printed)
            if (row && p.page == page && p.control == QLatin1String("PageNrLabel")) {
                const auto lines = wordsIn(words, p.box, 0);
                if (!lines.isEmpty())
                    return {lines.first().first(), row->size};
            }
        return {};
    }

    // What is wrong with how the run drew its texts against the fixture's
    // rules: whole texts, own words, 1 mm between words on one line.
    QStringList fitFaults(const Run& run, const QString& report, const QString& language) {
        const LayoutTables::Layout& layout = m_layouts[report];
        QStringList faults;
        // Whole: what a control was given is what it drew (a second line
        // only where the control wraps or is a title, or a date or number of
        // the body too wide for its box at the floor, whose lines joined
        // give it); a text cell may end in "…".
        for (const Printed& p : run.printed) {
            QString lines = p.given;
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (isBodyFigure(p) && !lines.contains(QLatin1Char('\n'))) {
                if (QString(p.drawn).remove(QLatin1Char('\n')) != p.given)
                    faults.append(QStringLiteral("%1 drew \"%2\" for \"%3\"")
                                      .arg(p.control, p.drawn, p.given));
                if (p.drawn.contains(QLatin1Char('\n')) &&
                    std::abs(p.size - kReportFloorPt) > kSamePt)
                    faults.append(QStringLiteral("%1 broke \"%2\" into lines in %3 pt")
                                      .arg(p.control, p.given)
                                      .arg(p.size));
                continue;
            }
            const bool breaks = p.wraps || p.fit == ReportFit::Title;
            if (!breaks && p.drawn.count(QLatin1Char('\n')) != lines.count(QLatin1Char('\n')))
                faults.append(QStringLiteral("%1 broke \"%2\" into lines").arg(p.control, p.given));
            const QString given = oneLine(p.given);
            const QString drawn = oneLine(p.drawn);
            if (drawn == given)
                continue;
            if (mayBeCut(p, sizeException(layout, p.control, language)) &&
                drawn.endsWith(kEllipsis) && given.startsWith(drawn.chopped(1).trimmed()))
                continue;
            faults.append(QStringLiteral("%1 drew \"%2\" for \"%3\"").arg(p.control, drawn, given));
        }

        const int pages = PdfText::pages(run.pdf);
        if (pages < 1)
            faults.append(QStringLiteral("no pages"));
        for (int page = 1; page <= pages; ++page) {
            // Each word of the page belongs to the text of the control that
            // drew it there: one of its words, its box within the control's
            // (a text may run on below a box in the page header).
            const QList<PdfText::Word> words = PdfText::words(run.pdf, page);
            QList<int> owner;
            for (const PdfText::Word& word : words) {
                int best = -1;
                double nearest = 1e9;
                for (const Printed& p : run.printed) {
                    if (p.page != page || !wordsOf(p.drawn).contains(word.text))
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
                                      .arg(word.text, mm(word.box.left()), mm(word.box.top())));
            }
            // Words of different controls: 1 mm apart on one line, apart
            // at all on different lines.
            for (qsizetype a = 0; a < words.size(); ++a)
                for (qsizetype b = a + 1; b < words.size(); ++b) {
                    if (owner.at(a) < 0 || owner.at(b) < 0 || owner.at(a) == owner.at(b))
                        continue;
                    const QRectF& first = words.at(a).box;
                    const QRectF& second = words.at(b).box;
                    const bool together = oneLineTogether(first, second);
                    const double d = distance(first, second);
                    const bool overlap = first.intersected(second).width() > kSame &&
                                         first.intersected(second).height() > kSame;
                    if ((together && d < 1.0 - kSame) || overlap)
                        faults.append(
                            QStringLiteral("page %1: \"%2\" (%3) and \"%4\" (%5) are %6 mm apart%7")
                                .arg(page)
                                .arg(words.at(a).text, run.printed.at(owner.at(a)).control,
                                     words.at(b).text, run.printed.at(owner.at(b)).control, mm(d),
                                     overlap ? QStringLiteral(", overlapping") : QString()));
                }
        }
        return faults;
    }

    // What is wrong with the run against the report's layout table: the
    // boxes drawn, the words' places and sizes.
    QStringList layoutFaults(const Run& run, const QString& report, const QString& language) {
        const LayoutTables::Layout& layout = m_layouts[report];
        QStringList faults = run.controlFaults;
        const int pages = PdfText::pages(run.pdf);

        // Where each body band begins: its topmost control never moves.
        QHash<int, double> bandTop;
        QHash<int, bool> bandGrew;
        for (const Printed& p : run.printed) {
            const LayoutTables::Row* row = layout.row(p.control);
            if (p.band < 0 || !row)
                continue;
            const QRectF box = expectedBox(layout, *row, language);
            const double top = p.box.top() - box.top();
            bandTop[p.band] = bandTop.contains(p.band) ? std::min(bandTop[p.band], top) : top;
            if (p.box.height() > box.height() + kSame)
                bandGrew[p.band] = true;
        }

        for (int page = 1; page <= pages; ++page) {
            const QList<PdfText::Word> words = PdfText::words(run.pdf, page);
            const Yardstick measure = yardstick(run, layout, page, words);
            if (measure.points <= 0) {
                faults.append(QStringLiteral("page %1: no page number to measure by").arg(page));
                continue;
            }
            // Per body control, the sizes its bands printed on this page and
            // the widest value's width at the control's own size.
            QHash<QString, QList<double>> columnSizes;
            QHash<QString, double> columnWidest;

            for (const Printed& p : run.printed) {
                if (p.page != page)
                    continue;
                const LayoutTables::Row* row = layout.row(p.control);
                if (!row)
                    continue;
                const QRectF box = expectedBox(layout, *row, language);
                const QString where = QStringLiteral("page %1: %2").arg(page).arg(p.control);

                // The box the engine drew in: the table's, in its section.
                double sectionTop = 0;
                if (p.section == QLatin1String("PageFooter")) {
                    sectionTop = run.pageHeight - run.footerHeight;
                } else if (p.section == QLatin1String("Body")) {
                    sectionTop = bandTop.value(p.band);
                }
                const QRectF drawnBox = p.box.translated(0, -sectionTop);
                const bool grew = p.band >= 0 && bandGrew.value(p.band);
                const bool sameAcross = std::abs(drawnBox.left() - box.left()) < kSame &&
                                        std::abs(drawnBox.width() - box.width()) < kSame;
                const bool sameDown = grew ? drawnBox.top() > box.top() - kSame &&
                                                 drawnBox.height() > box.height() - kSame
                                           : std::abs(drawnBox.top() - box.top()) < kSame &&
                                                 std::abs(drawnBox.height() - box.height()) < kSame;
                if (!sameAcross || !sameDown)
                    faults.append(QStringLiteral("%1 drawn at %2, %3, %4 x %5")
                                      .arg(where, mm(drawnBox.left()), mm(drawnBox.top()),
                                           mm(drawnBox.width()), mm(drawnBox.height())));

                // Its words in the PDF, within its box, line by line.
                const QList<QList<PdfText::Word>> lines = measure.linesOf(p, words);
                QStringList found;
                for (const auto& line : lines)
                    for (const PdfText::Word& word : line)
                        found.append(word.text);
                if (found != wordsOf(p.drawn)) {
                    faults.append(QStringLiteral("%1 drew \"%2\", its box shows \"%3\"")
                                      .arg(where, oneLine(p.drawn), found.join(QLatin1Char(' '))));
                    continue;
                }
                if (lines.isEmpty())
                    continue;
                QRectF block = lineBox(lines.first());
                double widest = 0;     // the widest line, in mm
                double widestWord = 0; // the widest word
                for (const auto& line : lines) {
                    const QRectF across = lineBox(line);
                    block = block.united(across);
                    widest = std::max(widest, across.width());
                    for (const PdfText::Word& word : line)
                        widestWord = std::max(widestWord, word.box.width());
                    if (across.left() < p.box.left() - kLeeway ||
                        across.right() > p.box.right() + kLeeway)
                        faults.append(QStringLiteral("%1: \"%2\" reaches from %3 to %4 mm, out of "
                                                     "its box (%5 to %6)")
                                          .arg(where, line.first().text, mm(across.left()),
                                               mm(across.right()), mm(p.box.left()),
                                               mm(p.box.right())));
                    const double off = p.align == 0   ? across.left() - p.box.left()
                                       : p.align == 2 ? across.right() - p.box.right()
                                                      : across.center().x() - p.box.center().x();
                    if (std::abs(off) > kLeeway)
                        faults.append(QStringLiteral("%1: \"%2\" stands %3 mm from where its "
                                                     "alignment puts it")
                                          .arg(where, line.first().text, mm(off)));
                }
                // Down: the lines within the box where they fit it, at its
                // top, middle or bottom; lines taller than the box begin at
                // its top. One line stands on the baseline its own size would
                // have there, in whatever size it prints (in line with its
                // neighbours).
                if (block.height() <= p.box.height() + kLeeway &&
                    (block.top() < p.box.top() - kLeeway ||
                     block.bottom() > p.box.bottom() + kLeeway))
                    faults.append(QStringLiteral("%1: its lines reach from %2 to %3 mm, out of "
                                                 "its box (%4 to %5)")
                                      .arg(where, mm(block.top()), mm(block.bottom()),
                                           mm(p.box.top()), mm(p.box.bottom())));
                const double mmPerPoint = measure.word.box.height() / measure.points;
                const double height = lines.size() == 1 ? row->size * mmPerPoint : block.height();
                double top = p.box.top();
                if (height <= p.box.height() + kSame) {
                    if (p.valign == 1)
                        top += (p.box.height() - height) / 2;
                    else if (p.valign == 2)
                        top += p.box.height() - height;
                }
                const double off = lines.size() == 1 ? (block.top() + m_ascent * block.height()) -
                                                           (top + m_ascent * height)
                                                     : block.top() - top;
                if (std::abs(off) > kLeeway)
                    faults.append(QStringLiteral("%1: its lines stand %2 mm from where its "
                                                 "alignment puts them")
                                      .arg(where, mm(off)));

                // The size: the words' height says the size the engine names.
                for (const auto& line : lines)
                    for (const PdfText::Word& word : line) {
                        const double measured = measure.sizeOf(word);
                        if (std::abs(measured - p.size) > kSamePt)
                            faults.append(QStringLiteral("%1: \"%2\" measures %3 pt, drawn in %4")
                                              .arg(where, word.text)
                                              .arg(measured, 0, 'f', 2)
                                              .arg(p.size));
                    }
                const double own = row->size;
                const QString named = sizeException(layout, p.control, language);
                const bool cut = oneLine(p.drawn).endsWith(kEllipsis);
                const auto wrongSize = [&](const QString& why) {
                    faults.append(QStringLiteral("%1 prints \"%2\" in %3 pt, not %4 pt: %5")
                                      .arg(where, oneLine(p.drawn))
                                      .arg(p.size)
                                      .arg(own)
                                      .arg(why));
                };
                if (isCell(p) && named.isEmpty() && std::abs(p.size - own) > kSamePt)
                    wrongSize(QStringLiteral("a list's cell keeps its size, cut where it must"));
                if (isBodyFigure(p)) {
                    // on lines: as wide as they are together
                    double whole = widest;
                    if (lines.size() > 1 && !p.given.contains(QLatin1Char('\n'))) {
                        whole = 0;
                        for (const auto& line : lines)
                            whole += lineBox(line).width();
                    }
                    columnSizes[p.control].append(p.size);
                    columnWidest[p.control] =
                        std::max(columnWidest.value(p.control), whole * own / p.size);
                    continue;
                }
                if (!named.isEmpty() && named != QLatin1String("two lines")) {
                    // "10.25": in that size; "7 cut": cut with "…" in that size
                    const bool namedCut = named.endsWith(QLatin1String(" cut"));
                    const double points = QStringView(named).left(named.indexOf(u' ')).toDouble();
                    if (std::abs(p.size - points) > kSamePt)
                        wrongSize(QStringLiteral("it is named to print in %1 pt").arg(points));
                    if (namedCut != cut)
                        wrongSize(namedCut ? QStringLiteral("it is named to be cut")
                                           : QStringLiteral("it is not named to be cut"));
                    continue;
                }
                if (named == QLatin1String("two lines")) {
                    if (lines.size() == 2) {
                        if (p.size > own + kSamePt || p.size < kReportFloorPt - kSamePt)
                            wrongSize(QStringLiteral("a title on two lines"));
                        continue;
                    }
                }
                if (p.size > own + kSamePt)
                    wrongSize(QStringLiteral("larger than its own"));
                if (std::abs(p.size - own) <= kSamePt)
                    continue;
                // Smaller only where the text would not fit in its own size.
                const double scale = own / p.size;
                if (p.wraps && p.fit != ReportFit::Title) {
                    if (widestWord * scale <= box.width() + kSame)
                        wrongSize(
                            QStringLiteral("each of its words fits its %1 mm").arg(box.width()));
                } else if (widest * scale <= box.width() + kSame && !cut) {
                    wrongSize(QStringLiteral("it fits its %1 mm").arg(box.width()));
                } else if (!cut && widest * (p.size + 0.25) / p.size <= box.width() - 0.05) {
                    wrongSize(QStringLiteral("it would fit its %1 mm in %2 pt")
                                  .arg(box.width())
                                  .arg(p.size + 0.25));
                }
                if (p.fit == ReportFit::Title && lines.size() == 1 &&
                    p.size < own * 2 / 3 - kSamePt)
                    wrongSize(QStringLiteral("a title on one line keeps two thirds of its size"));
            }
            // A date or number column: one size down the page, its own where
            // its widest value fits, else the one that value needs.
            for (auto it = columnSizes.cbegin(); it != columnSizes.cend(); ++it) {
                const QList<double>& sizes = it.value();
                const auto [low, high] = std::minmax_element(sizes.begin(), sizes.end());
                const LayoutTables::Row* row = layout.row(it.key());
                const QRectF box = expectedBox(layout, *row, language);
                const QString where = QStringLiteral("page %1: %2").arg(page).arg(it.key());
                if (*high - *low > kSamePt)
                    faults.append(QStringLiteral("%1 prints in %2 to %3 pt down the page")
                                      .arg(where)
                                      .arg(*low)
                                      .arg(*high));
                const double size = *high;
                const double widest = columnWidest.value(it.key()); // at its own size
                if (std::abs(size - row->size) <= kSamePt)
                    continue;
                if (size > row->size)
                    faults.append(QStringLiteral("%1 prints in %2 pt, larger than its own")
                                      .arg(where)
                                      .arg(size));
                else if (widest <= box.width() + kSame)
                    faults.append(QStringLiteral("%1 prints in %2 pt, but its widest value fits "
                                                 "its %3 mm in %4 pt")
                                      .arg(where)
                                      .arg(size)
                                      .arg(box.width())
                                      .arg(row->size));
                else if (widest * (size + 0.25) / row->size <= box.width() - 0.05)
                    faults.append(QStringLiteral("%1 prints in %2 pt, its widest value would fit "
                                                 "in %3 pt")
                                      .arg(where)
                                      .arg(size)
                                      .arg(size + 0.25));
            }
        }
        return faults;
    }

private Q_SLOTS:
    void initTestCase() {
        const QFontMetricsF font(QFont(QString::fromLatin1(kReportSystemFont), 100));
        m_ascent = font.ascent() / (font.ascent() + font.descent());
        QString error;
        m_layouts = LayoutTables::read(
            QStringLiteral(PAWTRAIL_SOURCE_DIR "/tests/reports/data/layouts.md"), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString& report : kReports) {
            QVERIFY2(m_layouts.contains(report), qPrintable(report + " has no table"));
            for (const LayoutTables::Exception& e : m_layouts[report].exceptions)
                QVERIFY2(m_layouts[report].row(e.control),
                         qPrintable(report + ": an exception names " + e.control));
        }
    }

    void cleanup() {
        QLocale::setDefault(QLocale::c());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }

    void everyReport_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("report");
        for (const char* language : {"en", "de"})
            for (const QString& report : kReports)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, report)))
                    << QString::fromLatin1(language) << report;
    }
    void everyReport() {
        QFETCH(QString, language);
        QFETCH(QString, report);
        const Run run = runReport(language, report);
        QVERIFY2(!run.printed.isEmpty(), "the report did not run");
        if (m_shots.wanted())
            QVERIFY(QFile::exists(m_shots.file(report)));
        QStringList faults = fitFaults(run, report, language);
        faults += layoutFaults(run, report, language);
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // Texts of the fixture that show how the reports fit them, each as the
    // tracer saw it and, read back from page 1 of the PDF, in the size its
    // words' boxes give against the page number's: names that wrap before
    // they shrink, a title on two lines, the long date, a list's cell cut in
    // its own size, a page's dates and animal numbers in one size, and
    // animal and chip numbers too wide even at 7 pt on lines.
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
            // too wide even at 7 pt: on lines at 7 pt, after a hyphen where
            // the next part does not fit, between digits where it has none
            QTest::newRow(qPrintable(row + "an animal number on lines"))
                << language << "IntakeReport"
                << "ID_Field" << S("2025-Meerschweinchen-0042")
                << S("2025-\nMeerschweinchen-\n0042") << 7.0 << 7.0;
            QTest::newRow(qPrintable(row + "an animal number on two lines"))
                << language << "RehomeReport"
                << "ID_Field" << S("2025-Kaninchen-10234") << S("2025-Kaninchen-\n10234") << 7.0
                << 7.0;
            QTest::newRow(qPrintable(row + "a bold animal number on lines"))
                << language << "PetListReport"
                << "petID_Field" << S("2025-Meerschweinchen-0042")
                << S("2025-\nMeerschweinchen-\n0042") << 7.0 << 7.0;
            QTest::newRow(qPrintable(row + "a chip number of 23 digits"))
                << language << "PetListReport"
                << "Transponder_Field" << S("27609810623450912345678")
                << S("27609810623450912\n345678") << 7.0 << 7.0;
            QTest::newRow(qPrintable(row + "the weekly schedule's animal number"))
                << language << "MedicWeekReport"
                << "Field2" << S("2025-Meerschweinchen-0042") << S("2025-Meerschweinchen-\n0042")
                << 7.0 << 7.0;
            QTest::newRow(qPrintable(row + "the daily schedule's animal number"))
                << language << "MedicTodayReport"
                << "Field3" << S("2025-Meerschweinchen-0042") << S("2025-Meerschweinchen-\n0042")
                << 7.0 << 7.0;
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
            << "Field1" << S("Behandlung: Rüdiger Prüfhund von Hohenschönhausen") << "2" << 7.0
            << 12.0;
    }
    void fittedTexts() {
        QFETCH(QString, language);
        QFETCH(QString, report);
        QFETCH(QString, control);
        QFETCH(QString, given);
        QFETCH(QString, drawn);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        const Run run = runReport(language, report);
        QVERIFY2(!run.printed.isEmpty(), "the report did not run");
        const QList<PdfText::Word> words = PdfText::words(run.pdf, 1);
        const Yardstick measure = yardstick(run, m_layouts[report], 1, words);
        QVERIFY(measure.points > 0);

        QList<double> sizes;
        for (const Printed& p : run.printed) {
            if (p.page != 1 || p.control != control || (!given.isEmpty() && p.given != given))
                continue;
            if (drawn == QLatin1String("*")) {
                QVERIFY2(p.drawn.endsWith(kEllipsis), qPrintable(p.drawn));
                QVERIFY(p.given.startsWith(p.drawn.chopped(1)));
            } else if (drawn == QLatin1String("2")) {
                QCOMPARE(p.drawn.count(QLatin1Char('\n')), 1);
                QCOMPARE(oneLine(p.drawn), p.given);
            } else if (drawn.isEmpty()) { // a date or number: whole, on lines where it must
                QCOMPARE(QString(p.drawn).remove(QLatin1Char('\n')), p.given);
            } else {
                QCOMPARE(p.drawn, drawn);
            }
            QVERIFY2(p.size >= smallest && p.size <= largest,
                     qPrintable(QStringLiteral("%1 in %2 pt").arg(p.drawn).arg(p.size)));
            sizes.append(p.size);
            // Read back: its lines in its box, each of its words in that size.
            const auto lines = measure.linesOf(p, words);
            QCOMPARE(lines.size(), p.drawn.count(QLatin1Char('\n')) + 1);
            for (const auto& line : lines)
                for (const PdfText::Word& word : line)
                    QVERIFY2(std::abs(measure.sizeOf(word) - p.size) < kSamePt,
                             qPrintable(QStringLiteral("%1: %2 pt, traced %3 pt")
                                            .arg(word.text)
                                            .arg(measure.sizeOf(word))
                                            .arg(p.size)));
        }
        QVERIFY(!sizes.isEmpty());
        QCOMPARE(sizes.count(sizes.first()), sizes.size());
    }
};

QTEST_MAIN(TestReportFit)
#include "tst_report_fit.moc"
