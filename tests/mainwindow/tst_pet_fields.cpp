// The animal record's field handlers: an edit of any of the 46 fields puts
// the page into its unsaved state and clears that field's own mark (five
// fields have one), a change made while the field is disabled touches
// nothing; the genre loads its breeds; the web address and its button; the
// chip-number field's typing rule.

#include "PetPageFixture.h"

#include "controls/PictureButton.h"
#include "db/BreedStore.h"

using K = PetPage::FieldKind;

namespace {

// An edit of the field's value, as the user could make it.
void edit(const PetPage::Field& field) {
    // The kind tells which class the control pointer really has, and the casts below rely on it
    // unchecked. There is no default branch: a kind missing here would leave its field unedited,
    // and the tests that expect an unsaved record would fail.
    switch (field.kind) {
    case K::TextField: {
        auto* text = static_cast<QLineEdit*>(field.control);
        // Appending makes the text differ from what is shown, whatever that is. setText sends
        // textChanged but not textEdited, so the handlers have to listen to the former.
        text->setText(text->text() + QStringLiteral("1"));
        break;
    }
    case K::TextArea: {
        auto* text = static_cast<TextArea*>(field.control);
        text->SetText(text->Text() + QStringLiteral("x"));
        break;
    }
    case K::Popup: {
        // Another row than the one shown, never a separator.
        auto* popup = static_cast<SelectablePopupMenu*>(field.control);
        // Takes the first usable row. With row 0 shown that is row 1, and a second call goes back
        // to row 0 if neither is a separator. With nothing chosen (-1) row 0 will do.
        for (int row = 0; row < popup->RowCount(); ++row) {
            if (row != popup->ListIndex() && !popup->isSeparator(row)) {
                popup->setListIndex(row);
                return;
            }
        }
        // QFAIL records the failure and returns from this helper only; the calling test goes on.
        QFAIL(qPrintable(field.control->objectName() + QStringLiteral(": no other row")));
        break;
    }
    case K::Date: {
        auto* date = static_cast<DateControl*>(field.control);
        // A ticked date moves on by one day; an unticked one gets a fixed date, so both cases end
        // in a change.
        date->SetDate(date->Checked() ? date->Date().addDays(1) : QDate(2024, 1, 2));
        break;
    }
    case K::Check: {
        auto* box = static_cast<QCheckBox*>(field.control);
        box->setChecked(!box->isChecked());
        break;
    }
    }
}

} // namespace

// Runs every test on a freshly built page with a full animal loaded. The tests over all fields
// take their rows from the page's own field table, so a field added there is tested without a
// change here.
class TestPetFields : public QObject {
    Q_OBJECT

private:
    // Set between init() and cleanup() only; it is null while the _data functions run.
    std::unique_ptr<PetPageFixture> m;

    // Marks on the five checked fields, as a failed save leaves them.
    QList<QWidget*> markTheCheckedFields() {
        // Each message is the control's object name, so a mark that still stands has a non-empty
        // text. The tests use that to tell a cleared mark from a kept one.
        QList<QWidget*> marked;
        for (const PetPage::Field& field : m->page().fields()) {
            if (field.clearsMark) {
                m->window.ErrorProvider1->ShowError(field.control, field.control->objectName());
                marked.append(field.control);
            }
        }
        return marked;
    }

    // Returns a reference into the list that fields() gives, so that list has to outlive the call.
    // The loop compares object names, which therefore have to be unique among the fields.
    const PetPage::Field& fieldNamed(const QString& name) {
        for (const PetPage::Field& field : m->page().fields())
            if (field.control->objectName() == name)
                return field;
        // QFAIL can't be used here, as it returns without a value and this function has to return
        // a reference. qFatal ends the whole run instead.
        qFatal("no field %s", qPrintable(name));
    }

    // Qt Test calls a _data function before init(), when there is no m yet, hence the separate
    // fixture. The rows are labelled with the column but carry the object name as a copied string,
    // which stays valid after this fixture is gone.
    void fieldsData() {
        QTest::addColumn<QString>("name");
        // The names of the fields, read from a page of their own.
        PetPageFixture fixture;
        for (const PetPage::Field& field : fixture.page().fields())
            QTest::newRow(field.column) << field.control->objectName();
        app()->ReleaseDataFolder();
    }

private Q_SLOTS:
    void init() {
        // The check at the end fixes the starting point: a record that counted as unsaved right
        // after loading would make the later checks meaningless. If it fails, Qt Test does not run
        // the test function.
        m = std::make_unique<PetPageFixture>();
        m->open(m->add(PetFixture::fullAnimal()));
        QVERIFY(m->asLoaded());
    }
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void everyEditMarksTheRecordUnsaved_data() { fieldsData(); }

    void everyEditMarksTheRecordUnsaved() {
        QFETCH(QString, name);
        const PetPage::Field& field = fieldNamed(name);
        // The marks are set before the edit so that there is something to clear. When the edited
        // field is one of the marked ones, exactly its message has to be empty afterwards; for any
        // other field no control matches and all the marks have to stay.
        const QList<QWidget*> marked = markTheCheckedFields();
        edit(field);
        QVERIFY(m->unsaved());
        // Its own mark goes, the others stay.
        for (QWidget* control : marked)
            QCOMPARE(m->window.ErrorProvider1->GetMessage(control).isEmpty(),
                     control == field.control);
        // A further edit changes nothing more.
        edit(field);
        QVERIFY(m->unsaved());
    }

    void changesWhileDisabledTouchNothing_data() { fieldsData(); }

    void changesWhileDisabledTouchNothing() {
        QFETCH(QString, name);
        const PetPage::Field& field = fieldNamed(name);
        const QList<QWidget*> marked = markTheCheckedFields();
        // A disabled control still takes new values from code and sends its signals, so the
        // handler itself has to look at the enabled state. Enabling the control again must not
        // count as an edit either, which the check after it covers.
        field.control->setEnabled(false);
        edit(field);
        field.control->setEnabled(true);
        QVERIFY(m->asLoaded());
        for (QWidget* control : marked)
            QVERIFY(!m->window.ErrorProvider1->GetMessage(control).isEmpty());
    }

    // Ticking a date off is an edit as well.
    void untickingADateIsAnEdit() {
        // The loaded animal has to have a date of birth, or unticking would change nothing.
        QVERIFY(m->data().dc_pet_DOB->Checked());
        m->data().dc_pet_DOB->SetChecked(false);
        QVERIFY(m->unsaved());
    }

    // Typing a character and taking it back leaves the record unsaved.
    void anEditTakenBackIsStillAnEdit() {
        // The unsaved state is set by the first change and is not worked out by comparing the text
        // with the stored one. A comparison would call the record unchanged after the second line.
        m->data().tf_pet_Colour->setText(QStringLiteral("tricolourx"));
        m->data().tf_pet_Colour->setText(QStringLiteral("tricolour"));
        QVERIFY(m->unsaved());
    }

    // ---------------------------------------------------------------- genre

    void aGenreChangeLoadsItsBreeds_data() {
        QTest::addColumn<QString>("genre");
        // False stands for the page filling the field in by itself: the breeds are loaded all the
        // same, but the record stays as loaded and the genre keeps its mark.
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Cat, by the user") << "Cat" << true;
        QTest::newRow("Bird, without breeds") << "Bird" << true;
        QTest::newRow("Cat, while filled in") << "Cat" << false;
    }

    void aGenreChangeLoadsItsBreeds() {
        QFETCH(QString, genre);
        QFETCH(bool, enabled);
        SelectablePopupMenu* genres = m->data().pm_pet_Genre;
        SelectablePopupMenu* breeds = m->data().pm_pet_Breed;
        // Starts from a chosen breed, so that the -1 below shows that the choice was dropped and
        // not that there never was one.
        QCOMPARE(breeds->Text(), QStringLiteral("Beagle"));
        m->window.ErrorProvider1->ShowError(breeds, QStringLiteral("breed"));
        m->window.ErrorProvider1->ShowError(genres, QStringLiteral("genre"));
        genres->setEnabled(enabled);
        genres->SelectValue(genre);
        genres->setEnabled(true);

        QStringList rows;
        for (int row = 0; row < breeds->RowCount(); ++row)
            rows.append(breeds->List(row));
        // Compares content and order with the store. For "Bird" both lists are empty, which shows
        // that the dog breeds were removed too.
        QCOMPARE(rows, BreedStore(m->db()).breeds(genre));
        QCOMPARE(breeds->ListIndex(), -1);
        QCOMPARE(m->unsaved(), enabled);
        QCOMPARE(m->window.ErrorProvider1->GetMessage(genres).isEmpty(), enabled);
        // Reloading the breeds is not an edit of the breed field by the user, so its mark stays in
        // every row.
        QCOMPARE(m->window.ErrorProvider1->GetMessage(breeds), QStringLiteral("breed"));

        // Back to the dog: its breeds again, the earlier breed not chosen.
        genres->SelectValue(QStringLiteral("Dog"));
        // The count shows that the list really was filled again; after an empty list the -1 below
        // would prove nothing.
        QVERIFY(breeds->RowCount() > 100);
        QCOMPARE(breeds->ListIndex(), -1);
    }

    // ---------------------------------------------------------------- web address

    void theWebAddressOpens_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: nothing
        QTest::addColumn<int>("beeps");
        // An address without a scheme gets https, while a given http or https is kept. Other
        // schemes and plain paths open nothing and beep once; an empty address does neither.
        QTest::newRow("bare host") << "example.org"
                                   << "https://example.org" << 0;
        QTest::newRow("with scheme") << "https://www.example.org/bella"
                                     << "https://www.example.org/bella" << 0;
        QTest::newRow("http") << "http://example.org"
                              << "http://example.org" << 0;
        QTest::newRow("a script") << "javascript:alert(1)"
                                  << "" << 1;
        QTest::newRow("a local file") << "file:///etc/passwd"
                                      << "" << 1;
        QTest::newRow("a path") << "/etc/passwd"
                                << "" << 1;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }

    void theWebAddressOpens() {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QFETCH(int, beeps);
        m->open(m->add({{QStringLiteral("url"), address}}));
        // Loading a record enables the button only if there is an address. The action is called
        // directly afterwards, so the empty row runs it even though the button is disabled.
        QCOMPARE(m->data().pb_Browser->isEnabled(), !address.isEmpty());
        m->page().pb_Browser_Action();
        // The fixture's services collect the addresses in a list, so the comparison also catches a
        // second launch.
        QCOMPARE(m->services().launched,
                 opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        QCOMPARE(m->services().beeps, beeps);
    }

    // An edit of the address makes its button usable, also one that empties
    // it; the button then does nothing.
    void editingTheAddressEnablesItsButton() {
        // This animal has no address, so the button starts out disabled and the next step can show
        // the edit enabling it.
        m->open(m->add(QStringLiteral("Rex")));
        QVERIFY(!m->data().pb_Browser->isEnabled());
        m->data().tf_pet_URL->setText(QStringLiteral("x"));
        QVERIFY(m->data().pb_Browser->isEnabled());
        m->data().tf_pet_URL->clear();
        QVERIFY(m->data().pb_Browser->isEnabled());
        QVERIFY(m->unsaved());
        m->page().pb_Browser_Action();
        QVERIFY(m->services().launched.isEmpty());
        QCOMPARE(m->services().beeps, 0);
    }

    // ---------------------------------------------------------------- chip number

    void theChipNumberRule_data() {
        // "typed" is the whole text the field would hold after the key, not the key alone. Two
        // kinds of text are taken: up to fifteen digits, or what is left of the stored number
        // after deleting from it. So "276098 100 000 001" passes with its blanks because one blank
        // was removed from the stored text, while the same number with a digit added fails.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("digits") << ""
                                << "2760981" << true;
        QTest::newRow("fifteen digits") << ""
                                        << "276098100012345" << true;
        QTest::newRow("a sixteenth") << ""
                                     << "2760981000123456" << false;
        QTest::newRow("a letter") << ""
                                  << "27609a" << false;
        QTest::newRow("a blank") << ""
                                 << "276 098" << false;
        QTest::newRow("empty") << "276098100012345"
                               << "" << true;
        QTest::newRow("a letter after a stored number") << "276098100012345"
                                                        << "27609810001234x" << false;
        QTest::newRow("a stored number with blanks, shortened") << "276 098 100 000 001"
                                                                << "276098 100 000 001" << true;
        QTest::newRow("a stored number with blanks, lengthened") << "276 098 100 000 001"
                                                                 << "276 098 100 000 0011" << false;
        QTest::newRow("a stored number with blanks, a letter in place of a blank")
            << "276 098 100 000 001"
            << "276x098 100 000 001" << false;
        QTest::newRow("a stored number with blanks, a digit added")
            << "276 098 100 000 001"
            << "2761 098 100 000 001" << false;
        QTest::newRow("cleaned to digits") << "276 098 100 000 001"
                                           << "276098100000001" << true;
    }

    void theChipNumberRule() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        // The rule is a static function of two texts and needs no page. Its arguments come in the
        // reverse order of the columns: typed first, then stored.
        QCOMPARE(PetDataTab::transponderAccepts(typed, stored), taken);
    }

    // A stored number of another form shows whole and can be corrected.
    void typingIntoTheChipNumber() {
        m->open(m->add({{QStringLiteral("transponder"), QStringLiteral("276 098 100 000 001")}}));
        QLineEdit* chip = m->data().tf_pet_Transponder;
        QCOMPARE(chip->text(), QStringLiteral("276 098 100 000 001"));
        QCOMPARE(chip->placeholderText(), QStringLiteral("123456789012345"));
        chip->setFocus();
        // Position 3 is just before the first blank, so Delete joins "276" and "098".
        chip->setCursorPosition(3);
        QTest::keyClick(chip, Qt::Key_Delete); // the blank
        QCOMPARE(chip->text(), QStringLiteral("276098 100 000 001"));
        // Both keys are refused: "x" is a letter, and the "1" would give sixteen digits with
        // blanks between them, which is no longer a part of the stored number.
        QTest::keyClicks(chip, QStringLiteral("x1"));
        QCOMPARE(chip->text(), QStringLiteral("276098 100 000 001"));
        chip->setText(QStringLiteral("276098100000001")); // the rest deleted
        chip->setCursorPosition(15);
        // Fifteen digits are full, so one has to go before another fits: Backspace leaves fourteen
        // and the "9" makes fifteen again.
        QTest::keyClick(chip, Qt::Key_Backspace);
        QTest::keyClicks(chip, QStringLiteral("9"));
        QCOMPARE(chip->text(), QStringLiteral("276098100000009"));

        // Opening another record while there are edits asks a question, so the answer has to be
        // queued before open().
        m->services().answers.append(Services::Alternate); // "Don't save" the edits
        m->open(m->add({{QStringLiteral("transponder"), QStringLiteral("27609810001234")}}));
        chip->setCursorPosition(14);
        // From fourteen digits the "5" makes fifteen; "x" is no digit and "6" would be the
        // sixteenth, so both are dropped. The chip pointer is still good because the page fills
        // the same control again for the new record.
        QTest::keyClicks(chip, QStringLiteral("5x6"));
        QCOMPARE(chip->text(), QStringLiteral("276098100012345"));
    }
};

int main(int argc, char** argv) {
    // The application object comes first, as widgets can't be made without one. The number of
    // failed tests that qExec returns becomes the exit code.
    App application(argc, argv);
    TestPetFields test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pet_fields.moc"
