// The program as main() runs it (App::run, the program's own services and
// dialogs), on an X server with a window manager, set up by a driver once its
// main window has opened for a double-click that the test sends through the
// X server: one whose first click closes a window over a row of a list, or
// an ordinary one on a row. The double-click interval is raised, so that the
// pair stays a double-click however long the test takes between its clicks.
//
//   click_driver <pet guid> <case> ...
//   <target>: a list (the point is the lowest row it shows whole), the side
//          bar NavigationList (its second item), a part of a control
//          (<name>:<index>: a segment of a SegmentedButton, "-" made
//          available by selecting the first row of its list lb_<name's
//          rest>; a tab of a QTabWidget, another tab shown) or another
//          widget of the main window (its middle), on its page and tab;
//          <target>@<dx>,<dy>: that far off it
//   dialog <kind> <button> <target>: the new record dialog of <kind>
//          (treatment, medication, vaccination, test, diary), filled as its
//          Save needs, placed so that <button> (pb_Save, pb_Cancel) lies
//          over the point
//   menu <target>: the Windows menu popped up with the main window's entry
//          over the point
//   print <folder> <list> [<target>]: the list printed (into list.pdf in
//          <folder>) through Qt's print dialog, placed so that its Print
//          button lies over the point (of the list, or of <target>)
//   question <Delete|Cancel> <target>: the first medication selected and its
//          "-" pressed: the delete question, placed so that the button lies
//          over the point (a target beside the medications, on their tab)
//   open <target> [<dialog> <button>]: nothing more; with a dialog named
//          (its class), the one that the clicks open is placed so that its
//          <button> lies over the point, and "placed <dialog> window=<its X
//          window>" is said
//   entry <list> <field>: the test's right click on the point (the list's
//          lowest row) opens the list's context menu; once it shows, says
//          "entry at=<x>,<y> window=<the menu's X window>", the middle of its
//          Edit entry; the reminder dialog that the entry opens is placed so
//          that <field> lies over that point, and "placed ReminderWindow
//          window=<its X window>" is said
//   attachment <treatment guid> open|menu: the treatment's dialog; the point
//          is a row of its file list lb_File; "menu" pops up the dialog's
//          Windows menu with the main window's entry over the point
//
// It prints "ready window=<X window that the first click closes, 0x0 for
// none> at=<x>,<y> aim=<x>,<y> distance=<n>" (the point to click, on the
// screen; the target's own point, the same without an offset; Qt's
// double-click distance); then, as they happen, "shown: <objectName>
// <class>" for every window shown, "menu: <name> window=<X window>" for
// every menu that pops up (of the widget named as "at" names it), "press
// t=<timestamp>" and "double-click t=<timestamp>" when a window receives a
// press or a double-click (the X server's time, in ms), "pressed <name>"
// for each press a widget receives, "release" for each button release a
// window receives, "side bar double-click" for the side bar's
// double-click, "printed" when the print dialog was accepted, "triggered"
// when the menu entry was, and once "moves" was asked, "move <name>" for
// the widget that each move reaches. Pages are named by their class. When
// its standard input ends, it quits as the program does at the end of a
// session (its quit signal): what is open closes without asking. On the
// standard input it takes:
//   at <x> <y>: prints "at <name> row=<row> part=<part> enabled=<0|1>": the
//          list or the first widget named by the program under the point,
//          the list's row there (else -1), the segment or tab there (else
//          -1), whether that widget (and its segment) is enabled
//   state: prints "state page=<the main window's page>"
//   selected <list>: prints "selected <row>", the list's selected row, -1
//          for none
//   looks <name>: prints "looks <name> <its state>": a list's selected row,
//          a tick box's state, a tab widget's current tab
//   windows: prints "windows <classes of the windows shown, sorted>"
//   moves: reports the moves from now on
//   interval <ms>: sets the double-click interval; prints "interval <ms>"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/myListBox.h"
#include "controls/DateControl.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/strings/MenusStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <csignal>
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

// How often a wait says that it still waits; no bound: it waits on.
constexpr int kReportMs = 60000;

// Waits while the program works, however long a busy machine makes it:
// the suite's timeout bounds the run. Says on the error output, once a
// minute, what it still waits for (`what`: what is wrong until then).
void waitFor(const std::function<bool()>& reached, const QString& what) {
    for (int minutes = 1; !QTest::qWaitFor(reached, kReportMs); ++minutes)
        std::fprintf(stderr, "click_driver: still waiting after %d min: %s\n", minutes,
                     qPrintable(what));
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

// The first widget named by the program, from `widget` up (Qt names some
// parts of its own).
QWidget* named(QWidget* widget) {
    for (QWidget* part = widget; part; part = part->parentWidget()) {
        if (!part->objectName().isEmpty() && !part->objectName().startsWith(QLatin1String("qt_")))
            return part;
    }
    return nullptr;
}

QString nameOf(QWidget* widget) {
    const QWidget* found = named(widget);
    return found ? found->objectName() : QStringLiteral("nothing");
}

// Says what windows receive and show.
class Watch final : public QObject {
public:
    using QObject::QObject;
    bool moves = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<QWindow*>(watched)) {
            const QEvent::Type type = event->type();
            if (type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonPress)
                say(QStringLiteral("%1 t=%2")
                        .arg(type == QEvent::MouseButtonPress ? QStringLiteral("press")
                                                              : QStringLiteral("double-click"))
                        .arg(static_cast<QMouseEvent*>(event)->timestamp()));
            else if (type == QEvent::MouseButtonRelease)
                say(QStringLiteral("release"));
        } else if (event->type() == QEvent::MouseMove && moves) {
            say(QStringLiteral("move ") + nameOf(qobject_cast<QWidget*>(watched)));
        } else if (event->type() == QEvent::MouseButtonPress) {
            say(QStringLiteral("pressed ") + nameOf(qobject_cast<QWidget*>(watched)));
        } else if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (auto* menu = qobject_cast<QMenu*>(widget))
                say(QStringLiteral("menu: %1 window=%2")
                        .arg(nameOf(menu->parentWidget()), windowId(menu)));
            else if (widget && widget->isWindow() && !widget->inherits("QTipLabel"))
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
        const bool accepted = PrintDialogs::print(printer);
        if (accepted)
            say(QStringLiteral("printed"));
        return accepted;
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
    QString name = QStringLiteral("nothing");
    int row = -1;
    int part = -1;
    bool enabled = false;
    for (QWidget* above = widget; above; above = above->parentWidget()) {
        if (auto* list = qobject_cast<myListBox*>(above)) {
            row = list->indexAt(list->viewport()->mapFromGlobal(at)).row();
            name = list->objectName();
            enabled = list->isEnabled();
        }
    }
    if (row < 0) {
        if (QWidget* found = named(widget)) {
            name = found->objectName();
            enabled = found->isEnabled();
        }
        if (auto* segments = qobject_cast<SegmentedButton*>(widget)) {
            part = segments->SegmentAt(segments->mapFromGlobal(at));
            enabled = enabled && segments->SegmentEnabled(part);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            part = tabs->tabAt(tabs->mapFromGlobal(at));
            enabled = enabled && tabs->isTabEnabled(part);
        }
    }
    return QStringLiteral("at %1 row=%2 part=%3 enabled=%4")
        .arg(name)
        .arg(row)
        .arg(part)
        .arg(int(enabled));
}

// A control's state that a click would change.
QString looks(const QString& name) {
    QWidget* control = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (!control && shown->isVisible())
            control = shown->findChild<QWidget*>(name);
    }
    QString state = QStringLiteral("none");
    if (auto* list = qobject_cast<myListBox*>(control))
        state = QStringLiteral("selected=%1").arg(list->ListIndex());
    else if (auto* tick = qobject_cast<QCheckBox*>(control))
        state = QStringLiteral("checked=%1").arg(int(tick->isChecked()));
    else if (auto* tabs = qobject_cast<QTabWidget*>(control))
        state = QStringLiteral("tab=%1").arg(tabs->currentIndex());
    return QStringLiteral("looks %1 %2").arg(name, state);
}

// The windows shown, by their class.
QString shownWindows() {
    QStringList classes;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible() && !shown->inherits("QTipLabel"))
            classes.append(QString::fromLatin1(shown->metaObject()->className()));
    }
    classes.sort();
    return QStringLiteral("windows ") + classes.join(QLatin1Char(','));
}

// Runs `then` on the window's own turn once the dialog named `windowName`
// (or of that class) shows (its event loop runs by then).
void whenShown(const QString& windowName, const std::function<void(QDialog&)>& then) {
    struct Shown final : public QObject {
        QString windowName;
        std::function<void(QDialog&)> then;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* window = qobject_cast<QDialog*>(watched);
            if (!window || event->type() != QEvent::Show ||
                (window->objectName() != windowName &&
                 QLatin1String(window->metaObject()->className()) != windowName))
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

// The point a case aims at, and the target's own point beside it.
struct Aim {
    std::function<QPoint()> target;
    QPoint offset;
    QPoint at() const { return target() + offset; }
};

void sayReady(const QWidget* closing, const Aim& aim) {
    const QPoint at = aim.at();
    const QPoint own = aim.target();
    say(QStringLiteral("ready window=%1 at=%2,%3 aim=%4,%5 distance=%6")
            .arg(windowId(closing))
            .arg(at.x())
            .arg(at.y())
            .arg(own.x())
            .arg(own.y())
            .arg(QGuiApplication::styleHints()->mouseDoubleClickDistance()));
}

// The button of a message box that takes `role`.
QPushButton* boxButton(QMessageBox& box, QMessageBox::ButtonRole role) {
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == role)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// Says "ready" once the dialog named `windowName` shows, `prepare`d and its
// `button` ("Print": the print dialog's; "Delete" or "Cancel": a message
// box's) placed over `aim`.
void readyWhenShown(const QString& windowName, const QString& buttonName, const Aim& aim,
                    const std::function<void(QDialog&)>& prepare = {}) {
    whenShown(windowName, [windowName, buttonName, aim, prepare](QDialog& shown) {
        if (prepare)
            prepare(shown);
        waitFor([&] { return shown.windowHandle() && shown.windowHandle()->isExposed(); },
                windowName + QStringLiteral(" not exposed"));
        QPushButton* button = nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(&shown))
            button =
                boxButton(*box, buttonName == QLatin1String("Cancel") ? QMessageBox::RejectRole
                                                                      : QMessageBox::AcceptRole);
        else if (buttonName == QLatin1String("Print"))
            button = child<QDialogButtonBox>(shown, QString()).button(QDialogButtonBox::Ok);
        else
            button = &child<QPushButton>(shown, buttonName);
        if (!button)
            fail(QStringLiteral("no button"));
        place(shown, *button, aim.at());
        sayReady(&shown, aim);
    });
}

// Once the dialog `windowName` (its class) shows, places it so that the
// middle of its `partName` lies at `at`, and says "placed".
void placeWhenShown(const QString& windowName, const QString& partName, QPoint at) {
    whenShown(windowName, [windowName, partName, at](QDialog& shown) {
        waitFor([&] { return shown.windowHandle() && shown.windowHandle()->isExposed(); },
                windowName + QStringLiteral(" not exposed"));
        place(shown, child<QWidget>(shown, partName), at);
        say(QStringLiteral("placed %1 window=%2").arg(windowName, windowId(&shown)));
    });
}

// Runs `then` once the context menu of `list` shows, placed and exposed.
void whenMenuShown(myListBox& list, const std::function<void(QMenu&)>& then) {
    struct Shown final : public QObject {
        QPointer<myListBox> list;
        std::function<void(QMenu&)> then;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* menu = qobject_cast<QMenu*>(watched);
            if (!menu || event->type() != QEvent::Show || menu->parentWidget() != list)
                return false;
            QPointer<QMenu> shown(menu);
            QTimer::singleShot(0, this, [this, shown] {
                if (!shown)
                    fail(QStringLiteral("the menu gone"));
                waitFor([&] { return shown->windowHandle() && shown->windowHandle()->isExposed(); },
                        QStringLiteral("the menu is not shown"));
                then(*shown);
                deleteLater();
            });
            return false;
        }
    };
    auto* shown = new Shown;
    shown->setParent(qApp);
    shown->list = &list;
    shown->then = then;
    qApp->installEventFilter(shown);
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

// Pops up the Windows menu of `window` with a window's entry over the point
// aimed at; says "ready", and "triggered" when the entry is.
void popUpEntryOver(QWidget& window, const Aim& aim) {
    const QPoint at = aim.at();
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
    QObject::connect(entry, &QAction::triggered, qApp, [] { say(QStringLiteral("triggered")); });
    menu->popup(at, entry);
    waitFor([menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); },
            QStringLiteral("the menu is not shown"));
    // The entry's middle over the point.
    const auto entryMiddle = [menu, entry] {
        return menu->mapToGlobal(menu->actionGeometry(entry).center());
    };
    menu->move(menu->pos() + (at - entryMiddle()));
    waitFor([&] { return entryMiddle() == at; }, QStringLiteral("the menu is not placed"));
    sayReady(menu, aim);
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

// What the clicks aim at (<target> above), its page and tab shown.
Aim aimAt(MainWindow& window, const QString& target, const QString& pet) {
    static const QRegularExpression form(
        QStringLiteral("^([^:@]+)(?::(\\d+))?(?:@(-?\\d+),(-?\\d+))?$"));
    const QRegularExpressionMatch match = form.match(target);
    if (!match.hasMatch())
        fail(QStringLiteral("no target ") + target);
    const QString name = match.captured(1);
    const int part = match.captured(2).isEmpty() ? -1 : match.captured(2).toInt();
    Aim aim;
    aim.offset = QPoint(match.captured(3).toInt(), match.captured(4).toInt());
    if (name == QLatin1String("NavigationList")) {
        auto& side = child<TQSourceList>(window, name);
        aim.target = [&side] {
            const int height = side.DefaultRowHeight();
            return side.mapToGlobal(QPoint(side.width() / 2, height + height / 2));
        };
    } else if (auto* list = window.findChild<myListBox*>(name)) {
        showPageOf(window, *list, pet);
        aim.target = [list] { return lowRow(*list); };
    } else if (auto* segments = window.findChild<SegmentedButton*>(name); segments && part >= 0) {
        showPageOf(window, *segments, pet);
        if (part == 1) {
            // "-" acts on the selected row of its list.
            auto& rows = child<myListBox>(window, QStringLiteral("lb_") + name.mid(3));
            waitFor([&] { return rows.RowCount() > 0; },
                    rows.objectName() + QStringLiteral(" empty"));
            rows.setListIndex(0);
        }
        aim.target = [segments, part] {
            return segments->mapToGlobal(segments->SegmentRect(part).center());
        };
    } else if (auto* tabs = window.findChild<QTabWidget*>(name); tabs && part >= 0) {
        showPageOf(window, *tabs, pet);
        // Another tab shown, so that a press on this one would show.
        tabs->setCurrentIndex((part + 1) % tabs->count());
        QTabBar* bar = tabs->tabBar();
        aim.target = [bar, part] { return bar->mapToGlobal(bar->tabRect(part).center()); };
    } else {
        auto& control = child<QWidget>(window, name);
        showPageOf(window, control, pet);
        aim.target = [&control] { return centreOnScreen(control); };
    }
    return aim;
}

void play(MainWindow& window, const QStringList& arguments) {
    const QString pet = arguments.value(0);
    const QString kind = arguments.value(1);
    QApplication::setDoubleClickInterval(kDoubleClickInterval);
    auto* watch = new Watch(qApp);
    qApp->installEventFilter(watch);
    QObject::connect(&child<TQSourceList>(window, QStringLiteral("NavigationList")),
                     &TQSourceList::DoubleClickedItem, qApp,
                     [] { say(QStringLiteral("side bar double-click")); });

    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [&window, input, watch] {
        char line[1024];
        const ssize_t length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length < 0 && (errno == EINTR || errno == EAGAIN))
            return; // asked again on the next turn
        if (length <= 0) {
            // Nobody is there any more (the test closed the input, or ended
            // without closing it): the program ends as at the end of a
            // session, closing what is open without asking.
            input->setEnabled(false);
            ::kill(::getpid(), SIGTERM);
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
            } else if (words.value(0) == QLatin1String("looks")) {
                say(looks(words.value(1)));
            } else if (command == QLatin1String("windows")) {
                say(shownWindows());
            } else if (command == QLatin1String("moves")) {
                watch->moves = true;
                say(QStringLiteral("moves"));
            } else if (words.value(0) == QLatin1String("interval")) {
                QApplication::setDoubleClickInterval(words.value(1).toInt());
                say(QStringLiteral("interval %1")
                        .arg(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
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
            Aim aim;
            aim.target = [&files] { return lowRow(files); };
            if (menu)
                popUpEntryOver(dialog, aim);
            else
                sayReady(nullptr, aim);
        });
        QTimer::singleShot(0, &window,
                           [treatment] { DialogFactory::get().editTreatment(treatment); });
        return;
    }

    // The argument that names the target.
    int targetAt = 2;
    if (kind == QLatin1String("dialog"))
        targetAt = 4;
    else if (kind == QLatin1String("question"))
        targetAt = 3;
    else if (kind == QLatin1String("print"))
        targetAt = arguments.size() > 4 ? 4 : 3;
    const Aim aim = aimAt(window, arguments.value(targetAt), pet);

    if (kind == QLatin1String("open")) {
        if (arguments.size() > 4)
            placeWhenShown(arguments.value(3), arguments.value(4), aim.at());
        sayReady(nullptr, aim);
        return;
    }
    if (kind == QLatin1String("entry")) {
        auto& list = child<myListBox>(window, arguments.value(2));
        const QString field = arguments.value(3);
        whenMenuShown(list, [field](QMenu& menu) {
            QAction* edit = nullptr;
            for (QAction* item : menu.actions()) {
                if (item->text() == Strings::kEdit())
                    edit = item;
            }
            if (!edit)
                fail(QStringLiteral("no Edit entry"));
            const QPoint at = menu.mapToGlobal(menu.actionGeometry(edit).center());
            placeWhenShown(QStringLiteral("ReminderWindow"), field, at);
            say(QStringLiteral("entry at=%1,%2 window=%3")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(windowId(&menu)));
        });
        sayReady(nullptr, aim);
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
        readyWhenShown(dialog, button, aim, prepare);
        QTimer::singleShot(0, &window, [which, pet] { openRecordDialog(which, pet); });
    } else if (kind == QLatin1String("print")) {
        static FilePrintDialogs printing(arguments.value(2) + QStringLiteral("/list.pdf"));
        PrintDialogs::install(&printing);
        readyWhenShown(QStringLiteral("PrintDialog"), QStringLiteral("Print"), aim);
        auto& list = child<myListBox>(window, arguments.value(3));
        QTimer::singleShot(0, &window, [&list] { DialogFactory::get().printList(list); });
    } else if (kind == QLatin1String("question")) {
        // On the page shown for the target (showing it again would reload
        // the lists and take their selection).
        auto& medications = child<myListBox>(window, QStringLiteral("lb_Medic"));
        waitFor([&] { return medications.isVisible() && medications.RowCount() > 0; },
                QStringLiteral("no medication shown"));
        medications.setListIndex(0);
        readyWhenShown(QStringLiteral("QMessageBox"), arguments.value(2), aim);
        auto& minus = child<SegmentedButton>(window, QStringLiteral("sg_Medic"));
        QTimer::singleShot(0, &window, [&minus] { Q_EMIT minus.Pressed(1); });
    } else if (kind == QLatin1String("menu")) {
        popUpEntryOver(window, aim);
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
