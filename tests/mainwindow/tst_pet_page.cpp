// The animal record page: the field table, loading an animal into its 46
// fields with one query, what a load leaves (members, title, buttons, the
// unsaved state, marks), animals without a row, the choice popups, the tab
// loading with the days in the shelter, and stepping through the animal list.

#include "Patience.h"
#include "PetPageFixture.h"

#include "controls/Canvas.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "db/PetStore.h"
#include "db/ValueListStore.h"
#include "mainwindow/pages/ControlCentrePage.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"

#include <QSet>
#include <QSignalSpy>

using K = PetPage::FieldKind;

// Checks what the record page does with data, mostly by storing an animal through the fixture,
// opening it and reading the page back. The page's field table links each control to its column,
// and several tests loop over it instead of naming controls. Database, dialogs and services come
// from the fixture, which records beeps, alerts and dialog calls and takes prepared answers, so a
// test can tell what the user would have been asked. Opening goes through the window's current
// GUID, and stepping goes through the animal list. The fixture is made anew for each data row.
class TestPetPage : public QObject {
    Q_OBJECT

private:
    // Holds the window, the database and the recorded services of one data row. Counts of beeps
    // and alerts therefore start afresh in each row, and the tests compare them with absolute
    // numbers.
    std::unique_ptr<PetPageFixture> m;

    // A list with one row, so that a load can be seen to empty it.
    static void putARow(myListBox* list) {
        // Existing rows go first, so that the list holds exactly one afterwards. The check in
        // eachTabLoadsItsLists tells a list left alone by its count of 1 and a loaded one by 0.
        list->DeleteAllRows();
        QStringList cells;
        for (int column = 0; column < list->ColumnCount(); ++column)
            cells.append(QStringLiteral("old"));
        list->AddRow(cells);
    }

    // The animals of the animal list, opened from its row `row`.
    void openFromTheList(int row) {
        // Goes the way a user would: show the list, select the row, double-click it. Stepping
        // depends on this, because the neighbours are taken from what the list holds.
        m->window.DoPanel_PetList();
        myListBox* list = m->window.petList()->lb_Pet;
        list->setListIndex(row);
        m->window.petList()->lb_Pet_DoubleClick();
    }

    // Reads the name from the field itself, not from a member, so the tests see what the page
    // displays.
    QString shownName() { return m->data().tf_pet_Name->text(); }

private Q_SLOTS:
    void init() { m = std::make_unique<PetPageFixture>(); }
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    // ---------------------------------------------------------------- the table

    void theFieldTable() {
        const std::vector<PetPage::Field>& fields = m->page().fields();
        // The count is fixed on purpose: adding or removing a field has to be followed here, in
        // the sums by kind and, for a new column, in the columns the record reads.
        QCOMPARE(fields.size(), size_t(46));
        QMap<K, int> kinds;
        QSet<QString> columns;
        QStringList marked;
        for (const PetPage::Field& field : fields) {
            ++kinds[field.kind];
            columns.insert(QString::fromLatin1(field.column));
            if (field.clearsMark)
                marked.append(field.control->objectName());
            QVERIFY(!field.control->objectName().isEmpty());
            // Compares addresses: looking a control up has to give the very entry in the table and
            // not a copy. The order check at the end of this test relies on that.
            QCOMPARE(m->page().field(field.control), &field);
        }
        // The kinds add up to the whole table: 14 + 10 + 14 + 7 + 1 = 46.
        QCOMPARE(kinds.value(K::TextField), 14);
        QCOMPARE(kinds.value(K::TextArea), 10);
        QCOMPARE(kinds.value(K::Popup), 14);
        QCOMPARE(kinds.value(K::Date), 7);
        QCOMPARE(kinds.value(K::Check), 1);
        // Every column the record reads has its field, but those kept in
        // members and the picture.
        QSet<QString> read(PetStore::recordColumns().cbegin(), PetStore::recordColumns().cend());
        // These four columns are read with the record but have no entry in the table. Removing
        // them first lets the sets be compared for equality, which fails both for a column read
        // without a field and for a field whose column is not read.
        for (const char* own : {"picture", "tasso_refid", "agentGUID", "transport_peopleGUID"})
            read.remove(QString::fromLatin1(own));
        QCOMPARE(columns, read);
        // The marked controls are compared as a list, so their order in the table counts as well
        // as which ones they are.
        QCOMPARE(marked, (QStringList{"tf_pet_Name", "pm_pet_Genre", "pm_pet_Breed", "pm_pet_State",
                                      "tf_pet_Transponder"}));
        // The genre comes before the breed, whose rows it loads.
        QVERIFY(m->page().field(m->data().pm_pet_Genre) < m->page().field(m->data().pm_pet_Breed));
    }

    // ---------------------------------------------------------------- loading

    void loadingFillsEveryField() {
        const QVariantMap columns = PetFixture::fullAnimal();
        const QString guid = m->add(columns);
        m->open(guid);

        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(m->window.NavigationList->selectedItem(),
                 m->window.navigationItem(MainWindow::PagePet));
        for (const PetPage::Field& field : m->page().fields()) {
            const QString column = QString::fromLatin1(field.column);
            // A column the stored animal does not have gives an empty string here, so its field is
            // expected to be empty and not skipped.
            QString expected = columns.value(column).toString();
            // The weight is compared with the text read back from the database, not with the value
            // put in, because the engine writes the number in its own form.
            if (column == QLatin1String("weight"))
                expected = QStringLiteral("12.5");
            QCOMPARE(PetPageFixture::shown(field), expected);
            QVERIFY2(field.control->isEnabled(), field.column);
        }
        // The title is made of the name, then genre and breed in brackets. An animal with neither
        // gives "Rex ( - )", as a later test expects.
        QCOMPARE(m->page().lbl_TitlePet->text(), QStringLiteral("Bella (Dog - Beagle)"));
        QCOMPARE(m->intake().lbl_TASSORefID->text(),
                 QStringLiteral("TASSO Referenznummer: A-778812"));
        QCOMPARE(m->page().mCurrentRefID, QStringLiteral("A-778812"));
        // The transporter has no field in the table, so the page keeps the GUID in a member. The
        // animal has no agent, and that member has to be empty, not left unset or filled from
        // elsewhere.
        QCOMPARE(m->page().mCurrentTransporterGUID,
                 QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        QCOMPARE(m->page().mCurrentAgentGUID, QString());
        QCOMPARE(m->page().mShownGUID, guid);
        QVERIFY(!m->page().mNewPet);
        QVERIFY(m->data().pb_Browser->isEnabled());
        // The picture has the size of the picture box measured in the layout test, 80 by 53.
        QCOMPARE(m->page().DropPic.size(), QSize(80, 53));
        // Filling 46 fields sets off the same change signals as typing does. This makes sure that
        // a load does not leave the record looking edited.
        QVERIFY(m->asLoaded());
        // The list names the common base class, so that buttons of different classes can stand in
        // it.
        for (QWidget* button :
             std::initializer_list<QWidget*>{m->data().pb_pet_Transponder, m->intake().pb_AgentFind,
                                             m->intake().pb_AgentForward, m->intake().pb_Register})
            QVERIFY(button->isEnabled());
        for (SegmentedButton* button :
             {m->page().diary->sg_Diary, m->page().medical->sg_Medic,
              m->page().pictures->sg_Picture, m->page().medical->sg_Test,
              m->page().medical->sg_Treatment, m->page().medical->sg_Vaccination})
            QVERIFY(button->isEnabled() && button->SegmentEnabled(0));
    }

    // "+" beside the diary, test and vaccination lists opens a new record of
    // the animal shown, then reloads that list.
    void plusOpensANewRecord_data() {
        // Each row pairs the control to click with the name under which the dialog recorder notes
        // the call.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("method");
        QTest::newRow("diary") << "sg_Diary"
                               << "newDiary";
        QTest::newRow("test") << "sg_Test"
                              << "newTest";
        QTest::newRow("vaccination") << "sg_Vaccination"
                                     << "newVaccination";
    }
    void plusOpensANewRecord() {
        QFETCH(QString, list);
        QFETCH(QString, method);
        const QString guid = m->add(QStringLiteral("Bella"));
        m->open(guid);
        auto* button = m->window.findChild<SegmentedButton*>(list);
        QVERIFY(button);
        QVERIFY(button->SegmentEnabled(0));
        // Whatever was recorded while the animal was opened is dropped, so the count of 1 below
        // belongs to the click alone.
        m->dialogs().calls.clear();
        // Both segments are parts of one widget, so the point inside it decides which is pressed.
        // The centre of segment 0 is the plus.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->SegmentRect(0).center());
        QCOMPARE(m->dialogs().calls.size(), 1);
        QCOMPARE(m->dialogs().calls[0].method, method);
        QCOMPARE(m->dialogs().calls[0].arguments, QStringList{guid});
        // Segment 1 is the minus. With nothing in the list to act on, it calls no dialog, and the
        // count stays at 1.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->SegmentRect(1).center());
        QCOMPARE(m->dialogs().calls.size(), 1);
    }

    // What a load shows comes back as the fields' values unchanged (the
    // weight as the engine wrote it, the flag as "True"), so that saving an
    // untouched record writes back what was stored; also a stored choice that
    // no row holds.
    void theValuesComeBackAsStored() {
        QVariantMap columns = PetFixture::fullAnimal();
        // The fixture's state is replaced by one that the popup has no row for, so that this loop
        // covers a kept value as well as values found in the lists.
        columns.insert(QStringLiteral("state"), QStringLiteral("Quarantine"));
        m->open(m->add(columns));
        for (const PetPage::Field& field : m->page().fields()) {
            const QString column = QString::fromLatin1(field.column);
            const QString stored = column == QLatin1String("weight")
                                       ? QStringLiteral("12.5")
                                       : columns.value(column).toString();
            // This is the value the page hands out for a field, whereas loadingFillsEveryField
            // looks at what the control shows. The two can differ, and a save depends on this one.
            QCOMPARE(m->page().fieldValue(field), stored);
        }
    }

    // The next animal replaces every field: nothing of the one before stays
    // (an empty day of intake included, which the user cannot empty).
    void theNextAnimalReplacesEveryField() {
        // The first animal has a value for the fields and the second has little more than a name,
        // so a field the load skipped would still show the old value.
        m->open(m->add(PetFixture::fullAnimal()));
        m->open(m->add(QStringLiteral("Rex")));
        for (const PetPage::Field& field : m->page().fields()) {
            const QString column = QString::fromLatin1(field.column);
            // Rex was stored with a name only. The cross-breed box has no empty state and reads
            // "False", and the remaining fields have to be empty.
            const QString expected = column == QLatin1String("name")    ? QStringLiteral("Rex")
                                     : column == QLatin1String("cross") ? QStringLiteral("False")
                                                                        : QString();
            QCOMPARE(PetPageFixture::shown(field), expected);
        }
        // A blank page starts with this date ticked, yet an animal stored without a day of intake
        // has to show it unticked. Otherwise a save would write a day that was never recorded.
        QVERIFY(!m->intake().dc_pet_IntakeDay->Checked());
        QCOMPARE(m->data().pm_pet_Recheck->ListIndex(), 0); // its empty row
        // An empty stored choice selects no row at all, although the same popup shows its first
        // row before any animal is loaded.
        QCOMPARE(m->data().pm_pet_Fur->ListIndex(), -1);
        QCOMPARE(m->page().lbl_TitlePet->text(), QStringLiteral("Rex ( - )"));
        QCOMPARE(m->intake().lbl_TASSORefID->text(), QString());
        QCOMPARE(m->page().mCurrentRefID, QString());
        QCOMPARE(m->page().mCurrentTransporterGUID, QString());
        QVERIFY(!m->data().pb_Browser->isEnabled());
        // The picture of the animal before is dropped too. It is not in the field table, so the
        // loop above does not cover it.
        QVERIFY(m->page().DropPic.isNull());
    }

    // A stored choice that the popup's rows lack (another language's list, a
    // renamed entry) stays shown, so that a save keeps it.
    void aStoredChoiceThePopupLacksStaysShown_data() {
        // Each row names a column, the popup that shows it and a text outside that popup's list.
        // The rows mix popups filled from value lists with the fixed list of furs.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("stored");
        QTest::newRow("state") << "state"
                               << "pm_pet_State"
                               << "Quarantine";
        QTest::newRow("fur") << "fur"
                             << "pm_pet_Fur"
                             << "Curly";
        QTest::newRow("genre of the other language") << "genre"
                                                     << "pm_pet_Genre"
                                                     << "Hund";
        QTest::newRow("registry") << "register"
                                  << "pm_pet_Registry"
                                  << "Europetnet";
        QTest::newRow("intake kind") << "intake_kind"
                                     << "pm_pet_IntakeKind"
                                     << "Fundtier";
    }

    void aStoredChoiceThePopupLacksStaysShown() {
        QFETCH(QString, column);
        QFETCH(QString, popup);
        QFETCH(QString, stored);
        m->open(m->add({{QStringLiteral("name"), QStringLiteral("Rex")}, {column, stored}}));
        auto* shown = control<SelectablePopupMenu>(m->window, popup.toLatin1().constData());
        QCOMPARE(shown->Text(), stored);
        // KeptRow gives the row that holds a text the list itself lacks, and -1 when there is
        // none. The text alone would not show whether it was found or kept.
        QVERIFY(shown->KeptRow() >= 0);
        // Adding a row for the stored text changes the popup, but it must not count as an edit by
        // the user.
        QVERIFY(m->asLoaded());
        // The next animal's empty choice is no choice at all.
        m->open(m->add(QStringLiteral("Nelly")));
        QCOMPARE(shown->Text(), QString());
        // The extra row belongs to the one animal. If it stayed, the next animal would be offered
        // a choice from the record before it.
        QCOMPARE(shown->KeptRow(), -1);
    }

    void aStoredBreedAmongTheGenresBreeds() {
        m->open(m->add({{QStringLiteral("genre"), QStringLiteral("Cat")},
                        {QStringLiteral("breed"), QStringLiteral("Aegean cat")}}));
        QCOMPARE(m->data().pm_pet_Breed->Text(), QStringLiteral("Aegean cat"));
        // The breed is found among the rows loaded for the cat, so nothing is kept. This holds
        // only if the genre was set first, because the breed popup is empty while there is no
        // genre.
        QCOMPARE(m->data().pm_pet_Breed->KeptRow(), -1);
        QVERIFY(m->data().pm_pet_Breed->RowCount() > 10);
        // A breed of another genre is kept, not found.
        m->open(m->add({{QStringLiteral("genre"), QStringLiteral("Dog")},
                        {QStringLiteral("breed"), QStringLiteral("Aegean cat")}}));
        QCOMPARE(m->data().pm_pet_Breed->Text(), QStringLiteral("Aegean cat"));
        // The same breed under another genre shows the same text but comes from a kept row. It
        // shows that the breed rows were exchanged along with the genre.
        QVERIFY(m->data().pm_pet_Breed->KeptRow() >= 0);
    }

    void theCrossBreedFlag_data() {
        // The stored value is a variant so that a row can hold a real NULL beside an empty string.
        // Both have to read as not ticked.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("checked");
        // Three spellings count as ticked: "True", the same in small letters, and "1".
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("NULL") << QVariant() << false;
    }

    void theCrossBreedFlag() {
        QFETCH(QVariant, stored);
        QFETCH(bool, checked);
        // After an animal whose box was ticked, so that a wrong "false" shows.
        m->open(m->add({{QStringLiteral("cross"), QStringLiteral("True")}}));
        m->open(m->add({{QStringLiteral("cross"), stored}}));
        QCOMPARE(m->data().cb_pet_Cross->isChecked(), checked);
        QVERIFY(m->asLoaded());
    }

    // A stored number of any form shows whole.
    void storedNumbersShowAsStored_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("weight with decimals") << "weight" << QVariant(12.5) << "12.5";
        // A whole weight comes back with a decimal, 12 as "12.0", while text that is no number, as
        // in the next row, comes back letter for letter.
        QTest::newRow("whole weight") << "weight" << QVariant(12) << "12.0";
        QTest::newRow("weight as text")
            << "weight" << QVariant(QStringLiteral("12,5 kg")) << "12,5 kg";
        QTest::newRow("chip number with blanks")
            << "transponder" << QVariant(QStringLiteral("276 098 100 000 001"))
            << "276 098 100 000 001";
        // A number this long does not fit a double exactly. Passing through one would change its
        // last digits, so it has to stay text all the way from the row to the field.
        QTest::newRow("long chip number")
            << "transponder" << QVariant(QStringLiteral("9000000000000000012"))
            << "9000000000000000012";
    }

    void storedNumbersShowAsStored() {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        m->open(m->add({{column, stored}}));
        // The first entry is just a starting value, and the loop replaces it with the control of
        // the wanted column. The cast holds because the columns used by the rows, weight and
        // transponder, are shown in line edits.
        auto* field = static_cast<QLineEdit*>(m->page().fields().at(0).control);
        for (const PetPage::Field& row : m->page().fields())
            if (QLatin1String(row.column) == column)
                field = static_cast<QLineEdit*>(row.control);
        QCOMPARE(field->text(), shown);
    }

    // A load clears the unsaved state that was given up, and leaves the
    // marks of a failed save on their fields.
    void aLoadLeavesMarks() {
        const QString rex = m->add(QStringLiteral("Rex"));
        m->open(rex);
        m->window.ErrorProvider1->ShowError(m->data().pm_pet_State, QStringLiteral("state"));
        // Setting the text by code counts as an edit here, just as typing would, and makes the
        // record unsaved.
        m->data().tf_pet_Colour->setText(QStringLiteral("black"));
        QVERIFY(m->unsaved());
        // The answer is queued before the load, because opening another animal asks about the
        // edits straight away and takes its answer from this list.
        m->services().answers = {Services::Alternate}; // Don't save
        m->open(m->add(QStringLiteral("Nelly")));
        QCOMPARE(m->services().alerts.size(), 1);
        QCOMPARE(shownName(), QStringLiteral("Nelly"));
        QVERIFY(m->asLoaded());
        // The mark sits on a field the load has filled again, so this shows that filling a field
        // does not take its mark away.
        QCOMPARE(m->window.ErrorProvider1->GetMessage(m->data().pm_pet_State),
                 QStringLiteral("state"));
    }

    // One query reads the record, however the animal is opened.
    void oneQueryPerOpening_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("from code") << "code";
        QTest::newRow("the animal list") << "list";
        QTest::newRow("the side bar, from another page") << "sidebar";
        QTest::newRow("the latest animals") << "latest";
        QTest::newRow("stepping") << "step";
    }

    void oneQueryPerOpening() {
        QFETCH(QString, way);
        m->add(QStringLiteral("Anton"));
        const QString bella = m->add(PetFixture::fullAnimal());
        m->window.DoPanel_PetList();
        // A row is selected and the page left again, so that each way of opening starts from
        // another page with the list already filled.
        m->window.petList()->lb_Pet->setListIndex(0);
        m->window.DoPanel_Central();
        int reads = 0;
        // The tracer sees the SQL that runs, and counts a statement only when it equals the one
        // that reads the record. Queries for lists and popups do not disturb the count. It is
        // installed after the preparation, so that is not counted either.
        Database::setTracer([&](const QString& sql) {
            if (sql == PetStore::recordStatement())
                ++reads;
        });
        if (way == QLatin1String("code")) {
            m->open(bella);
        } else if (way == QLatin1String("list")) {
            openFromTheList(1);
        } else if (way == QLatin1String("sidebar")) {
            // The side bar names a page and not an animal, so the GUID has to be in place before
            // the item is selected.
            m->window.mCurrentPetGUID = bella;
            m->window.SelectNavigationItem(MainWindow::PagePet);
        } else if (way == QLatin1String("latest")) {
            myListBox* latest = m->window.controlCentre()->lb_PetLatest;
            latest->setListIndex(rowOf(*latest, 0, QStringLiteral("Bella")));
            m->window.controlCentre()->lb_PetLatest_DoubleClick();
        } else {
            openFromTheList(0);
            // Opening Anton to have something to step from reads a record as well. The count goes
            // back to 0, so that the step alone is measured.
            reads = 0;
            m->page().pb_PetForward_Action();
        }
        QCOMPARE(reads, 1);
        QCOMPARE(shownName(), QStringLiteral("Bella"));
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
    }

    // ---------------------------------------------------------------- no row

    void anAnimalWithoutARow() {
        m->open(m->add(QStringLiteral("Rex")));
        m->open(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        // The GUID belongs to no row, so the page cannot be filled. The user hears one beep and
        // lands on the animal list, and the side bar's selection follows.
        QCOMPARE(m->services().beeps, 1);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
        QCOMPARE(m->window.NavigationList->selectedItem(),
                 m->window.navigationItem(MainWindow::PagePetList));
    }

    // The record started on the page and not saved yet has no row: it is
    // shown as it stands, still new.
    void theStartedRecordWithoutARow() {
        m->open(m->add(QStringLiteral("Rex")));
        const QString started = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
        // The state of a record started on the page is set up by hand. What marks it is the flag
        // for a new record together with a shown GUID equal to the current one. Without both, the
        // missing row would be treated as in the test above.
        m->page().mNewPet = true;
        m->page().mShownGUID = started;
        m->window.mCurrentPetGUID = started;
        m->data().tf_pet_Name->setText(QStringLiteral("Newcomer"));
        m->window.mChanged = false; // as after a "Don't save"
        m->page().pb_SavePet->setEnabled(false);
        // The page is left first so that showing it again goes through a full load. With the
        // change flag cleared, leaving asks nothing.
        m->window.DoPanel_Central();
        int reads = 0;
        Database::setTracer(
            [&](const QString& sql) { reads += sql == PetStore::recordStatement(); });
        m->window.DoPanel_Pet();
        // The row is still looked for once. Not finding it leaves the fields alone, so the name
        // typed before is there afterwards.
        QCOMPARE(reads, 1);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QCOMPARE(shownName(), QStringLiteral("Newcomer"));
        QVERIFY(m->page().mNewPet);
        QCOMPARE(m->services().beeps, 0);
    }

    void noAnimalChosenShowsTheList() {
        // With no current GUID there is nothing to show, so asking for the record page leads to
        // the animal list.
        m->window.DoPanel_Pet();
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
    }

    // ---------------------------------------------------------------- choice lists

    void theChoicePopupsHoldTheirValueLists() {
        ValueListStore lists(m->db());
        const QList<QPair<const char*, QString>> popups = {
            {"pm_pet_Genre", Strings::kVL_PetGenre()},
            {"pm_pet_State", Strings::kVL_PetState()},
            {"pm_pet_IntakeKind", Strings::kVL_PetIntake()},
            {"pm_pet_Housing", Strings::kVL_PetHousing()},
            {"pm_pet_TransportKind", Strings::kVL_PetTransport()},
            {"pm_pet_RehomeKind", Strings::kVL_PetRehome()},
            {"pm_pet_Registry", Strings::kVL_PetRegister()},
        };
        for (const auto& [name, list] : popups) {
            auto* popup = control<SelectablePopupMenu>(m->window, name);
            QStringList rows;
            for (int row = 0; row < popup->RowCount(); ++row)
                rows.append(popup->List(row));
            // The rows are compared in order with the value list in the database. The check after
            // it is needed because two empty lists would also be equal.
            QCOMPARE(rows, lists.entries(list));
            QVERIFY(!rows.isEmpty());
            QCOMPARE(popup->ListIndex(), -1);
            QVERIFY(popup->isEnabled());
        }
        QVERIFY(m->data().pm_pet_Breed->isEnabled());
        QCOMPARE(m->data().pm_pet_Breed->RowCount(), 0); // the breeds of no genre
        // Filling the popups must not count as an edit, or a page just built would ask to be
        // saved.
        QVERIFY(!m->window.mChanged);
        QCOMPARE(m->page().lbl_pet_StateText->text(), QString());
    }

    // ---------------------------------------------------------------- tabs

    // Each tab loads its own lists, and nothing else.
    void eachTabLoadsItsLists_data() {
        QTest::addColumn<int>("tab");
        // These are the lists the tab loads. The animal has nothing stored for them, so loading
        // shows as the planted row going away.
        QTest::addColumn<QStringList>("emptied");
        QTest::newRow("pet data") << 0 << QStringList();
        QTest::newRow("pictures") << 1 << QStringList{"lb_Picture"};
        QTest::newRow("characteristics") << 2 << QStringList();
        QTest::newRow("treatment")
            << 3 << QStringList{"lb_Treatment", "lb_Vaccination", "lb_Test", "lb_Medic"};
        QTest::newRow("people") << 4 << QStringList{"lb_pet_People"};
        QTest::newRow("diary") << 5 << QStringList{"lb_Diary"};
        QTest::newRow("intake") << 6 << QStringList();
        QTest::newRow("description") << 7 << QStringList();
    }

    void eachTabLoadsItsLists() {
        QFETCH(int, tab);
        QFETCH(QStringList, emptied);
        const QString guid = m->add(PetFixture::fullAnimal());
        const QStringList lists = {"lb_Picture", "lb_Treatment",  "lb_Vaccination", "lb_Test",
                                   "lb_Medic",   "lb_pet_People", "lb_Diary"};
        const auto fillAll = [&] {
            for (const QString& name : lists)
                putARow(control<myListBox>(m->window, name.toLatin1().constData()));
            m->intake().lbl_pet_Stay->setText(QStringLiteral("old"));
        };
        const auto check = [&] {
            for (const QString& name : lists)
                QCOMPARE(control<myListBox>(m->window, name.toLatin1().constData())->RowCount(),
                         emptied.contains(name) ? 0 : 1);
            // The days in the shelter are worked out on the intake tab alone, so the planted text
            // is gone exactly when that tab is shown.
            QCOMPARE(m->intake().lbl_pet_Stay->text() != QLatin1String("old"), tab == 6);
        };
        m->open(guid);
        // The user shows the tab ...
        m->page().tp_Pet->setCurrentIndex(tab == 0 ? 7 : 0);
        // The rows are planted after moving to the other tab, so that what that tab loads does not
        // count towards the result.
        fillAll();
        m->page().tp_Pet->setCurrentIndex(tab);
        check();
        // ... or an animal is loaded while it is shown.
        fillAll();
        // The same animal is opened again while the tab is shown. No tab changes this time, so the
        // load itself has to fill the lists of the current tab.
        m->open(guid);
        check();
        QCOMPARE(m->page().tp_Pet->currentIndex(), tab); // loading keeps the tab
        if (tab == 1)
            QVERIFY(!m->page().pictures->cv_Drop->isHidden());
    }

    void daysInTheShelter_data() {
        QTest::addColumn<QString>("intake");
        QTest::addColumn<QString>("rehome");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("shown");
        const QDateTime morning(QDate(2025, 6, 30), QTime(9, 0));
        // The days are counted as a difference, without the first day: from 1 to 31 March is 30
        // and not 31. A rehome day before the intake gives a negative number, not an empty text.
        QTest::newRow("1 to 31 March") << "2025-03-01"
                                       << "2025-03-31" << morning << "30 days";
        QTest::newRow("rehomed 3 days before the intake") << "2025-03-10"
                                                          << "2025-03-07" << morning << "-3 days";
        // While the animal is still there the count runs to the present time and rounds at half a
        // day: 11:59 on the day of intake gives 0, and 12:00 gives 1.
        QTest::newRow("in today, before noon")
            << "2025-06-30"
            << "" << QDateTime(QDate(2025, 6, 30), QTime(11, 59)) << "0 days";
        QTest::newRow("in today, from noon")
            << "2025-06-30"
            << "" << QDateTime(QDate(2025, 6, 30), QTime(12, 0)) << "1 days";
        // From 1 March to 30 June is 92 days to 1 June and 29 more, 121. At nine in the morning
        // the part of the day already gone rounds down.
        QTest::newRow("still in the shelter") << "2025-03-01"
                                              << "" << morning << "121 days";
        QTest::newRow("no day of intake") << ""
                                          << "2025-03-31" << morning << "";
    }

    void daysInTheShelter() {
        QFETCH(QString, intake);
        QFETCH(QString, rehome);
        QFETCH(QDateTime, now);
        QFETCH(QString, shown);
        // The clock is fixed before the load, because the count is made while the record is being
        // loaded.
        m->services().fixedNow = now;
        // The tab is chosen before opening, since an animal's load works out the days only when
        // the intake tab is the one shown.
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        // After another animal's count, which must not stay.
        m->open(m->add({{QStringLiteral("intake_day"), QStringLiteral("2020-01-01")}}));
        QVERIFY(!m->intake().lbl_pet_Stay->text().isEmpty());
        m->open(m->add(
            {{QStringLiteral("intake_day"), intake}, {QStringLiteral("rehome_day"), rehome}}));
        // The rows are written with the English word, which is exchanged for the one in the
        // current language before comparing. An empty expectation stays empty: without a day of
        // intake there is no count, even if a rehome day is stored.
        QCOMPARE(m->intake().lbl_pet_Stay->text(),
                 shown.isEmpty() ? QString()
                                 : shown.replace(QStringLiteral("days"), Strings::kDays()));
    }

    // A rehome day that is not ticked does not end the stay; the count
    // follows the fields when the tab is shown again.
    void anUntickedRehomeDayIsIgnored() {
        m->open(m->add({{QStringLiteral("intake_day"), QStringLiteral("2025-03-01")},
                        {QStringLiteral("rehome_day"), QStringLiteral("2025-03-31")}}));
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        QCOMPARE(m->intake().lbl_pet_Stay->text(), QStringLiteral("30 ") + Strings::kDays());
        m->intake().dc_pet_RehomeDay->SetChecked(false);
        // Unticking the date does not touch the count by itself, so the old 30 days stay until the
        // tab is shown again.
        QCOMPARE(m->intake().lbl_pet_Stay->text(), QStringLiteral("30 ") + Strings::kDays());
        m->page().tp_Pet->setCurrentIndex(PetPage::TabData);
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        // With the rehome day unticked the count runs to the present. The 121 days are those from
        // 1 March to the morning of 30 June, which the fixture's own clock has to give, because
        // this test sets none.
        QCOMPARE(m->intake().lbl_pet_Stay->text(), QStringLiteral("121 ") + Strings::kDays());
    }

    // ---------------------------------------------------------------- stepping

    void stepsThroughTheAnimalList() {
        for (const char* name : {"Anton", "Bella", "Cora"})
            m->add(QString::fromLatin1(name));
        openFromTheList(0);
        QCOMPARE(shownName(), QStringLiteral("Anton"));
        m->page().pb_PetForward_Action();
        QCOMPARE(shownName(), QStringLiteral("Bella"));
        // The step moves the selection in the animal list along with the record. Going back to the
        // list therefore finds the animal shown, and the next step starts from the right row.
        QCOMPARE(m->window.petList()->lb_Pet->ListIndex(), 1);
        m->page().pb_PetForward_Action();
        QCOMPARE(shownName(), QStringLiteral("Cora"));
        m->page().pb_PetBack_Action();
        QCOMPARE(shownName(), QStringLiteral("Bella"));
        QCOMPARE(m->services().beeps, 0);
        // A step is a load like any other and leaves nothing unsaved.
        QVERIFY(m->asLoaded());
    }

    // At either end only a beep, even with edits: nothing is asked.
    void theEndsOnlyBeep_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("forward");
        QTest::newRow("> on the last") << 2 << true;
        QTest::newRow("< on the first") << 0 << false;
    }

    void theEndsOnlyBeep() {
        QFETCH(int, row);
        QFETCH(bool, forward);
        for (const char* name : {"Anton", "Bella", "Cora"})
            m->add(QString::fromLatin1(name));
        openFromTheList(row);
        const QString name = shownName();
        // An edit is made so that a question would be due if the page were really about to change.
        m->data().tf_pet_Colour->setText(QStringLiteral("grey"));
        forward ? m->page().pb_PetForward_Action() : m->page().pb_PetBack_Action();
        QCOMPARE(m->services().beeps, 1);
        // The end of the list is noticed before the edits are looked at. Asking first could lose
        // them for a step that cannot happen.
        QVERIFY(m->services().alerts.isEmpty());
        QCOMPARE(shownName(), name);
        QVERIFY(m->unsaved());
    }

    // Edits are asked about before the step: "Don't save" drops them.
    void editsAreAskedAboutFirst() {
        for (const char* name : {"Anton", "Bella"})
            m->add(QString::fromLatin1(name));
        openFromTheList(0);
        m->data().tf_pet_Colour->setText(QStringLiteral("grey"));
        // The prepared answer is the one for not saving. The step then goes on, and the edited
        // colour is given up with the old record.
        m->services().answers = {Services::Alternate};
        m->page().pb_PetForward_Action();
        // One question for one step: neither leaving the old record nor loading the new one asks a
        // second time.
        QCOMPARE(m->services().alerts.size(), 1);
        QCOMPARE(m->services().alerts.first().text, Strings::kUnsaved_Warning());
        QCOMPARE(shownName(), QStringLiteral("Bella"));
        QVERIFY(m->asLoaded());
    }

    // The people list shares the row number: a click there must not move
    // the step to another animal.
    void aClickInThePeopleList() {
        for (const char* name : {"Anton", "Bella", "Cora"})
            m->add(QString::fromLatin1(name));
        ListData::person(m->db(), {{QStringLiteral("lastname"), QStringLiteral("Berger")}});
        openFromTheList(1);
        m->window.DoPanel_PeopleList();
        m->window.peopleList()->lb_People->setListIndex(0);
        // The shared number is now 0 although Bella stands in row 1 of the animal list. Stepping
        // forward from 0 would give Bella again, so the expected Cora shows that the step looks
        // for the row of the animal shown.
        QCOMPARE(m->window.mRowIndex, 0);
        m->window.DoPanel_Pet();
        QCOMPARE(shownName(), QStringLiteral("Bella"));
        m->page().pb_PetForward_Action();
        QCOMPARE(shownName(), QStringLiteral("Cora"));
    }

    // An animal that the list does not hold (found, or filtered away) has
    // no neighbours there.
    void anAnimalNotInTheList() {
        for (const char* name : {"Anton", "Bella"})
            m->add(QString::fromLatin1(name));
        const QString other = m->add({{QStringLiteral("name"), QStringLiteral("Zorro")},
                                      {QStringLiteral("genre"), QStringLiteral("Cat")}});
        m->window.DoPanel_PetList();
        // The list is narrowed to dogs before the cat is opened from code, so the page shows an
        // animal that has no row there.
        m->window.petList()->pm_PetGenre->SelectValue(QStringLiteral("Dog"));
        m->open(other);
        m->page().pb_PetForward_Action();
        m->page().pb_PetBack_Action();
        // One beep for each direction. Without a row of its own the animal has no start to step
        // from, and the page must not fall back on the first or last row.
        QCOMPARE(m->services().beeps, 2);
        QCOMPARE(shownName(), QStringLiteral("Zorro"));
    }

    void theStepClearsThePeopleMembers() {
        for (const char* name : {"Anton", "Bella"})
            m->add(QString::fromLatin1(name));
        openFromTheList(0);
        // The two members are set by hand to texts that no load would produce, so finding them
        // empty proves that the step cleared them.
        m->page().mCurrentOwnerGUID = QStringLiteral("owner");
        m->page().mCurrentAdopterGUID = QStringLiteral("adopter");
        m->page().pb_PetForward_Action();
        QCOMPARE(m->page().mCurrentOwnerGUID, QString());
        QCOMPARE(m->page().mCurrentAdopterGUID, QString());
    }

    // ---------------------------------------------------------------- Escape

    void escapePressesCancel() {
        m->open(m->add(QStringLiteral("Rex")));
        m->window.show();
        // Focus and key events need a window that is on screen, so it is shown before the spies
        // and the key press.
        WAIT_EXPOSED(&m->window);
        // The button goes down while the key is handled, and its click
        // follows once the press has been shown.
        QSignalSpy pressed(m->page().pb_CancelPet, &QPushButton::pressed);
        // Press and click are counted apart because they come at different times: the press is
        // compared at once, the click is waited for.
        QSignalSpy clicked(m->page().pb_CancelPet, &QPushButton::clicked);
        m->data().tf_pet_Name->setFocus();
        // The key goes to a text field and not to the button, so the field has to let Escape
        // through to the page.
        QTest::keyClick(m->data().tf_pet_Name, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
        WAIT_COMPARE(clicked.count(), 1);
        // On another page Escape presses nothing of this one: had it pressed
        // the button, the press would have come with the key.
        m->window.DoPanel_Central();
        QTest::keyClick(m->window.NavigationList, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(!m->page().pb_CancelPet->isDown());
        QCOMPARE(clicked.count(), 1);
    }
};

int main(int argc, char** argv) {
    // The application has to exist before the first init builds a window, and it outlives the test
    // object because it is declared before it.
    App application(argc, argv);
    TestPetPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pet_page.moc"
