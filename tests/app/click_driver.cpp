// The program as main() runs it (App::run, the program's own services and
// dialogs), on an X server with a window manager, set up by a driver once its
// main window has opened for a double-click that the test sends through the
// X server: one whose first click closes a window over a row of a list, or
// an ordinary one on a row. The double-click interval is raised, so that the
// pair stays a double-click however long the test takes between its clicks.
//
//   click_driver <pet guid> <case> ...
//   <target>: a list (the point is the lowest row it shows whole), the side
//          bar NavigationList (its second item) or another widget of the
//          main window (its middle), on its page and tab
//   dialog <kind> <button> <target>: the new record dialog of <kind>
//          (treatment, medication, vaccination, test, diary), filled as its
//          Save needs, placed so that <button> (pb_Save, pb_Cancel) lies
//          over the point
//   menu <target>: the Windows menu popped up with the main window's entry
//          over the point
//   print <list>: the list printed (into a PDF file) through Qt's print
//          dialog, placed so that its Print button lies over the point
//   open <target>: nothing more
//   attachment <treatment guid> open|menu: the treatment's dialog; the point
//          is a row of its file list lb_File; "menu" pops up the dialog's
//          Windows menu with the main window's entry over the point
//
// It prints "ready window=<X window that the first click closes, 0x0 for
// none> at=<x>,<y>" (the point to click, on the screen); then, as they
// happen, "shown: <objectName> <class>" for every window shown,
// "double-click" when a window receives one, "release" for each button
// release a window receives, "side bar double-click" for the side bar's
// double-click. Pages are named by their class. On the standard input it takes "at <x> <y>" (prints
// "at <list> row=<row>" for the list and row under that point, "at <name> row=-1" for another
// widget) and "state" (prints "state page=<the main window's page>") and "selected <list>" (prints
// "selected <row>", the list's selected row, -1 for none).

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/myListBox.h"
#include "controls/DateControl.h"
#include "controls/TQSourceList.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/WindowsOpenItem.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

// Long enough for any pause between the test's two clicks.
constexpr int kDoubleClickInterval = 120000;

void say(const QString& line) {
    std::puts(qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "click_driver: %s\n", qPrintable(why));
    std::exit(3);
}

void waitFor(const std::function<bool()>& reached, const QString& what) {
    if (!QTest::qWaitFor(reached, 60000))
        fail(what);
}

QString windowId(const QWidget* window) {
    return QStringLiteral("0x") + QString::number(window ? quint64(window->winId()) : 0, 16);
}

QPoint centreOnScreen(const QWidget& widget) {
    return widget.mapToGlobal(widget.rect().center());
}

template <class Child> Child& child(QObject& within, const QString& name) {
    auto* found = within.findChild<Child*>(name);
    if (!found)
        fail(QStringLiteral("no ") + name);
    return *found;
}

// Says what windows receive and show.
class Watch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<QWindow*>(watched)) {
            if (event->type() == QEvent::MouseButtonDblClick)
                say(QStringLiteral("double-click"));
            else if (event->type() == QEvent::MouseButtonRelease)
                say(QStringLiteral("release"));
        } else if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget) &&
                !widget->inherits("QTipLabel"))
                say(QStringLiteral("shown: %1 %2")
                        .arg(widget->objectName(),
                             QString::fromLatin1(widget->metaObject()->className())));
        }
        return false;
    }
};

// The print dialog of Qt, its printout aimed at a PDF file. The page setup
// before it is taken as it stands (Qt's dialog for it needs a printer of the
// system, which the test's machine need not have).
class FilePrintDialogs final : public PrintDialogs {
public:
    explicit FilePrintDialogs(const QString& output) : mOutput(output) {}
    bool pageSetup(QPrinter&) override { return true; }
    bool print(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(mOutput);
        return PrintDialogs::print(printer);
    }

private:
    QString mOutput;
};

// Shows the page (and the tab) that holds `widget`.
void showPageOf(MainWindow& window, QWidget& widget, const QString& pet) {
    QWidget* page = &widget;
    while (page && page->parentWidget() != window.pp_Main)
        page = page->parentWidget();
    if (!page)
        fail(widget.objectName() + QStringLiteral(" is on no page"));
    const QString name = QString::fromLatin1(page->metaObject()->className());
    if (name == QLatin1String("PetPage")) {
        window.mCurrentPetGUID = pet;
        window.DoPanel_Pet();
    } else if (name == QLatin1String("PetListPage")) {
        window.DoPanel_PetList();
    } else if (name == QLatin1String("ControlCentrePage")) {
        window.DoPanel_Central();
    } else {
        fail(QStringLiteral("no way to the page ") + name);
    }
    for (QWidget* part = &widget; part && part != page; part = part->parentWidget()) {
        QWidget* stack = part->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            tabs->setCurrentWidget(part);
    }
    waitFor([&] { return widget.isVisible(); }, widget.objectName() + QStringLiteral(" not shown"));
}

// The middle of the lowest row of `list` that it shows whole, on the screen.
QPoint lowRow(myListBox& list) {
    const QRect shown = list.viewport()->rect();
    for (int row = list.model()->rowCount() - 1; row >= 0; --row) {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        if (shown.contains(cell))
            return list.viewport()->mapToGlobal(cell.center());
    }
    fail(list.objectName() + QStringLiteral(" shows no row"));
}

// Moves `window` so that the middle of `part` lies at `target`.
void place(QWidget& window, QWidget& part, QPoint target) {
    window.move(window.pos() + (target - centreOnScreen(part)));
    waitFor([&] { return centreOnScreen(part) == target; },
            window.objectName() + QStringLiteral(" not placed"));
}

QString underPoint(QPoint at) {
    QWidget* widget = QApplication::widgetAt(at);
    for (QWidget* part = widget; part; part = part->parentWidget()) {
        if (auto* list = qobject_cast<myListBox*>(part)) {
            const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(at));
            return QStringLiteral("at %1 row=%2").arg(list->objectName()).arg(index.row());
        }
    }
    // The first widget named by the program (Qt names some parts of its own).
    for (QWidget* part = widget; part; part = part->parentWidget()) {
        if (!part->objectName().isEmpty() && !part->objectName().startsWith(QLatin1String("qt_")))
            return QStringLiteral("at %1 row=-1").arg(part->objectName());
    }
    return QStringLiteral("at nothing row=-1");
}

// Runs `then` on the window's own turn once the dialog named `windowName`
// shows (its event loop runs by then).
void whenShown(const QString& windowName, const std::function<void(QDialog&)>& then) {
    struct Shown final : public QObject {
        QString windowName;
        std::function<void(QDialog&)> then;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* window = qobject_cast<QDialog*>(watched);
            if (!window || event->type() != QEvent::Show || window->objectName() != windowName)
                return false;
            QPointer<QDialog> shown(window);
            QTimer::singleShot(0, this, [this, shown] {
                if (!shown)
                    fail(windowName + QStringLiteral(" gone"));
                then(*shown);
                deleteLater();
            });
            return false;
        }
    };
    auto* shown = new Shown;
    shown->setParent(qApp);
    shown->windowName = windowName;
    shown->then = then;
    qApp->installEventFilter(shown);
}

// Says "ready" once the dialog named `windowName` shows, `prepare`d and its
// `button` ("Print": the print dialog's) placed over `target`.
void readyWhenShown(const QString& windowName, const QString& buttonName,
                    const std::function<QPoint()>& target,
                    const std::function<void(QDialog&)>& prepare = {}) {
    whenShown(windowName, [windowName, buttonName, target, prepare](QDialog& shown) {
        if (prepare)
            prepare(shown);
        waitFor([&] { return shown.windowHandle() && shown.windowHandle()->isExposed(); },
                windowName + QStringLiteral(" not exposed"));
        QPushButton* button =
            buttonName == QLatin1String("Print")
                ? child<QDialogButtonBox>(shown, QString()).button(QDialogButtonBox::Ok)
                : &child<QPushButton>(shown, buttonName);
        if (!button)
            fail(QStringLiteral("no button"));
        const QPoint at = target();
        place(shown, *button, at);
        say(QStringLiteral("ready window=%1 at=%2,%3")
                .arg(windowId(&shown))
                .arg(at.x())
                .arg(at.y()));
    });
}

// What the dialog's Save needs: a text typed into its first text field (or
// the fields named), the dates named ticked.
void fill(QDialog& shown, const QStringList& fields, const QStringList& dates) {
    for (const QString& name : dates)
        child<DateControl>(shown, name).SetChecked(true);
    for (QWidget* field : shown.findChildren<QWidget*>()) {
        const bool text = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field);
        const QString name = field->objectName();
        const bool wanted = fields.isEmpty() ? name.startsWith(QLatin1String("tf_")) ||
                                                   name.startsWith(QLatin1String("ta_"))
                                             : fields.contains(name);
        if (text && wanted && field->isVisible() && field->isEnabled()) {
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("Checked"));
            say(QStringLiteral("typed ") + name);
            if (fields.isEmpty())
                break;
        }
    }
}

// Pops up the Windows menu of `window` with a window's entry over `at`; says
// "ready".
void popUpEntryOver(QWidget& window, QPoint at) {
    QMenu* menu = nullptr;
    for (QMenu* candidate : window.findChildren<QMenu*>()) {
        if (candidate->objectName() == QLatin1String("WindowsMenu"))
            menu = candidate;
    }
    if (!menu)
        fail(QStringLiteral("no Windows menu"));
    // The window's own entry; a record dialog has none, and takes the main
    // window's (the dialog, modal, stays in front of it).
    QAction* entry = nullptr;
    for (QAction* item : menu->actions()) {
        auto* open = qobject_cast<WindowsOpenItem*>(item);
        if (open &&
            (open->IsWindow(&window) || (!entry && qobject_cast<MainWindow*>(open->window()))))
            entry = item;
    }
    if (!entry) {
        QStringList texts;
        for (QAction* item : menu->actions())
            texts.append(item->text() + QLatin1Char('/') + item->metaObject()->className());
        fail(QStringLiteral("no entry of the window in the Windows menu: ") +
             texts.join(QLatin1Char(',')));
    }
    menu->popup(at, entry);
    waitFor([menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); },
            QStringLiteral("the menu is not shown"));
    // The entry's middle over the point.
    const auto entryMiddle = [menu, entry] {
        return menu->mapToGlobal(menu->actionGeometry(entry).center());
    };
    menu->move(menu->pos() + (at - entryMiddle()));
    waitFor([&] { return entryMiddle() == at; }, QStringLiteral("the menu is not placed"));
    say(QStringLiteral("ready window=%1 at=%2,%3").arg(windowId(menu)).arg(at.x()).arg(at.y()));
}

void openRecordDialog(const QString& kind, const QString& pet) {
    DialogFactory& dialogs = DialogFactory::get();
    if (kind == QLatin1String("treatment"))
        dialogs.newTreatment(pet);
    else if (kind == QLatin1String("medication"))
        dialogs.newMedication(pet, QString());
    else if (kind == QLatin1String("vaccination"))
        dialogs.newVaccination(pet);
    else if (kind == QLatin1String("test"))
        dialogs.newTest(pet);
    else if (kind == QLatin1String("diary"))
        dialogs.newDiary(pet);
    else
        fail(QStringLiteral("no dialog ") + kind);
}

QString dialogName(const QString& kind) {
    QString name = kind;
    name[0] = name[0].toUpper();
    return name + QStringLiteral("Window");
}

void play(MainWindow& window, const QStringList& arguments) {
    const QString pet = arguments.value(0);
    const QString kind = arguments.value(1);
    QApplication::setDoubleClickInterval(kDoubleClickInterval);
    qApp->installEventFilter(new Watch(qApp));
    QObject::connect(&child<TQSourceList>(window, QStringLiteral("NavigationList")),
                     &TQSourceList::DoubleClickedItem, qApp,
                     [] { say(QStringLiteral("side bar double-click")); });

    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [&window, input] {
        char line[1024];
        const ssize_t length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length <= 0) {
            input->setEnabled(false);
            return;
        }
        for (const QString& command : QString::fromUtf8(line, int(length)).split('\n')) {
            const QStringList words = command.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("at")) {
                say(underPoint(QPoint(words.value(1).toInt(), words.value(2).toInt())));
            } else if (words.value(0) == QLatin1String("selected")) {
                myListBox* list = nullptr;
                for (QWidget* shown : QApplication::topLevelWidgets()) {
                    if (!list && shown->isVisible())
                        list = shown->findChild<myListBox*>(words.value(1));
                }
                say(QStringLiteral("selected %1").arg(list ? list->ListIndex() : -2));
            } else if (command == QLatin1String("state")) {
                QWidget* page = window.pp_Main->currentWidget();
                say(QStringLiteral("state page=") +
                    (page ? QString::fromLatin1(page->metaObject()->className()) : QString()));
            }
        }
    });

    if (kind == QLatin1String("attachment")) {
        const QString treatment = arguments.value(2);
        const bool menu = arguments.value(3) == QLatin1String("menu");
        whenShown(QStringLiteral("TreatmentWindow"), [menu](QDialog& dialog) {
            auto& files = child<myListBox>(dialog, QStringLiteral("lb_File"));
            waitFor([&] { return files.isVisible() && files.RowCount() > 0; },
                    QStringLiteral("no stored file listed"));
            waitFor([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); },
                    QStringLiteral("the treatment's dialog is not exposed"));
            const QPoint at = lowRow(files);
            if (menu)
                popUpEntryOver(dialog, at);
            else
                say(QStringLiteral("ready window=0x0 at=%1,%2").arg(at.x()).arg(at.y()));
        });
        QTimer::singleShot(0, &window,
                           [treatment] { DialogFactory::get().editTreatment(treatment); });
        return;
    }

    // What the clicks aim at, its page shown.
    const QString name = arguments.value(kind == QLatin1String("dialog") ? 4 : 2);
    std::function<QPoint()> target;
    if (name == QLatin1String("NavigationList")) {
        auto& side = child<TQSourceList>(window, name);
        target = [&side] {
            const int height = side.DefaultRowHeight();
            return side.mapToGlobal(QPoint(side.width() / 2, height + height / 2));
        };
    } else if (auto* list = window.findChild<myListBox*>(name)) {
        showPageOf(window, *list, pet);
        target = [list] { return lowRow(*list); };
    } else {
        auto& canvas = child<QWidget>(window, name);
        showPageOf(window, canvas, pet);
        target = [&canvas] { return centreOnScreen(canvas); };
    }

    if (kind == QLatin1String("open")) {
        const QPoint at = target();
        say(QStringLiteral("ready window=0x0 at=%1,%2").arg(at.x()).arg(at.y()));
        return;
    }
    if (kind == QLatin1String("dialog")) {
        const QString dialog = dialogName(arguments.value(2));
        const QString button = arguments.value(3);
        const QString which = arguments.value(2);
        QStringList fields; // the first text field
        QStringList dates;
        if (which == QLatin1String("medication")) {
            fields = QStringList{"tf_Medication", "ta_Dosage"};
            dates = QStringList{"dc_DateEnd"};
        } else if (which == QLatin1String("vaccination")) {
            fields = QStringList{"tf_Vaccination"};
            dates = QStringList{"dc_vacc_Reminder"};
        }
        std::function<void(QDialog&)> prepare;
        if (button == QLatin1String("pb_Save"))
            prepare = [fields, dates](QDialog& shown) { fill(shown, fields, dates); };
        readyWhenShown(dialog, button, target, prepare);
        QTimer::singleShot(0, &window, [which, pet] { openRecordDialog(which, pet); });
    } else if (kind == QLatin1String("print")) {
        static QTemporaryDir folder;
        static FilePrintDialogs printing(folder.filePath(QStringLiteral("list.pdf")));
        PrintDialogs::install(&printing);
        readyWhenShown(QStringLiteral("PrintDialog"), QStringLiteral("Print"), target);
        auto& list = child<myListBox>(window, name);
        QTimer::singleShot(0, &window, [&list] { DialogFactory::get().printList(list); });
    } else if (kind == QLatin1String("menu")) {
        popUpEntryOver(window, target());
    } else {
        fail(QStringLiteral("no case ") + kind);
    }
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return App::run(argc, argv, [&](MainWindow& window) {
        QTimer::singleShot(0, &window, [&window, arguments] { play(window, arguments); });
    });
}
