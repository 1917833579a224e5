// Pictures of the filter, picker, prompt and editor dialogs, for a person to
// look at (nothing is compared). Runs only when PAWTRAIL_SCREENSHOTS names a
// folder; the database is made in the interface language, with a few people.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/dialogs/tst_dialog_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "Screenshots.h"

#include "app/TableChanges.h"
#include "app/widgets/myListBox.h"
#include "controls/DateControl.h"
#include "controls/SearchControl.h"
#include "db/BreedStore.h"
#include "db/ComStore.h"
#include "dialogs/BreedWindow.h"
#include "dialogs/ComWindow.h"
#include "dialogs/InputWindow.h"
#include "dialogs/PeopleFilterWindow.h"
#include "dialogs/PeopleSearchWindow.h"
#include "dialogs/PetFilterWindow.h"
#include "dialogs/SearchWindow.h"
#include "dialogs/ValueWindow.h"
#include "text/Catalogue.h"
#include "text/Strings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Fills each dialog with typical data through its own fields and buttons and saves one picture per
// dialog. All the work is in one test method: a single fixture supplies the database, three people
// are stored first, and each dialog then lives in a block of its own, so it is destroyed before
// the next is built. Rows are picked through Strings rather than by literal words, which lets the
// same steps run in either interface language. A failed check leaves the method at once, so the
// pictures after it are not made.
class TestDialogScreens : public QObject {
    Q_OBJECT

private:
    // Shared by both slots: initTestCase asks it whether pictures are wanted, dialogs() saves
    // through it.
    Screenshots m_shots;

private Q_SLOTS:
    void initTestCase() {
        // A skip raised in initTestCase makes QtTest pass over the remaining test functions too,
        // so dialogs() needs no check of its own.
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void dialogs() {
        // Declared before every dialog, so it is destroyed last; db is a reference into it and
        // must not outlive it.
        DialogFixture fixture;
        Database& db = fixture.db();
        // The first row, whatever its wording, since the popup is filled in the interface language
        // and a literal "Dog" would be missing from a German one.
        const QString genre = Strings::listRows(Strings::kList_Genre()).first();
        const QString vet = Strings::kPeople_Vet();
        // Keeps the key that person() returns; the communication editor below needs an owner for
        // its new entry.
        const QString meyer = ListData::person(db, {{"lastname", "Meyer"},
                                                    {"firstname", "Anna"},
                                                    {"zip", "10115"},
                                                    {"city", "Berlin"},
                                                    {"status", vet}});
        ListData::person(db, {{"lastname", "Brandt"},
                              {"firstname", "Thomas"},
                              {"zip", "80331"},
                              {"city", "München"},
                              {"status", vet}});
        ListData::person(
            db,
            {{"lastname", "O'Neill"}, {"firstname", "Siobhan"}, {"zip", "1010"}, {"city", "Wien"}});

        {
            PetFilterWindow dialog(*app(), Services::get());
            QVERIFY(choose(*dialog.pm_Genre, genre));
            dialog.tf_Name->setText("Be");
            dialog.tf_SizeFrom->setText("40");
            // Two decimal points make this no number, so the search click has a field to mark and
            // the picture shows the marking.
            dialog.tf_WeightTo->setText("1.2.3");
            dialog.dc_IntakeFrom->SetDate(QDate(2025, 1, 1));
            dialog.show();
            dialog.pb_Search->click(); // marks the weight
            QVERIFY(m_shots.showAndSave(dialog, QStringLiteral("pet_filter")));
        }
        {
            PeopleFilterWindow dialog(*app(), Services::get());
            dialog.tf_LastName->setText("Mey");
            // Checked, so a row that cannot be chosen fails the test instead of giving a picture
            // with an empty popup.
            QVERIFY(choose(*dialog.pm_Status, vet));
            dialog.cb_Infos->setChecked(true);
            dialog.ta_Note->setPlainText("Cats");
            QVERIFY(m_shots.showAndSave(dialog, QStringLiteral("people_filter")));
        }
        {
            PeopleSearchWindow picker(*app(), Services::get());
            // Meyer and Brandt were stored with this status, O'Neill without one.
            picker.preselectStatus(vet);
            QVERIFY(m_shots.showAndSave(picker, QStringLiteral("people_picker")));
        }
        {
            SearchWindow prompt;
            QTest::keyClicks(prompt.sf_Search, QStringLiteral("Bel"));
            QVERIFY(m_shots.showAndSave(prompt, QStringLiteral("search_prompt")));
        }
        {
            InputWindow prompt(*app());
            prompt.prepare(Strings::kPet_PeopleAdd(), QStringLiteral("Pflegestelle"), 20, 224,
                           QStringLiteral("Left"));
            QVERIFY(m_shots.showAndSave(prompt, QStringLiteral("text_prompt")));
            // The picture is taken while the prompt is open, so it is closed only afterwards.
            prompt.close();
        }
        {
            // The row has to exist first, because EditBreed loads it by this key.
            const qint64 id = BreedStore(db).insert(genre, QStringLiteral("Labrador Retriever"));
            BreedWindow dialog(*app(), Services::get(), TableChanges::get());
            QVERIFY(dialog.EditBreed(id));
            // Changed after loading, so the picture shows the editor with an unsaved change.
            dialog.tf_Breed->setText(QStringLiteral("Labrador Retriever (yellow)"));
            QVERIFY(m_shots.showAndSave(dialog, QStringLiteral("breed_editor")));
        }
        {
            ComWindow dialog(*app(), Services::get());
            dialog.NewCom(meyer);
            // Chosen by position, which needs no translated kind name.
            dialog.pm_Kind->setListIndex(0);
            dialog.tf_Number->setText(QStringLiteral("+49 30 1234567"));
            QVERIFY(m_shots.showAndSave(dialog, QStringLiteral("communication_editor")));
        }
        {
            ValueWindow dialog(*app(), Services::get());
            dialog.NewValue(Strings::kVL_PetGenre());
            dialog.tf_Value->setText(QStringLiteral("Ferret"));
            QVERIFY(m_shots.showAndSave(dialog, QStringLiteral("value_editor")));
        }
    }
};

// The App comes first because widgets need an application object; qExec's count of failures
// becomes the exit status.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestDialogScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialog_screens.moc"
