// A date typed into a record page's field is an edit from its first key, as
// a key in a text field is, also while its text reads as no date: the page
// is unsaved at once (Save enabled, the change flag, the state line), so
// that every way out of the record meets the typing. On a stored animal and
// a stored person with no other change, a day of birth that reads as none
// (after Tab, which refuses it, and still being typed), then the Save
// button, Ctrl+S, a click on the side bar, the step button, Ctrl+N,
// Ctrl+Shift+N or the window's close, all delivered as the window system
// delivers them: the save is refused with the form's message, or the
// unsaved-changes question comes and its Save is refused; the record stays
// shown, unsaved, nothing is stored, and the field keeps its own mark.
// Escape takes the typing back and the record stays edited.

#include "DateTyping.h"
#include "MenuChoice.h"
#include "PetPageFixture.h"
#include "WindowKeys.h"

#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

using namespace DateTyping;
using namespace WindowKeys;

const QString kTyped = QStringLiteral("31.02.2020");

// A click into the date's text, then Ctrl+A: the whole date selected.
void clickIn(DateControl* field) {
    clickInto(edit(field)->findChild<QLineEdit*>());
    press(Qt::Key_A, Qt::ControlModifier);
}

void selectRowOf(myListBox& list, const QString& guid) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.RowTag(row).toString() == guid)
            list.setListIndex(row);
}

// A record page as the cases see it.
struct Page {
    DateControl* field = nullptr;
    QPushButton* save = nullptr;
    QPushButton* step = nullptr;
    QLabel* state = nullptr;
    int number = 0;
    std::function<QString()> stored;
    std::function<QString()> shownGUID;
};

} // namespace

class TestTypedDateEdits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;

    QString column(const char* table, const QString& guid, const char* name) {
        return m->db()
            .select(QStringLiteral("SELECT IFNULL(%1, '<NULL>') AS v FROM %2 WHERE GUID = ?")
                        .arg(QString::fromLatin1(name), QString::fromLatin1(table)),
                    {guid})
            .text(QStringLiteral("v"));
    }

    // Bella (born 12 April 2019) and Cora after her in the animal list,
    // Bella shown from the list, her data tab in front.
    Page animal() {
        const QString guid = m->add(PetFixture::fullAnimal());
        m->add(QStringLiteral("Cora"));
        m->window.DoPanel_PetList();
        selectRowOf(*m->window.petList()->lb_Pet, guid);
        m->window.petList()->lb_Pet_DoubleClick();
        PetPage& page = m->page();
        page.tp_Pet->setCurrentIndex(PetPage::TabData);
        Page p;
        p.field = m->data().dc_pet_DOB;
        p.save = page.pb_SavePet;
        p.step = page.pb_PetForward;
        p.state = page.lbl_pet_StateText;
        p.number = MainWindow::PagePet;
        p.stored = [this, guid] { return column("pet", guid, "day_of_birth"); };
        p.shownGUID = [this] { return m->window.mCurrentPetGUID; };
        return p;
    }

    // Adler (born 17 May 1980) and Zander before her in the people list,
    // Adler shown from the list.
    Page person() {
        const QString adler = ListData::person(m->db(), {{"firstname", "Anna"},
                                                         {"lastname", "Adler"},
                                                         {"street", "Hauptstr. 1"},
                                                         {"zip", "89073"},
                                                         {"city", "Ulm"},
                                                         {"status", "Donator"},
                                                         {"day_of_birth", "1980-05-17"}});
        ListData::person(m->db(), {{"lastname", "Zander"},
                                   {"street", "Weg 3"},
                                   {"zip", "1010"},
                                   {"city", "Wien"},
                                   {"status", "Member"}});
        m->window.DoPanel_PeopleList();
        selectRowOf(*m->window.peopleList()->lb_People, adler);
        m->window.peopleList()->lb_People_DoubleClick();
        PeoplePage& page = *m->window.people();
        Page p;
        p.field = page.dc_ppl_DOB;
        p.save = page.pb_SavePeople;
        p.step = page.pb_PeopleBack; // the list runs from Z to A
        p.state = page.lbl_ppl_StateText;
        p.number = MainWindow::PagePeople;
        p.stored = [this, adler] { return column("people", adler, "day_of_birth"); };
        p.shownGUID = [this] { return m->window.mCurrentPeopleGUID; };
        return p;
    }

    Page open(const QString& which) {
        return which == QLatin1String("animal") ? animal() : person();
    }

    bool unsaved(const Page& p) {
        return p.save->isEnabled() && m->window.mChanged &&
               p.state->text() == Strings::kRecord_Unsaved();
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        QVERIFY(bringToFront(m->window));
    }
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void everyWayOutMeetsTheTyping_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("tabbed");
        for (const char* page : {"animal", "person"})
            for (const char* way : {"Save button", "Ctrl+S", "side bar", "step button", "Ctrl+N",
                                    "Ctrl+Shift+N", "window close"})
                for (bool tabbed : {true, false})
                    QTest::addRow("%s, %s, %s", page, way, tabbed ? "after Tab" : "still typed")
                        << page << way << tabbed;
    }
    void everyWayOutMeetsTheTyping() {
        QFETCH(QString, page);
        QFETCH(QString, way);
        QFETCH(bool, tabbed);
        Page p = open(page);
        const QString guid = p.shownGUID();
        const QString before = p.stored();
        const qint64 animals = ListData::count(m->db(), QStringLiteral("pet"));
        const qint64 people = ListData::count(m->db(), QStringLiteral("people"));
        QVERIFY(!m->window.mChanged);
        QVERIFY(!p.save->isEnabled());
        FakeServices& services = m->services();

        clickIn(p.field);
        type(kTyped.left(1));
        // The first key that changes the text is an edit, as in a text field.
        QVERIFY(unsaved(p));
        type(kTyped.mid(1));
        if (tabbed) {
            press(Qt::Key_Tab);
            QVERIFY(p.field->Refused());
            QCOMPARE(services.beeps, 1);
        }
        QVERIFY(unsaved(p));
        QCOMPARE(shown(p.field), kTyped);

        if (way == QLatin1String("Save button")) {
            QTest::mouseClick(p.save, Qt::LeftButton);
        } else if (way == QLatin1String("Ctrl+S")) {
            press(Qt::Key_S, Qt::ControlModifier);
        } else if (way == QLatin1String("side bar")) {
            clickSideBarItem(m->window, MainWindow::PagePetList);
        } else if (way == QLatin1String("step button")) {
            QTest::mouseClick(p.step, Qt::LeftButton);
        } else if (way == QLatin1String("Ctrl+N")) {
            press(Qt::Key_N, Qt::ControlModifier);
        } else if (way == QLatin1String("Ctrl+Shift+N")) {
            press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QVERIFY(m->window.windowHandle()->close() == false);
        }

        const bool asked = way != QLatin1String("Save button") && way != QLatin1String("Ctrl+S");
        QCOMPARE(services.alerts.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(services.alerts.first().text, Strings::kUnsaved_Warning());
        QCOMPARE(services.messages, QStringList{Strings::kError_NoSave()});
        // The field's own refusal, the refused save's two, the question's.
        QVERIFY(services.beeps >= 3 + (asked ? 1 : 0));
        // Nothing stored, nothing started, the record still shown and unsaved.
        QCOMPARE(p.stored(), before);
        QCOMPARE(ListData::count(m->db(), QStringLiteral("pet")), animals);
        QCOMPARE(ListData::count(m->db(), QStringLiteral("people")), people);
        QVERIFY(m->window.isVisible());
        QCOMPARE(m->window.currentPage(), p.number);
        QCOMPARE(p.shownGUID(), guid);
        QVERIFY(unsaved(p));
        QVERIFY(p.field->Refused());
        QVERIFY(mark(p.field)->isVisible());
        QVERIFY(!m->window.ErrorProvider1->Mark(p.field));
        // Where the focus stayed in the field, the text refused is still shown.
        if (QApplication::focusWidget() == edit(p.field))
            QCOMPARE(shown(p.field), kTyped);

        // Put right, the date is stored.
        clickIn(p.field);
        type(QStringLiteral("1.3.2020"));
        press(Qt::Key_Tab);
        QVERIFY(!p.field->Refused());
        QTest::mouseClick(p.save, Qt::LeftButton);
        QVERIFY(p.stored().startsWith(QLatin1String("2020-03-01")));
        QVERIFY(!m->window.mChanged);
    }

    // Escape takes the typing back: the earlier date shows, no mark, and the
    // record stays edited, as after any typed change taken back.
    void escapeLeavesTheRecordEdited_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("animal") << "animal";
        QTest::newRow("person") << "person";
    }
    void escapeLeavesTheRecordEdited() {
        QFETCH(QString, page);
        Page p = open(page);
        const QString before = shown(p.field);
        clickIn(p.field);
        type(kTyped);
        press(Qt::Key_Escape);
        QCOMPARE(shown(p.field), before);
        QVERIFY(!p.field->Refused());
        QVERIFY(unsaved(p));
        QCOMPARE(m->window.currentPage(), p.number); // Escape pressed no Cancel
        QCOMPARE(m->services().beeps, 0);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTypedDateEdits test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typed_date_edits.moc"
