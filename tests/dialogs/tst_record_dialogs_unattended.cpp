// Every record dialog after a quit signal: closed the way the program's end
// closes it (a modal one as its own close does, one shown without waiting by
// the closing of every window), it writes nothing, and when it held entries
// the error output (the unattended services' message) says that they were
// not saved, naming the dialog. Without entries, or closed by a person, it
// says nothing of the kind.

#include "DialogFixture.h"
#include "Patience.h"

#include "app/TableChanges.h"
#include "controls/TextArea.h"
#include "dialogs/BreedWindow.h"
#include "dialogs/ComWindow.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/UserWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "dialogs/ValueWindow.h"
#include "text/strings/DialogsStrings.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// A record dialog prepared for a new record, and how a person gives it
// entries.
struct Dialog {
    // Owns the dialog. `save` and the pointers captured in `enter` point into this window, so
    // neither may be used once it is destroyed.
    std::unique_ptr<QDialog> window;
    QPushButton* save = nullptr;
    // Its checks return only from the function itself, so whoever calls it must look at
    // QTest::currentTestFailed() afterwards.
    std::function<void()> enter;
};

// Types `text` into the line field `name` of `dialog`.
std::function<void()> typing(QDialog* dialog, const char* name, const char* text) {
    // Captures the bare pointers and copies no text: `name` and `text` must outlive the returned
    // function, as string literals do. The field is looked up by object name only when the
    // function runs.
    return [dialog, name, text] {
        auto* field = dialog->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(field, name);
        QTest::keyClicks(field, QLatin1String(text));
    };
}

// Builds the window for `kind` and puts it into its new-record state without showing it. Only
// "communication" uses `person`. A kind that matches no branch ends up as the user window, so a
// misspelt one would test that instead of failing.
Dialog make(const QString& kind, const QString& pet, const QString& person) {
    Dialog d;
    Services& services = Services::get();
    if (kind == "diary") {
        auto* w = new DiaryWindow(*app(), services);
        w->NewDiary(pet);
        // The unique_ptr takes ownership here, and `w` stays usable beside it for the button and
        // the typing.
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Author", "Anna")};
    } else if (kind == "test") {
        auto* w = new TestWindow(*app(), services);
        w->NewTest(pet);
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Kind", "Blood count")};
    } else if (kind == "vaccination") {
        auto* w = new VaccinationWindow(*app(), services);
        w->NewVaccination(pet);
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Vaccination", "Rabies")};
    } else if (kind == "medication") {
        auto* w = new MedicationWindow(*app(), services);
        w->NewMedication(pet, QString());
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Medication", "Amoxicillin")};
    } else if (kind == "treatment") {
        auto* w = new TreatmentWindow(*app(), services, DialogFactory::get());
        w->NewTreatment(pet);
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Diagnosis", "Limping")};
    } else if (kind == "reminder") {
        auto* w = new ReminderWindow(*app(), services, DialogFactory::get());
        w->NewReminder("pet", pet, "Bello");
        // typing() finds only QLineEdit children, so the text area is filled directly.
        d = {std::unique_ptr<QDialog>(w), w->pb_Save,
             [w] { w->ta_Description->SetText("Call the vet"); }};
    } else if (kind == "communication") {
        auto* w = new ComWindow(*app(), services);
        w->NewCom(person);
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Number", "0511 123")};
    } else if (kind == "breed") {
        auto* w = new BreedWindow(*app(), services, TableChanges::get());
        w->NewBreed();
        // The genre is picked before the name is typed; if the choice fails, QVERIFY leaves the
        // lambda and nothing is typed.
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, [w] {
                 QVERIFY(choose(*w->pm_Genre, "Dog"));
                 QTest::keyClicks(w->tf_Breed, "Harrier");
             }};
    } else if (kind == "value") {
        auto* w = new ValueWindow(*app(), services);
        w->NewValue("Petgenre");
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Value", "Fish")};
    } else {
        auto* w = new UserWindow(*app(), services, TableChanges::get());
        w->NewUser();
        d = {std::unique_ptr<QDialog>(w), w->pb_Save, typing(w, "tf_Name", "Anna Meyer")};
    }
    return d;
}

} // namespace

// Qt Test pairs closedAfterASignal() with its _data() function by name and runs init() and
// cleanup() around every row, so no messages or records pass from one dialog to the next.
class TestRecordDialogsUnattended : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogFixture> m_fixture;
    // Valid only between init() and cleanup(), while the fixture exists.
    FakeServices& services() { return m_fixture->services; }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DialogFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void closedAfterASignal_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("modal"); // else shown without waiting
        QTest::addColumn<bool>("entries");
        QTest::addColumn<bool>("unattended");
        // Four rows for each of the ten kinds, 40 in all. Only the case with entries after a
        // signal runs both modal and without waiting; the other two are modal.
        for (const char* kind : {"diary", "test", "vaccination", "medication", "treatment",
                                 "reminder", "communication", "breed", "value", "user"}) {
            for (const bool modal : {true, false})
                QTest::addRow("%s, %s, entries", kind, modal ? "modal" : "without waiting")
                    << QString::fromLatin1(kind) << modal << true << true;
            QTest::addRow("%s, nothing entered", kind)
                << QString::fromLatin1(kind) << true << false << true;
            QTest::addRow("%s, closed by a person", kind)
                << QString::fromLatin1(kind) << true << true << false;
        }
    }

    void closedAfterASignal() {
        QFETCH(QString, kind);
        QFETCH(bool, modal);
        QFETCH(bool, entries);
        QFETCH(bool, unattended);
        const QString pet = ListData::pet(m_fixture->db(), {{"name", "Bello"}});
        const QString person = ListData::person(m_fixture->db(), {{"lastname", "Adler"}});
        Dialog dialog = make(kind, pet, person);
        if (QTest::currentTestFailed())
            return;
        if (entries) {
            // A failed check inside enter() does not stop this function, hence the test for
            // failure right after it.
            dialog.enter();
            if (QTest::currentTestFailed())
                return;
            // Shows that the dialog took the input as a change; otherwise a missing message
            // further down could just mean that nothing was entered.
            QVERIFY(dialog.save->isEnabled());
        }
        // Set before show(), because Qt does not apply a new modality to a window that is already
        // visible.
        dialog.window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        dialog.window->show();
        WAIT_EXPOSED(dialog.window.get());
        // Drops whatever preparing the dialog reported, since the comparison at the end expects
        // the exact list.
        services().messages.clear();
        if (unattended)
            services().endUnattended();

        // As the end after a signal closes it: reject() a modal dialog, close()
        // any other window.
        if (modal)
            dialog.window->reject();
        else
            dialog.window->close();
        QVERIFY(!dialog.window->isVisible());
        // The title is read after closing, which works because `dialog` still owns the hidden
        // window.
        const QString line = Strings::kQuit_EntriesLeft().arg(dialog.window->windowTitle());
        // Exactly one line with entries after a signal, otherwise an empty list. "diary, modal,
        // entries" expects the line with the diary window's title; "diary, closed by a person" has
        // entries too but expects nothing. A repeated message would fail as well.
        QCOMPARE(services().messages, entries && unattended ? QStringList{line} : QStringList());
    }
};

// The application object comes first because widgets need one, and as the earlier local it also
// outlives the test object. qExec() returns the number of failures, so the exit code is zero only
// when all rows pass.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestRecordDialogsUnattended test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_dialogs_unattended.moc"
