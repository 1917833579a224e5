// The program as main() runs it (App::run: the program's own services show
// every box, as for a person), on an X server with a window manager, played
// by a driver once its main window has opened: it opens a dialog that is
// shown without waiting, types into it, and prints
//   ready main=<X window> dialog=<X window> labels=<x>,<y> <x>,<y> ...
// with the middles of the main window's inert labels in its own coordinates,
// for the test to click one from outside that no other window covers. Every
// click and key goes through the window, as the window system delivers it.
//
//   dialog_driver <dialog> [pet=<guid>] [answer=<save|dontsave|cancel>] [import]
//   <dialog>: reminder (the control centre's first due reminder, Edit in its
//             context menu, a text typed into its description), breed (the
//             breeds list's shared dialog on the first breed, its name
//             typed), user (the shared dialog of a new account, a name typed)
//   pet=:     then the animal `guid` on the animal page, its colour typed
//   answer=:  the button pressed in the page's unsaved-changes question
//   import:   then the import window (File > Import), a window of its own
//
// It prints what the test reads: "pressed" at the first press on the main
// window, "box: <text>" for every box shown and "answered" once it is,
// "finished: <dialog> <result>"
// when the dialog closes, "quits" when the program ends. On the standard
// input it takes "state" (prints "state main=<0|1> dialog=<0|1>": which of
// the two are shown) and "shot <file>" (the whole screen saved, "shot");
// at the input's end it quits as at the end of the session (SIGTERM).

#include "app/widgets/App.h"
#include "db/Database.h"
#include "dialogs/DialogFactory.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include "app/widgets/myListBox.h"

#include "Patience.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <unistd.h>

namespace {

void say(const QString& line) {
    std::puts(qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "dialog_driver: %s\n", why);
    std::exit(3);
}

QString windowId(const QWidget& window) {
    return QStringLiteral("0x") + QString::number(quint64(window.winId()), 16);
}

// A click at `at` within `widget`, through its window.
void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1))
        at = widget.rect().center();
    QWidget* window = widget.window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget.mapTo(window, at));
}

// Types `text` into `field` through its window, as the keyboard does.
void type(QWidget& field, const QString& text) {
    for (const QChar character : text)
        QTest::keyClick(field.window()->windowHandle(), character.toLatin1());
}

template <class Child> Child& child(QWidget& within, const char* name) {
    auto* found = within.findChild<Child*>(QString::fromLatin1(name));
    if (!found)
        fail(name);
    return *found;
}

// The shown QDialog of that object name, or nullptr.
QDialog* shownDialog(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name))
            return dialog;
    }
    return nullptr;
}

// Waits until `reached` holds, as long as it takes on a busy machine: the
// suite's timeout bounds it (the suite waits for the driver's lines).
void waitFor(const std::function<bool()>& reached, const char* what,
             std::source_location where = std::source_location::current()) {
    if (!Patience::until(reached, what, where.file_name(), int(where.line())))
        fail(what);
}

// Opens the dialog named on the command line, as the user does, and types
// into it; answers it.
QDialog* openDialog(MainWindow& window, const QString& kind) {
    QWidget* field = nullptr;
    QDialog* dialog = nullptr;
    if (kind == QLatin1String("reminder")) {
        auto& list = child<myListBox>(window, "lb_Reminder");
        if (list.RowCount() == 0)
            fail("no due reminder listed");
        // The context menu's Edit, clicked once the menu shows.
        QTimer::singleShot(0, &window, [] {
            waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                    "no context menu");
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* item : menu->actions()) {
                if (item->text() == Strings::kEdit()) {
                    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                                      menu->actionGeometry(item).center());
                    return;
                }
            }
            fail("no Edit in the context menu");
        });
        const QRect row = list.visualRect(list.model()->index(0, 0));
        click(*list.viewport(), Qt::RightButton, row.center());
        waitFor([&] { return (dialog = shownDialog("ReminderWindow")) != nullptr; },
                "no reminder dialog");
        field = &child<QPlainTextEdit>(*dialog, "ta_Description");
    } else if (kind == QLatin1String("breed")) {
        const qint64 breed =
            app()->DB().select("SELECT MIN(ID) AS id FROM breed").integer(QStringLiteral("id"));
        DialogFactory::get().editBreedShared(breed);
        waitFor([&] { return (dialog = shownDialog("BreedWindow")) != nullptr; },
                "no breed dialog");
        field = &child<QLineEdit>(*dialog, "tf_Breed");
    } else if (kind == QLatin1String("user")) {
        DialogFactory::get().newUser();
        waitFor([&] { return (dialog = shownDialog("UserWindow")) != nullptr; }, "no user dialog");
        field = &child<QLineEdit>(*dialog, "tf_Name");
    } else {
        fail("no such dialog");
    }
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog](int result) {
        say(QStringLiteral("finished: %1 %2").arg(dialog->objectName()).arg(result));
    });
    waitFor([dialog] { return QApplication::activeWindow() == dialog; },
            "the dialog is not active");
    click(*field);
    type(*field, QStringLiteral(" changed"));
    return dialog;
}

// Answers every box as the command line says, through its window: the
// unsaved-changes question with its button, any other box with its default.
class Boxes final : public QObject {
public:
    Boxes(const QString& answer, QObject* parent) : QObject(parent), mAnswer(answer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        say(QStringLiteral("box: ") + box->text());
        QPointer<QMessageBox> shown(box);
        QTimer::singleShot(0, box, [this, shown] {
            if (!shown)
                return;
            QAbstractButton* button = shown->defaultButton();
            for (QAbstractButton* candidate : shown->buttons()) {
                if (candidate->text() == mAnswer)
                    button = candidate;
            }
            if (!button)
                fail("no button to answer the box with");
            click(*button);
            say(QStringLiteral("answered"));
        });
        return false;
    }

private:
    QString mAnswer;
};

// Says "pressed" at the first mouse press that reaches the main window.
class Presses final : public QObject {
public:
    Presses(MainWindow& window, QObject* parent) : QObject(parent), mWindow(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!mSaid && event->type() == QEvent::MouseButtonPress && widget &&
            widget->window() == &mWindow) {
            mSaid = true;
            say(QStringLiteral("pressed"));
        }
        return false;
    }

private:
    MainWindow& mWindow;
    bool mSaid = false;
};

// The middles of the main window's shown labels, in the window's own
// coordinates. The test picks one that no other window covers where the X
// server has the windows now: the window manager may still have moved a
// window after the program last heard where it is.
QStringList labelPoints(MainWindow& window) {
    QStringList points;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->objectName().startsWith(QLatin1String("lbl_")))
            continue;
        const QPoint middle = label->mapTo(&window, label->rect().center());
        points.append(QStringLiteral("%1,%2").arg(middle.x()).arg(middle.y()));
    }
    if (points.isEmpty())
        fail("the main window shows no label");
    return points;
}

void play(MainWindow& window, const QStringList& arguments) {
    QString pet;
    QString answer;
    bool import = false;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1String("pet=")))
            pet = argument.mid(4);
        else if (argument == QLatin1String("answer=save"))
            answer = Strings::kSave();
        else if (argument == QLatin1String("answer=dontsave"))
            answer = Strings::kNoSave();
        else if (argument == QLatin1String("answer=cancel"))
            answer = Strings::kCancel();
        else if (argument == QLatin1String("import"))
            import = true;
    }
    qApp->installEventFilter(new Boxes(answer, qApp));
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { say(QStringLiteral("quits")); });

    const QPointer<QDialog> dialog = openDialog(window, arguments.value(0));
    if (!pet.isEmpty()) {
        window.mCurrentPetGUID = pet;
        window.DoPanel_Pet();
        auto& colour = child<QLineEdit>(window, "tf_pet_Colour");
        colour.setFocus();
        colour.selectAll();
        type(colour, QStringLiteral("black"));
    }
    if (import) {
        app()->_FileImport_Action();
        waitFor([] { return ImportWindow::existing() && ImportWindow::existing()->isVisible(); },
                "no import window");
    }
    qApp->installEventFilter(new Presses(window, qApp));

    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [&window, dialog, input] {
        char line[1024];
        const ssize_t length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length <= 0) {
            // The suite's end, or its way of ending this driver: the
            // program's own end, as at the end of the session.
            input->setEnabled(false);
            ::kill(::getpid(), SIGTERM);
            return;
        }
        for (const QString& command : QString::fromUtf8(line, int(length)).split('\n')) {
            if (command == QLatin1String("state")) {
                say(QStringLiteral("state main=%1 dialog=%2")
                        .arg(int(window.isVisible()))
                        .arg(int(dialog && dialog->isVisible())));
            } else if (command.startsWith(QLatin1String("shot "))) {
                QScreen* screen = QGuiApplication::primaryScreen();
                if (!screen->grabWindow(0).save(command.mid(5)))
                    fail("the screen was not saved");
                say(QStringLiteral("shot"));
            }
        }
    });

    say(QStringLiteral("ready main=%1 dialog=%2 labels=%3")
            .arg(windowId(window), windowId(*dialog), labelPoints(window).join(QLatin1Char(' '))));
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return App::run(argc, argv, [&](MainWindow& window) {
        // The opening has run to its end: the steps follow on the window's
        // own turn of the event loop.
        QTimer::singleShot(0, &window, [&window, arguments] { play(window, arguments); });
    });
}
