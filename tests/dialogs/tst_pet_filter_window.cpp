// The animal filter dialog: its popups filled from the value lists and the
// breeds of the chosen genre, Cancel, Escape and the close box leaving the
// statement empty, Search handing back the statement of what is filled, an
// unreadable bound marked with the dialog open, the chip field's limit, the
// anchors and the sheet's modality.

#include "DialogFixture.h"
#include "Patience.h"

#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "db/BreedStore.h"
#include "dialogs/PetFilterWindow.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/SuppliedStrings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// Drives a PetFilterWindow against a fixture database and checks what it hands back after each way
// of ending it. A test first changes the rows it needs, then builds the dialog, because the popups
// are expected to be filled by the constructor. It then sets the controls, ends the dialog and
// reads result(), sql() and sqlValues(), which can still be read once the window is hidden. init()
// and cleanup() build and destroy the fixture around each test, and each data row counts as one.
class TestPetFilterWindow : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that its lifetime is one test function or data row and not that of the
    // whole test object.
    std::unique_ptr<DialogFixture> m_fixture;
    Database& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DialogFixture>(); }
    // Reset here and not left to the next init(): make_unique builds the new fixture before the
    // assignment destroys the old one, so two would exist at once.
    void cleanup() { m_fixture.reset(); }

    void theOpenedDialog() {
        PetFilterWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.windowTitle(), Strings::kFilter_Pet());
        QCOMPARE(dialog.size(), QSize(480, 480));
        QCOMPARE(dialog.minimumSize(), QSize(480, 480));
        // No parent was passed, so the dialog blocks the whole application;
        // withinAWindowItIsThatWindowsSheet() covers the case with a parent.
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        // The value lists of the interface language, as entered; none chosen.
        QCOMPARE(rowsOf(*dialog.pm_Genre),
                 (QStringList{"Dog", "Cat", "Bird", "Rodent", "Reptil", "Insect", "Exot"}));
        QCOMPARE(rowsOf(*dialog.pm_State),
                 (QStringList{"Shelter", "Rehomed", "Foster home", "Kennels", "Dead", "Unknown"}));
        QCOMPARE(dialog.pm_Genre->ListIndex(), -1);
        QCOMPARE(dialog.pm_State->ListIndex(), -1);
        QVERIFY(dialog.pm_Genre->isEnabled());
        // Until a genre is picked, the dog breeds.
        QCOMPARE(dialog.pm_Breed->RowCount(), 480);
        QCOMPARE(dialog.pm_Breed->List(0), QStringLiteral("Affenpinscher"));
        // Rows count from 0, so 479 is the last of the 480.
        QCOMPARE(dialog.pm_Breed->List(479), QStringLiteral("Unknown"));
        QCOMPARE(dialog.pm_Breed->ListIndex(), -1);
        QCOMPARE(rowsOf(*dialog.pm_Sex), (QStringList{"Male", "Female", "-", "Unknown"}));
        QCOMPARE(rowsOf(*dialog.pm_Neutered),
                 (QStringList{"Neutered", "Not Neutered", "-", "Unknown"}));
        QVERIFY(!dialog.cb_Cross->isChecked());
        for (const DateControl* date : dialog.findChildren<DateControl*>())
            QVERIFY2(!date->Checked(), qPrintable(date->objectName()));
        // Guards the loop above, which would pass without checking anything if no date control
        // were found.
        QCOMPARE(dialog.findChildren<DateControl*>().size(), 6);
        QVERIFY(dialog.pb_Search->isDefault());
        QCOMPARE(dialog.pb_Cancel->toolTip(), Strings::kCancel2Help());
        QCOMPARE(dialog.pm_Breed->toolTip(), Strings::kPet_GenreHelp());
        QVERIFY(dialog.sql().isEmpty());
        QVERIFY(dialog.sqlValues().isEmpty());
    }

    void aGenreBringsItsBreedsInIdOrder() {
        BreedStore breeds(db());
        // Inserted against the alphabet, so a sorted list would show Agama first and fail the
        // comparison below.
        breeds.insert("Reptil", "Zebra gecko");
        breeds.insert("Reptil", "Agama");
        PetFilterWindow dialog(*app(), Services::get());
        QVERIFY(choose(*dialog.pm_Genre, "Reptil"));
        QCOMPARE(rowsOf(*dialog.pm_Breed), (QStringList{"Zebra gecko", "Agama"}));
        QCOMPARE(dialog.pm_Breed->ListIndex(), -1);
        QVERIFY(choose(*dialog.pm_Breed, "Agama"));
        // Another genre drops the breed chosen before.
        QVERIFY(choose(*dialog.pm_Genre, "Insect"));
        // No breed is stored for this genre: the list becomes empty, but the popup stays enabled.
        QVERIFY(dialog.pm_Breed->RowCount() == 0);
        QVERIFY(dialog.pm_Breed->isEnabled());
        QVERIFY(dialog.pm_Breed->Text().isEmpty());
    }

    void emptyValueLists() {
        // Must run before the dialog is built, as the popups are read straight after construction.
        db().execute("DELETE FROM valuelist WHERE value IN ('Petgenre', 'Petstate')");
        PetFilterWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.pm_Genre->RowCount(), 0);
        QCOMPARE(dialog.pm_State->RowCount(), 0);
        QVERIFY(dialog.pm_Genre->isEnabled());
        QVERIFY(dialog.pm_State->isEnabled());
    }

    void endingWithoutSearchLeavesTheStatementEmpty_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    // Genre and name are filled first, so that a statement could be built; it has to stay empty
    // because of how the dialog ends and not for lack of input.
    void endingWithoutSearchLeavesTheStatementEmpty() {
        QFETCH(QString, how);
        PetFilterWindow dialog(*app(), Services::get());
        dialog.show();
        QVERIFY(choose(*dialog.pm_Genre, "Dog"));
        dialog.tf_Name->setText("Rex");
        if (how == "cancel")
            dialog.pb_Cancel->click();
        else if (how == "escape")
            QTest::keyClick(dialog.tf_Name, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.sql().isEmpty());
        QVERIFY(dialog.sqlValues().isEmpty());
    }

    // Return in a text field stands for a click on Search, the default button. The dialog closes
    // as accepted and holds the statement with its values in placeholder order.
    void searchHandsBackTheStatement() {
        PetFilterWindow dialog(*app(), Services::get());
        dialog.show();
        QVERIFY(choose(*dialog.pm_Genre, "Dog"));
        dialog.tf_Name->setText("Re");
        dialog.tf_SizeTo->setText("50");
        dialog.dc_IntakeFrom->SetDate(QDate(2024, 1, 1));
        dialog.dc_IntakeTo->SetDate(QDate(2024, 3, 1));
        dialog.dc_IntakeTo->SetChecked(false); // shows a date, but is no bound
        QTest::keyClick(dialog.tf_Name, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Built from the dialog's own criteria, so this compares the handing over and not the
        // builder; the contains() checks below pin the conditions themselves.
        const PetFilterQuery::Result expected = PetFilterQuery::build(dialog.criteria());
        QCOMPARE(dialog.sql(), expected.query.sql);
        QVERIFY(dialog.sql().contains("genre LIKE ? AND name LIKE ?"));
        QVERIFY(dialog.sql().contains("intake_day >= ?"));
        QVERIFY(!dialog.criteria().intakeTo.isValid());
        // Genre is the first condition and the intake day the last, so the size bound of 50 can
        // only lie between them. The day is bound as ISO text.
        QCOMPARE(dialog.sqlValues().first(), QVariant("Dog"));
        QCOMPARE(dialog.sqlValues().last(), QVariant("2024-01-01"));
    }

    void searchWithNothingFilledClosesWithoutStatement() {
        PetFilterWindow dialog(*app(), Services::get());
        dialog.show();
        dialog.pb_Search->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.sql().isEmpty());
    }

    // The bound that is no number is marked; the dialog stays open with the
    // input and hands back nothing until it is mended.
    void anUnreadableBoundIsMarked() {
        PetFilterWindow dialog(*app(), Services::get());
        dialog.show();
        // A readable lower bound beside the unreadable upper one shows that only the field at
        // fault is marked.
        dialog.tf_WeightFrom->setText("2");
        dialog.tf_WeightTo->setText("1.2.3");
        dialog.pb_Search->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_fixture->services.beeps, 1);
        QCOMPARE(dialog.ErrorProvider1->GetMessage(dialog.tf_WeightTo),
                 Strings::kError_FilterNumber());
        QVERIFY(dialog.ErrorProvider1->GetMessage(dialog.tf_WeightFrom).isEmpty());
        QVERIFY(dialog.sql().isEmpty());
        QCOMPARE(dialog.tf_WeightTo->text(), QStringLiteral("1.2.3"));
        // Mended, Search hands back the statement.
        dialog.tf_WeightTo->setText("5");
        dialog.pb_Search->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.ErrorProvider1->GetMessage(dialog.tf_WeightTo).isEmpty());
        // The bounds arrive as numbers and not as the typed text, the lower before the upper.
        QCOMPARE(dialog.sqlValues(), (SqlValues{2.0, 5.0}));
    }

    void theChipFieldTakesFifteenDigits() {
        PetFilterWindow dialog(*app(), Services::get());
        dialog.show();
        // Typed key by key, as a user would. The letter and the hyphen are dropped, which leaves
        // 20 digits, and the field stops after the first 15: 276098 and then 123456789.
        QTest::keyClicks(dialog.tf_Transponder, "27609a8-12345678901234");
        QCOMPARE(dialog.tf_Transponder->text(), QStringLiteral("276098123456789"));
    }

    // A larger dialog moves only the two buttons, with the corner.
    void anchors() {
        PetFilterWindow dialog(*app(), Services::get());
        dialog.show();
        // The geometry is read only once the window is on screen, so that later layout work cannot
        // pass for movement caused by the resize.
        WAIT_EXPOSED(&dialog);
        const QRect name = dialog.tf_Name->geometry();
        dialog.resize(600, 560);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.tf_Name->geometry(), name);
        // Search ends at 500 + 80 = 580 and 520 + 20 = 540, so it keeps 20 pixels to the right and
        // lower edges of 600 by 560. Cancel ends at 488, 12 pixels before it.
        QCOMPARE(dialog.pb_Search->geometry(), QRect(500, 520, 80, 20));
        QCOMPARE(dialog.pb_Cancel->geometry(), QRect(400, 520, 88, 20));
    }

    void withinAWindowItIsThatWindowsSheet() {
        // Declared before the dialog so that it is destroyed after it; a parent that went first
        // would try to delete a child living on the stack.
        QWidget window;
        PetFilterWindow dialog(*app(), Services::get(), &window);
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QVERIFY(dialog._WindowMinimize_Action());
        QVERIFY(dialog._WindowZoom_Action());
    }
};

int main(int argc, char** argv) {
    // The application object has to exist before any widget; the fixture and the dialogs are made
    // later, inside qExec().
    App application(argc, argv);
    TestPetFilterWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pet_filter_window.moc"
