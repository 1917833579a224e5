// A date field holding a typed text it refused keeps the animal and the
// person record from being stored, whichever way the save is reached: the
// page's Save button, File ▸ Save and Ctrl+S while the text is still being
// typed (the focus never left the field), and the Save answer of the
// unsaved-changes question before a step, a new record or another page. The
// save tells the user once, the field keeps its own mark (no second one
// beside it) and the record stays shown; once corrected, the date is
// stored. The adopter's link, stored at once, takes no refused day either.
// A typing taken back with Escape stores what the record held without it, a
// stored date kept as it was included.

#include "DateTyping.h"
#include "MenuChoice.h"
#include "PetPageFixture.h"

#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PeoplePage.h"
#include "mainwindow/pages/PetIntakeBlocks.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

using namespace DateTyping;

// A record page as the cases see it: the date field typed into, an edit of
// another field, the stored values of both, and the page's commands.
struct Page {
    DateControl* field = nullptr;
    QPushButton* save = nullptr;
    std::function<void()> edit;
    std::function<QString()> storedDate;
    std::function<QString()> storedOther;
    std::function<QString()> shownGUID;
    std::function<void()> step;
    std::function<void()> newRecord;
};

} // namespace

class TestRefusedDates : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;

    QString stored(const char* table, const QString& guid, const char* column) {
        return ListData::stored(m->db(), table, guid, column);
    }

    // Bella (every column filled, no rehome day) and Cora after her in the
    // list, Bella shown as a double-click in the list shows her, the intake
    // tab in front.
    Page animalPage(const QVariantMap& changes = {}) {
        QVariantMap bella = PetFixture::fullAnimal();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            bella.insert(it.key(), it.value());
        const QString guid = m->add(bella);
        m->add(QStringLiteral("Cora"));
        m->window.DoPanel_PetList();
        selectRowOf(*m->window.petList()->lb_Pet, guid);
        m->window.petList()->lb_Pet_DoubleClick();
        PetPage& page = m->page();
        page.tp_Pet->setCurrentIndex(PetPage::TabIntake);

        Page p;
        p.field = m->intake().dc_pet_RehomeDay;
        p.save = page.pb_SavePet;
        // Ticked, the field shows today: the date nobody chose.
        p.edit = [this] {
            m->intake().dc_pet_RehomeDay->SetChecked(true);
            m->intake().tf_pet_TransportPlace->setText(QStringLiteral("Bremen"));
        };
        p.storedDate = [this, guid] { return stored("pet", guid, "rehome_day"); };
        p.storedOther = [this, guid] { return stored("pet", guid, "transport_place"); };
        p.shownGUID = [this] { return m->window.mCurrentPetGUID; };
        p.step = [&page] { page.pb_PetForward_Action(); };
        p.newRecord = [this] { m->window.Pet_New(); };
        return p;
    }

    // Adler (born 17 May 1980) and Zander after her in the people list,
    // Adler shown from the list.
    Page personPage(const QString& dayOfBirth = QStringLiteral("1980-05-17")) {
        const QString adler = ListData::person(m->db(), {{"firstname", "Anna"},
                                                         {"lastname", "Adler"},
                                                         {"street", "Hauptstr. 1"},
                                                         {"zip", "89073"},
                                                         {"city", "Ulm"},
                                                         {"status", "Donator"},
                                                         {"job", "Vet"},
                                                         {"day_of_birth", dayOfBirth}});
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
        p.edit = [&page] { page.tf_ppl_Job->setText(QStringLiteral("Surgeon")); };
        p.storedDate = [this, adler] { return stored("people", adler, "day_of_birth"); };
        p.storedOther = [this, adler] { return stored("people", adler, "job"); };
        p.shownGUID = [this] { return m->window.mCurrentPeopleGUID; };
        // The list runs from Z to A: Zander stands before Adler.
        p.step = [&page] { page.pb_PeopleBack->click(); };
        p.newRecord = [this] { m->window.People_New(); };
        return p;
    }

    Page open(const QString& which) {
        return which == QLatin1String("animal") ? animalPage() : personPage();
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

    // Every way to a save, on both record pages.
    void nothingIsStoredWhileADateIsRefused_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        for (const char* page : {"animal", "person"}) {
            // The animal's rehome day after 2100, the person's 31 February.
            const QString typed =
                QString::fromLatin1(QByteArray(page) == "animal" ? "1.1.2200" : "31.02.1980");
            for (const char* path : {"Save button", "File menu", "Ctrl+S", "question: step",
                                     "question: new record", "question: other page"})
                QTest::addRow("%s, %s", page, path) << page << path << typed;
        }
    }
    void nothingIsStoredWhileADateIsRefused() {
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(QString, typed);
        Page p = open(page);
        const QString guid = p.shownGUID();
        const QString date = p.storedDate();
        const QString other = p.storedOther();
        p.edit();
        FakeServices& services = m->services();

        typeOver(p.field, typed);
        const bool leaves = path == QLatin1String("Save button");
        if (leaves) {
            // Tab refuses it at once; the click on Save takes the focus away.
            press(p.field, Qt::Key_Tab);
            QVERIFY(p.field->Refused());
            QTest::mouseClick(p.save, Qt::LeftButton);
        } else if (path == QLatin1String("File menu")) {
            QVERIFY(choose("FileSave"));
        } else if (path == QLatin1String("Ctrl+S")) {
            QWidget* typing = QApplication::focusWidget();
            QVERIFY(typing);
            QTest::keyClick(typing, Qt::Key_S, Qt::ControlModifier);
        } else if (path == QLatin1String("question: step")) {
            p.step();
        } else if (path == QLatin1String("question: new record")) {
            p.newRecord();
        } else {
            m->window.DoPanel_Central();
        }

        QCOMPARE(p.storedDate(), date);
        QCOMPARE(p.storedOther(), other);
        QCOMPARE(services.messages.count(Strings::kError_NoSave()), 1);
        QVERIFY(services.beeps >= 2);
        if (path.startsWith(QLatin1String("question")))
            QCOMPARE(services.alerts.size(), 1);
        // Still the same record, with its edits, on its page.
        QCOMPARE(p.shownGUID(), guid);
        QCOMPARE(
            m->window.currentPage(),
            int(page == QLatin1String("animal") ? MainWindow::PagePet : MainWindow::PagePeople));
        QVERIFY(m->window.mChanged);
        QVERIFY(p.save->isEnabled());
        // The field's own mark, and none of the window's beside it; the
        // typed text, also once the focus has left.
        QVERIFY(p.field->Refused());
        QVERIFY(mark(p.field)->isVisible());
        QVERIFY(!m->window.ErrorProvider1->Mark(p.field));
        QCOMPARE(shown(p.field), typed);

        // Corrected, the date is stored with the rest.
        typeOver(p.field, QStringLiteral("1.3.2020"));
        press(p.field, Qt::Key_Tab);
        QVERIFY(!p.field->Refused());
        QVERIFY(!mark(p.field)->isVisible());
        p.save->click();
        QCOMPARE(p.storedDate(), QStringLiteral("2020-03-01"));
        QVERIFY(p.storedOther() != other);
        QCOMPARE(services.messages.count(Strings::kError_NoSave()), 1);
        QVERIFY(!m->window.mChanged);
    }

    // A refused date is no failure of the other rules: they mark their own
    // fields beside it, and the user is told once.
    void theOtherRulesStillMark() {
        Page p = animalPage();
        p.edit();
        m->data().tf_pet_Name->setText(QStringLiteral("Bo"));
        typeOver(p.field, QStringLiteral("1.1.1850"));
        QVERIFY(!m->page().Pet_Save());
        QCOMPARE(m->services().messages, QStringList{Strings::kError_NoSave()});
        QVERIFY(m->window.ErrorProvider1->Mark(m->data().tf_pet_Name));
        QVERIFY(!m->window.ErrorProvider1->Mark(p.field));
        QVERIFY(p.field->Refused());
    }

    // The adopter's link is stored at once with the rehome day: not with
    // the day shown in place of a refused typing.
    void theAdoptersLinkTakesNoRefusedDay() {
        Page p = animalPage();
        const QString adopter = ListData::person(m->db(), {{"lastname", "Berg"}});
        m->dialogs().pickAnswers = {adopter};
        p.edit();
        typeOver(p.field, QStringLiteral("1.1.2200"));
        const qsizetype calls = m->dialogs().calls.size();
        m->page().intakeBlocks->pb_AdopterFind_Action();
        QCOMPARE(ListData::count(m->db(), QStringLiteral("people_x_pet")), qint64(0));
        QCOMPARE(m->services().messages, QStringList{Strings::kError_NoSave()});
        QCOMPARE(m->dialogs().calls.size(), calls); // nobody was asked to pick
        QVERIFY(p.field->Refused());

        typeOver(p.field, QStringLiteral("1.3.2020"));
        m->page().intakeBlocks->pb_AdopterFind_Action();
        QCOMPARE(m->db()
                     .select(QStringLiteral("SELECT date FROM people_x_pet WHERE people_GUID = ?"),
                             {adopter})
                     .text(QStringLiteral("date")),
                 QStringLiteral("2020-03-01 00:00:00"));
    }

    // Escape takes a typing back: the record stores what it held without
    // it, also a stored date the page keeps as it was stored.
    void escapeStoresWhatWasThere_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("animal, a plain day") << "animal"
                                             << "2025-08-01"
                                             << "1.1.2020";
        QTest::newRow("animal, a day with a time kept as stored") << "animal"
                                                                  << "2025-08-01 12:00:00"
                                                                  << "1.1.2020";
        QTest::newRow("animal, refused first") << "animal"
                                               << "2025-08-01 12:00:00"
                                               << "1.1.1850";
        QTest::newRow("person, a plain day") << "person"
                                             << "1980-05-17"
                                             << "1.1.1990";
        QTest::newRow("person, a day with a time kept as stored") << "person"
                                                                  << "1980-05-17 00:00:00"
                                                                  << "1.1.1990";
    }
    void escapeStoresWhatWasThere() {
        QFETCH(QString, page);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        Page p;
        DateControl* field = nullptr;
        if (page == QLatin1String("animal")) {
            p = animalPage({{QStringLiteral("check_day"), stored}});
            m->page().tp_Pet->setCurrentIndex(PetPage::TabData);
            field = m->data().dc_pet_ReCheck;
            p.storedDate = [this, guid = p.shownGUID()] {
                return this->stored("pet", guid, "check_day");
            };
            p.edit = [this] {
                m->intake().tf_pet_TransportPlace->setText(QStringLiteral("Bremen"));
            };
        } else {
            p = personPage(stored);
            field = p.field;
        }
        QCOMPARE(p.storedDate(), stored);
        const QString before = shown(field);

        typeOver(field, typed);
        if (typed.endsWith(QLatin1String("1850"))) {
            press(field, Qt::Key_Return);
            QVERIFY(field->Refused());
        }
        press(field, Qt::Key_Escape);
        QVERIFY(!field->Refused());
        QCOMPARE(shown(field), before);
        p.edit();
        p.save->click();
        QVERIFY(!m->window.mChanged);
        QCOMPARE(p.storedDate(), stored);
        QVERIFY(m->services().messages.isEmpty());

        // A date set and saved replaces the kept text; set back, the day
        // shown is stored as a day.
        typeOver(field, typed.endsWith(QLatin1String("1850")) ? QStringLiteral("1.1.2020") : typed);
        press(field, Qt::Key_Tab);
        p.save->click();
        QVERIFY(p.storedDate() != stored);
        typeOver(field, before);
        press(field, Qt::Key_Tab);
        p.save->click();
        QCOMPARE(p.storedDate(), stored.left(10));
    }

    // A refused date leaves its tick box in view: a click on it through the
    // window unticks the field, which takes the refusal away without a
    // second one. The date typed and refused by Tab, and the date still
    // being typed: one beep in all, no mark, no date stored, the save
    // passes.
    void untickingTakesARefusedDateAway_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("tabbed");
        for (const char* page : {"animal", "person"}) {
            QTest::addRow("%s, refused by Tab", page) << page << true;
            QTest::addRow("%s, still typed", page) << page << false;
        }
    }
    void untickingTakesARefusedDateAway() {
        QFETCH(QString, page);
        QFETCH(bool, tabbed);
        Page p;
        if (page == QLatin1String("animal")) {
            p = animalPage({{QStringLiteral("transport_day"), QString()}});
            p.field = m->intake().dc_pet_TransportDay;
            p.storedDate = [this, guid = p.shownGUID()] {
                return stored("pet", guid, "transport_day");
            };
        } else {
            p = personPage(QString());
        }
        QWidget* window = &m->window;
        DateControl* field = p.field;
        auto* box = field->findChild<QCheckBox*>();
        QVERIFY(box);
        // The box as the worker finds it: where the window shows it, and
        // the control the window has at its middle.
        const auto clickable = [&] {
            QApplication::processEvents(); // the field's parts laid out
            const QPoint middle = box->mapTo(window, box->rect().center());
            return box->isVisible() && window->childAt(middle) == box;
        };
        QVERIFY(clickable());
        QVERIFY(!field->Checked());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(field->Checked());

        typeOver(field, QStringLiteral("1.1.1850"));
        if (tabbed) {
            press(field, Qt::Key_Tab);
            QVERIFY(field->Refused());
            QVERIFY(mark(field)->isVisible());
            QVERIFY(clickable());
            QVERIFY(!mark(field)->geometry().intersects(box->geometry()));
        }
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!field->Checked());
        QVERIFY(!field->Refused());
        QVERIFY(!mark(field)->isVisible());
        QCOMPARE(m->services().beeps, 1);

        p.save->click();
        QVERIFY(!m->window.mChanged);
        QVERIFY(m->services().messages.isEmpty());
        QCOMPARE(m->services().beeps, 1);
        const QString date = p.storedDate();
        QVERIFY2(date.isEmpty() || date == QLatin1String("<NULL>"), qPrintable(date));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestRefusedDates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_refused_dates.moc"
