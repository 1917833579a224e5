/*
 * Stands in for the program's dialogs during a test: the openings overridden here become entries
 * in a list instead of windows. Constructing the object installs it as the factory and destroying
 * it puts the earlier one back. The overrides pass their name and arguments to one shared
 * recording step, which may run the test's own code, and those with a result then take the next
 * answer from a queue. The test fills these queues beforehand or while a dialog is "open"; a queue
 * that has run out gives an empty answer.
 */
#pragma once

// The dialog factory of the tests: records every opening with its arguments,
// answers the pickers, prompts and filters from a script, and can run a step
// while the "dialog" is open (a reminder dialog that saves, say). What it
// does not record (the PDF viewer) opens for real, in the test's application.

#include "app/AppCore.h"
#include "app/TableChanges.h"
#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "base/Services.h"
#include "dialogs/DialogFactory.h"

#include <QList>
#include <QStringList>

#include <functional>

class RecordingDialogs final : public DialogFactory {
public:
    // The base is built from what is installed at this moment, so a test puts its own services and
    // print dialogs in place first.
    RecordingDialogs()
        : DialogFactory(AppCore::instance(), Services::get(), PrintDialogs::installed(),
                        TableChanges::get(), app()),
          m_previous(DialogFactory::install(this)) {}
    // Objects whose lives overlap must end in the reverse order of their making, or this would put
    // back a factory that is already gone.
    ~RecordingDialogs() override { DialogFactory::install(m_previous); }

    struct Call {
        QString method;
        QStringList arguments;
        // Compares name and arguments, so a test can check an entry, or the whole list, against
        // the calls it expects.
        bool operator==(const Call&) const = default;
    };

    void newReminder(const QString& table, const QString& guid, const QString& ref) override {
        record(QStringLiteral("newReminder"), {table, guid, ref});
    }
    void editReminder(const QString& guid) override {
        record(QStringLiteral("editReminder"), {guid});
    }
    void newTreatment(const QString& pet) override {
        record(QStringLiteral("newTreatment"), {pet});
    }
    void newVaccination(const QString& pet) override {
        record(QStringLiteral("newVaccination"), {pet});
    }
    void newTest(const QString& pet) override { record(QStringLiteral("newTest"), {pet}); }
    void newMedication(const QString& pet, const QString& treatment) override {
        record(QStringLiteral("newMedication"), {pet, treatment});
    }
    // The parent widget is not recorded. The answer is looked up after record() returns, so a step
    // in `whileOpen` can still supply it.
    ListQuery petFilter(QWidget*) override {
        record(QStringLiteral("petFilter"), {});
        return filterAnswers.isEmpty() ? ListQuery() : filterAnswers.takeFirst();
    }
    ListQuery peopleFilter(QWidget*) override {
        record(QStringLiteral("peopleFilter"), {});
        return filterAnswers.isEmpty() ? ListQuery() : filterAnswers.takeFirst();
    }
    QString pickPerson(const QString& status, QWidget*) override {
        record(QStringLiteral("pickPerson"), {status});
        return pickAnswers.isEmpty() ? QString() : pickAnswers.takeFirst();
    }
    QString prompt(const QString& text, const QString& defaultText, int left, int width,
                   const QString& alignment) override {
        // Numbers are kept as decimal text to fit the argument list: a left of 40 and a width of
        // 300 become "40" and "300".
        record(QStringLiteral("prompt"),
               {text, defaultText, QString::number(left), QString::number(width), alignment});
        return promptAnswers.isEmpty() ? QString() : promptAnswers.takeFirst();
    }
    void newCom(const QString& people, QWidget*) override {
        record(QStringLiteral("newCom"), {people});
    }
    void editCom(const QString& com, const QString& people, QWidget*) override {
        record(QStringLiteral("editCom"), {com, people});
    }
    void newBreed() override { record(QStringLiteral("newBreed"), {}); }
    void editBreed(qint64 id) override {
        record(QStringLiteral("editBreed"), {QString::number(id)});
    }
    void editBreedShared(qint64 id) override {
        record(QStringLiteral("editBreedShared"), {QString::number(id)});
    }
    void newValue(const QString& listKey) override {
        record(QStringLiteral("newValue"), {listKey});
    }
    void editValue(qint64 id, const QString& listKey) override {
        record(QStringLiteral("editValue"), {QString::number(id), listKey});
    }
    QString search() override {
        record(QStringLiteral("search"), {});
        return searchAnswers.isEmpty() ? QString() : searchAnswers.takeFirst();
    }
    void about() override { record(QStringLiteral("about"), {}); }
    void printList(myListBox&) override { record(QStringLiteral("printList"), {}); }
    void editVaccination(const QString& guid) override {
        record(QStringLiteral("editVaccination"), {guid});
    }
    void editMedication(const QString& guid) override {
        record(QStringLiteral("editMedication"), {guid});
    }
    void editTreatment(const QString& guid) override {
        record(QStringLiteral("editTreatment"), {guid});
    }
    void tassoPet(const QString& holder, const QString& pet, const QString& refID,
                  std::function<void(const QString&)> stored) override {
        // Kept before the opening is recorded, so that a step in `whileOpen` can already call it.
        // The next opening replaces it.
        registrationStored = std::move(stored);
        record(QStringLiteral("tassoPet"), {holder, pet, refID});
    }
    void registerPet(const QString& pet, const QString& registry) override {
        record(QStringLiteral("registerPet"), {pet, registry});
    }
    void newDiary(const QString& pet) override { record(QStringLiteral("newDiary"), {pet}); }
    void editDiary(const QString& guid) override { record(QStringLiteral("editDiary"), {guid}); }
    void editTest(const QString& guid) override { record(QStringLiteral("editTest"), {guid}); }
    void newUser() override { record(QStringLiteral("newUser"), {}); }
    void editUser(const QString& guid) override { record(QStringLiteral("editUser"), {guid}); }
    void tassoRegister() override { record(QStringLiteral("tassoRegister"), {}); }
    // Draws on the same queue as pickPerson(), so a script with both lists its answers in the
    // order the pickers open.
    QString pickUser(QWidget*) override {
        record(QStringLiteral("pickUser"), {});
        return pickAnswers.isEmpty() ? QString() : pickAnswers.takeFirst();
    }

    // What was opened, in order.
    QList<Call> calls;
    // The script: the search texts and filter statements answered next
    // (empty: cancelled), and a step to run while a dialog is open.
    QStringList searchAnswers;
    // Shared by the animal and the people filter; each opening uses up one entry, whichever filter
    // it is.
    QList<ListQuery> filterAnswers;
    QStringList pickAnswers;   // GUIDs the person picker answers
    QStringList promptAnswers; // texts the text prompt answers
    // Runs for an opening that the step itself causes too, so such a step needs a condition that
    // ends it.
    std::function<void(const Call&)> whileOpen;
    // What the registry's animal dialog was handed to call once it has
    // stored a registration.
    std::function<void(const QString&)> registrationStored;

    // For tests that care only about which dialogs came and in what order: newTest("a") and then
    // search() give "newTest", "search".
    QStringList methods() const {
        QStringList names;
        for (const Call& call : calls)
            names.append(call.method);
        return names;
    }

private:
    // The entry is added before the step runs, so the step finds its own opening in `calls`, and
    // openings it causes come after it.
    void record(const QString& method, const QStringList& arguments) {
        calls.append({method, arguments});
        if (whileOpen)
            whileOpen(calls.last());
    }

    // Declared last and therefore initialised last: the list and the queues exist before install()
    // makes this object reachable.
    DialogFactory* m_previous;
};
