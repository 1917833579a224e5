// Saving on the animal record page: a new record (and where the keys typed
// after Ctrl+N go), the input check and its marks, the first save (number, insert) and later ones,
// failed saves that keep the record, Cancel and the unsaved-changes question, the menu bar's
// commands, the intake tab's people with the new owner's buttons, Register
// and the chip-number look-up's messages.

#include "LoopbackHttps.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "PetPageFixture.h"

#include "app/AppCore.h"
#include "app/TransponderCheck.h"
#include "base/InstallSettings.h"
#include "base/Services.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "db/PetStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/TreatmentWindow.h"
#include "mainwindow/pages/PetListPage.h"
#include "menus/widgets/AboutWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/TransportStrings.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>

// Drives the animal page inside a real main window and checks each outcome in the database, the
// page's labels and buttons, and the recorded messages. A test puts a record on the page, either a
// blank one filled by newCat() or a stored one added and opened through the fixture, then acts on
// it and reads the row back with stored(). Questions to the user are answered by a queue that must
// be filled before the action that asks. The fixture is built anew for each test, while AppCore,
// the install settings and the database tracer outlive it and are set or put back by the tests.
// Functions ending in _data supply the rows for the test of the same name.
class TestPetSave : public QObject {
    Q_OBJECT

private:
    // Exists only between init() and cleanup(); the helpers below dereference it unchecked, so
    // they can be called from a test but not before init() has run.
    std::unique_ptr<PetPageFixture> m;

    // A started record has no row until its first successful save, so this count tells a record
    // that is only on the page from a stored one.
    qint64 pets() { return ListData::count(m->db(), QStringLiteral("pet")); }
    QString stored(const QString& guid, const char* column) { return m->stored(guid, column); }
    // A new record filled so that it passes the check.
    void newCat(const QString& name = QStringLiteral("Bella")) {
        // Has to come first, because starting a record blanks the fields and would wipe whatever
        // was set before. If an unsaved record is already on the page, this call asks about it, so
        // an answer must be queued.
        m->window.Pet_New();
        m->data().tf_pet_Name->setText(name);
        // The genre goes before the breed: the breed popup has entries only once a genre is
        // chosen, so the reverse order would leave the breed unset and the check would refuse the
        // save.
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Cat"));
        m->data().pm_pet_Breed->SelectValue(QStringLiteral("Siamese"));
        m->data().pm_pet_State->SelectValue(QStringLiteral("Shelter"));
    }
    QString person(const QVariantMap& columns) { return ListData::person(m->db(), columns); }
    // Donor and receiver are 0 or 1: donor = 1 makes the person the animal's former owner,
    // receiver = 1 its adopter. One person can be both through two rows, and nothing here prevents
    // the same link being added twice, which removingTheAdopter() relies on.
    void link(const QString& person, const QString& pet, int donor, int receiver) {
        ListData::insert(m->db(), QStringLiteral("people_x_pet"),
                         {{QStringLiteral("people_GUID"), person},
                          {QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("donor"), donor},
                          {QStringLiteral("receiver"), receiver}});
    }
    // The condition is appended to the SQL as it stands, so it must be a complete, non-empty
    // expression with its values already quoted, such as "receiver = 1".
    qint64 links(const QString& where) {
        return m->db()
            .select(QStringLiteral("SELECT COUNT(*) AS n FROM people_x_pet WHERE ") + where)
            .integer(QStringLiteral("n"));
    }
    // Loads the panel explicitly after the switch, so that the people labels and buttons are read
    // after a load made with the intake tab current. Call it after the record is opened or
    // started, since it shows the people of the record then on the page.
    void showIntake() {
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        m->page().Load_PetPanel();
    }

private Q_SLOTS:
    void init() {
        // The fixture is built before the AppCore values below are set, so nothing done while it
        // is built can replace them.
        m = std::make_unique<PetPageFixture>();
        // Yields numbers made of year, genre and a three-digit counter, for example 2025-Cat-001
        // and then 2025-Cat-002. The saving tests compare against exactly this form.
        AppCore::instance().mNumbering = QStringLiteral("YYYY-GENRE-xxx");
        // A new record takes this as its registry, which aNewRecord() and
        // theFirstSaveNumbersAndInserts() expect to find.
        AppCore::instance().mPetRegister = QStringLiteral("FindeFix");
        // AppCore is shared by all tests in the process and registering() puts a key here; left in
        // place, it would send a later row without a key to the other dialog.
        AppCore::instance().tasso_key.clear();
    }
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    // ---------------------------------------------------------------- new record

    void aNewRecord() {
        // A fully filled animal is shown first so that the later checks for empty fields mean
        // something: on a page that never showed anything they would pass even if Pet_New()
        // cleared nothing.
        const QString shown = m->add(PetFixture::fullAnimal());
        m->open(shown);
        // An entry added since the start comes in as entered, not sorted.
        m->db().execute(QStringLiteral("INSERT INTO valuelist (value, name) VALUES (?, ?)"),
                        {QStringLiteral("Petgenre"), QStringLiteral("Alpaca")});
        const qint64 before = pets();
        m->window.Pet_New();
        const QString first = m->window.mCurrentPetGUID;
        // A GUID is 32 hexadecimal digits in either case, without dashes or braces.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(first)
                    .hasMatch());
        // The window's current GUID and the one the page shows must move together; if the page
        // kept the old one, the next save could go to the animal shown before.
        QCOMPARE(m->page().mShownGUID, first);
        QVERIFY(m->page().mNewPet);
        QCOMPARE(pets(), before);

        SelectablePopupMenu* genre = m->data().pm_pet_Genre;
        // The popup has to be refilled by Pet_New(), as the entry was added after the page had
        // already been in use. Dog first and Alpaca last proves the order of entry: sorted by
        // name, Alpaca would come before Dog.
        QCOMPARE(genre->RowCount(), 8);
        QCOMPARE(genre->List(0), QStringLiteral("Dog"));
        QCOMPARE(genre->List(genre->RowCount() - 1), QStringLiteral("Alpaca"));
        // Walks the page's own field list, so a field added there later is checked too. Only three
        // fields may start with a value: the day of intake, the registry and the unticked
        // cross-breed box. A further default needs its own branch here.
        for (const PetPage::Field& field : m->page().fields()) {
            const QString value = PetPageFixture::shown(field);
            const QString name = field.control->objectName();
            if (name == QLatin1String("dc_pet_IntakeDay"))
                QCOMPARE(value, QStringLiteral("2025-06-30"));
            else if (name == QLatin1String("pm_pet_Registry"))
                QCOMPARE(value, QStringLiteral("FindeFix"));
            else if (name == QLatin1String("cb_pet_Cross"))
                QCOMPARE(value, QStringLiteral("False"));
            else
                QVERIFY2(value.isEmpty(), qPrintable(name + QStringLiteral(": ") + value));
        }
        // The two popups are blank in different ways: this one stands on its first row, the other
        // has no row chosen, which is index -1.
        QCOMPARE(m->data().pm_pet_Recheck->ListIndex(), 0);
        QCOMPARE(m->data().pm_pet_Sex->ListIndex(), -1);
        // Nothing of the animal shown before.
        QVERIFY(m->page().lbl_TitlePet->text().isEmpty());
        QVERIFY(m->intake().lbl_TASSORefID->text().isEmpty());
        QVERIFY(m->intake().lbl_pet_From->text().isEmpty());
        QVERIFY(m->page().DropPic.isNull());
        QVERIFY(m->page().pb_SavePet->isEnabled());
        // A new record counts as changed from the start although its state line still says "new".
        // That is why leaving it untouched brings up the question, as the second Pet_New() below
        // shows.
        QVERIFY(m->window.mChanged);
        QCOMPARE(m->page().lbl_pet_StateText->text(), Strings::kRecord_New());
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        // Diary entries belong to a stored animal, so the button stays off until the first save
        // has made the row; theFirstSaveNumbersAndInserts() checks that it then comes on.
        QVERIFY(!control<SegmentedButton>(m->window, "sg_Diary")->isEnabled());

        // A second new record ("Don't save" the first) gets another GUID.
        m->services().answers = {Services::Alternate};
        m->window.Pet_New();
        QVERIFY(m->window.mCurrentPetGUID != first);
        QCOMPARE(pets(), before);
    }

    // Looking through the tabs of a new record is no edit of it.
    void showingTheTabsOfANewRecord() {
        // The window is really shown, so that the tabs go through the show and layout events they
        // get in use, any of which might set off a change signal.
        m->window.show();
        WAIT_EXPOSED(&m->window);
        m->window.Pet_New();
        // Filling a tab's controls can look like an edit to the page. The events are processed
        // before the state line is read, so that work posted by the tab change counts as well, and
        // the tab's index is printed on failure.
        for (int tab = 0; tab < m->page().tp_Pet->count(); ++tab) {
            m->page().tp_Pet->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            QVERIFY2(m->page().lbl_pet_StateText->text() == Strings::kRecord_New(),
                     qPrintable(QString::number(tab)));
        }
    }

    // Ctrl+N on any tab: the tab stays, and the keys typed next go on to the
    // text field of the tab that had the focus, else to the tab's first text
    // field. They never reach a choice, a date or a control on a hidden tab,
    // not even the choice or the date that had the focus.
    void typingAfterCtrlN_data() {
        // The columns hold object names: typingAfterCtrlN() finds the control to focus by the
        // second and compares the third with the name of each field. A renamed control must be
        // renamed here too.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("focused");   // before Ctrl+N; empty: nothing
        QTest::addColumn<QString>("typedInto"); // empty: no text field

        QTest::newRow("pet data, colour") << int(PetPage::TabData) << "tf_pet_Colour"
                                          << "tf_pet_Colour";
        QTest::newRow("pet data, nothing") << int(PetPage::TabData) << ""
                                           << "tf_pet_Name";
        QTest::newRow("pet data, marks") << int(PetPage::TabData) << "ta_pet_Marks"
                                         << "ta_pet_Marks";
        // From here the two cases differ: a text field that had the focus gets it back, while a
        // popup or date gives way to the first text field of its tab, here the name.
        QTest::newRow("pet data, genre") << int(PetPage::TabData) << "pm_pet_Genre"
                                         << "tf_pet_Name";
        QTest::newRow("pet data, day of birth") << int(PetPage::TabData) << "dc_pet_DOB"
                                                << "tf_pet_Name";
        QTest::newRow("characteristics, behaviour")
            << int(PetPage::TabCharacteristics) << "ta_pet_Behavior"
            << "ta_pet_Behavior";
        QTest::newRow("characteristics, nothing") << int(PetPage::TabCharacteristics) << ""
                                                  << "ta_pet_Characteristics";
        QTest::newRow("intake, transport place")
            << int(PetPage::TabIntake) << "tf_pet_TransportPlace"
            << "tf_pet_TransportPlace";
        QTest::newRow("intake, nothing") << int(PetPage::TabIntake) << ""
                                         << "ta_pet_IntakeReason";
        QTest::newRow("intake, housing") << int(PetPage::TabIntake) << "pm_pet_Housing"
                                         << "ta_pet_IntakeReason";
        QTest::newRow("intake, day of intake") << int(PetPage::TabIntake) << "dc_pet_IntakeDay"
                                               << "ta_pet_IntakeReason";
        QTest::newRow("description, its text")
            << int(PetPage::TabDescription) << "ta_pet_Description"
            << "ta_pet_Description";
        QTest::newRow("description, nothing") << int(PetPage::TabDescription) << ""
                                              << "ta_pet_Description";
        // The tabs from here on offer no text field to type into. With nothing expected, the test
        // demands that all fields keep the values they had right after Ctrl+N.
        QTest::newRow("pictures, the list") << int(PetPage::TabPictures) << "lb_Picture"
                                            << "";
        QTest::newRow("pictures, nothing") << int(PetPage::TabPictures) << ""
                                           << "";
        QTest::newRow("medical, treatments") << int(PetPage::TabMedical) << "lb_Treatment"
                                             << "";
        QTest::newRow("medical, nothing") << int(PetPage::TabMedical) << ""
                                          << "";
        QTest::newRow("people, the list") << int(PetPage::TabPeople) << "lb_pet_People"
                                          << "";
        QTest::newRow("people, nothing") << int(PetPage::TabPeople) << ""
                                         << "";
        QTest::newRow("diary, the list") << int(PetPage::TabDiary) << "lb_Diary"
                                         << "";
        QTest::newRow("diary, nothing") << int(PetPage::TabDiary) << ""
                                        << "";
    }

    void typingAfterCtrlN() {
        QFETCH(int, tab);
        QFETCH(QString, focused);
        QFETCH(QString, typedInto);
        // Needs the window active, not just visible: without that, Qt reports no focus widget and
        // the shortcut would not be delivered as in use.
        QVERIFY(bringToFront(m->window));
        m->open(m->add(PetFixture::fullAnimal()));
        m->page().tp_Pet->setCurrentIndex(tab);
        if (focused.isEmpty()) {
            // Opening the record or changing the tab may have left the focus somewhere, so it is
            // taken away to get the "nothing" rows.
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            QCOMPARE(QApplication::focusWidget(), nullptr);
        } else {
            QWidget* control = m->window.findChild<QWidget*>(focused);
            QVERIFY(control);
            // Given as by a mouse click, since a control may react to the reason for which it gets
            // the focus.
            control->setFocus(Qt::MouseFocusReason);
            // A date hands the focus to a part of itself.
            const QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus == control || control->isAncestorOf(focus));
        }

        // As the hand types: through the window to whatever has the focus.
        QWindow* window = m->window.windowHandle();
        // Sent to the window's handle and not to a widget, so that Qt itself decides between the
        // shortcut and the focused control. Sending it straight to a field would bypass the very
        // routing under test.
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m->page().mNewPet);
        QCOMPARE(m->page().tp_Pet->currentIndex(), tab);
        // Taken after Ctrl+N, because starting the record empties the fields and sets defaults
        // such as the day of intake. Values taken earlier would be those of the opened animal.
        QStringList before;
        for (const PetPage::Field& field : m->page().fields())
            before.append(PetPageFixture::shown(field));
        for (const char key : QByteArrayLiteral("Bello"))
            QTest::keyClick(window, key);

        QCOMPARE(m->page().tp_Pet->currentIndex(), tab);
        const QWidget* focus = QApplication::focusWidget();
        // No focus at all is allowed, as on the tabs without a text field, but a focused control
        // must be on the visible tab.
        QVERIFY(!focus || focus->isVisible());
        // The receiving field must hold exactly "Bello": a lost first letter or text left over
        // from the opened animal fails too. The other fields must equal their value from before
        // the typing, which catches a popup that took a letter as a choice.
        for (size_t i = 0; i < m->page().fields().size(); ++i) {
            const PetPage::Field& field = m->page().fields()[i];
            const QString name = field.control->objectName();
            const QString shown = PetPageFixture::shown(field);
            QVERIFY2(shown == (name == typedInto ? QStringLiteral("Bello") : before.at(int(i))),
                     qPrintable(name + QStringLiteral(": ") + shown));
        }
    }

    // ---------------------------------------------------------------- the check

    void theCheckMarksEachFailingField() {
        // Name, genre and state fail because they are left empty, and the chip number because
        // "1234" is not accepted, so four marks are due from one refused save.
        m->window.Pet_New();
        m->data().tf_pet_Transponder->setText(QStringLiteral("1234"));
        QVERIFY(!m->page().Pet_Save());
        QCOMPARE(m->window.mValidate, 1);
        ErrorProvider* marks = m->window.ErrorProvider1;
        // The casts give the list one element type. Without them the compiler sees pointers to
        // different classes and cannot deduce what the loop runs over.
        for (QWidget* control : {static_cast<QWidget*>(m->data().tf_pet_Name),
                                 static_cast<QWidget*>(m->data().pm_pet_Genre),
                                 static_cast<QWidget*>(m->data().pm_pet_State),
                                 static_cast<QWidget*>(m->data().tf_pet_Transponder)})
            QVERIFY2(!marks->GetMessage(control).isEmpty(), qPrintable(control->objectName()));
        // No mark covers a control beside its field (the separator lines
        // between the boxes are none): the chip number's stands right of the
        // look-up button "?".
        for (QWidget* mark : m->page().findChildren<QWidget*>(QStringLiteral("ErrorMark"))) {
            // Marks of fields that passed may exist but be hidden; their position does not matter.
            if (mark->isHidden())
                continue;
            // Only direct children of the mark's parent are compared, since geometry() is relative
            // to the parent and rectangles from different parents could not be set against each
            // other.
            for (QWidget* other : mark->parentWidget()->findChildren<QWidget*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                // Two marks may touch, and the mark would trivially overlap itself, so both are
                // left out together with hidden controls.
                if (other != mark && !other->isHidden() &&
                    other->objectName() != QLatin1String("ErrorMark") &&
                    !other->objectName().startsWith(QLatin1String("Separator")))
                    QVERIFY2(!mark->geometry().intersects(other->geometry()),
                             qPrintable(other->objectName()));
            }
        }
        // The overlap test alone would also accept a mark to the left of the field, so the side is
        // checked separately.
        const QRect chipMark = marks->Mark(m->data().tf_pet_Transponder)->geometry();
        QVERIFY(chipMark.left() > m->data().pb_pet_Transponder->geometry().right());
        // No genre chosen: the breed popup offers nothing and is not asked for.
        QVERIFY(marks->GetMessage(m->data().pm_pet_Breed).isEmpty());
        // Four failing fields give one message, not four; the marks tell the user which fields are
        // meant.
        QCOMPARE(m->services().messages, QStringList{Strings::kError_NoSave()});
        QCOMPARE(m->services().beeps, 2);
        QCOMPARE(pets(), qint64(0));
        // A refused save must leave the record new and the button on. If the page took it for
        // stored, the next save would try to update a row that does not exist.
        QVERIFY(m->page().mNewPet);
        QVERIFY(m->page().pb_SavePet->isEnabled());

        // A genre with breeds asks for one.
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Cat"));
        // This save fails in any case, as name and state are still empty; what counts is that the
        // breed, unmarked a moment ago, now has a mark as well.
        QVERIFY(!m->page().Pet_Save());
        QVERIFY(!marks->GetMessage(m->data().pm_pet_Breed).isEmpty());
    }

    // ---------------------------------------------------------------- saving

    void theFirstSaveNumbersAndInserts() {
        // Another cat taken in during 2025 is what makes the new one the second, 2025-Cat-002.
        // With no other cat the number is 001, as in aFailedInsertStaysNew().
        m->add({{QStringLiteral("genre"), QStringLiteral("Cat")},
                {QStringLiteral("intake_day"), QStringLiteral("2025-01-05")}});
        newCat();
        const QString guid = m->window.mCurrentPetGUID;
        // Cleared by hand so that finding it set below proves the save itself asked for the animal
        // list to be loaded again.
        m->window.reload_LB_Pet = false;
        QVERIFY(m->page().Pet_Save());
        QCOMPARE(stored(guid, "petID"), QStringLiteral("2025-Cat-002"));
        QCOMPARE(stored(guid, "name"), QStringLiteral("Bella"));
        QCOMPARE(stored(guid, "intake_day"), QStringLiteral("2025-06-30"));
        QCOMPARE(stored(guid, "register"), QStringLiteral("FindeFix"));
        // From here on the page must treat the record as stored; this flag decides whether the
        // next save inserts a row or updates one.
        QVERIFY(!m->page().mNewPet);
        QCOMPARE(m->page().lbl_TitlePet->text(), QStringLiteral("Bella (Cat - Siamese)"));
        QCOMPARE(m->page().lbl_pet_StateText->text(), Strings::kRecord_Saved());
        QVERIFY(!m->page().pb_SavePet->isEnabled());
        QVERIFY(!m->window.mChanged);
        QVERIFY(m->window.reload_LB_Pet);
        // These buttons add things that hang on the animal's row, so they come on with the first
        // save. The first segment is checked separately, because a button can be enabled while its
        // segment is not.
        for (const char* name :
             {"sg_Diary", "sg_Medic", "sg_Picture", "sg_Test", "sg_Treatment", "sg_Vaccination"}) {
            SegmentedButton* button = control<SegmentedButton>(m->window, name);
            QVERIFY2(button->isEnabled() && button->SegmentEnabled(0),
                     qPrintable(button->objectName()));
        }

        // Later saves update the same row and keep its number.
        m->data().tf_pet_Colour->setText(QStringLiteral("seal point"));
        // The count of two is the earlier cat plus Bella: a second insert would give three, and
        // numbering again could change the 002.
        QVERIFY(m->page().Pet_Save());
        QCOMPARE(pets(), qint64(2));
        QCOMPARE(stored(guid, "colour"), QStringLiteral("seal point"));
        QCOMPARE(stored(guid, "petID"), QStringLiteral("2025-Cat-002"));
    }

    // A save right after a load writes back what was stored, choices the
    // popups lack and dates the fields cannot show included.
    void aSaveAfterALoadKeepsTheRow() {
        // The three values are ones a load and save could easily alter: a housing entry the popup
        // does not offer, a date written day first, and a weight with a decimal point. Each must
        // come back character for character.
        QVariantMap columns = PetFixture::fullAnimal();
        columns[QStringLiteral("housing")] = QStringLiteral("Voliere (alt)");
        columns[QStringLiteral("day_of_birth")] = QStringLiteral("12.04.2019");
        columns[QStringLiteral("weight")] = QStringLiteral("12.5");
        const QString guid = m->add(columns);
        QString before;
        // Reads all columns a save writes, each as "column=value", so that a difference in the
        // comparison names the column at fault. The list comes from PetStore, so a new save column
        // is covered without a change here.
        const auto row = [this, &guid] {
            QStringList values;
            for (const QString& column : PetStore::saveColumns())
                values.append(column + QLatin1Char('=') + stored(guid, column.toLatin1()));
            return values;
        };
        const QStringList was = row();
        m->open(guid);
        QVERIFY(m->page().Pet_Save());
        QCOMPARE(row(), was);
        // A date the user sets replaces the kept text.
        m->data().dc_pet_DOB->SetSQLDate(QStringLiteral("2019-04-13"));
        QVERIFY(m->page().Pet_Save());
        QCOMPARE(stored(guid, "day_of_birth"), QStringLiteral("2019-04-13"));
    }

    // A picture dropped before the first save goes in with the row; without
    // one the picture and the other columns the page does not write stay
    // NULL.
    void aPictureOnANewRecord_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("dropped") << true;
        QTest::newRow("none") << false;
    }
    void aPictureOnANewRecord() {
        QFETCH(bool, dropped);
        newCat();
        const QString guid = m->window.mCurrentPetGUID;
        if (dropped) {
            // The drop handler is called directly with image data, which leaves out the drag
            // itself but takes the same path into the page.
            QMimeData drag;
            drag.setImageData(QImage::fromData(PetFixture::photo()));
            m->page().cv_PetPic_DropObject(&drag);
            QCOMPARE(pets(), qint64(0)); // nothing stored before the save
        }
        QVERIFY(m->page().Pet_Save());
        // Asks SQLite for the storage class, since a NULL and an empty text look alike once read
        // as a string. The column name is put into the statement because a name cannot be a bound
        // parameter; the GUID is bound.
        const auto kind = [this, &guid](const char* column) {
            return m->db()
                .select(QStringLiteral("SELECT typeof(%1) AS k FROM pet WHERE GUID = ?")
                            .arg(QString::fromLatin1(column)),
                        {guid})
                .text(QStringLiteral("k"));
        };
        QCOMPARE(kind("picture"), dropped ? QStringLiteral("blob") : QStringLiteral("null"));
        // Decoding the blob proves that an image was stored and not just some bytes; a blob that
        // is no image would decode to an empty size.
        if (dropped)
            QVERIFY(QImage::fromData(m->db()
                                         .select(QStringLiteral("SELECT picture FROM pet WHERE "
                                                                "GUID = ?"),
                                                 {guid})
                                         .blob(0, QStringLiteral("picture")))
                        .size() == QSize(80, 53));
        for (const char* column : {"agentGUID", "tasso_refid", "community", "cost_daily"})
            QCOMPARE(kind(column), QStringLiteral("null"));
        QCOMPARE(kind("ring"), QStringLiteral("text")); // '' never NULL
    }

    // The day of birth typed as a person does (tick it, click into the date,
    // End, ten Backspaces, 04.03.2020, Tab) is saved as typed.
    void aTypedDayOfBirthIsSaved() {
        // Clicks and keys are sent to whatever has the focus, so the window must be active before
        // the first of them.
        m->window.show();
        WAIT_ACTIVE(&m->window);
        newCat();
        const QString guid = m->window.mCurrentPetGUID;
        DateControl* dob = m->data().dc_pet_DOB;
        auto* tick = dob->findChild<QCheckBox*>();
        // An unticked date counts as empty. Ticking it fills in 2025-06-30, the same day a new
        // record gets as its day of intake, and that is the text the keys below have to remove.
        QTest::mouseClick(tick, Qt::LeftButton, {}, tick->rect().center());
        QCOMPARE(dob->Date(), QDate(2025, 6, 30));
        // The date is typed into the line edit inside the QDateEdit, which is reached through the
        // control's children because it has no accessor used here.
        auto* text = dob->findChild<QDateEdit*>()->findChild<QLineEdit*>();
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        // "30.06.2025" has ten characters, so End and ten Backspaces empty the field completely
        // before the new date is typed.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("04.03.2020"));
        // Leaving the field ends the entry. The focus check that follows proves that one Tab
        // leaves the whole date control and does not stop at another part of it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(text->text(), QStringLiteral("04.03.2020"));
        QCOMPARE(QApplication::focusWidget(), m->data().tf_pet_PlaceofBirth);
        QVERIFY(m->page().Pet_Save());
        // Day and month must not change places: 04.03.2020 is the 4th of March and is stored as
        // 2020-03-04; read month first it would become 2020-04-03.
        QCOMPARE(stored(guid, "day_of_birth"), QStringLiteral("2020-03-04"));
        QCOMPARE(m->page().lbl_pet_StateText->text(), Strings::kRecord_Saved());
    }

    void aFailedInsertStaysNew() {
        newCat();
        const QString guid = m->window.mCurrentPetGUID;
        // The tracer sees each statement before its effect, so throwing from it makes just the
        // insert fail, with SQLite's code for a full disk. Other statements, such as those that
        // work out the number, still run.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO pet")))
                throw DatabaseError(13, QStringLiteral("disk full"));
        });
        QVERIFY(!m->page().Pet_Save());
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error inserting into pet: disk full")});
        // The fixed line stays; the user learns the cause beside it.
        QCOMPARE(m->services().explanations, QStringList{Strings::kError_DatabaseDiskFull()});
        // After the failure the page must be as before the save: still new, still changed and with
        // the button on, so that nothing typed is lost.
        QVERIFY(m->page().mNewPet);
        QVERIFY(m->window.mChanged);
        QVERIFY(m->page().pb_SavePet->isEnabled());
        QCOMPARE(pets(), qint64(0));
        // The tracer is static and not part of the fixture, so it has to be taken out, or this
        // retry would fail as well.
        Database::setTracer({});
        QVERIFY(m->page().Pet_Save()); // the next save tries again
        // The failed attempt used up no number: the retry still gets 001.
        QCOMPARE(stored(guid, "petID"), QStringLiteral("2025-Cat-001"));
    }

    void aVanishedRowIsAnError() {
        const QString guid = m->add(PetFixture::fullAnimal());
        m->open(guid);
        // The row is removed behind the page's back, so the update that follows matches nothing.
        // SQL does not count that as an error, which is why the save has to notice it.
        m->db().execute(QStringLiteral("DELETE FROM pet WHERE GUID = ?"), {guid});
        m->data().tf_pet_Colour->setText(QStringLiteral("brown"));
        QVERIFY(!m->page().Pet_Save());
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error updating pet: ") + Strings::kError_RowGone()});
        // The edit stays unsaved, and the count of zero shows that the save did not quietly insert
        // the animal again.
        QVERIFY(m->unsaved());
        QCOMPARE(pets(), qint64(0));
    }

    // ---------------------------------------------------------------- leaving

    void leavingWithTheQuestion_data() {
        // Four ways of leaving, each with a state line saying "new" or "unsaved" and with three
        // outcomes, give 24 rows. "Don't save" is paired only with a valid record, since the check
        // plays no part when the entries are dropped.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("edited"); // the state line says "unsaved"
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("valid");
        for (const char* way : {"cancel", "list", "new", "open"}) {
            for (bool edited : {false, true}) {
                const char* line = edited ? "edited" : "new";
                QTest::addRow("%s, %s, saved", way, line)
                    << QString::fromLatin1(way) << edited << int(Services::Action) << true;
                QTest::addRow("%s, %s, save refused", way, line)
                    << QString::fromLatin1(way) << edited << int(Services::Action) << false;
                QTest::addRow("%s, %s, don't save", way, line)
                    << QString::fromLatin1(way) << edited << int(Services::Alternate) << true;
            }
        }
    }

    // A new record asks once before it is left (Cancel itself asks only
    // when the state line says "unsaved"); a save that succeeds or "Don't
    // save" lets the way go on, a failed save keeps the record, its edits
    // and its marks on the page.
    void leavingWithTheQuestion() {
        QFETCH(QString, way);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, valid);
        // This stored animal is the target of the "open" way and the one row always present: the
        // count is 2 after a save and stays 1 otherwise.
        const QString other = m->add(QStringLiteral("Zorro"));
        // "Bella" passes the check and "Bo" does not, which makes the name the one field that
        // decides whether the save is refused.
        newCat(valid ? QStringLiteral("Bella") : QStringLiteral("Bo"));
        // Filling the fields has already turned the state line to "unsaved", so for the other rows
        // its text is set back by hand. The window's changed flag stays set, and it is what still
        // brings up the question.
        if (!edited) // as right after the start
            m->page().lbl_pet_StateText->setText(Strings::kRecord_New());
        else
            QCOMPARE(m->page().lbl_pet_StateText->text(), Strings::kRecord_Unsaved());
        const QString guid = m->window.mCurrentPetGUID;
        // Emptied just before the action, so that the count below covers only the question asked
        // on leaving.
        m->services().alerts.clear();
        m->services().answers = {answer};
        if (way == QLatin1String("cancel"))
            m->page().pb_CancelPet->click();
        else if (way == QLatin1String("list"))
            m->window.DoPanel_PetList();
        else if (way == QLatin1String("new"))
            m->window.Pet_New();
        else
            m->open(other);

        // Exactly one question in all rows. Cancel and the change to the list can both ask, so
        // this catches a user being asked twice for one click.
        QCOMPARE(m->services().alerts.size(), 1);
        QCOMPARE(m->services().alerts.first().text, Strings::kUnsaved_Warning());
        // Saving "Bella" gives saved and goesOn; trying to save "Bo" gives neither; "Don't save"
        // gives goesOn without saved.
        const bool saved = answer == Services::Action && valid;
        const bool goesOn = answer == Services::Alternate || saved;
        QCOMPARE(pets(), saved ? qint64(2) : qint64(1));
        // With the save refused, none of the four ways may have moved on: same page, same GUID,
        // the name still "Bo" and marked.
        if (!goesOn) {
            QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
            QCOMPARE(m->page().mShownGUID, guid);
            QVERIFY(m->page().mNewPet);
            QVERIFY(m->window.mChanged);
            QVERIFY(m->page().pb_SavePet->isEnabled());
            QCOMPARE(m->data().tf_pet_Name->text(), QStringLiteral("Bo"));
            QVERIFY(!m->window.ErrorProvider1->GetMessage(m->data().tf_pet_Name).isEmpty());
            return;
        }
        // A new record started in its place counts as changed from its
        // start.
        QCOMPARE(m->window.mChanged, way == QLatin1String("new"));
        if (way == QLatin1String("cancel") || way == QLatin1String("list")) {
            // Both ways end on the list, whichever of the two asked the question.
            QCOMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
        } else if (way == QLatin1String("new")) {
            QVERIFY(m->page().mNewPet);
            QVERIFY(m->window.mCurrentPetGUID != guid);
        } else {
            // The other animal must really be loaded, not only selected: its name is on the page
            // and the record no longer counts as new.
            QCOMPARE(m->page().mShownGUID, other);
            QCOMPARE(m->data().tf_pet_Name->text(), QStringLiteral("Zorro"));
            QVERIFY(!m->page().mNewPet);
        }
    }

    // Cancel after a load or a save goes to the list without a word.
    void cancelWithoutEdits() {
        // No answer is queued in this test, as no question is expected either after a load or
        // after a save; the empty alert list at the end covers both.
        m->open(m->add(PetFixture::fullAnimal()));
        m->page().pb_CancelPet->click();
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
        newCat();
        QVERIFY(m->page().Pet_Save());
        m->page().pb_CancelPet->click();
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePetList));
        QVERIFY(m->services().alerts.isEmpty());
        QCOMPARE(m->services().beeps, 0);
    }

    // A record started and given up for a stored one leaves no row.
    void aStartedRecordLeftForAStoredOne() {
        const QString stored = m->add(QStringLiteral("Zorro"));
        newCat();
        // The started record passes the check and could be saved, so only the answer "Don't save"
        // keeps it out of the database. The count of one is Zorro alone.
        m->services().answers = {Services::Alternate};
        m->open(stored);
        QCOMPARE(m->data().tf_pet_Name->text(), QStringLiteral("Zorro"));
        QVERIFY(!m->page().mNewPet);
        QCOMPARE(pets(), qint64(1));
    }

    // Pets > New pet (Ctrl+N) and File > Save (Ctrl+S) through the menu bar.
    void theMenuBarsCommands() {
        m->window.show();
        WAIT_EXPOSED(&m->window);
        m->window.activateWindow();
        MainMenuBar& bar = MainMenuBar::instance();
        // The items' states are worked out when this is called, so it is repeated after each step
        // that should change them; without the call the checks would read the state from before.
        bar.EnableMenuItems();
        QAction* create = bar.item(QStringLiteral("PetNew"));
        // Checked before the trigger because a disabled QAction ignores trigger(), and the failure
        // would then show only later and less clearly.
        QVERIFY(create->isEnabled());
        QCOMPARE(create->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        create->trigger();
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePet));
        QVERIFY(m->page().mNewPet);
        const QString guid = m->window.mCurrentPetGUID;
        // Filled in here and not through newCat(), which would start another record itself and so
        // hide whether the menu command had done it.
        m->data().tf_pet_Name->setText(QStringLiteral("Bella"));
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Cat"));
        m->data().pm_pet_Breed->SelectValue(QStringLiteral("Siamese"));
        m->data().pm_pet_State->SelectValue(QStringLiteral("Shelter"));
        bar.EnableMenuItems();
        QAction* save = bar.item(QStringLiteral("FileSave"));
        QVERIFY(save->isEnabled());
        save->trigger();
        QCOMPARE(stored(guid, "name"), QStringLiteral("Bella"));
        bar.EnableMenuItems();
        // With nothing left to save the command goes off again, in step with the page's own
        // button.
        QVERIFY(!save->isEnabled());

        // The animal list's New segment starts one too.
        m->window.DoPanel_PetList();
        QVERIFY(m->window.petList()->sg_Pet->SegmentEnabled(0));
    }

    // Ctrl+S with a record dialog that carries the menu bar, or with the
    // About window, in front saves nothing: not the animal page behind it
    // (its edit stays unsaved) and not the dialog. Save is not offered
    // there; back in front, the main window saves its page.
    void saveOnlyWithTheMainWindowInFront_data() {
        QTest::addColumn<bool>("treatment"); // else the About window
        QTest::newRow("a treatment dialog in front") << true;
        QTest::newRow("the About window in front") << false;
    }
    void saveOnlyWithTheMainWindowInFront() {
        QFETCH(bool, treatment);
        const QString guid = m->add(PetFixture::fullAnimal());
        m->open(guid);
        const QString name = stored(guid, "name");
        QVERIFY(bringToFront(m->window));
        // An edit waiting on the page behind is needed: without it, a save that wrongly got
        // through would leave no trace in the row.
        m->data().tf_pet_Name->setText(QStringLiteral("Renamed"));
        QVERIFY(m->unsaved());

        // Owns the treatment dialog until the end of the test and stays null in the other row, so
        // it may be used only where treatment is true.
        std::unique_ptr<TreatmentWindow> dialog;
        QWidget* front = nullptr;
        if (treatment) {
            dialog =
                std::make_unique<TreatmentWindow>(*app(), Services::get(), DialogFactory::get());
            dialog->NewTreatment(guid);
            front = dialog.get();
        } else {
            // The About window is a shared one that this test does not hold; it is removed further
            // down by deleting whatever instance exists.
            front = AboutWindow::shared(Services::installed(), *app());
        }
        QVERIFY(bringToFront(*front));
        // The dialog's focused control gets the key if there is one, otherwise the window itself.
        QWidget* typing = QApplication::focusWidget() ? QApplication::focusWidget() : front;
        // Counts how often the menu action is really chosen, which tells a shortcut that was never
        // offered from one that ran and found nothing to do.
        QSignalSpy saveChosen(MainMenuBar::instance().item(QStringLiteral("FileSave")),
                              &QAction::triggered);

        QTest::keyClick(typing, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saveChosen.count(), 0);    // not offered
        // Calling the command directly goes round the disabled menu item. It reports true and yet
        // must save nothing, so the command itself has to look at which window is in front.
        QVERIFY(app()->_FileSave_Action()); // the command itself, run anyway
        QCOMPARE(stored(guid, "name"), name);
        QVERIFY(m->unsaved());
        QCOMPARE(m->data().tf_pet_Name->text(), QStringLiteral("Renamed"));
        // The dialog's own record must not have been stored either.
        QCOMPARE(ListData::count(m->db(), QStringLiteral("treatment")), qint64(0));

        if (treatment)
            dialog->pb_Cancel_Action();
        else
            delete AboutWindow::existing();
        // The main window has to be active again before the key is sent, since that is the
        // condition that makes Save available.
        QVERIFY(bringToFront(m->window));
        QTest::keyClick(m->data().tf_pet_Name, Qt::Key_S, Qt::ControlModifier);
        // The total is one because the first Ctrl+S did not count; this also proves that the spy
        // was watching the right action.
        QCOMPARE(saveChosen.count(), 1);
        QCOMPARE(stored(guid, "name"), QStringLiteral("Renamed"));
        QVERIFY(!m->page().pb_SavePet->isEnabled());
    }

    // ---------------------------------------------------------------- people

    void thePeopleBlocks() {
        const QString pet = m->add(PetFixture::fullAnimal());
        // The two people leave out different parts, one the title and street and the other the
        // salutation, to show how the address block treats gaps.
        const QString owner = person({{QStringLiteral("salutation"), QStringLiteral("Mrs")},
                                      {QStringLiteral("title"), QString()},
                                      {QStringLiteral("firstname"), QStringLiteral("Ada")},
                                      {QStringLiteral("lastname"), QStringLiteral("Adler")},
                                      {QStringLiteral("street"), QString()},
                                      {QStringLiteral("zip"), QStringLiteral("30159")},
                                      {QStringLiteral("city"), QStringLiteral("Hannover")}});
        const QString agent = person({{QStringLiteral("salutation"), QString()},
                                      {QStringLiteral("title"), QStringLiteral("Dr.")},
                                      {QStringLiteral("firstname"), QStringLiteral("Bo")},
                                      {QStringLiteral("lastname"), QStringLiteral("Berg")},
                                      {QStringLiteral("street"), QStringLiteral("Weg 1")},
                                      {QStringLiteral("zip"), QStringLiteral("20095")},
                                      {QStringLiteral("city"), QStringLiteral("Hamburg")}});
        link(owner, pet, 1, 0);
        // Points to a person who does not exist, so that the adopter's block is built from a link
        // without a person row.
        link(QStringLiteral("GONE0000000000000000000000000000"), pet, 0, 1);
        // The agent is a column of the animal's row, unlike former owner and adopter, who are
        // linked through people_x_pet.
        m->db().execute(QStringLiteral("UPDATE pet SET agentGUID = ? WHERE GUID = ?"),
                        {agent, pet});
        m->open(pet);
        showIntake();
        // The block has four lines: salutation and title, first and last name, street, zip and
        // city. Parts are joined whether filled or not, so "Mrs" without a title keeps its
        // trailing blank and the missing street leaves an empty line.
        QCOMPARE(m->intake().lbl_pet_From->text(),
                 QStringLiteral("Mrs \nAda Adler\n\n30159 Hannover"));
        QCOMPARE(m->intake().lbl_Agent->text(),
                 QStringLiteral(" Dr.\nBo Berg\nWeg 1\n20095 Hamburg"));
        // A link whose person is gone: an empty block with its "x".
        QCOMPARE(m->intake().lbl_Pet_To->text(), QStringLiteral(" \n \n\n "));
        // The "x" must be offered even for a missing person, or the dead link could not be removed
        // from here; the find button stays hidden while a link exists.
        QVERIFY(m->intake().pb_AdopterX->isVisibleTo(&m->window));
        QVERIFY(!m->intake().pb_AdopterFind->isVisibleTo(&m->window));
        QCOMPARE(m->page().mCurrentOwnerGUID, owner);

        // A new record shows nobody.
        m->window.Pet_New();
        // The panel is loaded again for the new record, so the empty labels show that the load
        // finds nobody and not merely that Pet_New() cleared the text.
        showIntake();
        QVERIFY(m->intake().lbl_pet_From->text().isEmpty());
        QVERIFY(m->intake().lbl_Pet_To->text().isEmpty());
        QVERIFY(m->intake().pb_AdopterFind->isVisibleTo(&m->window));
    }

    void removingTheAdopter_data() {
        // adopterLinks is the number of adopter links to this animal at the moment of the click; 0
        // means that the link was shown but deleted before the click.
        QTest::addColumn<bool>("alsoFormerOwner");
        QTest::addColumn<int>("adopterLinks");
        QTest::newRow("one link") << false << 1;
        QTest::newRow("two adopter links") << false << 2;
        QTest::newRow("also the former owner") << true << 1;
        QTest::newRow("the link gone meanwhile") << false << 0;
    }
    void removingTheAdopter() {
        QFETCH(bool, alsoFormerOwner);
        QFETCH(int, adopterLinks);
        const QString pet = m->add(PetFixture::fullAnimal());
        const QString other = m->add(QStringLiteral("Zorro"));
        const QString adopter = person({{QStringLiteral("lastname"), QStringLiteral("Adler")}});
        link(adopter, pet, 0, 1);
        // The same person also adopted another animal. This link must survive, which shows that
        // the removal is limited to the animal on the page.
        link(adopter, other, 0, 1);
        if (alsoFormerOwner)
            link(adopter, pet, 1, 0);
        // One link already exists, so the loop starts at 1: a value of 2 adds one more, while 1
        // and 0 add none.
        for (int i = 1; i < adopterLinks; ++i)
            link(adopter, pet, 0, 1);
        m->open(pet);
        showIntake();
        QCOMPARE(m->page().mCurrentAdopterGUID, adopter);
        // Deleted only after the page has loaded, so the page still shows an adopter whose link is
        // no longer there.
        if (adopterLinks == 0)
            m->db().execute(QStringLiteral("DELETE FROM people_x_pet WHERE pet_GUID = ? AND "
                                           "receiver = 1"),
                            {pet});
        m->intake().pb_AdopterX->click();
        if (adopterLinks == 0) {
            QCOMPARE(m->services().messages,
                     QStringList{QStringLiteral("Error deleting people_x_pet: ") +
                                 Strings::kError_RowGone()});
            // On failure the page keeps showing the adopter, in line with its error message, and
            // the "x" stays for another try.
            QCOMPARE(m->page().mCurrentAdopterGUID, adopter);
            QVERIFY(m->intake().pb_AdopterX->isVisibleTo(&m->window));
            return;
        }
        QVERIFY(m->services().messages.isEmpty());
        QVERIFY(m->page().mCurrentAdopterGUID.isEmpty());
        QVERIFY(m->intake().lbl_Pet_To->text().isEmpty());
        QVERIFY(m->intake().pb_AdopterFind->isVisibleTo(&m->window));
        QVERIFY(!m->intake().pb_AdopterX->isVisibleTo(&m->window));
        QVERIFY(!m->intake().pb_AdopterForward->isVisibleTo(&m->window));
        // Zero also for the row with two links: one click removes all adopter links of this person
        // to the animal, otherwise the adopter would be back at the next load.
        QCOMPARE(links(QStringLiteral("receiver = 1 AND pet_GUID = '%1'").arg(pet)), qint64(0));
        QCOMPARE(links(QStringLiteral("receiver = 1")), qint64(1)); // the other animal's
        // The person's link as former owner is a separate row and has to stay.
        QCOMPARE(links(QStringLiteral("donor = 1")), qint64(alsoFormerOwner ? 1 : 0));
        // The link is deleted at once and is not part of what Save writes, so the page must not
        // turn to "unsaved".
        QVERIFY(m->asLoaded()); // no edit of the record
    }

    // The go-to button opens the new owner on the person page, found by the
    // side-bar item itself, also with a section collapsed.
    void goingToTheAdopter() {
        const QString pet = m->add(PetFixture::fullAnimal());
        const QString adopter = person({{QStringLiteral("lastname"), QStringLiteral("Adler")}});
        link(adopter, pet, 0, 1);
        m->open(pet);
        showIntake();
        // Rows below the animal section move up when it is collapsed.
        m->window.NavigationList->CollapseSection(Strings::kNav_Animal());
        // An edit is made so that leaving the page has something to ask about; the queued answer
        // saves it, and the stored colour proves the save came before the move.
        m->data().tf_pet_Colour->setText(QStringLiteral("brown"));
        m->services().answers = {Services::Action};
        m->intake().pb_AdopterForward->click();
        QCOMPARE(m->services().alerts.size(), 1);
        QCOMPARE(stored(pet, "colour"), QStringLiteral("brown"));
        // Both are checked because the person could be selected without the page being changed, or
        // the wrong page opened for the right person.
        QCOMPARE(m->window.mCurrentPeopleGUID, adopter);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePeople));
    }

    // ---------------------------------------------------------------- Register

    void registering_data() {
        // The key decides which dialog is asked for; stored decides whether the page starts with
        // an existing row or has to make one first.
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("stored");
        QTest::newRow("without a key") << false << true;
        QTest::newRow("with a key") << true << true;
        QTest::newRow("new record, without a key") << false << false;
        QTest::newRow("new record, with a key") << true << false;
    }
    void registering() {
        QFETCH(bool, key);
        QFETCH(bool, stored);
        if (key)
            AppCore::instance().tasso_key = QStringLiteral("KEY");
        QString guid;
        if (stored) {
            guid = m->add(PetFixture::fullAnimal());
            m->open(guid);
        } else {
            newCat();
            guid = m->window.mCurrentPetGUID;
        }
        showIntake();
        QVERIFY(m->intake().pb_Register->isEnabled());
        // Chosen on the page without saving, so that the argument below can come only from the
        // popup and not from the stored row.
        m->intake().pm_pet_Registry->SelectValue(QStringLiteral("PetBase"));
        m->intake().pb_Register->click();
        // A new record is saved first, so that the windows find its row.
        QCOMPARE(pets(), qint64(1));
        QVERIFY(!m->page().mNewPet);
        QCOMPARE(m->dialogs().calls.size(), 1);
        // The fixture's dialogs only record the call and its arguments; no window opens, so the
        // test plays the dialog's part itself further down.
        const RecordingDialogs::Call call = m->dialogs().calls.first();
        if (!key) {
            QCOMPARE(call.method, QStringLiteral("registerPet"));
            QCOMPARE(call.arguments, (QStringList{guid, QStringLiteral("PetBase")}));
            return;
        }
        // With a key the call carries the GUID and a value that only the stored sample animal has;
        // a new cat has none, so an empty text is passed.
        QCOMPARE(call.method, QStringLiteral("tassoPet"));
        QCOMPARE(call.arguments,
                 (QStringList{QString(), guid, stored ? QStringLiteral("A-778812") : QString()}));
        // What the dialog stores comes back onto the page, so that the next
        // save keeps it.
        m->db().execute(QStringLiteral("UPDATE pet SET register = 'TASSO', day_of_registration = "
                                       "'2025-06-30', tasso_refid = 'T-1' WHERE GUID = ?"),
                        {guid});
        // Reports the dialog's write to the page, which must then take over the changed columns
        // from the row.
        m->dialogs().registrationStored(guid);
        QCOMPARE(m->intake().pm_pet_Registry->Text(), QStringLiteral("TASSO"));
        QCOMPARE(m->intake().dc_pet_DOR->SQLDate(), QStringLiteral("2025-06-30"));
        QCOMPARE(m->page().mCurrentRefID, QStringLiteral("T-1"));
        QVERIFY(m->intake().lbl_TASSORefID->text().endsWith(QStringLiteral("T-1")));
        // This save is the real proof: had the page kept the old choice, it would write PetBase
        // over TASSO.
        QVERIFY(m->page().Pet_Save());
        // Needs this-> because the test's own bool named stored hides the helper of that name.
        QCOMPARE(this->stored(guid, "register"), QStringLiteral("TASSO"));
        QCOMPARE(this->stored(guid, "tasso_refid"), QStringLiteral("T-1"));
    }

    // ---------------------------------------------------------------- chip check

    void theChipCheckSaysWhatCameBack_data() {
        // Empty leaves the check without settings, "server" lets the local server answer with
        // body, and "closed" names a port on which nothing listens.
        QTest::addColumn<QString>("setup"); // "", "server", "closed"
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::newRow("not set up")
            << QString() << QByteArray() << Strings::kPet_TransponderCheckNotSetUp() << 1;
        QTest::newRow("yes") << "server" << QByteArray("Yes") << Strings::kPet_TransponderCheckYes()
                             << 0;
        QTest::newRow("no") << "server" << QByteArray("No") << Strings::kPet_TransponderCheckNo()
                            << 0;
        // A definite "Invalid" and an unknown text lead to different messages, but both beep,
        // unlike the two plain answers Yes and No.
        QTest::newRow("invalid") << "server" << QByteArray("Invalid")
                                 << Strings::kPet_TransponderCheckError() << 1;
        QTest::newRow("nonsense") << "server" << QByteArray("<html/>")
                                  << Strings::kPet_TransponderCheckProblem() << 1;
        QTest::newRow("nothing listens")
            << "closed" << QByteArray() << Strings::kPet_TransponderCheckProblem() << 1;
    }
    void theChipCheckSaysWhatCameBack() {
        QFETCH(QString, setup);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        TestCertificates certificates;
        // The certificates come first, as the server needs them to start and the window's check
        // needs their authority to accept it.
        QVERIFY2(certificates.make(), qPrintable(certificates.error()));
        LoopbackHttps server(certificates);
        QVERIFY(server.start());
        server.routes[TransponderCheck::kPath.toLatin1()] = {"text/plain", body, 200};
        // Read before the server is closed, so that the settings still name the port it had; a
        // connection to it is then refused.
        quint16 port = server.serverPort();
        if (setup == QLatin1String("closed"))
            server.close();
        // Truncated in all rows, so "not set up" means an empty file and not whatever settings
        // were there before.
        QFile settings(m->base.home.settingsFile());
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (!setup.isEmpty())
            settings.write("TransponderCheckHost=127.0.0.1:" + QByteArray::number(port) +
                           "\nTransponderCheckRef=shelter\n");
        // Closing writes out the buffered text; a reload before that could read an empty or
        // partial file.
        settings.close();
        InstallSettings::reload();
        // The test's own authority is unknown to the system, so without this the connection would
        // be refused and the rows with an answer would all end in the "problem" message.
        m->window.TASSOCheck->setExtraAuthorities({certificates.authority()});
        // An answer is waited for as long as the suite's time leaves.
        m->window.TASSOCheck->Timeout = Patience::waitTime();

        m->open(m->add(PetFixture::fullAnimal()));
        // The click returns only after the check is over, which is why the message can be compared
        // at once without waiting for a signal.
        m->data().pb_pet_Transponder->click();
        QCOMPARE(m->services().messages, QStringList{message});
        QCOMPARE(m->services().beeps, beeps);
        // Exactly one request when the server is used, so the check neither repeats itself nor
        // reports an answer without having asked.
        QCOMPARE(server.requests.size(), setup == QLatin1String("server") ? 1 : 0);
        // A look-up changes nothing in the record, and the wait cursor must be gone again after
        // failures as well as after answers.
        QVERIFY(m->asLoaded());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The loaded settings outlive the fixture, so the file is removed and the settings are
        // read again; otherwise later tests would still point to this server.
        settings.remove();
        InstallSettings::reload();
    }
};

// The application object must exist before any widget is made, so it comes before the test.
// qExec() returns the number of failures, which makes the exit code zero only when all tests
// passed.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestPetSave test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pet_save.moc"
