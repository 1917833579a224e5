// The side bar after a page switch that the unsaved-changes question stops:
// an animal with a refused day of birth, another page asked for by a click
// on its item (on the side bar's rows, where the hand clicks) or by the
// arrow keys, the answer Save, which the refused date makes fail. The record
// stays shown, and so does its item, marked in the side bar and taken for
// the one reported last, so that a later selection of another item from code
// opens its page: the People tab's Edit opens the person once the date is
// put right and saved, and back on the record, a click on the item asked for
// before opens its page. The question keeps its two answers. The person
// record alike, left by a click or by the arrow keys, within its section or
// past the next section's title to an item there.

#include "DateTyping.h"
#include "MenuChoice.h"
#include "PetPageFixture.h"

#include "controls/TQSourceList.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PetListTabs.h"
#include "mainwindow/pages/PetPeopleList.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QMenu>
#include <QScrollBar>

#include <memory>

namespace {

using namespace DateTyping;

// How the page is asked for.
enum class Way { Click, Key };

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Qt::Key)

class TestSidebarRefusal : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;
    QString mAnimal;
    QString mPerson;

    TQSourceList& bar() { return *m->window.NavigationList; }
    TQSourceListItem* item(int page) { return m->window.navigationItem(page); }

    // A press and release on the item's row, as the hand does it.
    void click(int page) { clickSideBarItem(m->window, page); }

    // The page asked for by a click on its item, or by `presses` strokes of
    // `key` in the side bar (a section's title row on the way asks for
    // nothing).
    void ask(int page, Way way, Qt::Key key, int presses) {
        if (way == Way::Click) {
            click(page);
            return;
        }
        bar().setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(&bar(), key);
    }

    // The side bar marks the page shown and remembers its item as the one
    // reported last.
    bool marksTheShownPage() {
        const int shown = m->window.currentPage();
        TQSourceListItem* shownItem = item(shown);
        bool ok = true;
        if (bar().selectedItem() != shownItem) {
            qWarning("marked: %s, shown: %s",
                     qPrintable(bar().selectedItem() ? bar().selectedItem()->Name : "-"),
                     qPrintable(shownItem->Name));
            ok = false;
        }
        if (bar().LastItemClicked() != shownItem) {
            qWarning("reported last: %s, shown: %s",
                     qPrintable(bar().LastItemClicked() ? bar().LastItemClicked()->Name : "-"),
                     qPrintable(shownItem->Name));
            ok = false;
        }
        return ok;
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        QVERIFY(bringToFront(m->window));
        QVariantMap animal = PetFixture::fullAnimal();
        animal.insert(QStringLiteral("day_of_birth"), QString()); // not known yet
        mAnimal = m->add(animal);
        mPerson = ListData::person(m->db(), {{"firstname", "Anna"},
                                             {"lastname", "Adler"},
                                             {"street", "Hauptstr. 1"},
                                             {"zip", "89073"},
                                             {"city", "Ulm"}});
        ListData::insert(m->db(), QStringLiteral("people_x_pet"),
                         {{QStringLiteral("people_GUID"), mPerson},
                          {QStringLiteral("pet_GUID"), mAnimal},
                          {QStringLiteral("donor"), 0},
                          {QStringLiteral("receiver"), 0}});
        m->open(mAnimal);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QVERIFY(marksTheShownPage());
    }

    void cleanup() { m.reset(); }

    void theShownPageStaysMarked_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<Way>("way");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("personChosen");

        const int petList = MainWindow::PagePetList;
        const int people = MainWindow::PagePeople;
        const int pdf = MainWindow::PagePDF;
        const int medic = MainWindow::PageMedic;
        QTest::newRow("list of animals, click")
            << petList << Way::Click << Qt::Key_unknown << false;
        QTest::newRow("list of animals, Up") << petList << Way::Key << Qt::Key_Up << false;
        QTest::newRow("medicine plan, Down") << medic << Way::Key << Qt::Key_Down << false;
        QTest::newRow("person, click") << people << Way::Click << Qt::Key_unknown << true;
        // Without a person chosen the person item leads to the people list.
        QTest::newRow("person without one chosen, click")
            << people << Way::Click << Qt::Key_unknown << false;
        QTest::newRow("PDF files, click") << pdf << Way::Click << Qt::Key_unknown << false;
        QTest::newRow("PDF files, End") << pdf << Way::Key << Qt::Key_End << false;
    }

    void theShownPageStaysMarked() {
        QFETCH(int, asked);
        QFETCH(Way, way);
        QFETCH(Qt::Key, key);
        QFETCH(bool, personChosen);
        if (personChosen)
            m->window.mCurrentPeopleGUID = mPerson;
        FakeServices& services = m->services();

        DateControl* born = m->data().dc_pet_DOB;
        born->SetChecked(true);
        typeOver(born, QStringLiteral("31.02.2020"));
        services.answers = {Services::Action}; // Save, which the date makes fail
        ask(asked, way, key, 1);

        // One question, with its two answers; the record and its item stay.
        QCOMPARE(services.alerts.size(), 1);
        QCOMPARE(services.alerts.first().buttons,
                 (QStringList{Strings::kSave(), QString(), Strings::kNoSave()}));
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(m->window.mCurrentPetGUID, mAnimal);
        QVERIFY(m->unsaved());
        QVERIFY(marksTheShownPage());
        QCOMPARE(bar().ListIndex(), bar().RowNumberOfItem(item(MainWindow::PagePet)));

        // The date put right and saved, the People tab's Edit opens the person.
        typeOver(born, QStringLiteral("28.02.2020"));
        press(born, Qt::Key_Tab);
        m->page().pb_SavePet->click();
        QCOMPARE(m->stored(mAnimal, "day_of_birth"), QStringLiteral("2020-02-28"));
        QVERIFY(!m->window.mChanged);
        m->page().tp_Pet->setCurrentIndex(PetPage::TabPeople);
        myListBox* linked = m->page().people->lb_pet_People;
        QCOMPARE(linked->RowCount(), 1);
        linked->setListIndex(0);
        QMenu menu;
        QVERIFY(m->page().peopleList->lb_pet_People_ContextualMenuAction(
            menu.addAction(Strings::kEdit())));
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(m->window.mCurrentPeopleGUID, mPerson);
        QVERIFY(marksTheShownPage());

        // Back on the record, as Edit may have shown the very page asked for,
        // a click on the item asked for before opens its page.
        click(MainWindow::PagePet);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QVERIFY(marksTheShownPage());
        click(asked);
        QCOMPARE(m->window.currentPage(), asked);
        QVERIFY(marksTheShownPage());
        QCOMPARE(services.alerts.size(), 1);
    }

    // The person record answers the same way: its item stays marked, and
    // once the date is put right and saved, the item asked for opens. Its
    // neighbours in the side bar: the list of people above it, the title of
    // the preferences' section below it and that section's first item.
    void thePersonStaysMarked_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<Way>("way");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("presses");

        QTest::newRow("list of animals, click")
            << int(MainWindow::PagePetList) << Way::Click << Qt::Key_unknown << 0;
        QTest::newRow("list of people, Up")
            << int(MainWindow::PagePeopleList) << Way::Key << Qt::Key_Up << 1;
        QTest::newRow("preferences, Down past their title")
            << int(MainWindow::PagePrefs) << Way::Key << Qt::Key_Down << 2;
    }

    void thePersonStaysMarked() {
        QFETCH(int, asked);
        QFETCH(Way, way);
        QFETCH(Qt::Key, key);
        QFETCH(int, presses);
        const QString vet = ListData::person(m->db(), {{"firstname", "Vera"},
                                                       {"lastname", "Vogel"},
                                                       {"street", "Weg 3"},
                                                       {"zip", "1010"},
                                                       {"city", "Wien"},
                                                       {"status", "Member"}});
        m->window.mCurrentPeopleGUID = vet;
        m->window.DoPanel_People();
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePeople));
        QVERIFY(marksTheShownPage());

        DateControl* born = m->window.people()->dc_ppl_DOB;
        born->SetChecked(true);
        typeOver(born, QStringLiteral("31.02.2020"));
        m->services().answers = {Services::Action};
        ask(asked, way, key, presses);
        QCOMPARE(m->services().alerts.size(), 1);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePeople));
        QCOMPARE(m->window.mCurrentPeopleGUID, vet);
        QVERIFY(marksTheShownPage());
        QCOMPARE(bar().ListIndex(), bar().RowNumberOfItem(item(MainWindow::PagePeople)));

        typeOver(born, QStringLiteral("28.02.2020"));
        press(born, Qt::Key_Tab);
        m->window.people()->pb_SavePeople->click();
        QVERIFY(!m->window.mChanged);
        click(asked);
        QCOMPARE(m->window.currentPage(), asked);
        QVERIFY(marksTheShownPage());
        QCOMPARE(m->services().alerts.size(), 1);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestSidebarRefusal test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sidebar_refusal.moc"
