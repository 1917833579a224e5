// The medicine plan's twelve printed schedules through the program's own
// report printer onto the (PDF) printer: the week's schedule of all animals
// on the week's layout, the eleven others on today's (its animal names in
// bold), each through the print dialog at 300 dpi; an end date that is no
// date prints as stored.

#include "../mainwindow/PageFixture.h"
#include "FakePrintDialogs.h"
#include "PdfText.h"

#include "controls/PictureButton.h"
#include "mainwindow/pages/MedicPage.h"
#include "reports/engine/ReportFormats.h"
#include "text/strings/AnimalIdentityStrings.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Drives the medicine plan's print menu from data rows, then reads the resulting PDF back to judge
// content and layout. Each row names a menu entry, the animals expected on paper and whether the
// week's layout applies. The test builds a fresh database, clock, printer and window, finds the
// entry by its text with a depth-first menu search and triggers it through the page's own handler.
// The search matches leaf entries only, by exact text, and gives null when none fits.
QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->menu()) {
            if (QAction* found = entry(*item->menu(), text))
                return found;
        } else if (item->text() == text) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

class TestSchedulePrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two periods times one complete entry and five genres make the twelve rows. The week flag is
    // true for "Week Complete" alone: "Week Bird" carries false, like every row for today.
    void twelveSchedules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("animals"); // each named after its genre
        QTest::addColumn<bool>("week");
        const QStringList all = {"Bird", "Cat", "Dog", "Reptil", "Rodent"};
        for (const char* period : {"Today", "Week"}) {
            const QString complete = QString::fromLatin1(period) + QStringLiteral(" Complete");
            const bool week = QByteArray(period) == "Week";
            QTest::newRow(qPrintable(complete)) << complete << all << week;
            for (const QString& genre : all) {
                const QString text = QString::fromLatin1(period) + QLatin1Char(' ') + genre;
                QTest::newRow(qPrintable(text)) << text << QStringList{genre} << false;
            }
        }
    }
    // All five animals are stored whatever the row asks for, so a genre's schedule has four others
    // to leave out.
    void twelveSchedules() {
        QFETCH(QString, text);
        QFETCH(QStringList, animals);
        QFETCH(bool, week);
        PageFixture fixture;
        fixture.services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(8, 0));
        FakePrintDialogs printer;
        printer.output = QDir(fixture.home.path()).filePath(QStringLiteral("printed.pdf"));
        for (const QString genre : {"Bird", "Cat", "Dog", "Reptil", "Rodent"}) {
            // Name and genre are the same word so that their printed widths can be compared; the
            // ID, such as "Bird-7", identifies the animal separately.
            const QString pet = ListData::pet(
                fixture.db(), {{QStringLiteral("name"), genre},
                               {QStringLiteral("genre"), genre},
                               {QStringLiteral("petID"), genre + QStringLiteral("-7")},
                               {QStringLiteral("day_of_death"), QString()},
                               {QStringLiteral("rehome_day"), QString()}});
            ListData::insert(fixture.db(), QStringLiteral("medication"),
                             {{QStringLiteral("pet_GUID"), pet},
                              {QStringLiteral("medication"), QStringLiteral("Drug")},
                              {QStringLiteral("dosage"), QStringLiteral("1 tablet")},
                              {QStringLiteral("date_start"), QStringLiteral("2025-06-01")},
                              {QStringLiteral("date_end"), QStringLiteral("until July")}});
        }
        MainWindow window{app()->windowServices()};
        window.DoPanel_Medic();
        MedicPage* page = window.medicPlan();
        // The entry is looked up only after this call, and its enabled state is checked before it
        // is triggered.
        page->pb_MedicPrint_Open(); // the menu as the button opens it
        QAction* item = entry(*page->pb_MedicPrint->Menu(), text);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        page->pb_MedicPrint_MenuAction(item);
        QCOMPARE(printer.printDialogs, 1);
        QCOMPARE(printer.resolutions, QList<int>{300});
        QCOMPARE(fixture.services.beeps, 0);
        QCOMPARE(PdfText::pages(printer.output), 1);
        // Runs of white space become single spaces, so a line break inside a phrase does not hide
        // it from the searches below.
        const QString printed = PdfText::page(printer.output, 1).simplified();
        // the day of the printout is the title, above the captions
        const QString title = ReportFormats::date(QDate(2025, 6, 30), DateForm::Long);
        // The presence check is needed: a missing title has index -1, which would pass the
        // comparison with the caption's position.
        QVERIFY2(printed.contains(title) &&
                     printed.indexOf(title) < printed.indexOf(Strings::kPet_Name()),
                 qPrintable(printed.left(60)));
        // Each animal has one medication, so the count is 5 for a complete schedule and 1 for a
        // genre's; an animal too many would raise it.
        QCOMPARE(printed.count(QStringLiteral("until July")), animals.size());
        for (const QString& animal : animals)
            QVERIFY2(printed.contains(animal + QStringLiteral("-7")), qPrintable(animal));
        // The name over the genre, the same word: as wide on the week's
        // layout, wider (bold) on today's.
        const QList<PdfText::Word> words = PdfText::words(printer.output, 1);
        QList<QRectF> boxes;
        // Only the first expected animal is measured. The match is on the whole word, so "Bird-7"
        // does not count as "Bird".
        for (const PdfText::Word& word : words)
            if (word.text == animals.first())
                boxes.append(word.box);
        QCOMPARE(boxes.size(), 2);
        // Sorting by the top edge puts the name first, whatever order the words were extracted in.
        std::sort(boxes.begin(), boxes.end(),
                  [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        const double name = boxes.at(0).width();
        const double genre = boxes.at(1).width();
        // Equal weight allows a difference below 0.1; bold must be over 3% wider, so a genre 20
        // wide needs a name wider than 20.6.
        if (week)
            QVERIFY2(qAbs(name - genre) < 0.1,
                     qPrintable(QStringLiteral("%1 %2").arg(name).arg(genre)));
        else
            QVERIFY2(name > genre * 1.03, qPrintable(QStringLiteral("%1 %2").arg(name).arg(genre)));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestSchedulePrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_schedule_printing.moc"
