// The person record page, offscreen, controls found by their names: a load
// fills every field and marks nothing; the four record states; the check
// with its marks, beep, message and beep; stored choices and a day of birth
// that is no date survive a save of another field; the unsaved-changes
// answers before every way off the page; the step buttons; the
// communication entries and their links; contact persons; the person's
// animals; a new person's rows given up; a person deleted meanwhile; the
// menu's New person and where the keys typed after it go.

#include "PageFixture.h"
#include "Patience.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guid.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/RecordFields.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "db/ComStore.h"
#include "mainwindow/pages/PeopleComList.h"
#include "mainwindow/pages/PeopleContactsTab.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeopleMapTab.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PeoplePetsTab.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PersonPageStrings.h"
#include "text/strings/RemindersStrings.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWindow>

namespace {

// The columns of a stored person, NULL counting as "<NULL>".
QString column(Database& db, const QString& guid, const QString& name) {
    // Only the column name is put into the SQL text, because a placeholder cannot stand for a
    // column; the GUID is bound. NULL comes back as an invalid QVariant and is turned into
    // "<NULL>", so a test can tell it from an empty text: a day of birth never set reads "<NULL>",
    // a status saved as empty reads "".
    const QVariant value =
        db.select(QStringLiteral("SELECT %1 AS v FROM people WHERE GUID = ?").arg(name), {guid})
            .value(0, QStringLiteral("v"));
    return value.isValid() ? value.toString() : QStringLiteral("<NULL>");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a "_data" partner once for each row of
// it. The tests share nothing but the fixture and the GUIDs below, which init() sets up afresh, so
// they can run in any order or alone. Each test builds its own window.
class TestPersonPage : public QObject {
    Q_OBJECT

private:
    // Holds the database, the fake services and the recorded dialogs. It exists only between
    // init() and cleanup(), so the accessors below must not be used outside a test.
    std::unique_ptr<PageFixture> m_fixture;
    QString m_adler; // a complete person
    QString m_berg;  // a second one, Adler's contact person
    // Has neither first name nor contacts. It is the first row of the people list, which runs
    // Zander, Berg, Adler, and the person added as a new contact in contactPersons().
    QString m_zander;
    QString m_bello; // an animal linked to Adler

    // These three accessors return references into the current fixture. What a test sets there,
    // such as queued answers or dialog hooks, is gone with the next init().
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }

    // Dereferences the window's people page without a check, so the window has to be built
    // completely first.
    static PeoplePage& page(MainWindow& window) { return *window.people(); }

    // Finds a control of the page by its object name. Renaming a control in the page therefore
    // breaks these tests at run time, not when they are compiled.
    template <typename T> static T* field(MainWindow& window, const char* name) {
        return control<T>(window, name);
    }

    // Stores a row in the people table and returns its GUID. Columns left out of the map are not
    // filled here, which the tests use for records with gaps.
    QString person(const QVariantMap& columns) { return ListData::person(db(), columns); }

    // Opens `guid` as a double-click in the people list does.
    void openFromList(MainWindow& window, const QString& guid) {
        // The list has to be shown first, since the loop below searches its rows. The row tag
        // holds the person's GUID, so the search does not depend on the sort order or on the names
        // shown.
        window.DoPanel_PeopleList();
        myListBox* list = window.peopleList()->lb_People;
        for (int row = 0; row < list->RowCount(); ++row) {
            if (list->RowTag(row).toString() == guid) {
                // The double-click handler takes no row, so it works on the selected one;
                // selecting has to come first.
                list->setListIndex(row);
                window.peopleList()->lb_People_DoubleClick();
                return;
            }
        }
        // QFAIL records the failure and returns from this helper only. The calling test runs on
        // with whatever page is shown, so its later failures may merely follow from this one.
        QFAIL("the person is not listed");
    }

    // An edit of the user's: a field that passes the check, or one that fails.
    static void edit(MainWindow& window, bool valid) {
        // The job is changed in both cases, so its column tells afterwards whether a save took
        // place: "Surgeon" if not, "Surgeon and vet" if so.
        auto* job = field<QLineEdit>(window, "tf_ppl_Job");
        job->setText(job->text() + QStringLiteral(" and vet"));
        // A last name needs at least two characters, so "X" alone makes the check refuse the save
        // while the other fields stay valid.
        if (!valid)
            field<QLineEdit>(window, "tf_ppl_LastName")->setText(QStringLiteral("X"));
    }

private Q_SLOTS:
    // Runs before each test and before each data row. The records made here are the base of
    // several row counts below: three persons, one communication entry, one contact link and one
    // animal link.
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        // Each field of the page gets a value here except the third status, which is stored as
        // NULL to show that the page reads it as an empty choice. The note has two lines so that a
        // lost line break would be noticed.
        m_adler = person({{"salutation", "Mrs."},
                          {"title", "Dr. med."},
                          {"firstname", "Anna"},
                          {"lastname", "Adler"},
                          {"birth_name", "Berger"},
                          {"street", "Hauptstr. 1"},
                          {"country", "DE"},
                          {"zip", "89073"},
                          {"city", "Ulm"},
                          {"status", "Donator"},
                          {"status2", "Helper"},
                          {"status3", QVariant()},
                          {"education", "Vet"},
                          {"job", "Surgeon"},
                          {"identity_card", "L01X00T47"},
                          {"martial_status", "Married"},
                          {"day_of_birth", "1980-05-17"},
                          {"place_of_birth", "Bonn"},
                          {"infos", "True"},
                          {"note", "Two dogs\nno cats"}});
        m_berg = person({{"firstname", "Eva"},
                         {"lastname", "Berg"},
                         {"street", "Am Hof 2"},
                         {"zip", "101"},
                         {"city", "Hof"},
                         {"status", "Helper"}});
        m_zander = person({{"lastname", "Zander"},
                           {"street", "Weg 3"},
                           {"zip", "1010"},
                           {"city", "Wien"},
                           {"status", "Member rescue"}});
        ListData::com(db(), m_adler, QStringLiteral("Phone"), QStringLiteral("0731 123"));
        // The link has a direction: GUID is the contact person, people_GUID the person whose page
        // lists it. Berg is thus listed on Adler's page, but Adler is not listed on Berg's.
        ListData::insert(db(), QStringLiteral("contact"),
                         {{"GUID", m_berg}, {"people_GUID", m_adler}});
        m_bello = ListData::pet(db(), {{"name", "Bello"}, {"genre", "Dog"}});
        // The animal and its owner are joined by a row of their own, and the state "Adopted"
        // belongs to that row, not to the animal. The person's animal list shows it in column 3.
        ListData::insert(db(), QStringLiteral("people_x_pet"),
                         {{"people_GUID", m_adler},
                          {"pet_GUID", m_bello},
                          {"date", "2020-05-01"},
                          {"state", "Adopted"}});
    }
    // Runs after each test. The window is a local of the test function, so it is already destroyed
    // when the fixture and its database go.
    void cleanup() { m_fixture.reset(); }

    // ---------------------------------------------------------------- loading

    void aLoadFillsEveryFieldAndMarksNothing() {
        MainWindow window{app()->windowServices()};
        // The spy is connected before the person is opened, so it would also count edits signalled
        // while the load fills the fields. A spy made after the load would miss exactly those.
        QSignalSpy edited(window.people(), &PeoplePage::recordEdited);
        openFromList(window, m_adler);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PagePeople));
        // Filling a control can emit the same change signals as typing does. If the load let them
        // through, the page would ask about unsaved changes right after opening a person.
        QCOMPARE(edited.count(), 0);
        QVERIFY(!window.mChanged);
        QVERIFY(!field<QPushButton>(window, "pb_SavePeople")->isEnabled());
        QCOMPARE(field<QLabel>(window, "lbl_ppl_StateText")->text(), QString());
        QCOMPARE(field<QLabel>(window, "lbl_TitlePeople")->text(),
                 QStringLiteral("Anna Adler (89073 Ulm)"));

        // The order of these names has to match the order of the expected texts below, since both
        // are compared as whole lists. The empty text belongs to the third status, which is stored
        // as NULL.
        const QStringList popups = {"pm_ppl_Salutation",   "pm_ppl_Title",   "pm_ppl_Country",
                                    "pm_ppl_Status",       "pm_ppl_Status2", "pm_ppl_Status3",
                                    "pm_ppl_MartialStatus"};
        QStringList texts;
        for (const QString& name : popups)
            texts.append(field<SelectablePopupMenu>(window, qPrintable(name))->Text());
        QCOMPARE(texts,
                 (QStringList{"Mrs.", "Dr. med.", "DE", "Donator", "Helper", "", "Married"}));
        // "DE" is one of the popup's own rows, so no extra row was needed to keep the stored
        // value. A value the popup does not know gives a row of 0 or more, as
        // storedValuesSurviveASaveOfAnotherField() shows.
        QCOMPARE(field<SelectablePopupMenu>(window, "pm_ppl_Country")->KeptRow(), -1);
        texts.clear();
        // Ten text fields in the order of the expected list below; a new field has to be added at
        // the same place in both.
        for (const char* name : {"tf_ppl_FirstName", "tf_ppl_LastName", "tf_ppl_BirthName",
                                 "tf_ppl_Street", "tf_ppl_ZIP", "tf_ppl_City", "tf_ppl_Education",
                                 "tf_ppl_Job", "tf_ppl_IdentityCard", "tf_ppl_PlaceofBirth"})
            texts.append(field<QLineEdit>(window, name)->text());
        QCOMPARE(texts, (QStringList{"Anna", "Adler", "Berger", "Hauptstr. 1", "89073", "Ulm",
                                     "Vet", "Surgeon", "L01X00T47", "Bonn"}));
        auto* born = field<DateControl>(window, "dc_ppl_DOB");
        // Checked means that a date is set. It is tested apart from the date because an unchecked
        // control stands for a person without a day of birth.
        QVERIFY(born->Checked());
        QCOMPARE(born->Date(), QDate(1980, 5, 17));
        QVERIFY(field<QCheckBox>(window, "cb_ppl_Infos")->isChecked());
        QCOMPARE(field<QPlainTextEdit>(window, "ta_ppl_Note")->toPlainText(),
                 QStringLiteral("Two dogs\nno cats"));
        // The three status popups hold the person-state list, alike.
        auto* status = field<SelectablePopupMenu>(window, "pm_ppl_Status");
        QCOMPARE(status->RowCount(), 17);
        QCOMPARE(field<SelectablePopupMenu>(window, "pm_ppl_Status3")->RowCount(), 17);
        // The communication list is filled whichever tab is shown.
        QCOMPARE(column(*field<myListBox>(window, "lb_Communication"), 1), QStringList{"0731 123"});
        // A loaded person leaves all of these usable. QVERIFY2 prints the control's name, as the
        // loop alone would not tell which one failed.
        for (const char* name : {"tf_ppl_LastName", "lb_Communication", "lb_Contact",
                                 "lb_people_Pet", "sg_Communication", "sg_Contact"})
            QVERIFY2(field<QWidget>(window, name)->isEnabled(), name);
    }

    // A person shown again while another tab is shown fills that tab too.
    void theShownTabIsFilled() {
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        auto* tabs = field<QTabWidget>(window, "tp_People");
        // The tabs are addressed by position: 0 the person, 1 the contacts, 2 the animals, 3 the
        // map. Moving a tab means changing these numbers throughout the tests.
        tabs->setCurrentIndex(2);
        QCOMPARE(column(*field<myListBox>(window, "lb_people_Pet"), 1), QStringList{"Bello"});
        tabs->setCurrentIndex(1);
        QCOMPARE(column(*field<myListBox>(window, "lb_Contact"), 0), QStringList{"Berg"});
        // Berg is opened while the contacts tab is in front, so no tab change happens that could
        // trigger the filling. Were the shown tab not filled by the load, Adler's row with Berg
        // would still stand there and the count would be 1, not 0.
        openFromList(window, m_berg);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(field<myListBox>(window, "lb_Contact")->RowCount(), 0);
        // Without a map service key the map tab shows its note and starts no
        // web engine.
        tabs->setCurrentIndex(3);
        QVERIFY(window.people()->map().MapsViewer.isNull());
        // The window is never shown in this test, so isVisible() would be false for every control
        // in it. isHidden() tells only whether the label itself was hidden.
        QVERIFY(!field<QLabel>(window, "lbl_MapNote")->isHidden());
    }

    void aGuidWithoutAPersonShowsTheList() {
        MainWindow window{app()->windowServices()};
        // A well-formed GUID of 32 characters that belongs to no stored person. DoPanel_People()
        // takes the person to show from this member, so setting it directly plays the case of a
        // person that is gone.
        window.mCurrentPeopleGUID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        window.DoPanel_People();
        // The failed load gives one beep and then shows the list, with the navigation selection
        // moved along, so that no empty person page stays open.
        QCOMPARE(services().beeps, 1);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeopleList));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PagePeopleList));
    }

    // ---------------------------------------------------------------- states

    void theFourRecordStates() {
        MainWindow window{app()->windowServices()};
        auto* state = field<QLabel>(window, "lbl_ppl_StateText");
        auto* save = field<QPushButton>(window, "pb_SavePeople");
        // Compares the four things that make up a state: the state line, the save button, the
        // window's changed flag and the page's flag for a new person. A failing QCOMPARE returns
        // from the lambda only, so the test itself goes on.
        auto check = [&](const QString& line, bool saveEnabled, bool changed, bool isNew) {
            QCOMPARE(state->text(), line);
            QCOMPARE(save->isEnabled(), saveEnabled);
            QCOMPARE(window.mChanged, changed);
            QCOMPARE(page(window).mNewPeople, isNew);
        };
        openFromList(window, m_adler);
        check(QString(), false, false, false); // stored, unchanged

        // Adler is unchanged, so the new person starts without a question. It counts as new but
        // not as changed: there is nothing to save yet and the button stays disabled.
        window.People_New();
        check(Strings::kRecord_New(), false, false, true); // new, unchanged
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PagePeople));

        // One typed letter is enough to enable saving. The new flag has to stay set beside the
        // changed flag, because the save still has to insert a row and not update one.
        QTest::keyClicks(field<QLineEdit>(window, "tf_ppl_FirstName"), QStringLiteral("J"));
        check(Strings::kRecord_Unsaved(), true, true, true); // edited

        // Last name, street, ZIP, city and the first status are what the check demands. The other
        // two statuses stay empty, and the save below still succeeds.
        field<QLineEdit>(window, "tf_ppl_LastName")->setText(QStringLiteral("Jung"));
        field<QLineEdit>(window, "tf_ppl_Street")->setText(QStringLiteral("Weg 1"));
        field<QLineEdit>(window, "tf_ppl_ZIP")->setText(QStringLiteral("101"));
        field<QLineEdit>(window, "tf_ppl_City")->setText(QStringLiteral("Hof"));
        field<SelectablePopupMenu>(window, "pm_ppl_Status")->SelectValue(QStringLiteral("VIP"));
        // click() does nothing on a disabled button, so this goes through only because the edits
        // above enabled it. The save then clears both the changed and the new flag.
        save->click();
        check(Strings::kRecord_Saved(), false, false, false); // saved
        // A saved person can change the rows of the people list, so the save has to leave this
        // reload flag set.
        QVERIFY(window.reload_LB_People);
        const QString guid = window.mCurrentPeopleGUID;
        QCOMPARE(column(db(), guid, "lastname"), QStringLiteral("Jung"));
        // What the user never touched still gets a defined value: the newsletter box is stored as
        // the text "False", and the day of birth as NULL rather than as an empty text.
        QCOMPARE(column(db(), guid, "infos"), QStringLiteral("False"));
        QCOMPARE(column(db(), guid, "day_of_birth"), QStringLiteral("<NULL>"));
        // A second save updates that row.
        field<QLineEdit>(window, "tf_ppl_Job")->setText(QStringLiteral("Baker"));
        QVERIFY(window.people()->People_Save());
        // Three persons from init() plus this one make 4. Had the second save inserted again
        // because the new flag was left set, the count would be 5.
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(4));
        QCOMPARE(column(db(), guid, "job"), QStringLiteral("Baker"));
    }

    // A new person: empty fields, the shelter's country, nothing of the person
    // before in sight, "-" disabled.
    void aNewPerson() {
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        // The animals tab is chosen while Adler is shown, so it holds Bello's row. The new person
        // keeps this tab in front, and the row has to be gone from it all the same.
        field<QTabWidget>(window, "tp_People")->setCurrentIndex(2);
        const QString before = window.mCurrentPeopleGUID;
        window.People_New();
        // The GUID is given when the person is started, not when it is saved. Communication
        // entries and contacts can therefore be linked to the person before its own row exists.
        QVERIFY(window.mCurrentPeopleGUID != before);
        QCOMPARE(window.mCurrentPeopleGUID.size(), 32);
        QCOMPARE(field<QLineEdit>(window, "tf_ppl_LastName")->text(), QString());
        QVERIFY(!field<DateControl>(window, "dc_ppl_DOB")->Checked());
        QVERIFY(!field<QCheckBox>(window, "cb_ppl_Infos")->isChecked());
        QCOMPARE(field<SelectablePopupMenu>(window, "pm_ppl_Status")->Text(), QString());
        QCOMPARE(field<SelectablePopupMenu>(window, "pm_ppl_MartialStatus")->Text(), QString());
        auto* country = field<SelectablePopupMenu>(window, "pm_ppl_Country");
        // Allows two outcomes: a country is preselected and then has to be the application's own,
        // or no row is chosen and the text has to be empty. The test thus does not depend on which
        // country is set.
        QCOMPARE(country->Text(), country->ListIndex() < 0 ? QString() : app()->mCountry);
        QCOMPARE(field<QLabel>(window, "lbl_TitlePeople")->text(), QString());
        QCOMPARE(field<myListBox>(window, "lb_people_Pet")->RowCount(), 0);
        QCOMPARE(field<myListBox>(window, "lb_Communication")->RowCount(), 0);
        QCOMPARE(field<QTabWidget>(window, "tp_People")->currentIndex(), 2);
        auto* minus = field<SegmentedButton>(window, "sg_Communication");
        // Segment 0 is "+" and segment 1 is "-". Adding is possible at once, while "-" is disabled
        // for a new person.
        QVERIFY(minus->SegmentEnabled(0));
        QVERIFY(!minus->SegmentEnabled(1));
        QVERIFY(services().alerts.isEmpty());
        // Starting a new person writes nothing to the people table: there are still the three from
        // init(). The row comes with the first save.
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(3));
    }

    // ---------------------------------------------------------------- the check

    void theCheck_data() {
        // Each row gives the five values to enter and, in the last column, the names of the fields
        // that have to be marked. An empty list means that the save has to succeed. The names must
        // keep the order in which theCheck() looks at the fields.
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("all there") << "Adler"
                                   << "Hauptstr. 1"
                                   << "89073"
                                   << "Ulm"
                                   << "Donator" << QStringList();
        // This row and the next mark the limit for the last name: "Li" with two characters passes,
        // "L" with one fails. Their other values are the same, so only the name can make the
        // difference.
        QTest::newRow("last name of 2") << "Li"
                                        << "Weg 1"
                                        << "101"
                                        << "Hof"
                                        << "VIP" << QStringList();
        QTest::newRow("last name of 1") << "L"
                                        << "Weg 1"
                                        << "101"
                                        << "Hof"
                                        << "VIP" << QStringList{"tf_ppl_LastName"};
        // Three characters are enough for street, ZIP and city. A stricter minimum length would
        // refuse real places such as Ulm or the Icelandic ZIP 101.
        QTest::newRow("Ulm, 101: short but real") << "Adler"
                                                  << "Ulm"
                                                  << "101"
                                                  << "Ulm"
                                                  << "VIP" << QStringList();
        // The street is three blanks, as long as the valid "Ulm" above, and still has to fail:
        // blanks do not count as content.
        QTest::newRow("blank street, ZIP and city")
            << "Adler"
            << "   "
            << ""
            << " "
            << "VIP" << QStringList{"tf_ppl_Street", "tf_ppl_ZIP", "tf_ppl_City"};
        // The first status is the only choice the check looks at here. An empty text leaves its
        // popup without a value.
        QTest::newRow("no status") << "Adler"
                                   << "Weg 1"
                                   << "101"
                                   << "Hof"
                                   << "" << QStringList{"pm_ppl_Status"};
        QTest::newRow("everything wrong")
            << ""
            << ""
            << ""
            << ""
            << ""
            << QStringList{"tf_ppl_LastName", "tf_ppl_Street", "tf_ppl_ZIP", "tf_ppl_City",
                           "pm_ppl_Status"};
    }

    // A failing check marks every failing field, beeps, says so once and
    // beeps again; nothing is written and the edits stay.
    void theCheck() {
        QFETCH(QString, last);
        QFETCH(QString, street);
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QString, status);
        QFETCH(QStringList, marked);
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        // Adler is stored with valid values, so only the five fields set here decide whether the
        // check passes.
        field<QLineEdit>(window, "tf_ppl_LastName")->setText(last);
        field<QLineEdit>(window, "tf_ppl_Street")->setText(street);
        field<QLineEdit>(window, "tf_ppl_ZIP")->setText(zip);
        field<QLineEdit>(window, "tf_ppl_City")->setText(city);
        field<SelectablePopupMenu>(window, "pm_ppl_Status")->SelectValue(status);
        // People_Save() returns whether the record was stored. A refused check and a failed write
        // both give false; the marks and messages tell them apart.
        const bool saved = window.people()->People_Save();
        QCOMPARE(saved, marked.isEmpty());
        QStringList marks;
        // Collects the marks in the order of this list, not in the order they were set, so the
        // result can be compared with the data column directly.
        for (const char* name :
             {"tf_ppl_LastName", "tf_ppl_Street", "tf_ppl_ZIP", "tf_ppl_City", "pm_ppl_Status"}) {
            if (window.ErrorProvider1->Mark(field<QWidget>(window, name)))
                marks.append(QString::fromLatin1(name));
        }
        QCOMPARE(marks, marked);
        if (saved) {
            QCOMPARE(services().beeps, 0);
            QCOMPARE(column(db(), m_adler, "lastname"), last);
            QCOMPARE(column(db(), m_adler, "city"), city);
        } else {
            // One beep comes before the message and one after it, however many fields fail: the
            // row with five marks gives two beeps and one message, just as the row with one mark
            // does.
            QCOMPARE(services().beeps, 2);
            QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
            QCOMPARE(column(db(), m_adler, "lastname"), QStringLiteral("Adler"));
            // The refused value stays in its field, so the user can correct it instead of typing
            // it again, and the save button stays enabled for the next try.
            QCOMPARE(field<QLineEdit>(window, "tf_ppl_LastName")->text(), last);
            QVERIFY(field<QPushButton>(window, "pb_SavePeople")->isEnabled());
            QCOMPARE(field<QLabel>(window, "lbl_ppl_StateText")->text(),
                     Strings::kRecord_Unsaved());
            // Editing a marked field removes its own mark only.
            if (marked.size() > 1) {
                // The rows with more than one mark have both ZIP and city marked, which is why the
                // step is limited to them. The ZIP's mark goes with the edit itself, without
                // another check, and the city's mark has to stay.
                field<QLineEdit>(window, "tf_ppl_ZIP")->setText(QStringLiteral("1"));
                QVERIFY(!window.ErrorProvider1->Mark(field<QWidget>(window, "tf_ppl_ZIP")));
                QVERIFY(window.ErrorProvider1->Mark(field<QWidget>(window, "tf_ppl_City")));
            }
        }
    }

    // A load and a new person clear the page's marks, and only those: a mark
    // of the animal page stays.
    void loadAndNewClearThePagesMarks() {
        MainWindow window{app()->windowServices()};
        // The parent puts the field on the animal page, which is how its mark counts as foreign to
        // the person page. It is declared after the window on purpose: the child is destroyed
        // first and leaves its parent, whereas the window would otherwise delete an object on the
        // stack.
        QWidget animalField(window.page(MainWindow::PagePet));
        window.ErrorProvider1->ShowError(&animalField, QStringLiteral("animal"));
        openFromList(window, m_adler);
        field<QLineEdit>(window, "tf_ppl_LastName")->setText(QStringLiteral("A"));
        QVERIFY(!window.people()->People_Save());
        auto* last = field<QWidget>(window, "tf_ppl_LastName");
        QVERIFY(window.ErrorProvider1->Mark(last));
        // The refused save left the edits unsaved, so People_New() asks first. Alternate is the
        // third button, "Don't save", and lets the new person start.
        services().answers = {Services::Alternate};
        window.People_New();
        QVERIFY(!window.ErrorProvider1->Mark(last));
        // All marks are kept by the one provider of the window. Clearing it as a whole would also
        // remove the marks of another page that may still hold unsaved input.
        QVERIFY(window.ErrorProvider1->Mark(&animalField));
    }

    // ---------------------------------------------------------------- kept values

    // A stored choice that no popup row holds, a day of birth that is no date
    // and an old "1" for the newsletter survive saving another field.
    void storedValuesSurviveASaveOfAnotherField() {
        // These values are not among the popup rows, and the day of birth is impossible, since
        // February has no 31st. Such records must not lose data merely because somebody corrects
        // the job.
        const QString guid = person({{"salutation", "Herr"},
                                     {"title", "Mag. rer. nat."},
                                     {"lastname", "Kraus"},
                                     {"street", "Ring 5"},
                                     {"country", "XK"},
                                     {"zip", "1010"},
                                     {"city", "Wien"},
                                     {"status", "Mitglied"},
                                     {"status2", "Spender"},
                                     {"martial_status", "Verheiratet"},
                                     {"day_of_birth", "31.02.1980"},
                                     {"infos", "1"}});
        MainWindow window{app()->windowServices()};
        openFromList(window, guid);
        auto* status = field<SelectablePopupMenu>(window, "pm_ppl_Status");
        QCOMPARE(status->Text(), QStringLiteral("Mitglied"));
        // The popup shows the stored text although it is not in its own list; an extra row holds
        // it. A save reads the popup's value, so without that row the column would be overwritten.
        QVERIFY(status->KeptRow() >= 0);
        auto* born = field<DateControl>(window, "dc_ppl_DOB");
        // A text that is no date leaves the control unchecked, which would normally be stored as
        // NULL. The tooltip shows the stored text, so the user can see what is kept.
        QVERIFY(!born->Checked());
        QVERIFY(born->toolTip().contains(QStringLiteral("31.02.1980")));
        // The old "1" counts as set. Unlike the kept choices it is rewritten: after the save the
        // column holds "True".
        QVERIFY(field<QCheckBox>(window, "cb_ppl_Infos")->isChecked());

        field<QLineEdit>(window, "tf_ppl_Job")->setText(QStringLiteral("Baker"));
        QVERIFY(window.people()->People_Save());
        // These names run parallel to the expected values below. The newsletter is left out
        // because its stored form changes, and the job because it was edited.
        const QStringList kept = {"salutation", "title",          "country",     "status",
                                  "status2",    "martial_status", "day_of_birth"};
        QStringList stored;
        for (const QString& name : kept)
            stored.append(column(db(), guid, name));
        QCOMPARE(stored, (QStringList{"Herr", "Mag. rer. nat.", "XK", "Mitglied", "Spender",
                                      "Verheiratet", "31.02.1980"}));
        QCOMPARE(column(db(), guid, "job"), QStringLiteral("Baker"));
        QCOMPARE(column(db(), guid, "infos"), QStringLiteral("True"));
        QCOMPARE(column(db(), guid, "status3"), QString()); // NULL read: saved as empty

        // Set by the user, the field says what is stored.
        born->SetDate(QDate(1980, 2, 28));
        QVERIFY(window.people()->People_Save());
        // The old text is replaced as soon as the user sets a date, and the new one is stored in
        // ISO form, year first.
        QCOMPARE(column(db(), guid, "day_of_birth"), QStringLiteral("1980-02-28"));
        // Unchecking now means that there is no day of birth. The column becomes NULL, and the
        // unreadable text of before must not come back.
        born->SetChecked(false);
        QVERIFY(window.people()->People_Save());
        QCOMPARE(column(db(), guid, "day_of_birth"), QStringLiteral("<NULL>"));
    }

    // ---------------------------------------------------------------- leaving

    void theAnswersBeforeLeaving_data() {
        // Five ways off the page times three outcomes make 15 rows. "way" picks the branch in the
        // test, "answer" the button pressed in the question, and "valid" whether the save behind
        // "Save" can succeed.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("valid"); // the edit passes the check
        for (const char* way : {"step", "cancel", "new", "contact", "animal"}) {
            QTest::addRow("%s, saved", way)
                << QString::fromLatin1(way) << int(Services::Action) << true;
            QTest::addRow("%s, save refused", way)
                << QString::fromLatin1(way) << int(Services::Action) << false;
            // The edit is valid here, so a job that stays unchanged shows that "Don't save" was
            // respected and not that the check refused it.
            QTest::addRow("%s, don't save", way)
                << QString::fromLatin1(way) << int(Services::Alternate) << true;
        }
    }

    // The question comes first; after "Save" that succeeds or "Don't save"
    // the way goes on, after a refused save the person, the edits and the
    // page stay and nothing is written.
    void theAnswersBeforeLeaving() {
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(bool, valid);
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler); // the list: Zander, Berg, Adler
        edit(window, valid);
        services().answers = {answer};
        // The answer is queued before the page is left, because the question is put during the
        // click or call that follows and has to find its answer there.
        PeoplePage& people = page(window);
        if (way == QLatin1String("step")) {
            people.pb_PeopleBack->click(); // Zander, Berg, Adler: back is Berg
        } else if (way == QLatin1String("cancel")) {
            people.pb_CancelPeople->click();
        } else if (way == QLatin1String("new")) {
            window.People_New();
        } else if (way == QLatin1String("contact")) {
            people.tp_People->setCurrentIndex(1);
            // The double-click handler takes no row, so the contact has to be selected first. Berg
            // is the only one.
            people.lb_Contact->setListIndex(0);
            people.contacts().lb_Contact_DoubleClick();
        } else {
            people.tp_People->setCurrentIndex(2);
            people.lb_people_Pet->setListIndex(0);
            people.pets().lb_people_Pet_DoubleClick();
        }
        // Exactly one question for each way: a path through several pages must not ask again after
        // the first answer.
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(services().alerts.first().text, Strings::kUnsaved_Warning());
        // The texts stand in the order action, cancel, alternate. The middle one is empty, so this
        // question offers only "Save" and "Don't save".
        QCOMPARE(services().alerts.first().buttons,
                 (QStringList{Strings::kSave(), QString(), Strings::kNoSave()}));

        // "Save" with a valid edit gives saved and goesOn. "Save" with last name "X" gives
        // neither, so the page stays. "Don't save" gives goesOn alone, and the job remains
        // "Surgeon".
        const bool saved = answer == Services::Action && valid;
        const bool goesOn = answer == Services::Alternate || saved;
        QCOMPARE(column(db(), m_adler, "job"),
                 saved ? QStringLiteral("Surgeon and vet") : QStringLiteral("Surgeon"));
        // Covers the refused save. Neither the current GUID nor the page may have moved on before
        // the save failed, or the edits would stand beside the wrong person.
        if (!goesOn) {
            QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
            QCOMPARE(window.mCurrentPeopleGUID, m_adler);
            QVERIFY(window.mChanged);
            QVERIFY(people.pb_SavePeople->isEnabled());
            QCOMPARE(field<QLineEdit>(window, "tf_ppl_Job")->text(),
                     QStringLiteral("Surgeon and vet"));
            // Matters most for the way "new": a new flag set too early would make the next save of
            // Adler count as one of a new person.
            QVERIFY(!people.mNewPeople);
            return;
        }
        // Both a successful save and "Don't save" have to clear the flag, or the next page change
        // would ask about edits that no longer exist.
        QVERIFY(!window.mChanged);
        if (way == QLatin1String("step") || way == QLatin1String("contact")) {
            QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
            // Two ways lead to the same person: Berg is the row before Adler in the list and also
            // Adler's only contact.
            QCOMPARE(window.mCurrentPeopleGUID, m_berg);
            QCOMPARE(people.tf_ppl_LastName->text(), QStringLiteral("Berg"));
            // The contact was opened from tab 1, but its own record starts on the first tab. A
            // step, in contrast, is not tested for a tab change here.
            if (way == QLatin1String("contact"))
                QCOMPARE(people.tp_People->currentIndex(), 0);
        } else if (way == QLatin1String("cancel")) {
            QCOMPARE(window.currentPage(), int(MainWindow::PagePeopleList));
        } else if (way == QLatin1String("new")) {
            QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
            QVERIFY(people.mNewPeople);
        } else {
            QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
            QCOMPARE(window.mCurrentPetGUID, m_bello);
        }
    }

    // Cancel asks only while the state line says there are unsaved changes.
    void cancelWithoutEdits() {
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        page(window).pb_CancelPeople->click();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeopleList));
        // A new person without input is not stored but has no edits either, so leaving it needs no
        // question. The empty list of alerts below covers both cancels.
        window.People_New();
        page(window).pb_CancelPeople->click();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeopleList));
        QVERIFY(services().alerts.isEmpty());
        QCOMPARE(services().beeps, 0);
    }

    // ---------------------------------------------------------------- stepping

    void stepping_data() {
        // A delta of 1 presses the forward button, -1 the back button. An empty "to" says that the
        // step is refused and the person stays.
        QTest::addColumn<QString>("from"); // last name; empty: a new person
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("to"); // empty: a beep, nothing else
        // The list holds Zander, Berg, Adler (Z to A).
        QTest::newRow("forward") << "Berg" << 1 << false << "Adler";
        QTest::newRow("back") << "Berg" << -1 << false << "Zander";
        QTest::newRow("forward on the last row") << "Adler" << 1 << false << "";
        QTest::newRow("back on the first row") << "Zander" << -1 << false << "";
        // Berg is open, but the list behind the page has no rows any more, so there is no place to
        // step from.
        QTest::newRow("an empty list") << "Berg" << 1 << true << "";
        // The new person's GUID is in no row of the list. The step must not fall back to the first
        // or last row then.
        QTest::newRow("a person not in the list") << "" << 1 << false << "";
    }

    void stepping() {
        QFETCH(QString, from);
        QFETCH(int, delta);
        QFETCH(bool, emptyList);
        QFETCH(QString, to);
        // Turns the last names of the data rows into GUIDs. They cannot stand in the data function
        // as part of a fixed table, because init() makes them anew for each row.
        const QHash<QString, QString> guids = {
            {"Adler", m_adler}, {"Berg", m_berg}, {"Zander", m_zander}};
        MainWindow window{app()->windowServices()};
        if (from.isEmpty()) {
            window.DoPanel_PeopleList();
            window.People_New();
        } else {
            openFromList(window, guids.value(from));
        }
        // The list can be emptied only now, since openFromList() needs its rows to find the
        // person.
        if (emptyList)
            window.peopleList()->showRows({});
        // The animal list's row last chosen plays no part.
        window.mRowIndex = 0;
        const QString before = window.mCurrentPeopleGUID;
        PeoplePage& people = page(window);
        (delta > 0 ? people.pb_PeopleForward : people.pb_PeopleBack)->click();
        // The refused step gives one beep and leaves the person shown as it was, without going
        // round to the other end of the list.
        if (to.isEmpty()) {
            QCOMPARE(services().beeps, 1);
            QCOMPARE(window.mCurrentPeopleGUID, before);
        } else {
            QCOMPARE(services().beeps, 0);
            QCOMPARE(window.mCurrentPeopleGUID, guids.value(to));
            QCOMPARE(people.tf_ppl_LastName->text(), to);
            // From there on, the next step goes on from the person shown.
            (delta > 0 ? people.pb_PeopleForward : people.pb_PeopleBack)->click();
            // Berg forward leads to Adler, the last row, so the second click has to beep. If it
            // still counted from Berg, it would reach Adler again without a beep. Berg back works
            // the same way with Zander, the first row.
            QCOMPARE(services().beeps, 1); // at an end of the list now
        }
        QVERIFY(services().alerts.isEmpty());
    }

    // ---------------------------------------------------------------- communication

    void establishingContact_data() {
        // The kind decides how the number is turned into a link: mail, phone or web address. An
        // empty link means that nothing may be launched.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("link"); // empty: refused with a beep
        QTest::newRow("e-mail") << "eMail"
                                << "a@b.org"
                                << "mailto:a@b.org";
        // The kind is recognised whatever the case of its letters, and blanks around the address
        // are removed before the link is built.
        QTest::newRow("e-mail in other letters") << "EMAIL"
                                                 << " a@b.org "
                                                 << "mailto:a@b.org";
        // In a mailto link, the part after "?" sets further headers, here another recipient. Only
        // a plain address is accepted, so the entry is refused as a whole and not cut at the "?".
        QTest::newRow("more than the address") << "eMail"
                                               << "a@b.org?cc=x@y.org"
                                               << "";
        // The blanks are removed, but the leading "+" stays, as it marks the international form:
        // "+49 30 123 456" becomes "+4930123456".
        QTest::newRow("mobile with blanks") << "Mobile"
                                            << "+49 30 123 456"
                                            << "tel:+4930123456";
        // The German word for phone works as a kind too. Brackets, blank and hyphen are dropped:
        // "(0731) 12-34" becomes "07311234".
        QTest::newRow("German phone") << "Telefon"
                                      << "(0731) 12-34"
                                      << "tel:07311234";
        QTest::newRow("homepage") << "Homepage"
                                  << "www.example.org"
                                  << "https://www.example.org";
        // The entry is typed text and is handed to the system to open, so another scheme than a
        // web address is refused here, and a local file likewise in the next row.
        QTest::newRow("script") << "Homepage"
                                << "javascript:alert(1)"
                                << "";
        QTest::newRow("local file") << "Fax"
                                    << "file:///etc/passwd"
                                    << "";
        QTest::newRow("empty") << "Skype"
                               << ""
                               << "";
        QTest::newRow("empty phone") << "Phone"
                                     << ""
                                     << "";
    }

    void establishingContact() {
        QFETCH(QString, kind);
        QFETCH(QString, number);
        QFETCH(QString, link);
        // Removes the entry made by init(), so that row 0 is the one under test. Both statements
        // have to run before the person is opened, because the load fills the list.
        db().execute(QStringLiteral("DELETE FROM com"));
        ListData::com(db(), m_adler, kind, number);
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        PeoplePage& people = page(window);
        QMenu menu;
        QVERIFY(people.communication().lb_Communication_ConstructContextualMenu(&menu, 0));
        QCOMPARE(itemTexts(menu),
                 (QStringList{Strings::kEdit(), Strings::kContact(), "-", Strings::kDelete()}));
        // The action gets nothing but the menu item, so the menu has to be built for the row
        // first. The test selects no row in the list itself.
        QVERIFY(people.communication().lb_Communication_ContextualMenuAction(
            itemNamed(menu, Strings::kContact())));
        if (link.isEmpty()) {
            QCOMPARE(services().beeps, 1);
            QVERIFY(services().launched.isEmpty());
        } else {
            // Exactly one link is launched, and it equals the expected one as a URL. The fake
            // service records it, so no mail program or browser opens during the test.
            QCOMPARE(services().beeps, 0);
            QCOMPARE(services().launched, QList<QUrl>{QUrl(link)});
        }
    }

    void communicationEntries() {
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        PeoplePage& people = page(window);
        auto* list = field<myListBox>(window, "lb_Communication");
        auto* buttons = field<SegmentedButton>(window, "sg_Communication");
        QCOMPARE(list->ColumnCount(), 2);
        // The load selects no entry, and without a selection "-" has nothing to delete and is
        // disabled.
        QCOMPARE(list->ListIndex(), -1);
        QVERIFY(!buttons->SegmentEnabled(1));
        // The dialog writes its entry; the list is filled again after it.
        dialogs().whileOpen = [&](const RecordingDialogs::Call& call) {
            // Plays the user's part while the recorded dialog is open. The argument of newCom is
            // the person's GUID, and the fixed entry GUID "NEWCOM" lets the edit call be checked
            // below. The edit dialog runs through the same hook, but nothing is written for it.
            if (call.method == QLatin1String("newCom"))
                ComStore(db()).insert({"NEWCOM", call.arguments.first(), "eMail", "a@b.org"});
        };
        // Segment 0 is "+". The new row shows up only because the list is read again after the
        // dialog, as the dialog writes to the database and not to the list.
        people.communication().sg_Communication_Pressed(0);
        QCOMPARE(column(*list, 1), (QStringList{"0731 123", "a@b.org"}));
        list->setListIndex(1);
        QVERIFY(buttons->SegmentEnabled(1));
        people.communication().lb_Communication_DoubleClick();
        // The edit dialog gets the entry's GUID first and the owner's second. A swap would not be
        // noticed by the compiler, since both are strings.
        QCOMPARE(dialogs().calls.last(), (RecordingDialogs::Call{"editCom", {"NEWCOM", m_adler}}));
        QCOMPARE(list->ListIndex(), -1); // filled again after the dialog
        // The filling has dropped the selection, and "-" works on the selected row, so the entry
        // has to be selected again.
        list->setListIndex(1);

        // "-": a beep and the question; Cancel keeps the entry.
        services().answers = {Services::Cancel};
        // The question offers "Delete" and "Cancel" and has no third button. The cancelled
        // deletion leaves both rows in the list, and the selection is still there for the next
        // press.
        people.communication().sg_Communication_Pressed(1);
        QCOMPARE(services().beeps, 1);
        QCOMPARE(services().alerts.last().text, Strings::kDelete_Warning());
        QCOMPARE(services().alerts.last().buttons,
                 (QStringList{Strings::kDelete(), Strings::kCancel(), QString()}));
        QCOMPARE(list->RowCount(), 2);
        // No answer is queued any more, and the entry is deleted: the fake service takes the first
        // button when it has no answer. Later tests rely on this for their deletions.
        people.communication().sg_Communication_Pressed(1);
        QCOMPARE(column(*list, 1), QStringList{"0731 123"});
        // Deleted meanwhile: an error, not a success.
        list->setListIndex(0);
        db().execute(QStringLiteral("DELETE FROM com"));
        // The list still shows the entry, but the deletion finds no row. It has to report this
        // instead of taking zero deleted rows for success, and the list keeps its row.
        people.communication().sg_Communication_Pressed(1);
        QCOMPARE(services().messages.last(),
                 QStringLiteral("Error deleting communication: ") + Strings::kError_RowGone());
        QCOMPARE(list->RowCount(), 1);
        // Below the rows: no menu.
        QMenu menu;
        // A row of -1 means that the click hit no entry. Returning false keeps an empty menu from
        // opening.
        QVERIFY(!people.communication().lb_Communication_ConstructContextualMenu(&menu, -1));
    }

    // "+" works for a new person at once; "-" stays disabled for it.
    void aNewPersonsEntries() {
        MainWindow window{app()->windowServices()};
        window.People_New();
        const QString guid = window.mCurrentPeopleGUID;
        dialogs().whileOpen = [&](const RecordingDialogs::Call& call) {
            // Writes an entry under the GUID handed to the dialog, just as for a stored person,
            // although no row of that GUID is in the people table yet.
            if (call.method == QLatin1String("newCom"))
                ComStore(db()).insert({Guid::make(), call.arguments.first(), "Phone", "1"});
        };
        page(window).communication().sg_Communication_Pressed(0);
        QCOMPARE(dialogs().calls.last(), (RecordingDialogs::Call{"newCom", {guid}}));
        auto* list = field<myListBox>(window, "lb_Communication");
        QCOMPARE(list->RowCount(), 1);
        list->setListIndex(0);
        // A selected row enables "-" for a stored person, as communicationEntries() shows. For a
        // new person it stays disabled even then.
        QVERIFY(!field<SegmentedButton>(window, "sg_Communication")->SegmentEnabled(1));
    }

    // ---------------------------------------------------------------- contacts

    void contactPersons() {
        MainWindow window{app()->windowServices()};
        // The mouse part below works with the positions of cells, and these are reliable only once
        // the window is shown and laid out.
        window.show();
        WAIT_EXPOSED(&window);
        openFromList(window, m_adler);
        PeoplePage& people = page(window);
        people.tp_People->setCurrentIndex(1);
        PeopleContactsTab& contacts = people.contacts();
        auto* list = field<myListBox>(window, "lb_Contact");
        QCOMPARE(column(*list, 0), QStringList{"Berg"});
        // Column 0 holds the last name and column 5 the kind of contact. init() stores no kind, so
        // the cell is empty.
        QCOMPARE(list->Cell(0, 5), QString()); // no kind yet
        QCOMPARE(list->RowTag(0).toString(), m_berg);

        // Adding: the shown person and a person linked already are refused.
        dialogs().pickAnswers = {m_adler, m_berg, m_zander, QString()};
        // Each press of "+" takes the next queued pick. Adler is the person shown and is refused,
        // Berg is linked already and is refused, Zander is added, and the empty pick stands for a
        // cancelled dialog and says nothing. That makes two messages and two beeps.
        for (int i = 0; i < 4; ++i)
            contacts.sg_Contact_Pressed(0);
        QCOMPARE(services().messages,
                 (QStringList{Strings::kContact_Self(), Strings::kContact_Duplicate()}));
        QCOMPARE(column(*list, 0), (QStringList{"Berg", "Zander"}));
        QCOMPARE(services().beeps, 2);

        // A kind chosen from the pop-up goes onto that one link.
        QStringList offered;
        contacts.chooseKind = [&](const QStringList& kinds, const QPoint&) {
            offered = kinds;
            return QStringLiteral("Life partner");
        };
        // Row 1 is Zander, column 5 the kind. visualRect() gives viewport coordinates, while the
        // handlers take a point of the list itself; without the mapping a header or frame would
        // shift the point off the cell.
        const QRect cell = list->visualRect(list->model()->index(1, 5));
        const QPoint at = list->viewport()->mapTo(list, cell.center());
        // Only a press on the kind cell is taken by the tab. The cell beside it, in column 4,
        // returns false and is left to the list's usual handling.
        QVERIFY(contacts.lb_Contact_MouseDown(at));
        QVERIFY(!contacts.lb_Contact_MouseDown(
            list->viewport()->mapTo(list, list->visualRect(list->model()->index(1, 4)).center())));
        // The pop-up belongs to the release, not to the press. The hook set above answers in its
        // place and notes the kinds offered, so no real menu waits for input.
        contacts.lb_Contact_MouseUp(at);
        QCOMPARE(offered, (QStringList{"Contact person", "Life partner"}));
        QCOMPARE(list->ListIndex(), 1);
        QCOMPARE(list->Cell(1, 5), QStringLiteral("Life partner"));
        QCOMPARE(db().select(QStringLiteral("SELECT kind FROM contact WHERE GUID = ?"), {m_zander})
                     .text(QStringLiteral("kind")),
                 QStringLiteral("Life partner"));
        // Berg's kind has to be NULL still. An update limited to the shown person alone would have
        // changed both of Adler's links.
        QCOMPARE(db().select(QStringLiteral("SELECT kind FROM contact WHERE GUID = ?"), {m_berg})
                     .value(0, QStringLiteral("kind")),
                 QVariant());

        // "-" after the question removes the selected link only.
        QCOMPARE(contacts.mCurrentContactGUID, m_zander);
        contacts.sg_Contact_Pressed(1);
        QCOMPARE(column(*list, 0), QStringList{"Berg"});
        QVERIFY(!field<SegmentedButton>(window, "sg_Contact")->SegmentEnabled(1));
        // Only Zander's link is gone. With the wrong condition the deletion could also take
        // Berg's, and the count would be 0.
        QCOMPARE(ListData::count(db(), QStringLiteral("contact")), qint64(1));
    }

    // A kind that could not be stored is not left in the list: the list
    // shows what is stored (here: the link was removed meanwhile).
    void aKindThatCannotBeStored() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        openFromList(window, m_adler);
        PeoplePage& people = page(window);
        people.tp_People->setCurrentIndex(1);
        PeopleContactsTab& contacts = people.contacts();
        auto* list = field<myListBox>(window, "lb_Contact");
        QCOMPARE(column(*list, 0), QStringList{"Berg"});
        // The link is removed after the list was filled, so the row is still in sight but no
        // longer stored. Deleting it earlier would leave no cell to click.
        db().execute(QStringLiteral("DELETE FROM contact WHERE GUID = ?"), {m_berg});

        contacts.chooseKind = [](const QStringList&, const QPoint&) {
            return QStringLiteral("Life partner");
        };
        const QPoint at =
            list->viewport()->mapTo(list, list->visualRect(list->model()->index(0, 5)).center());
        contacts.lb_Contact_MouseUp(at);
        // The update finds no row and says so once.
        QCOMPARE(services().messages.size(), 1);
        QVERIFY(services().messages.first().startsWith(QStringLiteral("Error updating contact: ")));
        // The list was read again after the error. Berg was the only contact, so it is empty now,
        // and the kind chosen in vain is nowhere to be seen.
        QCOMPARE(list->RowCount(), 0);
    }

    // A contact person deleted meanwhile is listed; opening the link leads
    // to the people list.
    void aContactWhosePersonIsGone() {
        // Only the person is deleted here. The contact row stays, so Adler's page still has a link
        // that leads to nobody.
        db().execute(QStringLiteral("DELETE FROM people WHERE GUID = ?"), {m_berg});
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        page(window).tp_People->setCurrentIndex(1);
        auto* list = field<myListBox>(window, "lb_Contact");
        QCOMPARE(list->RowCount(), 1);
        // The row is listed with an empty last name instead of being dropped, so the user can
        // still see the leftover link and select it.
        QCOMPARE(list->Cell(0, 0), QString());
        list->setListIndex(0);
        // Opening it ends like any GUID without a person, in the people list.
        page(window).contacts().lb_Contact_DoubleClick();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeopleList));
    }

    // ---------------------------------------------------------------- animals

    void thePersonsAnimals() {
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        PeoplePage& people = page(window);
        people.tp_People->setCurrentIndex(2);
        auto* list = field<myListBox>(window, "lb_people_Pet");
        QCOMPARE(list->Cell(0, 1), QStringLiteral("Bello"));
        QCOMPARE(list->Cell(0, 3), QStringLiteral("Adopted"));
        // The row tag is the animal's GUID, not that of the link row, so the animal page can be
        // opened with it directly.
        QCOMPARE(list->RowTag(0).toString(), m_bello);
        QMenu menu;
        QVERIFY(people.pets().lb_people_Pet_ConstructContextualMenu(&menu, 0));
        QCOMPARE(itemTexts(menu), (QStringList{Strings::kEdit(), Strings::kReminder()}));
        QMenu none;
        // A row of -1 lies below the animals, where no menu is offered.
        QVERIFY(!people.pets().lb_people_Pet_ConstructContextualMenu(&none, -1));

        QVERIFY(people.pets().lb_people_Pet_ContextualMenuAction(
            itemNamed(menu, Strings::kReminder())));
        // The reminder gets the table's short name, the animal's GUID and a title made of the
        // animal's name and the text of column 0. That text is read from the list, so the test
        // does not fix its value.
        QCOMPARE(
            dialogs().calls.last(),
            (RecordingDialogs::Call{"newReminder", {"pet", m_bello, "Bello " + list->Cell(0, 0)}}));
        // Tested last, because editing the animal leaves the person page.
        QVERIFY(
            people.pets().lb_people_Pet_ContextualMenuAction(itemNamed(menu, Strings::kEdit())));
        QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(window.mCurrentPetGUID, m_bello);
    }

    // ---------------------------------------------------------------- new persons

    // A new person left without saving leaves neither its entries nor its
    // contacts behind, whichever way it is left.
    void anAbandonedNewPersonLeavesNoRows_data() {
        // Four ways to leave a new person. None of them goes through "Cancel"; the clearing up
        // must not hang on that one button.
        QTest::addColumn<QString>("way");
        QTest::newRow("another page") << "page";
        QTest::newRow("another new person") << "new";
        QTest::newRow("a stored person") << "load";
        QTest::newRow("the window closes") << "close";
    }

    void anAbandonedNewPersonLeavesNoRows() {
        QFETCH(QString, way);
        auto window = std::make_unique<MainWindow>(app()->windowServices());
        window->People_New();
        const QString guid = window->mCurrentPeopleGUID;
        dialogs().whileOpen = [&](const RecordingDialogs::Call& call) {
            if (call.method == QLatin1String("newCom"))
                ComStore(db()).insert({Guid::make(), call.arguments.first(), "Phone", "1"});
        };
        // Makes one communication entry and, two lines on, one contact link for a person that has
        // no row of its own yet.
        page(*window).communication().sg_Communication_Pressed(0);
        dialogs().pickAnswers = {m_berg};
        page(*window).contacts().sg_Contact_Pressed(0);
        // Adds up the rows in both tables that belong to the new person. The GUID is bound twice,
        // once for each of the two placeholders.
        auto rows = [&] {
            return db()
                .select(QStringLiteral("SELECT (SELECT COUNT(*) FROM com WHERE people_GUID "
                                       "= ?) + (SELECT COUNT(*) FROM contact WHERE "
                                       "people_GUID = ?) AS n"),
                        {guid, guid})
                .integer(QStringLiteral("n"));
        };
        // Makes sure that there is something to clear up; without this the later 0 would prove
        // nothing.
        QCOMPARE(rows(), qint64(2));
        if (way == QLatin1String("page"))
            window->DoPanel_Central();
        else if (way == QLatin1String("new"))
            window->People_New();
        else if (way == QLatin1String("load"))
            openFromList(*window, m_berg);
        else
            window->close();
        // The rows have to be gone as soon as the person is left. With no person behind them, no
        // page would list them, and they would stay in the database for good.
        QCOMPARE(rows(), qint64(0));
        if (way == QLatin1String("page")) {
            // Gone for good: "People details" leads to the list, no beep.
            QVERIFY(window->mCurrentPeopleGUID.isEmpty());
            // The GUID was emptied when the person was given up. An empty GUID leads to the list
            // quietly, while one that names no person beeps, as aGuidWithoutAPersonShowsTheList()
            // checks.
            window->DoPanel_People();
            QCOMPARE(window->currentPage(), int(MainWindow::PagePeopleList));
            QCOMPARE(services().beeps, 0);
        }
        // A saved person keeps them.
        if (way == QLatin1String("close"))
            return;
        // The other side of the rule: the dialog hook is still set, so this new person gets an
        // entry too, but is saved before it is left. The clearing up must not touch it then.
        window->People_New();
        const QString kept = window->mCurrentPeopleGUID;
        page(*window).communication().sg_Communication_Pressed(0);
        PeoplePage& people = page(*window);
        people.tf_ppl_LastName->setText(QStringLiteral("Neu"));
        people.tf_ppl_Street->setText(QStringLiteral("Weg 1"));
        people.tf_ppl_ZIP->setText(QStringLiteral("101"));
        people.tf_ppl_City->setText(QStringLiteral("Hof"));
        people.pm_ppl_Status->SelectValue(QStringLiteral("VIP"));
        QVERIFY(people.People_Save());
        window->DoPanel_Central();
        // The entry was written before the person and is found under the same GUID afterwards, so
        // the save kept the GUID given at the start.
        QCOMPARE(ComStore(db()).entries(kept).size(), size_t(1));
    }

    // People > New person, the people list's New segment and its "Create new
    // person" item start a new person.
    void theNewPersonCommands() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.activateWindow();
        // Brings the enabled state of the menu items up to date for the window now shown and
        // active. The menu bar is a single shared object, so this has to come after the window is
        // there.
        MainMenuBar::instance().EnableMenuItems();
        QAction* item = MainMenuBar::instance().item(QStringLiteral("PeopleNew"));
        QVERIFY(item->isEnabled());
        // trigger() does nothing for a disabled item, which is why its state is checked just
        // before.
        item->trigger();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QVERIFY(page(window).mNewPeople);

        window.DoPanel_PeopleList();
        QVERIFY(control<SegmentedButton>(window, "sg_People")->SegmentEnabled(0));
        QMenu below;
        // A row of -1 is the space below the rows, where creating a person is the only enabled
        // item.
        window.peopleList()->lb_People_ConstructContextualMenu(&below, -1);
        QCOMPARE(enabledTexts(below), QStringList{Strings::kNew_People()});
        // The page already holds a new person from the menu above, so the new flag would prove
        // nothing here. Only a changed GUID shows that another one was started.
        const QString before = window.mCurrentPeopleGUID;
        QVERIFY(window.peopleList()->lb_People_ContextualMenuAction(
            itemNamed(below, Strings::kNew_People())));
        QCOMPARE(window.currentPage(), int(MainWindow::PagePeople));
        QVERIFY(window.mCurrentPeopleGUID != before);
    }

    // Ctrl+Shift+N as Ctrl+N on the animal page: the tab stays, and the keys
    // typed next go on to the text field that had the focus on it, else to
    // its first text field; never to a choice, a date or a hidden field.
    void typingAfterANewPerson_data() {
        // The numbers in the first column are tab positions. "focused" is the control that has the
        // focus before the shortcut, and "typedInto" the one field that has to receive the
        // letters.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("focused");   // before the new person; empty: nothing
        QTest::addColumn<QString>("typedInto"); // empty: no text field

        QTest::newRow("person, job") << 0 << "tf_ppl_Job"
                                     << "tf_ppl_Job";
        QTest::newRow("person, note") << 0 << "ta_ppl_Note"
                                      << "ta_ppl_Note";
        QTest::newRow("person, nothing") << 0 << ""
                                         << "tf_ppl_FirstName";
        // A popup or a date would take typed letters as a choice or ignore them. The focus
        // therefore moves to the first text field of the tab.
        QTest::newRow("person, country") << 0 << "pm_ppl_Country"
                                         << "tf_ppl_FirstName";
        QTest::newRow("person, day of birth") << 0 << "dc_ppl_DOB"
                                              << "tf_ppl_FirstName";
        // This tab has no text field. The letters must then change nothing, above all no field on
        // the hidden first tab.
        QTest::newRow("contacts, the list") << 1 << "lb_Contact"
                                            << "";
        QTest::newRow("contacts, nothing") << 1 << ""
                                           << "";
        QTest::newRow("animals, nothing") << 2 << ""
                                          << "";
    }

    void typingAfterANewPerson() {
        QFETCH(int, tab);
        QFETCH(QString, focused);
        QFETCH(QString, typedInto);
        MainWindow window{app()->windowServices()};
        // Keyboard focus and shortcuts need an active window, so the test shows it and waits for
        // it before going on.
        window.show();
        window.activateWindow();
        WAIT_ACTIVE(&window);
        openFromList(window, m_adler);
        PeoplePage& people = page(window);
        people.tp_People->setCurrentIndex(tab);
        // Changing the tab may have put the focus somewhere, so it is taken away for the rows that
        // start with none.
        if (focused.isEmpty()) {
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
        } else {
            // Searched as a plain QWidget, because the rows name line edits, a note, a popup, a
            // date and a list alike.
            QWidget* control = window.findChild<QWidget*>(focused);
            QVERIFY(control);
            control->setFocus(Qt::MouseFocusReason);
            // A date hands the focus to a part of itself.
            const QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus == control || control->isAncestorOf(focus));
        }
        // Reads every field of the page as text, in the order of fields(), so two readings can be
        // compared place by place. A date is read through its own SQL form, and the kind tells
        // that the cast to DateControl is right.
        const auto values = [&people] {
            using K = RecordFields::Kind;
            QStringList shown;
            for (const PeoplePage::Field& field : people.fields()) {
                if (field.kind == K::Date)
                    shown.append(static_cast<DateControl*>(field.control)->SQLDate());
                else
                    shown.append(RecordFields::value(field.control, field.kind));
            }
            return shown;
        };

        // The keys go to the window and not to a chosen widget, so Qt itself matches the shortcut
        // and finds the widget with the focus. Sent to a field directly, they would skip the very
        // thing under test.
        QWindow* handle = window.windowHandle();
        QTest::keyClick(handle, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(people.mNewPeople);
        QCOMPARE(people.tp_People->currentIndex(), tab);
        // Taken after the new person was started, since that empties the fields and may preselect
        // a country. Compared with Adler's values, nearly every field would seem changed.
        const QStringList before = values();
        // The byte array runs over the five letters only. A loop over the bare string literal
        // would also send its closing null character.
        for (const char key : QByteArrayLiteral("Bello"))
            QTest::keyClick(handle, key);

        QCOMPARE(people.tp_People->currentIndex(), tab);
        const QWidget* focus = QApplication::focusWidget();
        // Having no focus is allowed, but a focus on a hidden field is not: the user would type
        // into something out of sight.
        QVERIFY(!focus || focus->isVisible());
        const QStringList after = values();
        // The field named in typedInto has to hold "Bello", and each other field its value from
        // before. With an empty typedInto no name matches, so nothing at all may have changed.
        for (size_t i = 0; i < people.fields().size(); ++i) {
            const QString name = people.fields()[i].control->objectName();
            const QString expected =
                name == typedInto ? QStringLiteral("Bello") : before.at(int(i));
            QVERIFY2(after.at(int(i)) == expected,
                     qPrintable(name + QStringLiteral(": ") + after.at(int(i))));
        }
        // The typed letters can leave the window marked as changed. The flag is taken back by
        // hand, so that nothing asks about unsaved changes when the window goes.
        window.mChanged = false;
    }

    // A person deleted while shown: the save says so and keeps the edits.
    void aSaveThatFindsNoRowIsAnError() {
        MainWindow window{app()->windowServices()};
        openFromList(window, m_adler);
        // The row goes after the load, so the page still shows Adler and knows nothing of the
        // deletion.
        db().execute(QStringLiteral("DELETE FROM people WHERE GUID = ?"), {m_adler});
        // A valid edit, so the check passes and the failure can come only from the update that
        // finds no row.
        edit(window, true);
        QVERIFY(!window.people()->People_Save());
        QCOMPARE(services().messages, QStringList{QStringLiteral("Error updating people: ") +
                                                  Strings::kError_RowGone()});
        QCOMPARE(field<QLabel>(window, "lbl_ppl_StateText")->text(), Strings::kRecord_Unsaved());
        QVERIFY(window.mChanged);
        // Three persons less the deleted one make 2. The save must not quietly insert Adler again.
        QCOMPARE(ListData::count(db(), QStringLiteral("people")), qint64(2));
    }
};

int main(int argc, char** argv) {
    // Widgets need an application object, so it is created before the tests and outlives them.
    // qExec() returns the number of failed tests, which becomes the exit code: 0 means that all
    // passed.
    App application(argc, argv);
    TestPersonPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_person_page.moc"
