// The breed, communication-entry and value-list editors: new and stored
// rows, Save disabled after loading and enabled by a change, blanks refused,
// a stored genre or kind the popup lacks kept through a change of the other
// field, a refused write reported with the dialog open, a row deleted
// meanwhile, a key without a row, the breeds list's reload flag and its
// shared dialog.

#include "DialogFixture.h"

#include "app/TableChanges.h"
#include "db/BreedStore.h"
#include "db/ComStore.h"
#include "db/ValueListStore.h"
#include "dialogs/BreedWindow.h"
#include "dialogs/ComWindow.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/ValueWindow.h"
#include "mainwindow/MainWindow.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Makes the next statement that starts with `prefix` fail as a full disk.
void refuse(const QString& prefix) {
    // The prefix is captured by value because the tracer outlives this call. It stays installed
    // and throws for each matching statement until setTracer is called again; statements with
    // another beginning, such as a SELECT, still run.
    Database::setTracer([prefix](const QString& sql) {
        if (sql.startsWith(prefix))
            throw DatabaseError(13, QStringLiteral("database or disk is full"));
    });
}

} // namespace

// Each test gets a new fixture, and so a database and message list untouched by the test before
// it. The tests drive the dialogs through their public fields, then read the result back through
// the stores instead of trusting what the dialog shows. Messages meant for the user are collected
// in the fixture's services, where a test compares them as a list. Dialogs and main windows are
// locals of the test method, so they are gone before cleanup() drops the fixture they work with.
class TestEditorWindows : public QObject {
    Q_OBJECT

private:
    // Null between tests: init() fills it and cleanup() empties it, so db() and services() may be
    // called only while a test runs.
    std::unique_ptr<DialogFixture> m_fixture;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }

    // Reads column "n" of the first row, so the statement passed in has to name its count with AS
    // n.
    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(0, QStringLiteral("n"));
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DialogFixture>(); }
    void cleanup() {
        // The tracer is static and would outlast the fixture. A test that fails between refuse()
        // and its own reset still comes through here, so the refusal cannot spread to the next
        // test; clearing it first also keeps it out of the fixture's teardown.
        Database::setTracer({});
        m_fixture.reset();
    }

    // ------------------------------------------------------------ breeds

    void aNewBreed() {
        // Built but never shown: the fields and buttons work all the same, and tests show a dialog
        // only where its visibility matters.
        BreedWindow dialog(*app(), Services::get(), TableChanges::get());
        QCOMPARE(dialog.windowTitle(), Strings::kGenre_Breed());
        QCOMPARE(dialog.size(), QSize(400, 128));
        QCOMPARE(rowsOf(*dialog.pm_Genre),
                 (QStringList{"Dog", "Cat", "Bird", "Rodent", "Reptil", "Insect", "Exot"}));
        dialog.NewBreed();
        QVERIFY(dialog.mNew);
        // An index of -1 means no row is chosen, so a new breed starts without a genre.
        QCOMPARE(dialog.pm_Genre->ListIndex(), -1);
        QVERIFY(!dialog.pb_Save->isEnabled());
        // Blanks are refused: no genre, or a breed of blanks.
        QTest::keyClicks(dialog.tf_Breed, "Agama");
        // A breed alone is not enough; Save waits for the genre chosen on the next line.
        QVERIFY(!dialog.pb_Save->isEnabled());
        QVERIFY(choose(*dialog.pm_Genre, "Reptil"));
        QVERIFY(dialog.pb_Save->isEnabled());
        dialog.tf_Breed->setText("   ");
        QVERIFY(!dialog.pb_Save->isEnabled());
        // The leading blank is deliberate. Blanks count as nothing when Save is enabled, yet the
        // text is stored untrimmed, so " Agama" comes back with its blank.
        dialog.tf_Breed->setText(" Agama");
        dialog.pb_Save->click();
        // Accepting sets the result even though the dialog was never run with exec().
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(BreedStore(db()).breeds("Reptil"), (QStringList{" Agama"}));
    }

    void aStoredBreed() {
        const qint64 id = BreedStore(db()).insert("Cat", "Siam");
        BreedWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditBreed(id));
        QCOMPARE(dialog.pm_Genre->Text(), QStringLiteral("Cat"));
        QCOMPARE(dialog.tf_Breed->text(), QStringLiteral("Siam"));
        QCOMPARE(dialog.GenreID, id);
        QVERIFY(!dialog.mNew);
        QVERIFY(!dialog.pb_Save->isEnabled()); // though loading raised the change handlers
        // The cursor stands at the end of the loaded text, so the keys append: "Siam" becomes
        // "Siamese".
        QTest::keyClicks(dialog.tf_Breed, "ese");
        QVERIFY(dialog.pb_Save->isEnabled());
        dialog.pb_Save->click();
        QCOMPARE(BreedStore(db()).get(id)->breed, QStringLiteral("Siamese"));
    }

    // A breed written in the other language keeps its genre when only the
    // breed changes.
    void aStoredGenreTheListLacksIsKept() {
        // "Hund" is none of the seven rows the popup offers, so the editor has to carry the text
        // itself; falling back to no choice would lose the genre on Save.
        const qint64 id = BreedStore(db()).insert("Hund", "Mops");
        BreedWindow dialog(*app(), Services::get(), TableChanges::get());
        QVERIFY(dialog.EditBreed(id));
        QCOMPARE(dialog.pm_Genre->Text(), QStringLiteral("Hund"));
        dialog.tf_Breed->setText("Mops (kurz)");
        dialog.pb_Save->click();
        QCOMPARE(BreedStore(db()).get(id)->genre, QStringLiteral("Hund"));
        QCOMPARE(BreedStore(db()).get(id)->breed, QStringLiteral("Mops (kurz)"));
    }

    void aSavedBreedFlagsTheBreedsList() {
        // The window has to exist before the save to be told of it. The dialog is given no pointer
        // to it, only TableChanges.
        MainWindow window{app()->windowServices()};
        // Cleared by hand, so that finding it true at the end can only come from the save.
        window.reload_LB_Genre = false;
        BreedWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.NewBreed();
        QVERIFY(choose(*dialog.pm_Genre, "Bird"));
        dialog.tf_Breed->setText("Budgie");
        dialog.pb_Save->click();
        QVERIFY(window.reload_LB_Genre);
    }

    void aRefusedBreedKeepsTheDialogOpen() {
        MainWindow window{app()->windowServices()};
        window.reload_LB_Genre = false;
        BreedWindow dialog(*app(), Services::get(), TableChanges::get());
        // Shown here because the test tells an open dialog from a closed one by isVisible().
        dialog.show();
        dialog.NewBreed();
        QVERIFY(choose(*dialog.pm_Genre, "Bird"));
        dialog.tf_Breed->setText("Budgie");
        // Only the insert is refused, and only after the popup has been filled and the genre
        // chosen.
        refuse("INSERT INTO breed");
        dialog.pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error inserting into breed: database or disk is full"});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.pb_Save->isEnabled());
        QCOMPARE(dialog.tf_Breed->text(), QStringLiteral("Budgie"));
        // A write that failed changed no row, so the list has nothing to reload.
        QVERIFY(!window.reload_LB_Genre);
        // Once the disk has room, the same Save goes through.
        Database::setTracer({});
        // Nothing is typed again: the dialog kept its genre and text. The list then holds "Budgie"
        // once, which shows that the refused attempt left no row behind.
        dialog.pb_Save->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(BreedStore(db()).breeds("Bird"), (QStringList{"Budgie"}));
    }

    void aBreedDeletedMeanwhile() {
        const qint64 id = BreedStore(db()).insert("Cat", "Siam");
        BreedWindow dialog(*app(), Services::get(), TableChanges::get());
        dialog.show();
        QVERIFY(dialog.EditBreed(id));
        // Removed behind the dialog's back, while it still holds the key. An UPDATE that matches
        // no row is no error to SQL, so the editor has to report the missing row itself.
        db().execute("DELETE FROM breed WHERE ID = ?", {id});
        dialog.tf_Breed->setText("Siam point");
        dialog.pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error updating breed: " + Strings::kError_RowGone()});
        QVERIFY(dialog.isVisible());
        // The edited text must not come back as a new row either.
        QCOMPARE(count("SELECT COUNT(*) AS n FROM breed WHERE breed = 'Siam point'"), 0);
    }

    // A key without a row: a message, and the dialog is not shown.
    void editorsOfAKeyWithoutARow() {
        // The program's own factory: each would wait in its dialog if shown.
        DialogFactory::get().editBreed(999999);
        DialogFactory::get().editValue(999999, "Petgenre");
        DialogFactory::get().editCom("GONE", "PERSON");
        DialogFactory::get().editBreedShared(999999);
        // Four calls, one message each, and nothing else reported.
        QCOMPARE(services().messages, QStringList(4, Strings::kError_RowGone()));
        // Looks at all top-level widgets, since the factory hands back no pointer to a dialog it
        // may have built.
        for (const QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // The breeds list's context menu: one dialog, not waited for, reused
    // while open.
    void theSharedBreedDialog() {
        MainWindow window{app()->windowServices()};
        const qint64 siam = BreedStore(db()).insert("Cat", "Siam");
        const qint64 pug = BreedStore(db()).insert("Dog", "Pug");
        DialogFactory::get().editBreedShared(siam);
        // editBreedShared returns while the dialog is still open, so the test finds it among the
        // shown windows.
        BreedWindow* dialog = shownWindow<BreedWindow>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::NonModal);
        QCOMPARE(dialog->tf_Breed->text(), QStringLiteral("Siam"));
        // Remembered to catch a popup filled twice: with seven genres, loading the second breed
        // must leave seven rows, not fourteen.
        const int genres = dialog->pm_Genre->RowCount();
        DialogFactory::get().editBreedShared(pug);
        // The same pointer proves that the open dialog was loaded anew and no second one was
        // built.
        QCOMPARE(shownWindow<BreedWindow>(), dialog);
        QCOMPARE(dialog->tf_Breed->text(), QStringLiteral("Pug"));
        QCOMPARE(dialog->pm_Genre->Text(), QStringLiteral("Dog"));
        QCOMPARE(dialog->pm_Genre->RowCount(), genres);
        // Loading the second breed over the first must not count as a change by the user.
        QVERIFY(!dialog->pb_Save->isEnabled());
        dialog->pb_Cancel->click();
        QVERIFY(!dialog->isVisible());
        // Objects released with deleteLater go only when their event is delivered, and no event
        // loop runs here. Delivering it now removes such a dialog while the window and the fixture
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both breeds were only looked at and then cancelled, so the list needs no reload.
        QVERIFY(!window.reload_LB_Genre);
    }

    // ------------------------------------------------------------ communication

    void aNewCommunicationEntry() {
        const QString person = ListData::person(db(), {{"lastname", "Adler"}});
        ComWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.windowTitle(), Strings::kCommunication());
        dialog.NewCom(person);
        QCOMPARE(rowsOf(*dialog.pm_Kind),
                 (QStringList{"Phone", "Mobile", "Fax", "eMail", "Homepage", "Facebook", "Skype"}));
        QCOMPARE(dialog.pm_Kind->ListIndex(), -1);
        QVERIFY(dialog.mNew);
        // The key is made by NewCom, before anything is written, which lets the test look the
        // entry up after saving.
        QCOMPARE(dialog.mCurrentComGUID.size(), 32);
        QVERIFY(!dialog.pb_Save->isEnabled());
        // Choosing a kind is enough to enable Save while the number is still empty.
        QVERIFY(choose(*dialog.pm_Kind, "eMail"));
        QVERIFY(dialog.pb_Save->isEnabled());
        dialog.tf_Number->setText("a@example.org");
        dialog.pb_Save->click();
        // An optional: it is empty when no entry has the key, hence the check before it is read.
        const std::optional<ComStore::Entry> entry = ComStore(db()).get(dialog.mCurrentComGUID);
        QVERIFY(entry);
        QCOMPARE(entry->peopleGuid, person);
        QCOMPARE(entry->kind, QStringLiteral("eMail"));
        QCOMPARE(entry->number, QStringLiteral("a@example.org"));
    }

    void aStoredEntryKeepsAKindTheListLacks() {
        // The four values are the entry's key, its person's key, the kind and the number.
        // "Telefon" is not among the kinds the popup lists.
        ComStore(db()).insert({"C1", "P1", "Telefon", "0301"});
        ComWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditCom("C1", "P1"));
        QCOMPARE(dialog.pm_Kind->Text(), QStringLiteral("Telefon"));
        QCOMPARE(dialog.tf_Number->text(), QStringLiteral("0301"));
        QVERIFY(!dialog.mNew);
        QVERIFY(!dialog.pb_Save->isEnabled());
        dialog.tf_Number->setText("0301 99");
        dialog.pb_Save->click();
        QCOMPARE(ComStore(db()).get("C1")->kind, QStringLiteral("Telefon"));
        QCOMPARE(ComStore(db()).get("C1")->number, QStringLiteral("0301 99"));
    }

    void aRefusedEntryIsTriedAgainUnderItsGuid() {
        ComWindow dialog(*app(), Services::get());
        dialog.show();
        dialog.NewCom("P1");
        // Kept to show that the second attempt does not make a new key.
        const QString guid = dialog.mCurrentComGUID;
        // No kind is chosen here; a number alone also enables Save.
        dialog.tf_Number->setText("0301");
        refuse("INSERT INTO com");
        dialog.pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error inserting into com: database or disk is full"});
        QVERIFY(dialog.isVisible());
        Database::setTracer({});
        dialog.pb_Save->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.mCurrentComGUID, guid);
        // The entry is stored with an empty kind; QString compares null and empty as equal, so
        // either passes.
        QCOMPARE(ComStore(db()).get(guid)->kind, QString());
    }

    void anEntryDeletedMeanwhile() {
        ComStore(db()).insert({"C1", "P1", "Phone", "0301"});
        ComWindow dialog(*app(), Services::get());
        dialog.show();
        QVERIFY(dialog.EditCom("C1", "P1"));
        // The table can be emptied whole, as the test needs no other entry.
        db().execute("DELETE FROM com");
        dialog.tf_Number->setText("0302");
        dialog.pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error updating com: " + Strings::kError_RowGone()});
        QVERIFY(dialog.isVisible());
    }

    // ------------------------------------------------------------ value lists

    void aNewValue() {
        ValueWindow dialog(*app(), Services::get());
        QCOMPARE(dialog.windowTitle(), Strings::kValue());
        QCOMPARE(dialog.size(), QSize(400, 93));
        dialog.NewValue("Petgenre");
        QVERIFY(!dialog.pb_Save->isEnabled());
        QTest::keyClicks(dialog.tf_Value, "  ");
        QVERIFY(!dialog.pb_Save->isEnabled()); // a blank entry is refused
        // Typed after the two blanks, so the field holds "  Fish ". One character other than a
        // blank enables Save, and the blanks around it are stored as they are.
        QTest::keyClicks(dialog.tf_Value, "Fish ");
        QVERIFY(dialog.pb_Save->isEnabled());
        dialog.pb_Save->click();
        // The new entry is expected at the end of the list, behind the genres already there.
        QCOMPARE(ValueListStore(db()).entriesAsEntered("Petgenre").last(),
                 QStringLiteral("  Fish "));
    }

    void aStoredValue() {
        const qint64 id = ValueListStore(db()).insert("Petgenre", "Fish");
        ValueWindow dialog(*app(), Services::get());
        QVERIFY(dialog.EditValue(id, "Petgenre"));
        QCOMPARE(dialog.tf_Value->text(), QStringLiteral("Fish"));
        QCOMPARE(dialog.mCurrentValueID, id);
        QVERIFY(!dialog.pb_Save->isEnabled());
        dialog.tf_Value->setText("Fishes");
        dialog.pb_Save->click();
        QCOMPARE(ValueListStore(db()).get(id)->name, QStringLiteral("Fishes"));
        // Changing the name must leave the entry in its list.
        QCOMPARE(ValueListStore(db()).get(id)->list, QStringLiteral("Petgenre"));
    }

    void aRefusedValue() {
        const qint64 id = ValueListStore(db()).insert("Petgenre", "Fish");
        ValueWindow dialog(*app(), Services::get());
        dialog.show();
        QVERIFY(dialog.EditValue(id, "Petgenre"));
        dialog.tf_Value->setText("Fishes");
        // Set after EditValue has loaded the row, so the refusal strikes at Save.
        refuse("UPDATE valuelist");
        dialog.pb_Save->click();
        QCOMPARE(services().messages,
                 QStringList{"Error updating valuelist: database or disk is full"});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.pb_Save->isEnabled());
        // And one deleted meanwhile.
        Database::setTracer({});
        // The dialog still holds "Fishes" and the key from the first attempt, so the next click
        // sends the same UPDATE, now to a row that is gone.
        db().execute("DELETE FROM valuelist WHERE ID = ?", {id});
        dialog.pb_Save->click();
        // Only the last message is compared, because the one from the refused write is still in
        // the list.
        QCOMPARE(services().messages.last(),
                 "Error updating valuelist: " + Strings::kError_RowGone());
        QVERIFY(dialog.isVisible());
    }

    void cancelWritesNothing() {
        // Compared with the count after the cancel, so the test does not depend on how many
        // entries the database starts with.
        const qint64 before = count("SELECT COUNT(*) AS n FROM valuelist");
        ValueWindow dialog(*app(), Services::get());
        dialog.show();
        dialog.NewValue("Petgenre");
        dialog.tf_Value->setText("Fish");
        // Sent to the field, where the user's focus would be; the key has to travel from there to
        // the dialog to close it.
        QTest::keyClick(dialog.tf_Value, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(count("SELECT COUNT(*) AS n FROM valuelist"), before);
    }
};

// No services are made here, because each fixture brings its own.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestEditorWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor_windows.moc"
