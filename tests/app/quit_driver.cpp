// The program as main() runs it (App::run: the program's own services show
// every box, as for a person), played by a driver once its main window has
// opened: the driver leaves unsaved edits on a page and opens what the test
// names over it, then prints "ready" on the standard output. The test then
// sends a quit signal and looks at what the program does with nobody there.
//
//   quit_driver <edits> <open> [guid] [signal moment] [first]
//   <edits>: pet (the colour of the animal `guid`), pet-invalid (the same
//            with a name too short), pet-date (the same with a date of birth
//            being typed that the field refuses), pet-new (a new animal
//            "Bruno", a dog, typed in), person (the city of the person
//            `guid`), prefs (the shelter's city on the preferences page),
//            none
//   <open>:  none, close (the user closed the window: its unsaved-changes
//            question), switch (the side bar's animal list: the same
//            question), treatment (a new treatment of the animal, with text
//            typed in), menu (the animal list's context menu), worker (an
//            object of a worker thread busy in an event handler until the
//            program is about to end)
//
// Work under way: for these the driver sends the quit signal `signal` to its
// own process at the `moment` the test chose, and prints "signalled" then.
//   import:  the import window with 300 animals listed, Import pressed and
//            its question answered; the signal before the import's
//            `moment`th INSERT statement (from 1) with its progress window
//            shown, so that the next report reads the signal from inside
//            the import's handler, its transaction open; with -1 before the
//            first INSERT, the window not shown yet (the import stops at its
//            first report and the signal is read once it has returned); with
//            0 at its COMMIT, after the last rows were written. `first`
//            (MainWindow or ImportWindow) is the window that the end's
//            closing of all windows meets first. Once the event loop has
//            read the signal the driver prints whether that was during the
//            import ("signal read during the import") or after it.
//   export:  File > Export > Pets into Documents/Pets_Export.csv, the save
//            dialog answered (and its question about replacing the file);
//            the signal at the export's `moment`th progress report (from 1:
//            before the first row), or with 0 when the written file is put
//            in place
//   backup:  File > Backup; the signal once the copy has begun (its thread
//            waits until the cancel has been handed to it)
//   restore: the backup page, the backup `guid` (its file name) chosen in
//            its list, Restore pressed and its question answered (Restore);
//            the signal with 1 once the safety backup of the database has
//            begun, with 2 once the chosen backup's copy beside the database
//            has begun (either thread waits until the cancel has been
//            handed to it), or with 0 as the checked copy takes the
//            database file's place, when nothing can be cancelled any more
// The first opening, the end's deadline and the boxes at the end of a work:
//   indexes:     the first opening builds the list indexes the database
//                lacks; the signal as the `moment`th index statement
//                begins (from 1) on the build's thread, which holds the
//                statement until the program's quit flag is set
//   refuse:      a window that will not close; hold: a handler that sends
//                the signal and then keeps the window's thread for 60 s;
//                hold-write: the same with a write of the program's
//                connection under way (an animal "Held" with a picture
//                larger than the connection's cache). For these three the
//                end's deadline is 2 s.
//   import-box, backup-box, restore-box (the backup `guid`): the work run to
//                its end and its last box shown, then "ready"; with
//                `moment` 1 the driver presses the box's OK first.
// Each report of the export waits a little, so that its progress window
// shows on the way (after 0.4 s) and lets events in: a signal comes before
// it shows or after, as the moment falls. The import's progress window is
// shown by the driver at the moment chosen, as its own timer shows it once
// its delay has passed. Whichever of the main window and the import window
// is closed first at the end is printed ("closes first: MainWindow").

#include "Driver.h"

#include "app/AppCore.h"
#include "app/BackupRestore.h"
#include "app/widgets/App.h"
#include "base/QuitDeadline.h"
#include "base/QuitSignal.h"
#include "base/SafeFiles.h"
#include "controls/DateControl.h"
#include "db/Database.h"
#include "dialogs/DialogFactory.h"
#include "exchange/widgets/ExportCommand.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "text/Catalogue.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/ImportStrings.h"
#include "text/strings/PrefsStrings.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"

#include "FrontWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What each report of the export waits.
constexpr auto kReport = 80ms;
constexpr int kImportRows = 300;

using Driver::fail;
using Driver::say;
using Driver::signalOnce;

// Types `text` into the field as a person does, over what it holds.
void type(QWidget& within, const char* name, const QString& text) {
    auto* field = within.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!field)
        fail(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

void choose(QWidget& within, const char* name, const QString& value) {
    auto* popup = within.findChild<SelectablePopupMenu*>(QString::fromLatin1(name));
    if (!popup)
        fail(name);
    popup->SelectValue(value);
}

// Prints "ready" once `reached` holds.
void readyWhen(QObject& context, std::function<bool()> reached) {
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, &context, [timer, reached] {
        if (!reached())
            return;
        timer->stop();
        say("ready");
    });
    timer->start(20);
}

template <class Modal> bool modalIs() {
    return qobject_cast<Modal*>(QApplication::activeModalWidget()) != nullptr;
}

// The box's button that reads `text`; nullptr when it has none.
QAbstractButton* buttonReading(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Answers, as a person would, what the work asks before it starts: the
// import's question (its default button), the restore's (Restore), the save
// dialog (the file `path`) and the save dialog's question about replacing it
// (Yes).
void answerUntilSignalled(QObject& context, const QString& path,
                          const std::atomic_bool& signalled) {
    auto* timer = new QTimer(&context);
    auto answered = std::make_shared<QPointer<QFileDialog>>();
    QObject::connect(timer, &QTimer::timeout, &context, [timer, path, answered, &signalled] {
        if (signalled) {
            timer->stop();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            if (qobject_cast<QFileDialog*>(box->parentWidget()) && yes)
                yes->click();
            else if (QAbstractButton* restore = buttonReading(*box, Strings::kRestore()))
                restore->click();
            else if (box->defaultButton())
                box->defaultButton()->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal);
                   files && files != *answered && readyForAChoice(*files)) {
            *answered = files;
            if (!chooseFile(*files, path))
                fail("the file was not chosen in the save dialog");
            // As its Save button does, once this has returned: its question
            // about replacing the file runs an event loop of its own, and
            // this timer answers that too.
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        }
    });
    timer->start(20);
}

// Prints which of the main window and the import window is closed first.
class FirstClose final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !mSaid &&
            (qobject_cast<MainWindow*>(watched) || qobject_cast<ImportWindow*>(watched))) {
            mSaid = true;
            say(QStringLiteral("closes first: ") +
                QString::fromLatin1(watched->metaObject()->className()));
        }
        return false;
    }

private:
    bool mSaid = false;
};

// An object of a worker thread busy in an event handler when the signal
// comes, as the events of a reading thread or of D-Bus are delivered beside
// the window's: it is let go only when the program is about to end.
class Busy final : public QObject {
public:
    std::atomic_bool entered{false};
    std::atomic_bool released{false};

protected:
    void customEvent(QEvent*) override {
        entered = true;
        while (!released)
            std::this_thread::sleep_for(5ms);
    }
};

// The import's progress window while its handler runs, else nullptr.
QProgressDialog* importProgress() {
    ImportWindow* import = ImportWindow::existing();
    return import ? import->findChild<QProgressDialog*>(QStringLiteral("pd_Import")) : nullptr;
}

// Prints, when the event loop reads the quit signal (the first event of the
// application's own socket notifier once it was sent), whether the import's
// handler was still running then.
class SignalRead final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::SockAct && Driver::signalled() && !mSaid &&
            watched->parent() == qApp && qobject_cast<QSocketNotifier*>(watched)) {
            mSaid = true;
            say(importProgress() ? "signal read during the import"
                                 : "signal read after the import");
        }
        return false;
    }

private:
    bool mSaid = false;
};

// Shows the import's progress window as its own timer does once its delay
// has passed: from its next report on, the report lets events in.
void showProgress() {
    QProgressDialog* progress = importProgress();
    if (!progress)
        fail("no progress window of the import");
    QMetaObject::invokeMethod(progress, "forceShow");
    if (!progress->isVisible())
        fail("the import's progress window did not show");
}

// The import window with `count` animals listed, as a workbook read fills it.
ImportWindow* importListing(int count) {
    app()->_FileImport_Action();
    ImportWindow* import = ImportWindow::existing();
    if (!import)
        fail("no import window");
    std::vector<myListBox::Row> rows;
    for (int row = 1; row <= count; ++row) {
        QStringList cells(import->lb_Import->ColumnCount());
        cells[0] = QStringLiteral("Q-%1").arg(row, 4, 10, QLatin1Char('0'));
        cells[1] = QStringLiteral("Imported %1").arg(row);
        rows.push_back({cells, {}, {}});
    }
    import->lb_Import->AddRows(std::move(rows));
    return import;
}

void runImport(MainWindow& window, int moment, const QString& first) {
    ImportWindow* import = importListing(kImportRows);
    if (first == QLatin1String("MainWindow"))
        app()->setFirstToClose(&window);
    else if (first == QLatin1String("ImportWindow"))
        app()->setFirstToClose(import);
    qApp->installEventFilter(new SignalRead(qApp));
    answerUntilSignalled(window, {}, Driver::signalled());
    // The import's statements, counted on the window's thread; the signal
    // before the chosen one, or at the commit after the last rows.
    auto inserts = std::make_shared<int>(0);
    QThread* windowThread = QThread::currentThread();
    Database::setTracer([inserts, moment, windowThread](const QString& sql) {
        if (Driver::signalled() || QThread::currentThread() != windowThread)
            return;
        if (sql.startsWith(QLatin1String("INSERT INTO pet (GUID"))) {
            ++*inserts;
            if (moment == -1) {
                QProgressDialog* progress = importProgress();
                if (!progress || progress->isVisible())
                    fail("the import's progress window shows before its first statement");
                signalOnce();
            } else if (*inserts == moment) {
                showProgress();
                signalOnce();
            }
        } else if (sql == QLatin1String("COMMIT") && *inserts > 0) {
            if (moment != 0)
                fail("the import had fewer statements than the moment chosen");
            signalOnce();
        }
    });
    QTimer::singleShot(0, import, [import] { import->pb_Import->click(); });
}

void runExport(MainWindow& window, int moment) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QDir(documents).filePath(QStringLiteral("Pets_Export.csv"));
    answerUntilSignalled(window, path, Driver::signalled());
    auto reports = std::make_shared<int>(0);
    ExportCommand::setProgressHook([reports, moment](QProgressDialog&, qint64, qint64) {
        if (Driver::signalled())
            return;
        std::this_thread::sleep_for(kReport);
        if (++*reports == moment)
            signalOnce();
    });
    if (moment == 0)
        SafeFiles::AtomicFile::setFaultHook(
            [path](SafeFiles::AtomicFile::Step step, const QString& target) {
                if (step == SafeFiles::AtomicFile::Step::Rename && target == path)
                    signalOnce();
                return 0;
            });
    QTimer::singleShot(0, &window, [&window] { window.ExportPet(); });
}

// Set on the window's thread once it has handed a cancel to the work of a
// backup or restore running beside it.
std::atomic_bool gCancelPassedOn{false};

void noteCancelsPassedOn() {
    BackupRestore::setCancelHook([] { gCancelPassedOn = true; });
}

// On the thread that copies for a backup or restore: sends the signal and
// goes on once the window's thread has read it, cancelled the progress
// window and handed the cancel to the copy, so that the copy is under way
// when the cancel reaches it. However long that takes: should it never
// come, the end's deadline ends the run and says so.
void signalFromTheCopy() {
    signalOnce();
    while (!gCancelPassedOn)
        std::this_thread::sleep_for(5ms);
}

// The signal at the first statement that a thread other than the window's
// runs: the backup's own connection opening the database.
void signalAtTheBackupsConnection() {
    QThread* windowThread = QThread::currentThread();
    Database::setTracer([windowThread](const QString&) {
        if (QThread::currentThread() == windowThread || Driver::signalled())
            return;
        signalFromTheCopy();
    });
}

void runBackup(MainWindow& window) {
    noteCancelsPassedOn();
    signalAtTheBackupsConnection();
    QTimer::singleShot(0, &window, [] { app()->_FileBackup_Action(); });
}

void runRestore(MainWindow& window, const QString& backup, int moment) {
    window.DoPanel_Backup();
    choose(window, "pm_Backup", backup);
    auto* restore = window.findChild<QPushButton*>(QStringLiteral("pb_Restore"));
    if (!restore || !restore->isEnabled())
        fail("the backup is not listed");
    answerUntilSignalled(window, {}, Driver::signalled());
    noteCancelsPassedOn();
    if (moment == 1) {
        signalAtTheBackupsConnection();
    } else if (moment == 2) {
        // The copy of the chosen backup is the one file beside the database
        // that a thread of the restore's own writes.
        QThread* windowThread = QThread::currentThread();
        const QString dataFolder = QFileInfo(AppCore::databasePath()).absolutePath();
        SafeFiles::AtomicFile::setFaultHook(
            [windowThread, dataFolder](SafeFiles::AtomicFile::Step step, const QString& target) {
                if (step == SafeFiles::AtomicFile::Step::Write &&
                    QThread::currentThread() != windowThread && !Driver::signalled() &&
                    QFileInfo(target).absolutePath() == dataFolder)
                    signalFromTheCopy();
                return 0;
            });
    } else {
        BackupRestore::setFaultHook([](BackupRestore::Step step) {
            if (step == BackupRestore::Step::Replace)
                signalOnce();
            return false;
        });
    }
    QTimer::singleShot(0, restore, [restore] { restore->click(); });
}

// The signal as the `moment`th index statement of the first opening begins,
// on the build's own thread: set before the program starts. The statement
// is held until the program has seen the signal (its handler, which may run
// on any thread and on a busy machine a while later, has set the quit
// flag), so that the build meets it at that statement and not later.
void signalAtAnIndex(int moment) {
    auto statements = std::make_shared<std::atomic_int>(0);
    const QThread* windowThread = QThread::currentThread();
    Database::setTracer([statements, moment, windowThread](const QString& sql) {
        if (QThread::currentThread() == windowThread ||
            !sql.startsWith(QLatin1String("CREATE INDEX")) || ++*statements != moment)
            return;
        signalOnce();
        while (!QuitSignal::arrived())
            std::this_thread::sleep_for(1ms);
    });
}

// A window that will not close, as one busy with its work answers.
class Refusing final : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// A handler that keeps the window's thread long after the signal, letting no
// event in; with `writing`, inside a write of the program's connection that
// has reached the file (its cache holds a few pages only).
void holdAfterTheSignal(MainWindow& window, bool writing) {
    QTimer::singleShot(0, &window, [writing] {
        if (writing) {
            try {
                Database& db = app()->DB();
                db.execute(QStringLiteral("PRAGMA cache_size = 8"));
                db.execute(QStringLiteral("BEGIN IMMEDIATE"));
                db.execute(QStringLiteral("INSERT INTO pet (GUID, petID, name, picture) "
                                          "VALUES (?, ?, ?, ?)"),
                           {QStringLiteral("HELD0000000000000000000000000000"),
                            QStringLiteral("H-0001"), QStringLiteral("Held"),
                            QByteArray(4 << 20, 'h')});
            } catch (const DatabaseError& error) {
                fail(qPrintable(error.message()));
            }
        }
        signalOnce();
        // Far past the deadline of 2 s, which ends the run: a deadline that
        // never came shows as a run that ended by itself.
        std::this_thread::sleep_for(60s);
    });
}

// Runs the work to its end, answering its questions as a person would, and
// prints "ready" once its last box (the one whose text begins with `last`)
// is shown; with `pressOk`, once that box's OK has closed it.
void readyAtTheLastBox(QObject& context, const QString& last, bool pressOk) {
    auto* timer = new QTimer(&context);
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, &context, [timer, last, pressOk, pressed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (*pressed) {
            if (!box) {
                timer->stop();
                say("ready");
            }
            return;
        }
        if (!box)
            return;
        if (!box->text().startsWith(last)) {
            if (QAbstractButton* restore = buttonReading(*box, Strings::kRestore()))
                restore->click();
            else if (box->defaultButton())
                box->defaultButton()->click();
            return;
        }
        if (!pressOk) {
            timer->stop();
            say("ready");
            return;
        }
        *pressed = true;
        box->button(QMessageBox::Ok)->click();
    });
    timer->start(20);
}

void runToTheLastBox(MainWindow& window, const QString& work, const QString& backup, bool pressOk) {
    if (work == QLatin1String("import-box")) {
        ImportWindow* import = importListing(3);
        readyAtTheLastBox(window, Strings::kFile_Success(), pressOk);
        QTimer::singleShot(0, import, [import] { import->pb_Import->click(); });
    } else if (work == QLatin1String("backup-box")) {
        readyAtTheLastBox(window, Strings::kPrefs_BackupFinished(), pressOk);
        QTimer::singleShot(0, &window, [] { app()->_FileBackup_Action(); });
    } else {
        window.DoPanel_Backup();
        choose(window, "pm_Backup", backup);
        auto* restore = window.findChild<QPushButton*>(QStringLiteral("pb_Restore"));
        if (!restore || !restore->isEnabled())
            fail("the backup is not listed");
        readyAtTheLastBox(window, Strings::kRestore_Done().arg(backup), pressOk);
        QTimer::singleShot(0, restore, [restore] { restore->click(); });
    }
}

void play(MainWindow& window, const QString& edits, const QString& open, const QString& guid,
          int moment, const QString& first) {
    qApp->installEventFilter(new FirstClose(qApp));
    if (edits.startsWith(QLatin1String("pet-new"))) {
        // The genre and state as the value lists of the interface language
        // name them.
        const bool german = Catalogue::interfaceLanguage() == QLatin1String("de");
        window.Pet_New();
        type(window, "tf_pet_Name", QStringLiteral("Bruno"));
        choose(window, "pm_pet_Genre", german ? QStringLiteral("Hund") : QStringLiteral("Dog"));
        choose(window, "pm_pet_Breed", QStringLiteral("Beagle"));
        choose(window, "pm_pet_State",
               german ? QStringLiteral("Tierheim") : QStringLiteral("Shelter"));
        type(window, "tf_pet_Colour", QStringLiteral("black and white"));
        say(QStringLiteral("new animal: ") + window.mCurrentPetGUID);
    } else if (edits.startsWith(QLatin1String("pet"))) {
        window.mCurrentPetGUID = guid;
        window.DoPanel_Pet();
        type(window, "tf_pet_Colour", QStringLiteral("black and white"));
        if (edits == QLatin1String("pet-invalid"))
            type(window, "tf_pet_Name", QStringLiteral("Bo"));
        if (edits == QLatin1String("pet-date")) {
            // Still typing when the signal comes: the focus stays in the field.
            auto* field = window.findChild<DateControl*>(QStringLiteral("dc_pet_DOB"));
            auto* date = field ? field->findChild<QDateEdit*>() : nullptr;
            if (!date)
                fail("no field dc_pet_DOB");
            field->SetChecked(true);
            date->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(date, QStringLiteral("1.1.1850"));
        }
    } else if (edits == QLatin1String("person")) {
        window.mCurrentPeopleGUID = guid;
        window.DoPanel_People();
        type(window, "tf_ppl_City", QStringLiteral("Neustadt"));
    } else if (edits == QLatin1String("prefs")) {
        window.DoPanel_Prefs();
        type(window, "tf_PrefsCity", QStringLiteral("Neustadt"));
    }

    // What stands open when the signal comes runs in an event loop of its
    // own: it starts once this step has returned.
    if (open == QLatin1String("close")) {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        readyWhen(window, modalIs<QMessageBox>);
    } else if (open == QLatin1String("switch")) {
        QTimer::singleShot(0, &window, [&window] { window.DoPanel_PetList(); });
        readyWhen(window, modalIs<QMessageBox>);
    } else if (open == QLatin1String("treatment")) {
        QTimer::singleShot(0, &window, [guid] { DialogFactory::get().newTreatment(guid); });
        readyWhen(window, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            type(*dialog, "tf_Diagnosis", QStringLiteral("Limping"));
            return true;
        });
    } else if (open == QLatin1String("menu")) {
        // The animal list's context menu, as a right click opens it.
        window.DoPanel_PetList();
        QTimer::singleShot(0, &window, [&window] {
            auto* list = window.findChild<myListBox*>(QStringLiteral("lb_Pet"));
            if (!list)
                fail("no list lb_Pet");
            const QPoint at(20, 10);
            QContextMenuEvent click(QContextMenuEvent::Mouse, at,
                                    list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &click);
        });
        readyWhen(window, [] { return QApplication::activePopupWidget() != nullptr; });
    } else if (open == QLatin1String("worker")) {
        auto* thread = new QThread(qApp);
        auto* busy = new Busy;
        busy->moveToThread(thread);
        thread->start();
        QCoreApplication::postEvent(busy, new QEvent(QEvent::User));
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [thread, busy] {
            busy->released = true;
            thread->quit();
            thread->wait();
            delete busy;
        });
        readyWhen(window, [busy] { return busy->entered.load(); });
    } else if (open == QLatin1String("import")) {
        runImport(window, moment, first);
    } else if (open == QLatin1String("export")) {
        runExport(window, moment);
    } else if (open == QLatin1String("backup")) {
        runBackup(window);
    } else if (open == QLatin1String("restore")) {
        runRestore(window, guid, moment);
    } else if (open == QLatin1String("refuse")) {
        auto* refusing = new Refusing;
        refusing->setWindowTitle(QStringLiteral("Refusing window"));
        refusing->show();
        readyWhen(window, [refusing] { return refusing->isVisible(); });
    } else if (open.startsWith(QLatin1String("hold"))) {
        holdAfterTheSignal(window, open == QLatin1String("hold-write"));
    } else if (open.endsWith(QLatin1String("-box"))) {
        runToTheLastBox(window, open, guid, moment == 1);
    } else {
        readyWhen(window, [] { return true; });
    }
}

} // namespace

int main(int argc, char** argv) {
    const QString edits = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString open = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString guid = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (argc > 4)
        Driver::setQuitSignal(std::atoi(argv[4]));
    const int moment = argc > 5 ? std::atoi(argv[5]) : 0;
    if (open == QLatin1String("indexes"))
        signalAtAnIndex(moment);
    if (open == QLatin1String("refuse") || open.startsWith(QLatin1String("hold")))
        QuitDeadline::setTime(2s);
    const QString first = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString();
    return App::run(argc, argv, [&](MainWindow& window) {
        Driver::quitAtEndOfInput();
        play(window, edits, open, guid, moment, first);
    });
}
