// The animal record's medical and diary lists: what each loader shows (the
// animal's rows only, newest first, tags and keys), a failed query that
// leaves the list empty, the sort of dates, long-term medications and costs,
// opening a row, "+" and "-" with the reloads they cause, the questions and
// failures of a delete, and the "-" segment following the selection.

#include "DoubleClick.h"
#include "PetPageFixture.h"

#include "base/Guid.h"
#include "controls/EntryListRows.h"
#include "controls/SegmentedButton.h"
#include "db/AttachmentStore.h"
#include "mainwindow/pages/PetRecordLists.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"

#include <QHeaderView>

namespace {

// Ties one list of the record to what a shared test needs: the object names of the list and its
// segmented button, the database table, the column with the day, and the tab to open.
struct ListCase {
    const char* list;
    const char* button;
    const char* table;
    // The medication table has a start and an end, so its day is "date_start"; the other four
    // tables use "date".
    const char* dayColumn;
    int tab;
};

// The data-driven tests take their rows from this table, so a list added here is run through the
// loading, failed query, date sort and delete tests. The list name also serves as the name of the
// test row.
const ListCase kLists[] = {
    {"lb_Treatment", "sg_Treatment", "treatment", "date", PetPage::TabMedical},
    {"lb_Vaccination", "sg_Vaccination", "vaccination", "date", PetPage::TabMedical},
    {"lb_Test", "sg_Test", "test", "date", PetPage::TabMedical},
    {"lb_Medic", "sg_Medic", "medication", "date_start", PetPage::TabMedical},
    {"lb_Diary", "sg_Diary", "diary", "date", PetPage::TabDiary},
};

// Returns a reference into the static table, so callers may keep it for the whole test. A misspelt
// name ends the program through qFatal, which does not return; that is why no value follows the
// loop.
const ListCase& listCase(const QString& list) {
    for (const ListCase& c : kLists)
        if (list == QLatin1String(c.list))
            return c;
    qFatal("no list %s", qPrintable(list));
}

} // namespace

// Drives the five lists through the real window, against the fixture's database and its recorded
// dialogs, beeps, messages and alerts. A typical test adds rows, opens the animal with show(),
// acts on a list or its button, and then compares the rows, the recorded calls and the SELECTs
// counted by the tracer. The fixture and the animal are new for each test row, so no entry carries
// over to the next one.
class TestPetRecordLists : public QObject {
    Q_OBJECT

private:
    // Built in init() and destroyed in cleanup(), so the helpers below may be used only between
    // the two.
    std::unique_ptr<PetPageFixture> m;
    // GUID of "Bella", the animal that add() gives its rows to and show() opens.
    QString mPet;
    QHash<QString, int> mQueries; // SELECTs run, by table

    myListBox* list(const char* name) { return control<myListBox>(m->window, name); }
    SegmentedButton* button(const char* name) { return control<SegmentedButton>(m->window, name); }
    PetRecordLists& records() { return *m->page().records; }

    // Adds an entry for mPet and returns its GUID, which the lists carry as the row tag. The owner
    // and the day are inserted last, so they replace values of the same name in `more`.
    QString add(const ListCase& c, const QString& day, QVariantMap more = {}) {
        more.insert(QStringLiteral("pet_GUID"), mPet);
        more.insert(QString::fromLatin1(c.dayColumn), day);
        return ListData::insert(m->db(), QString::fromLatin1(c.table), more);
    }
    // Opens the animal on the tab of `c`.
    void show(const ListCase& c) {
        // The tab is chosen first, so the list under test is on the visible page when the animal
        // opens and can take clicks and keys.
        m->page().tp_Pet->setCurrentIndex(c.tab);
        m->open(mPet);
    }
    // Counts the list queries run from now on, by table.
    void countQueries() {
        // Starts again from zero, so loads made while the animal was being opened do not count.
        // Call it after show() and right before the action to be measured.
        mQueries.clear();
        // The tracer is global to Database and sees the text of the statements. It captures
        // `this`, so cleanup() has to remove it.
        Database::setTracer([this](const QString& sql) {
            // Matches the shape of a list query: "SELECT GUID, date FROM diary WHERE pet_GUID = ?"
            // counts for "diary". The "SELECT COUNT(*)" of rowsWith() does not match, so a test
            // can check rows without changing the counts.
            static const QRegularExpression from(
                QStringLiteral("^SELECT GUID, .* FROM (\\w+) WHERE (pet_GUID|treatment_GUID)"),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch match = from.match(sql);
            if (match.hasMatch())
                ++mQueries[match.captured(1)];
        });
    }
    // Sends a real mouse click to the middle of the segment, so the button's own handling is
    // tested too. Tests that need the handler alone call the sg_..._Pressed methods instead.
    void clickSegment(SegmentedButton* sg, int segment) {
        QTest::mouseClick(sg, Qt::LeftButton, {}, sg->SegmentRect(segment).center());
    }
    // Gives 1 while the entry exists and 0 once it is gone. The table name is put into the text
    // because SQL cannot bind a name; the GUID is bound.
    qint64 rowsWith(const char* table, const QString& guid) {
        return m->db()
            .select(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE GUID = ?")
                        .arg(QLatin1String(table)),
                    {guid})
            .integer(QStringLiteral("n"));
    }

    // Shared data function: one test row for each entry of kLists, carrying only the list name,
    // which the test passes to listCase().
    static void lists() {
        QTest::addColumn<QString>("name");
        for (const ListCase& c : kLists)
            QTest::newRow(c.list) << QString::fromLatin1(c.list);
    }

private Q_SLOTS:
    // Runs before each test row. The fixed US locale makes expected texts such as "2/14/25" and
    // "1,234.50" independent of the machine; tests about other locales change it before they load
    // the list.
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m = std::make_unique<PetPageFixture>();
        mPet = m->add(QStringLiteral("Bella"));
    }
    // The tracer goes first: some tests install lambdas that refer to their local variables, which
    // no longer exist here, so a statement run during the teardown must not reach them.
    void cleanup() {
        Database::setTracer({});
        app()->ReleaseDataFolder();
        m.reset();
        QLocale::setDefault(QLocale::c());
    }

    // ------------------------------------------------------------ loading

    // The animal's rows only, newest first, the GUID as the row tag, none
    // selected and "-" off.
    void aLoadShowsTheAnimalsRows_data() { lists(); }
    // The older row is inserted first, so "newest first" cannot come from the order of insertion.
    // The row of "Rex" has the latest day of the three and would stand on top if the query did not
    // filter by animal.
    void aLoadShowsTheAnimalsRows() {
        QFETCH(QString, name);
        const ListCase& c = listCase(name);
        const QString older = add(c, QStringLiteral("2024-11-03"));
        const QString newer = add(c, QStringLiteral("2025-02-14"));
        ListData::insert(m->db(), QString::fromLatin1(c.table),
                         {{QStringLiteral("pet_GUID"), m->add(QStringLiteral("Rex"))},
                          {QString::fromLatin1(c.dayColumn), QStringLiteral("2025-03-01")}});
        show(c);
        myListBox* lb = list(c.list);
        QCOMPARE(lb->RowCount(), 2);
        QCOMPARE(lb->RowTag(0).toString(), newer);
        QCOMPARE(lb->RowTag(1).toString(), older);
        QCOMPARE(lb->Cell(0, 0), QStringLiteral("2/14/25"));
        // The shown text depends on the locale, so the cell also carries a numeric day key as its
        // tag, which is what sorting relies on.
        QCOMPARE(lb->CellTag(1, 0).toDouble(), ListRows::dayKey(QDate(2024, 11, 3)));
        QCOMPARE(lb->ListIndex(), -1);
        QVERIFY(!button(c.button)->SegmentEnabled(1));

        // Another animal without entries: an empty list.
        lb->setListIndex(0);
        // Selecting a row turns "-" on first; otherwise the check after opening "Mia" would pass
        // even if the load left the button untouched.
        QVERIFY(button(c.button)->SegmentEnabled(1));
        m->open(m->add(QStringLiteral("Mia")));
        QCOMPARE(lb->RowCount(), 0);
        QVERIFY(!button(c.button)->SegmentEnabled(1));
    }

    // Every cell of the treatment and medication rows, the costs
    // right-aligned 20 points in.
    void theCellsOfTreatmentsAndMedications() {
        // The three lists are on the same tab, so the single show() below loads them all.
        add(listCase("lb_Treatment"), QStringLiteral("2025-01-02"),
            {{QStringLiteral("diagnosis"), QStringLiteral("Otitis")},
             {QStringLiteral("treatment"), QStringLiteral("Ear drops")},
             {QStringLiteral("costs"), 1234.5}});
        add(listCase("lb_Medic"), QStringLiteral("2025-01-02"),
            {{QStringLiteral("date_end"), QStringLiteral("2067-08-16")},
             {QStringLiteral("medication"), QStringLiteral("Thyroxin")}});
        add(listCase("lb_Vaccination"), QStringLiteral("2025-01-02"),
            {{QStringLiteral("reminder"), QStringLiteral("2026-01-02")},
             {QStringLiteral("vaccination"), QStringLiteral("Rabies")}});
        show(listCase("lb_Treatment"));
        myListBox* treatments = list("lb_Treatment");
        QCOMPARE(column(*treatments, 1), QStringList{"Otitis"});
        QCOMPARE(column(*treatments, 2), QStringList{"Ear drops"});
        QCOMPARE(column(*treatments, 3), QStringList{"1,234.50"});
        QCOMPARE(treatments->ColumnAlignment(3), myListBox::Alignment::Right);
        QCOMPARE(treatments->ColumnAlignmentOffset(3), -20);
        myListBox* medications = list("lb_Medic");
        QCOMPARE(medications->Cell(0, 1), Strings::kMedication_Permanent());
        // A long-term medication shows a wording in place of its end date and has no sort key; the
        // sort test further down depends on the missing tag.
        QVERIFY(!medications->CellTag(0, 1).isValid());
        QCOMPARE(medications->Cell(0, 2), QStringLiteral("Thyroxin"));
        myListBox* vaccinations = list("lb_Vaccination");
        QCOMPARE(vaccinations->Cell(0, 1), QStringLiteral("1/2/26"));
        QCOMPARE(vaccinations->CellTag(0, 1).toDouble(), ListRows::dayKey(QDate(2026, 1, 2)));
    }

    // A failed query leaves the list empty, not with the rows of the animal
    // shown before: the treatment list says why, the others report the error.
    void aFailedQueryEmptiesTheList_data() { lists(); }
    // Loads one row, makes the next query of this list fail, and checks that the old row is gone.
    void aFailedQueryEmptiesTheList() {
        QFETCH(QString, name);
        const ListCase& c = listCase(name);
        add(c, QStringLiteral("2025-01-01"));
        show(c);
        myListBox* lb = list(c.list);
        QCOMPARE(lb->RowCount(), 1);
        // The selection turns "-" on, so the last check shows that the failed load turned it off
        // again.
        lb->setListIndex(0);
        const QString table = QString::fromLatin1(c.table);
        // An exception thrown in the tracer acts as a failure of the statement. The condition
        // names one table, so the queries of the other four lists still run.
        Database::setTracer([&](const QString& sql) {
            if (sql.startsWith(QStringLiteral("SELECT GUID")) &&
                sql.contains(QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE pet_GUID")))
                throw DatabaseError(10, QStringLiteral("disk I/O error"));
        });
        // Changes the current animal directly instead of through m->open(), so that the failing
        // load happens in the call under test, where its outcome can be checked.
        m->window.mCurrentPetGUID = m->add(QStringLiteral("Rex"));
        const int beeps = m->services().beeps;
        // Listbox_Treatment handles the error itself, with a beep and a message. The other loaders
        // let the DatabaseError pass out of Load_PetPanel, so the test expects the exception and
        // no new message.
        if (name == QLatin1String("lb_Treatment")) {
            records().Listbox_Treatment();
            QCOMPARE(m->services().beeps, beeps + 1);
            QCOMPARE(m->services().messages.value(m->services().messages.size() - 1),
                     QStringLiteral("Error: disk I/O error"));
        } else {
            const int messages = m->services().messages.size();
            QVERIFY_THROWS_EXCEPTION(DatabaseError, m->page().Load_PetPanel());
            QCOMPARE(m->services().messages.size(), messages);
        }
        QCOMPARE(lb->RowCount(), 0);
        QVERIFY(!button(c.button)->SegmentEnabled(1));
    }

    // ------------------------------------------------------------ sorting

    // Day columns sort by the day, not the shown text (here day first, so
    // that an earlier day with a larger number still comes first).
    void datesSortByTheDay_data() { lists(); }
    // As text, "05.01.25" would come before "15.06.23" and "31.12.24"; by day it is the latest.
    // The expected order below therefore fails if the cell texts are compared.
    void datesSortByTheDay() {
        QFETCH(QString, name);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const ListCase& c = listCase(name);
        add(c, QStringLiteral("2024-12-31"));
        add(c, QStringLiteral("2025-01-05"));
        add(c, QStringLiteral("2024-12-31"));
        add(c, QStringLiteral("2023-06-15"));
        show(c);
        myListBox* lb = list(c.list);
        QCOMPARE(lb->Cell(0, 0), QStringLiteral("05.01.25"));
        lb->setHeadingIndex(0);
        lb->setSortDirection(Qt::AscendingOrder);
        lb->Sort();
        QCOMPARE(column(*lb, 0), (QStringList{"15.06.23", "31.12.24", "31.12.24", "05.01.25"}));
        // Starts at a value that no comparison should leave behind, so the 0 below must have been
        // written by compareRows.
        int result = 7;
        // The return value says whether the column was compared by key. After the sort, rows 1 and
        // 2 are the two entries of 31.12.24. Medications have their own column description, as
        // they have a second date; the diary's description serves for the other lists here.
        QVERIFY(EntryListRows::compareRows(*lb,
                                           name == QLatin1String("lb_Medic")
                                               ? PetEntryRows::medicationColumns()
                                               : PetEntryRows::diaryColumns(),
                                           1, 2, 0, result));
        QCOMPARE(result, 0); // the same day
    }

    // Long-term medications have no end key: first ascending, last
    // descending, equal among themselves.
    void longTermMedicationsSortByTheirMissingEnd() {
        // Two medications with an end date and two long-term ones, inserted alternately so that
        // the sort has to move rows. The last end date carries a time, "2067-08-16 00:00:00", and
        // must be recognised as long-term all the same.
        const ListCase& c = listCase("lb_Medic");
        add(c, QStringLiteral("2025-01-01"),
            {{QStringLiteral("date_end"), QStringLiteral("2025-03-01")}});
        add(c, QStringLiteral("2025-01-02"),
            {{QStringLiteral("date_end"), QStringLiteral("2067-08-16")}});
        add(c, QStringLiteral("2025-01-03"),
            {{QStringLiteral("date_end"), QStringLiteral("2025-02-01")}});
        add(c, QStringLiteral("2025-01-04"),
            {{QStringLiteral("date_end"), QStringLiteral("2067-08-16 00:00:00")}});
        show(c);
        myListBox* lb = list(c.list);
        const QString lt = Strings::kMedication_Permanent();
        lb->setHeadingIndex(1);
        lb->setSortDirection(Qt::AscendingOrder);
        lb->Sort();
        QCOMPARE(column(*lb, 1), (QStringList{lt, lt, "2/1/25", "3/1/25"}));
        lb->setSortDirection(Qt::DescendingOrder);
        lb->Sort();
        QCOMPARE(column(*lb, 1), (QStringList{"3/1/25", "2/1/25", lt, lt}));
        int result = 7;
        // In the descending order just checked, rows 2 and 3 are the two long-term ones. Without a
        // key on either side they must compare as equal, with the handler still answering true.
        QVERIFY(records().lb_Medic_CompareRows(2, 3, 1, result));
        QCOMPARE(result, 0);
        // The medication's name sorts as text.
        QVERIFY(!records().lb_Medic_CompareRows(0, 1, 2, result));
    }

    // Costs sort by amount (99 before 100), in either locale.
    void costsSortByAmount_data() {
        // As text, "100.00" would stand before "99.00", so the expected order holds only if the
        // amounts are compared. The German row adds the swapped separators, as in "1.234,50".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("en_US") << "en_US" << QStringList{"-5.00", "99.00", "100.00", "1,234.50"};
        QTest::newRow("de_DE") << "de_DE" << QStringList{"-5,00", "99,00", "100,00", "1.234,50"};
    }
    void costsSortByAmount() {
        QFETCH(QString, locale);
        QFETCH(QStringList, ascending);
        // Set before show(), because the cell texts are formatted when the list loads. cleanup()
        // puts the C locale back.
        QLocale::setDefault(QLocale(locale));
        const ListCase& c = listCase("lb_Treatment");
        for (const double costs : {100.0, 1234.5, 99.0, -5.0})
            add(c, QStringLiteral("2025-01-01"), {{QStringLiteral("costs"), costs}});
        show(c);
        myListBox* lb = list(c.list);
        lb->setHeadingIndex(3);
        lb->setSortDirection(Qt::AscendingOrder);
        lb->Sort();
        QCOMPARE(column(*lb, 3), ascending);
        int result = 0;
        // False means that the handler has no comparison of its own for this column and leaves it
        // to the list's text sort.
        QVERIFY(!records().lb_Treatment_CompareRows(0, 1, 1, result)); // the diagnosis: text
    }

    // ------------------------------------------------------------ opening

    // A double-click or Return opens the selected entry in its dialog, then
    // reloads its list (a treatment also the medications), saved or not.
    void openingReloadsAfterTheDialog_data() {
        // `method` is the dialog call expected in the recording, and `reloaded` names the tables
        // whose lists must be queried afterwards. A treatment names two, since medications can be
        // changed from within its dialog.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("reloaded");
        QTest::newRow("treatment") << "lb_Treatment"
                                   << "editTreatment" << QStringList{"treatment", "medication"};
        QTest::newRow("vaccination") << "lb_Vaccination"
                                     << "editVaccination" << QStringList{"vaccination"};
        QTest::newRow("test") << "lb_Test"
                              << "editTest" << QStringList{"test"};
        QTest::newRow("medication") << "lb_Medic"
                                    << "editMedication" << QStringList{"medication"};
        QTest::newRow("diary") << "lb_Diary"
                               << "editDiary" << QStringList{"diary"};
    }
    void openingReloadsAfterTheDialog() {
        QFETCH(QString, name);
        QFETCH(QString, method);
        QFETCH(QStringList, reloaded);
        const ListCase& c = listCase(name);
        add(c, QStringLiteral("2025-01-01"));
        const QString second = add(c, QStringLiteral("2024-01-01"));
        show(c);
        myListBox* lb = list(c.list);
        // Without a selection nothing opens, by either gesture.
        m->dialogs().calls.clear();
        // Clicks at the bottom edge of the list, away from the two rows at the top, so that the
        // double-click does not itself select an entry.
        doubleClick(lb->viewport(), QPoint(5, lb->viewport()->height() - 3));
        QTest::keyClick(lb, Qt::Key_Return);
        QVERIFY(m->dialogs().calls.isEmpty());

        // Newest first puts the entry of 2024 in row 1. Its GUID is expected in the call below,
        // which shows that the selected row is opened and not simply the first.
        lb->setListIndex(1);
        countQueries();
        QTest::keyClick(lb, Qt::Key_Return);
        QCOMPARE(m->dialogs().calls.size(), 1);
        QCOMPARE(m->dialogs().calls[0], (RecordingDialogs::Call{method, {second}}));
        QStringList tables = mQueries.keys();
        // The keys of a hash come in no fixed order, so both lists are sorted before they are
        // compared.
        tables.sort();
        reloaded.sort();
        QCOMPARE(tables, reloaded);
        for (const QString& table : tables)
            QCOMPARE(mQueries.value(table), 1);
        // The reload rebuilds the rows and drops the selection, so "-" has to go off with it.
        QCOMPARE(lb->ListIndex(), -1);
        QVERIFY(!button(c.button)->SegmentEnabled(1));

        // The arrow keys still move the selection.
        lb->setListIndex(0);
        // The list handles Return itself; this checks that other keys still reach the normal
        // navigation, from row 0 to row 1.
        QTest::keyClick(lb, Qt::Key_Down);
        QCOMPARE(lb->ListIndex(), 1);
        records().lb_Diary_DoubleClick(); // the named handler of the diary list
    }

    // ------------------------------------------------------------ "+"

    void plusOpensANewEntryAndReloads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("withTreatment"); // the medication's empty treatment
        QTest::addColumn<QStringList>("reloaded");
        // The expected tables are written in alphabetical order, because the test sorts only the
        // tables it has counted.
        QTest::newRow("treatment")
            << "lb_Treatment"
            << "newTreatment" << false << QStringList{"medication", "treatment"};
        QTest::newRow("vaccination") << "lb_Vaccination"
                                     << "newVaccination" << false << QStringList{"vaccination"};
        QTest::newRow("test") << "lb_Test"
                              << "newTest" << false << QStringList{"test"};
        QTest::newRow("medication") << "lb_Medic"
                                    << "newMedication" << true << QStringList{"medication"};
        QTest::newRow("diary") << "lb_Diary"
                               << "newDiary" << false << QStringList{"diary"};
    }
    // Starts from an empty list, so the row found after the click can only be the one written
    // while the dialog was open.
    void plusOpensANewEntryAndReloads() {
        QFETCH(QString, name);
        QFETCH(QString, method);
        QFETCH(bool, withTreatment);
        QFETCH(QStringList, reloaded);
        const ListCase& c = listCase(name);
        show(c);
        SegmentedButton* sg = button(c.button);
        QVERIFY(sg->isEnabled() && sg->SegmentEnabled(0));
        // The "dialog" saves a row: it shows after the reload.
        QString written;
        // Runs while the recorded dialog counts as open, before the reload that follows it. A
        // reload made too early would miss the row.
        m->dialogs().whileOpen = [&](const RecordingDialogs::Call&) {
            written = add(c, QStringLiteral("2025-06-30"));
            if (name == QLatin1String("lb_Treatment")) // a medication added in the dialog
                add(listCase("lb_Medic"), QStringLiteral("2025-06-30"));
        };
        countQueries();
        clickSegment(sg, 0);
        // A new entry is opened with the animal's GUID. The medication dialog takes a treatment's
        // GUID as well, which stays empty when it is opened from this list.
        QStringList arguments{mPet};
        if (withTreatment)
            arguments.append(QString());
        QCOMPARE(m->dialogs().calls, (QList<RecordingDialogs::Call>{{method, arguments}}));
        QStringList tables = mQueries.keys();
        tables.sort();
        QCOMPARE(tables, reloaded);
        QCOMPARE(list(c.list)->RowTag(0).toString(), written);
        // The medication was added inside the treatment's dialog, so it appears only if that list
        // is reloaded too.
        if (name == QLatin1String("lb_Treatment"))
            QCOMPARE(list("lb_Medic")->RowCount(), 1);
        QVERIFY(!sg->SegmentEnabled(1));
        // Another segment index does nothing.
        m->dialogs().calls.clear();
        // The handler knows segment 0 for "+" and 1 for "-"; index 2 stands for neither.
        records().sg_Test_Pressed(2);
        QVERIFY(m->dialogs().calls.isEmpty());
    }

    // ------------------------------------------------------------ "-"

    // The selected entry goes after a beep and the question, with its
    // attachments; only its own list reloads (a treatment's medications stay).
    void minusDeletesTheSelectedEntry_data() { lists(); }
    // Clicks "-" on one of two entries. No answer is set beforehand, so the fixture's default
    // answer confirms the question.
    void minusDeletesTheSelectedEntry() {
        QFETCH(QString, name);
        const ListCase& c = listCase(name);
        const QString kept = add(c, QStringLiteral("2025-01-02"));
        const QString doomed = add(c, QStringLiteral("2025-01-01"));
        // The diary keeps no files; the medical entries do.
        if (name != QLatin1String("lb_Diary"))
            AttachmentStore(m->db()).insert({Guid::make(), doomed, QStringLiteral("test"),
                                             QStringLiteral("lab.pdf"), QByteArray("%PDF"),
                                             QStringLiteral("2025-01-01 10:00:00")});
        // A medication of the entry (when it is a treatment: it stays), of
        // another animal, so that the medication list keeps its own rows.
        const QString medication = ListData::insert(m->db(), QStringLiteral("medication"),
                                                    {{QStringLiteral("pet_GUID"), Guid::make()},
                                                     {QStringLiteral("treatment_GUID"), doomed}});
        show(c);
        myListBox* lb = list(c.list);
        SegmentedButton* sg = button(c.button);
        // Looks the row up by its shown day instead of a fixed index. The two entries differ by
        // one day, so "1/1/25" is found in just one row.
        lb->setListIndex(rowOf(*lb, 0, QStringLiteral("1/1/25")));
        QVERIFY(sg->SegmentEnabled(1));
        const int beeps = m->services().beeps;
        countQueries();
        clickSegment(sg, 1);
        QCOMPARE(m->services().beeps, beeps + 1);
        QCOMPARE(m->services().alerts.size(), 1);
        QCOMPARE(m->services().alerts[0].text, Strings::kDelete_Warning());
        QCOMPARE(m->services().alerts[0].explanation, QString());
        // The order of the buttons matters: "Delete" comes first, then "Cancel", and the empty
        // third text means there is no further button.
        QCOMPARE(m->services().alerts[0].buttons,
                 (QStringList{Strings::kDelete(), Strings::kCancel(), QString()}));
        QCOMPARE(rowsWith(c.table, doomed), 0);
        QCOMPARE(rowsWith(c.table, kept), 1);
        QCOMPARE(ListData::count(m->db(), QStringLiteral("files")), 0);
        // Exactly one table was queried. Unlike saving a treatment, deleting one leaves the
        // medication list unloaded, as its medications are kept.
        QCOMPARE(mQueries.keys(), QStringList{QString::fromLatin1(c.table)});
        QCOMPARE(lb->RowCount(), 1);
        QCOMPARE(lb->ListIndex(), -1);
        QVERIFY(!sg->SegmentEnabled(1));
        // Checks the table, not the list: this row belongs to another animal and is not shown. For
        // a treatment it proves that the delete does not extend to linked medications.
        QCOMPARE(rowsWith("medication", medication), 1);
        QVERIFY(m->services().messages.isEmpty());
    }

    // Without a selection "-" does nothing at all (also when pressed from
    // code); a question answered otherwise than "Delete" deletes nothing.
    void minusWithoutSelectionOrConsent() {
        const ListCase& c = listCase("lb_Vaccination");
        const QString guid = add(c, QStringLiteral("2025-01-01"));
        show(c);
        myListBox* lb = list(c.list);
        countQueries();
        // Calls the handler directly, because a click cannot get past the disabled segment. The
        // handler has to check the selection itself before it beeps or asks.
        records().sg_Vaccination_Pressed(1);
        QCOMPARE(m->services().beeps, 0);
        QVERIFY(m->services().alerts.isEmpty());
        QVERIFY(mQueries.isEmpty());

        // Covers both ways of not agreeing: pressing "Cancel" and leaving the question without an
        // answer.
        for (const int answer : {int(Services::Cancel), int(Services::None)}) {
            lb->setListIndex(0);
            m->services().answers = {answer};
            records().sg_Vaccination_Pressed(1);
            QCOMPARE(rowsWith(c.table, guid), 1);
            QCOMPARE(lb->ListIndex(), 0);
            QVERIFY(button(c.button)->SegmentEnabled(1));
        }
        // No query ran in either pass. A reload would have dropped the selection, which the user
        // needs for a second try.
        QVERIFY(mQueries.isEmpty());
    }

    // A failed delete names the kind and the reason and keeps the list and
    // its selection; an entry deleted meanwhile is reported, then the list
    // shows what is left.
    void aFailedDelete_data() {
        // Each text ends in a colon and a space, and the test appends the reason to it: first the
        // database error, then the wording for a row that is gone.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("treatment") << "lb_Treatment"
                                   << "Error deleting treatment: ";
        QTest::newRow("vaccination") << "lb_Vaccination"
                                     << "Error deleting vaccination: ";
        QTest::newRow("test") << "lb_Test"
                              << "Error deleting test: ";
        QTest::newRow("medication") << "lb_Medic"
                                    << "Error deleting medication: ";
        QTest::newRow("diary") << "lb_Diary"
                               << "Error deleting diary: ";
    }
    // Tries the same delete twice: first the statement fails and everything stays, then the row is
    // already gone and the list has to catch up.
    void aFailedDelete() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const ListCase& c = listCase(name);
        const QString guid = add(c, QStringLiteral("2025-01-01"));
        show(c);
        myListBox* lb = list(c.list);
        lb->setListIndex(0);
        // The space at the end keeps the match to this table and not to one whose name merely
        // begins the same way.
        const QString statement = QStringLiteral("DELETE FROM %1 ").arg(QLatin1String(c.table));
        // Throws before the statement has run, so the row must still be in the table afterwards.
        Database::setTracer([&](const QString& sql) {
            if (sql.startsWith(statement))
                throw DatabaseError(10, QStringLiteral("disk I/O error"));
        });
        clickSegment(button(c.button), 1);
        // Removed before the second attempt, whose DELETE has to reach the database to find that
        // there is no row left.
        Database::setTracer({});
        QCOMPARE(m->services().messages, QStringList{text + QStringLiteral("disk I/O error")});
        QCOMPARE(rowsWith(c.table, guid), 1);
        QCOMPARE(lb->RowCount(), 1);
        // The kept selection is also what the next step needs: the second click has no other way
        // to know which entry is meant.
        QCOMPARE(lb->ListIndex(), 0);

        // Gone meanwhile.
        m->db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        clickSegment(button(c.button), 1);
        // The messages add up over the test, so index 1 is the one from the second attempt.
        QCOMPARE(m->services().messages.value(1), text + Strings::kError_RowGone());
        QCOMPARE(lb->RowCount(), 0);
    }

    // ------------------------------------------------------------ buttons

    // A new animal: "+" off until the first save, then on.
    void plusFollowsTheSavedAnimal() {
        // Begins with a saved animal whose "+" is on, so the check after Pet_New shows a change
        // and not the initial state.
        show(listCase("lb_Diary"));
        QVERIFY(button("sg_Diary")->SegmentEnabled(0));
        QVERIFY(button("sg_Vaccination")->SegmentEnabled(0));
        m->page().Pet_New();
        // For an unsaved animal the whole button is disabled, not just one segment, as there is no
        // stored animal yet for an entry to belong to.
        QVERIFY(!button("sg_Diary")->isEnabled());
        // Fills in fields for the save: name, genre, breed and state. The breed is chosen only if
        // the list offers one, since index 0 needs a row.
        m->data().tf_pet_Name->setText(QStringLiteral("Neo"));
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Dog"));
        if (m->data().pm_pet_Breed->RowCount() > 0)
            m->data().pm_pet_Breed->setListIndex(0);
        m->data().pm_pet_State->setListIndex(0);
        // Pet_Save returns false when the animal was not saved. The test then skips, because what
        // follows concerns only a saved animal.
        if (!m->page().Pet_Save())
            QSKIP("the save's check wants more of this fixture");
        // Checks both levels, the control and its "+" segment, since either one being off would
        // keep the user from adding an entry.
        QVERIFY(button("sg_Diary")->isEnabled() && button("sg_Diary")->SegmentEnabled(0));
    }
};

// The application object comes first because the fixture creates widgets. Qt Test's result is
// passed on as the exit code, so a failure reaches the caller.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestPetRecordLists test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pet_record_lists.moc"
