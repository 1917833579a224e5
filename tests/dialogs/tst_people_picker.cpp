// The person picker: its opening state (everybody listed, NULL states and
// names too, the first row chosen), the four searched fields, a person with
// two matching addresses listed once, the Choose button and SearchText kept
// with the selection, the ways of ending it, and the vets' preselection with
// and without a matching state.

#include "DialogFixture.h"
#include "DoubleClick.h"
#include "Patience.h"

#include "app/widgets/myListBox.h"
#include "controls/SearchControl.h"
#include "dialogs/PeopleSearchWindow.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <memory>

// Checks the person picker against four people whose columns are chosen so that a search that is
// too loose or too strict lists the wrong ones. The picker fills its list when built and again
// when the state or the typed text changes; on opening it selects the first row, if there is one,
// and puts that row's GUID into SearchText, the picker's result. checkInvariant() is called after
// such steps to see that the Choose button and SearchText have followed the selection. init()
// refills the database for each test, and m_guid gives the GUID expected for a last name.
class TestPeoplePicker : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    // The nameless person is kept under the empty key; asking for an unknown name gives an empty
    // string.
    QHash<QString, QString> m_guid; // by last name
    Database& db() { return m_fixture->db(); }

    // Inserts the person first, because the addresses are tied to the GUID that the insert
    // returns.
    void add(const QVariantMap& columns, const QStringList& mails = {}) {
        const QString guid = ListData::person(db(), columns);
        m_guid.insert(columns.value("lastname").toString(), guid);
        for (const QString& mail : mails)
            ListData::com(db(), guid, "eMail", mail);
    }

    static QStringList shown(const PeopleSearchWindow& picker) {
        QStringList names;
        for (int row = 0; row < picker.lb_People->RowCount(); ++row)
            names.append(picker.lb_People->Cell(row, 0));
        return names;
    }

    // The invariant of the open picker: Choose exactly while a row is
    // selected, SearchText its GUID.
    static void checkInvariant(const PeopleSearchWindow& picker) {
        // -1 means no row. A failed check here returns only from this helper; the calling test is
        // marked failed but runs on.
        const int row = picker.lb_People->ListIndex();
        QCOMPARE(picker.pb_Choose->isEnabled(), row >= 0);
        QCOMPARE(picker.SearchText,
                 row >= 0 ? picker.lb_People->RowTag(row).toString() : QString());
    }

    static void chooseField(PeopleSearchWindow& picker, const QString& text) {
        // Triggers the menu item as a click would. The early return matters: falling out of the
        // loop means the text was not found and fails the test.
        for (QAction* item : picker.sf_Filter->Menu()->actions()) {
            if (item->text() == text) {
                item->trigger();
                return;
            }
        }
        QFAIL("no such menu item");
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        m_guid.clear();
        // Both addresses contain ann, so a plain join of people and addresses would list Meyer
        // twice.
        add({{"lastname", "Meyer"},
             {"firstname", "Anna"},
             {"zip", "10115"},
             {"city", "Berlin"},
             {"country", "DE"},
             {"status", "Member"}},
            {"anna@example.org", "anna.meyer@example.org"});
        // Neuberlin contains berlin but does not start with it, and the state stands in the second
        // state column, the first being unset.
        add({{"lastname", "Brandt"},
             {"firstname", "Tom"},
             {"city", "Neuberlin"},
             {"country", "AT"},
             {"status2", "Veterinary"}},
            {"tom@example.org"});
        // No state at all, and no name at all: listed under "%" all the same.
        add({{"lastname", "Adams"}, {"firstname", "Meyerbeer"}, {"city", "Bonn"}});
        add({{"city", "Köln"}});
    }
    void cleanup() { m_fixture.reset(); }

    void theOpenedPicker() {
        PeopleSearchWindow picker(*app(), Services::get());
        QCOMPARE(picker.windowTitle(), Strings::kSearch());
        QCOMPARE(picker.minimumSize(), QSize(640, 480));
        QCOMPARE(picker.sf_Filter->PlaceHolderText(), Strings::kPeople_Name());
        QVERIFY(picker.sf_Filter->Text().isEmpty());
        QStringList menu;
        for (const QAction* item : picker.sf_Filter->Menu()->actions())
            menu.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(menu, (QStringList{"Name of person", "-", "City", "Country", "eMail"}));
        QCOMPARE(picker.pm_Status->Text(), QStringLiteral("%"));
        QCOMPARE(picker.pm_Status->List(1), QStringLiteral("-"));
        QCOMPARE(picker.pm_Status->List(2), QStringLiteral("VIP")); // as entered
        QCOMPARE(picker.lb_People->ColumnCount(), 4);
        QCOMPARE(picker.lb_People->Heading(2), Strings::kPeople_ZIP());
        // The order is that of insertion, not of the alphabet; a missing name shows as an empty
        // cell.
        QCOMPARE(shown(picker), (QStringList{"Meyer", "Brandt", "Adams", ""}));
        QCOMPARE(picker.lb_People->Cell(0, 2), QStringLiteral("10115"));
        QCOMPARE(picker.lb_People->ListIndex(), 0);
        QCOMPARE(picker.SearchText, m_guid.value("Meyer"));
        QVERIFY(picker.pb_Choose->isDefault());
        checkInvariant(picker);
    }

    void nobodyToPick() {
        // Deleted before the picker is built, since the list is filled in the constructor.
        db().execute("DELETE FROM people");
        PeopleSearchWindow picker(*app(), Services::get());
        QCOMPARE(picker.lb_People->RowCount(), 0);
        QVERIFY(!picker.pb_Choose->isEnabled());
        QVERIFY(picker.SearchText.isEmpty());
    }

    void theFourFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The typed eye is inside the last name Meyer and inside Adams's first name Meyerbeer;
        // both columns are searched, anywhere in the text.
        QTest::newRow("name anywhere") << "Name of person"
                                       << "eye" << QStringList{"Meyer", "Adams"};
        // Berlin starts with berl, upper and lower case being alike; Neuberlin only contains it
        // and is left out.
        QTest::newRow("city at the start") << "City"
                                           << "berl" << QStringList{"Meyer"};
        // AT begins with a, DE does not, and people without a country are not matched.
        QTest::newRow("country") << "Country"
                                 << "a" << QStringList{"Brandt"};
        QTest::newRow("e-mail, a person once") << "eMail"
                                               << "ann" << QStringList{"Meyer"};
        QTest::newRow("nobody") << "City"
                                << "Paris" << QStringList{};
    }

    void theFourFields() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        PeopleSearchWindow picker(*app(), Services::get());
        chooseField(picker, field);
        // Choosing a field changes the placeholder, not the list.
        QCOMPARE(picker.sf_Filter->PlaceHolderText(), field);
        QCOMPARE(picker.lb_People->RowCount(), 4);
        // The list is read straight after the last key, with no wait, so the search has to follow
        // the typing at once.
        QTest::keyClicks(picker.sf_Filter, typed);
        QCOMPARE(shown(picker), found);
        checkInvariant(picker);
        // The clear button reloads for the empty text.
        picker.sf_Filter->clear();
        // After Paris the list is empty, so rows here can only come from the reload.
        QVERIFY(picker.lb_People->RowCount() > 0);
        checkInvariant(picker);
    }

    void aStateNarrowsAndPercentWidensAgain() {
        PeopleSearchWindow picker(*app(), Services::get());
        // Brandt has this state in status2 only, so the picker must look beyond the first state
        // column.
        QVERIFY(choose(*picker.pm_Status, "Veterinary"));
        QCOMPARE(shown(picker), (QStringList{"Brandt"}));
        QCOMPARE(picker.SearchText, m_guid.value("Brandt"));
        QVERIFY(choose(*picker.pm_Status, "%"));
        QCOMPARE(picker.lb_People->RowCount(), 4);
        checkInvariant(picker);
    }

    void selectingARowFollowsTheInvariant() {
        PeopleSearchWindow picker(*app(), Services::get());
        picker.lb_People->setListIndex(2);
        checkInvariant(picker);
        QCOMPARE(picker.SearchText, m_guid.value("Adams"));
        picker.lb_People->setListIndex(-1);
        checkInvariant(picker);
        // Called directly, because a click on the disabled button would do nothing.
        picker.pb_Choose_Action(); // nothing to choose: a beep, still open
        QCOMPARE(m_fixture->services.beeps, 1);
    }

    void endingThePicker_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("chosen"); // last name, "" for none
        QTest::addColumn<int>("result");
        QTest::newRow("Choose") << "choose"
                                << "Adams" << int(QDialog::Accepted);
        QTest::newRow("double-click") << "double-click"
                                      << "Adams" << int(QDialog::Accepted);
        QTest::newRow("Return in the list") << "return"
                                            << "Adams" << int(QDialog::Accepted);
        QTest::newRow("Return in the field") << "return in field"
                                             << "Adams" << int(QDialog::Accepted);
        QTest::newRow("Space in the list") << "space"
                                           << "Adams" << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << "enter"
                                      << "Adams" << int(QDialog::Accepted);
        QTest::newRow("Cancel after a selection") << "cancel"
                                                  << "" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape"
                                << "" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close"
                                   << "" << int(QDialog::Rejected);
    }

    // The cases share one selected row and differ in the way out. An accepted end keeps
    // SearchText; a rejected one clears it, though Adams was selected.
    void endingThePicker() {
        QFETCH(QString, how);
        QFETCH(QString, chosen);
        QFETCH(int, result);
        PeopleSearchWindow picker(*app(), Services::get());
        picker.show();
        WAIT_EXPOSED(&picker);
        // Not the row chosen on opening, which is Meyer, so a result of Adams proves that the
        // selection was used.
        picker.lb_People->setListIndex(2);
        myListBox& list = *picker.lb_People;
        if (how == "choose") {
            picker.pb_Choose->click();
        } else if (how == "double-click") {
            // The mouse events of an item view go to its viewport, so the cell's rectangle, in
            // viewport coordinates, gives the spot. This needs the laid-out window waited for
            // above.
            const QRect cell = list.visualRect(list.model()->index(2, 1));
            doubleClick(list.viewport(), cell.center());
        } else if (how == "return") {
            list.setFocus();
            QTest::keyClick(&list, Qt::Key_Return);
        } else if (how == "return in field") {
            // The key goes to the search field, not the list, and still has to end the picker with
            // the selected row.
            QTest::keyClick(picker.sf_Filter, Qt::Key_Return);
        } else if (how == "space") {
            list.setFocus();
            QTest::keyClick(&list, Qt::Key_Space);
        } else if (how == "enter") {
            list.setFocus();
            // The keypad's Enter is a key of its own in Qt, not Key_Return, and has to be handled
            // beside it.
            QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == "cancel") {
            picker.pb_Cancel->click();
        } else if (how == "escape") {
            QTest::keyClick(&list, Qt::Key_Escape);
        } else {
            picker.close();
        }
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), result);
        QCOMPARE(picker.SearchText, chosen.isEmpty() ? QString() : m_guid.value(chosen));
    }

    // The treatment dialog opens the picker on the vets.
    void theVetsPreselected() {
        PeopleSearchWindow picker(*app(), Services::get());
        picker.preselectStatus(Strings::kPeople_Vet());
        QCOMPARE(picker.pm_Status->Text(), QStringLiteral("Veterinary"));
        QCOMPARE(shown(picker), (QStringList{"Brandt"}));
        checkInvariant(picker);
    }

    // A list without that state keeps every state, rather than listing those
    // whose state is empty.
    void aPreselectionWithoutMatchKeepsEverybody() {
        // Without this row the popup has no such state. Brandt still carries it in the people
        // table, yet must not be the only one listed.
        db().execute("DELETE FROM valuelist WHERE value = 'Personstate' AND name = 'Veterinary'");
        PeopleSearchWindow picker(*app(), Services::get());
        picker.preselectStatus(Strings::kPeople_Vet());
        QCOMPARE(picker.pm_Status->Text(), QStringLiteral("%"));
        QCOMPARE(picker.lb_People->RowCount(), 4);
    }

    void withinAWindowItIsThatWindowsSheet() {
        // With a parent the picker blocks only that window; without one it blocks the whole
        // application.
        QWidget window;
        PeopleSearchWindow picker(*app(), Services::get(), &window);
        QCOMPARE(picker.windowModality(), Qt::WindowModal);
        PeopleSearchWindow alone(*app(), Services::get());
        QCOMPARE(alone.windowModality(), Qt::ApplicationModal);
    }

    void theStandardSize() {
        PeopleSearchWindow picker(*app(), Services::get());
        picker.show();
        WAIT_EXPOSED(&picker);
        picker.resize(900, 700);
        QVERIFY(picker._WindowSize_Action());
        QCOMPARE(picker.size(), QSize(640, 480));
    }
};

// App comes before the test object and its widgets; qExec() returns 0 when nothing failed, and its
// value becomes the exit code.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestPeoplePicker test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_picker.moc"
