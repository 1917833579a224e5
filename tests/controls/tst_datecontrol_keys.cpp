// Every kind of key pressed while a date is typed, on a page under a menu bar
// and in a dialog with a default button: each key press reaches the date edit
// once and the program goes on; the text's own keys edit the typed text and
// the typing goes on; a key that fires a command of the window ends the
// typing first (read, or refused with the mark), and the command runs once
// and sees what the field then holds. Then the same checks after each of
// some thousands of random keys, from a seed the run prints.

#include "FakeServices.h"
#include "Patience.h"

#include "base/TypedDate.h"
#include "controls/DateControl.h"
#include "text/strings/GeneralStrings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const QDate kToday(2024, 2, 29);
const QString kFormat = QStringLiteral("dd.MM.yyyy");

QDate reading(const QString& text) {
    return TypedDate::read(text, TypedDate::Order::DayMonthYear, kToday);
}

// What a command saw of the field when it fired.
struct Seen {
    QString command;
    QDate date;
    QString error;
    QString text;
};

// Counts the key presses that reach the date edit and its line edit, by key.
class PressCounter final : public QObject {
public:
    QHash<int, int> presses;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++presses[static_cast<QKeyEvent*>(event)->key()];
        return false;
    }

    // The key that reached them more than once, 0 when none did.
    int twice() const {
        for (auto it = presses.cbegin(); it != presses.cend(); ++it)
            if (it.value() > 1)
                return it.key();
        return 0;
    }
};

// A window with a date field between two text fields and commands of its own,
// each of which records what the field holds when it fires. The page: a main
// window whose File menu holds New, Save and Close (Ctrl+N, Ctrl+S, Ctrl+W,
// Alt+F opens it). The dialog: a field that must hold a date, as the
// reminder's, a default button "Save" (Return, Alt+S) and Ctrl+S.
struct Host {
    std::unique_ptr<QWidget> window;
    DateControl* field = new DateControl(Services::get());
    QLineEdit* before = new QLineEdit;
    QLineEdit* after = new QLineEdit;
    QDateEdit* edit = nullptr;
    QLineEdit* text = nullptr;
    QMenu* menu = nullptr;
    // The dialog's default button, and how often it went down.
    QPushButton* button = nullptr;
    int buttonPresses = 0;
    QList<Seen> fired;
    PressCounter counter;

    explicit Host(const QString& kind) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(before);
        column->addWidget(field);
        column->addWidget(after);
        field->setFixedSize(124, 23);
        if (kind == QLatin1String("page")) {
            auto* main = new QMainWindow;
            window.reset(main);
            main->setCentralWidget(content);
            menu = main->menuBar()->addMenu(QStringLiteral("&File"));
            menu->addAction(command("new", "&New", QKeySequence(Qt::CTRL | Qt::Key_N)));
            menu->addAction(command("save", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)));
            menu->addAction(command("close", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W)));
        } else {
            auto* dialog = new QDialog;
            window.reset(dialog);
            auto* layout = new QVBoxLayout(dialog);
            layout->addWidget(content);
            button = new QPushButton(QStringLiteral("&Save"));
            button->setDefault(true);
            layout->addWidget(button);
            QObject::connect(button, &QPushButton::clicked, dialog, [this] { record("button"); });
            QObject::connect(button, &QPushButton::pressed, dialog, [this] { ++buttonPresses; });
            dialog->addAction(command("save", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)));
            field->SetEmptyDates(false);
        }
        field->SetDate(kToday);
        edit = field->findChild<QDateEdit*>();
        text = edit->findChild<QLineEdit*>();
        edit->installEventFilter(&counter);
        text->installEventFilter(&counter);
        window->show();
        window->activateWindow();
    }

    bool ready() { return WAITED_FOR_ACTIVE(window.get()); }

    QAction* command(const char* name, const char* caption, const QKeySequence& keys) {
        auto* action = new QAction(QString::fromLatin1(caption), window.get());
        action->setShortcut(keys);
        const QString named = QString::fromLatin1(name);
        QObject::connect(action, &QAction::triggered, window.get(),
                         [this, named] { record(named); });
        return action;
    }

    void record(const QString& command) {
        fired.append({command, field->Date(), field->ErrorMessage(), text->text()});
    }

    QWidget* mark() { return field->findChild<QWidget*>(QStringLiteral("ErrorMark")); }
    bool inField() { return QApplication::focusWidget() == edit; }

    // A click into the date's text, then Ctrl+A: the whole date selected.
    void clickIn() {
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
        QVERIFY(press(QStringLiteral("Ctrl+A")));
    }

    // A click into the text field after the date: the focus leaves it.
    void leave() { QTest::mouseClick(after, Qt::LeftButton, {}, QPoint(4, after->height() / 2)); }

    // A key by its name ("Shift", "F5", "Ctrl+S", "Del", "7"), pressed and
    // released through the window as the platform delivers it, the shortcut
    // map first; "im:" followed by a text is an input method's commit of
    // that text, "pre:" one that shows it as yet uncommitted. False when the
    // key press reached the date edit more than once.
    [[nodiscard]] bool press(const QString& name) {
        counter.presses.clear();
        if (name.startsWith(QLatin1String("im:")) || name.startsWith(QLatin1String("pre:"))) {
            const bool commit = name.startsWith(QLatin1String("im:"));
            QInputMethodEvent event(commit ? QString() : name.mid(4), {});
            if (commit)
                event.setCommitString(name.mid(3));
            // (The offscreen platform may forget its focus window when a
            // menu closes; the focus widget is the same object then.)
            QObject* target = QGuiApplication::focusObject();
            QCoreApplication::sendEvent(target ? target : QApplication::focusWidget(), &event);
        } else {
            const QKeyCombination key = keyNamed(name);
            QWindow* target = QGuiApplication::focusWindow();
            QTest::sendKeyEvent(QTest::Click, target ? target : window->windowHandle(), key.key(),
                                textOf(key), key.keyboardModifiers());
        }
        return counter.twice() == 0;
    }

    [[nodiscard]] bool type(const QString& characters) {
        for (const QChar c : characters)
            if (!press(QString(c)))
                return false;
        return true;
    }

    // The text a key gives: its character (a capital with Shift), none for
    // the keys that give no character.
    static QString textOf(QKeyCombination key) {
        const int code = key.key();
        if (code < Qt::Key_Space || code > Qt::Key_AsciiTilde)
            return {};
        const QChar c(code);
        return key.keyboardModifiers() & Qt::ShiftModifier ? QString(c) : QString(c.toLower());
    }

    static QKeyCombination keyNamed(const QString& name) {
        static const QHash<QString, Qt::Key> alone = {
            {QStringLiteral("Shift"), Qt::Key_Shift},
            {QStringLiteral("Control"), Qt::Key_Control},
            {QStringLiteral("Alt"), Qt::Key_Alt},
            {QStringLiteral("Meta"), Qt::Key_Meta},
            {QStringLiteral("AltGr"), Qt::Key_AltGr},
            {QStringLiteral("CapsLock"), Qt::Key_CapsLock},
            {QStringLiteral("DeadCircumflex"), Qt::Key_Dead_Circumflex},
            {QStringLiteral("DeadAcute"), Qt::Key_Dead_Acute},
            {QStringLiteral(" "), Qt::Key_Space},
        };
        if (alone.contains(name))
            return QKeyCombination(alone.value(name));
        const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
        Q_ASSERT(sequence.count() == 1);
        return sequence[0];
    }
};

} // namespace

class tst_DateControlKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keysWhileTyping_data();
    void keysWhileTyping();
    void randomKeys_data();
    void randomKeys();

private:
    std::unique_ptr<FakeServices> services;
};

void tst_DateControlKeys::init() {
    services = std::make_unique<FakeServices>();
    services->fixedNow = QDateTime(kToday, QTime(9, 30));
}

void tst_DateControlKeys::cleanup() {
    services.reset();
}

// Each row: the field is clicked into, Ctrl+A selects its date, `typed` is
// typed over it, then `keys` are pressed (each reaching the date edit at
// most once). `after` is how the field stands then: "typing" (the typing
// goes on, the text as `shown`), "read" (the typing ended and its date is
// shown) or "refused" (the mark, the typed text `shown` kept to be put
// right). `command` fired once by then, seeing the field as it stood after
// the keys; `more` is typed next, and the focus leaves: the field holds
// `date`, or refuses with its mark where `date` is invalid.
void tst_DateControlKeys::keysWhileTyping_data() {
    QTest::addColumn<QString>("host"); // "page", "dialog"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("more");
    QTest::addColumn<QDate>("date");

    const QDate nov2(2025, 11, 2);
    const QString typing = QStringLiteral("typing");
    const QString read = QStringLiteral("read");
    const QString refused = QStringLiteral("refused");
    const QString none;
    for (const QString& host : {QStringLiteral("page"), QStringLiteral("dialog")}) {
        const auto row = [&](const char* name) {
            return &(QTest::addRow("%s: %s", qPrintable(host), name) << host);
        };
        // Keys the text does not take: nothing happens, the typing goes on
        // (the case that was seen: "02.11", then Shift alone).
        const QList<std::pair<const char*, QString>> ignored = {
            {"Shift alone", "Shift"},
            {"Control alone", "Control"},
            {"Meta alone", "Meta"},
            {"AltGr alone", "AltGr"},
            {"Caps Lock", "CapsLock"},
            {"a dead key", "DeadCircumflex"},
            {"F1", "F1"},
            {"F5", "F5"},
            {"F12", "F12"},
            {"Alt and a letter no command takes", "Alt+X"},
            {"Ctrl and a letter no command takes", "Ctrl+Q"},
            {"Ctrl+Tab", "Ctrl+Tab"},
            {"a letter", "K"},
        };
        for (const auto& [name, key] : ignored)
            *row(name) << "02.11" << QStringList{key} << typing << "02.11" << none << ".25" << nov2;
        // Alt alone puts a menu bar into its keyboard mode, as a menu opened
        // (the typing waits), and Alt again takes it out.
        *row("Alt alone, twice") << "02.11" << QStringList{"Alt", "Alt"} << typing << "02.11"
                                 << none << ".25" << nov2;

        // The text's own keys edit the typed text; the typing goes on.
        *row("Home, Delete") << "02.11" << QStringList{"Home", "Del", "1", "End"} << typing
                             << "12.11" << none << ".25" << QDate(2025, 11, 12);
        *row("End") << "02.11" << QStringList{"Home", "End"} << typing << "02.11" << none << ".25"
                    << nov2;
        *row("Left, Backspace") << "02.11" << QStringList{"Left", "Backspace", "0", "End"} << typing
                                << "02.01" << none << ".25" << QDate(2025, 1, 2);
        *row("Shift+Home selects") << "02.11" << QStringList{"Shift+Home", "3"} << typing << "3"
                                   << none << ".3.25" << QDate(2025, 3, 3);
        *row("Backspace") << "02.11" << QStringList{"Backspace", "2"} << typing << "02.12" << none
                          << ".25" << QDate(2025, 12, 2);
        *row("Ctrl+A") << "02.11" << QStringList{"Ctrl+A"} << typing << "02.11" << none << "1.1.25"
                       << QDate(2025, 1, 1);
        *row("Ctrl+C, Ctrl+V") << "02.11" << QStringList{"Ctrl+A", "Ctrl+C", "Backspace", "Ctrl+V"}
                               << typing << "02.11" << none << ".25" << nov2;
        *row("Ctrl+X, Ctrl+V") << "02.11" << QStringList{"Ctrl+A", "Ctrl+X", "Ctrl+V"} << typing
                               << "02.11" << none << ".25" << nov2;
        *row("Ctrl+Z") << "02.11" << QStringList{"Ctrl+A", "Del", "Ctrl+Z", "End"} << typing
                       << "02.11" << none << ".25" << nov2;
        *row("an input method's text")
            << "02.11" << QStringList{"im:.2"} << typing << "02.11.2" << none << "5" << nov2;
        *row("an input method's text, composed first")
            << "02.11" << QStringList{"pre:.", "pre:.2", "im:.25"} << typing << "02.11.25" << none
            << "" << nov2;
        *row("an input method's letters")
            << "02.11" << QStringList{"im:abc"} << typing << "02.11" << none << ".25" << nov2;
        // An input method's text starts a typing too, read whole, never by
        // the edit's sections (17.12.0403 would be the year 403).
        *row("an input method starts the typing")
            << "" << QStringList{"im:17.12.", "im:0403"} << typing << "17.12.0403" << none << ""
            << QDate();
        *row("an input method types the date") << "" << QStringList{"im:17.12.26"} << typing
                                               << "17.12.26" << none << "" << QDate(1926, 12, 17);

        // Keys that end the typing.
        *row("Tab") << "02.11.25" << QStringList{"Tab"} << read << "02.11.2025" << none << ""
                    << nov2;
        *row("Shift+Tab") << "02.11.25" << QStringList{"Shift+Tab"} << read << "02.11.2025" << none
                          << "" << nov2;
        *row("Tab on a refused date")
            << "02.11" << QStringList{"Tab"} << refused << "02.11" << none << "" << QDate();
        *row("Escape") << "02.11.25" << QStringList{"Escape"} << read << "29.02.2024" << none << ""
                       << kToday;
        *row("Return") << "02.11.25" << QStringList{"Return"} << read << "02.11.2025"
                       << (host == QLatin1String("dialog") ? "button" : "") << "" << nov2;
        *row("Return on a refused date")
            << "02.11" << QStringList{"Return"} << refused << "02.11" << none << "" << QDate();

        // A window's command: the typing ends first (read, or refused with
        // the mark), then the command runs once and sees it.
        *row("Ctrl+S") << "02.11.25" << QStringList{"Ctrl+S"} << read << "02.11.2025"
                       << "save"
                       << "" << nov2;
        *row("Ctrl+S on a refused date") << "02.11" << QStringList{"Ctrl+S"} << refused << "02.11"
                                         << "save"
                                         << "" << QDate();
        *row("Ctrl+S, the date put right")
            << "02.11" << QStringList{"Ctrl+S", "Ctrl+A", "1", ".", "1", ".", "2", "5", "Ctrl+S"}
            << read << "01.01.2025"
            << "save"
            << "" << QDate(2025, 1, 1);
    }
    QTest::newRow("page: Ctrl+N") << "page"
                                  << "02.11.25" << QStringList{"Ctrl+N"} << read << "02.11.2025"
                                  << "new"
                                  << "" << nov2;
    QTest::newRow("page: Ctrl+W") << "page"
                                  << "02.11" << QStringList{"Ctrl+W"} << refused << "02.11"
                                  << "close"
                                  << "" << QDate();
    QTest::newRow("page: Alt+F, S")
        << "page"
        << "02.11.25" << QStringList{"Alt+F", "S"} << read << "02.11.2025"
        << "save"
        << "" << nov2;
    QTest::newRow("page: Alt+F, Escape twice")
        << "page"
        << "02.11" << QStringList{"Alt+F", "Escape", "Escape"} << refused << "02.11" << QString()
        << "" << QDate();
    QTest::newRow("page: Alt alone, Ctrl+S, Alt")
        << "page"
        << "02.11.25" << QStringList{"Alt", "Ctrl+S", "Alt"} << read << "02.11.2025"
        << "save"
        << "" << nov2;
    QTest::newRow("dialog: Alt+S") << "dialog"
                                   << "02.11.25" << QStringList{"Alt+S"} << read << "02.11.2025"
                                   << "button"
                                   << "" << nov2;
}

void tst_DateControlKeys::keysWhileTyping() {
    QFETCH(QString, host);
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    QFETCH(QString, command);
    QFETCH(QString, more);
    QFETCH(QDate, date);

    Host window(host);
    QVERIFY(window.ready());
    window.clickIn();
    QVERIFY(window.type(typed));
    for (const QString& key : keys)
        QVERIFY2(window.press(key), qPrintable(key + " reached the date edit twice"));

    // A command's button may fire a moment later (Alt+S presses it visibly).
    const int commands = command.isEmpty()                               ? 0
                         : int(keys.count(QStringLiteral("Ctrl+S"))) > 1 ? 2
                                                                         : 1;
    WAIT_COMPARE(int(window.fired.size()), commands);
    // Nothing fires later: a shortcut's command runs with its key, and a
    // button that a key presses goes down at once and fires when it comes
    // up (Alt+S a moment later): the button went down as often as it fired
    // and is up.
    if (window.button) {
        QCOMPARE(window.buttonPresses,
                 int(std::count_if(window.fired.cbegin(), window.fired.cend(),
                                   [](const Seen& seen) { return seen.command == "button"; })));
        QVERIFY(!window.button->isDown());
    }
    QCOMPARE(int(window.fired.size()), commands);
    QVERIFY(window.window->isVisible());
    const bool isRefused = after == QLatin1String("refused");
    const QString message = Strings::kError_DateTyped().arg(kToday.toString(kFormat));
    if (!command.isEmpty()) {
        const Seen& seen = window.fired.constLast();
        QCOMPARE(seen.command, command);
        QCOMPARE(seen.text, shown);
        QCOMPARE(seen.error, isRefused ? message : QString());
        QCOMPARE(seen.date, isRefused ? kToday : reading(shown));
    }
    QCOMPARE(window.text->text(), shown);
    QCOMPARE(window.field->ErrorMessage(), isRefused ? message : QString());
    QCOMPARE(window.mark()->isVisible(), isRefused);
    if (isRefused)
        QVERIFY(services->beeps > 0);
    if (after == QLatin1String("typing")) {
        // While the text reads as no date, the field holds the one before.
        const QDate read = reading(shown);
        QCOMPARE(window.field->Date(), read.isValid() ? read : kToday);
    } else {
        QCOMPARE(window.field->Date(), isRefused ? kToday : QDate::fromString(shown, kFormat));
    }
    if (keys.constLast() == QLatin1String("Tab"))
        QCOMPARE(QApplication::focusWidget(),
                 isRefused ? static_cast<QWidget*>(window.edit) : window.after);
    else if (keys.constLast() == QLatin1String("Shift+Tab"))
        // Back to the field's tick box, or where it has none to the field before.
        QCOMPARE(QApplication::focusWidget(),
                 window.field->EmptyDates()
                     ? static_cast<QWidget*>(window.field->findChild<QCheckBox*>())
                     : window.before);
    else if (!window.menu || !window.menu->isVisible())
        QVERIFY(window.inField());

    // Typed on, and left.
    QVERIFY(window.type(more));
    window.leave();
    QCOMPARE(QApplication::focusWidget(), window.after);
    QCOMPARE(window.field->Date(), date.isValid() ? date : kToday);
    QCOMPARE(window.mark()->isVisible(), !date.isValid());
    QCOMPARE(window.text->text(),
             date.isValid() ? window.field->Date().toString(kFormat) : shown + more);
}

// Random keys, a few at a time, each sequence typed into the field from a
// fresh start: printable characters, control keys, modifiers alone, the
// text's editing keys, the window's commands and an input method's texts.
// After every key: the key press reached the date edit once at most; a
// command fired once and saw the typing ended; whatever the field's text
// reads as a date is the field's date; a date is never one that no reading
// and no step gives (the year 403); the mark shows just while a typing is
// refused. PAWTRAIL_KEYS_SEED repeats a run.
void tst_DateControlKeys::randomKeys_data() {
    QTest::addColumn<QString>("host");
    QTest::newRow("page") << "page";
    QTest::newRow("dialog") << "dialog";
}

void tst_DateControlKeys::randomKeys() {
    QFETCH(QString, host);
    const quint32 seed = qEnvironmentVariableIsSet("PAWTRAIL_KEYS_SEED")
                             ? quint32(qEnvironmentVariableIntValue("PAWTRAIL_KEYS_SEED"))
                             : 20240229u;
    qInfo("seed %u (PAWTRAIL_KEYS_SEED=%u repeats this run)", seed, seed);
    QRandomGenerator random(seed);

    const QStringList printable = {"0", "1", "2", "3", "4", "5", "6", "7",       "8", "9",
                                   ".", ".", "/", "-", " ", "A", "X", "Shift+Z", ","};
    const QStringList control = {"Return", "Enter",  "Tab",    "Shift+Tab", "Up", "Down",
                                 "PgUp",   "PgDown", "Escape", "Ctrl+Tab",  "F1", "F5",
                                 "F12",    "Alt+X",  "Ctrl+Q", "DeadAcute"};
    const QStringList modifiers = {"Shift", "Control", "Alt", "Meta", "AltGr", "CapsLock"};
    const QStringList editing = {"Home",       "End",          "Left",           "Right",
                                 "Shift+Left", "Shift+Home",   "Backspace",      "Del",
                                 "Ctrl+A",     "Ctrl+C",       "Ctrl+V",         "Ctrl+X",
                                 "Ctrl+Z",     "Ctrl+Shift+Z", "Ctrl+Backspace", "Ctrl+Left"};
    QStringList commands = {"Ctrl+S"};
    commands += host == QLatin1String("page") ? QStringList{"Ctrl+N", "Ctrl+W", "Alt+F"}
                                              : QStringList{"Alt+S"};
    const QStringList imTexts = {"1", "17.12.", "26", "0403", ".2025", "4/3/20", "ab", "17.12.26"};
    const QList<const QStringList*> pools = {&printable, &printable, &printable, &control,
                                             &modifiers, &editing,   &commands,  &imTexts};

    Host window(host);
    QVERIFY(window.ready());
    const int sequences = 400;
    int keysPressed = 0;
    for (int sequence = 0; sequence < sequences; ++sequence) {
        // A fresh start: a date from 1950 to 2049, entered by a click, the
        // Tab key, or as a dialog gives the focus.
        window.field->SetDate(QDate(1950 + random.bounded(100), 1 + random.bounded(12), 1));
        const int way = random.bounded(3);
        if (way == 0)
            QTest::mouseClick(window.text, Qt::LeftButton, {},
                              QPoint(4 + random.bounded(60), window.text->height() / 2));
        else
            window.edit->setFocus(way == 1 ? Qt::TabFocusReason : Qt::OtherFocusReason);
        QStringList pressed;
        const int length = 1 + random.bounded(12);
        for (int k = 0; k < length; ++k) {
            const QStringList& pool = *pools.at(random.bounded(pools.size()));
            QString key = pool.at(random.bounded(pool.size()));
            if (&pool == &imTexts)
                key =
                    (random.bounded(4) == 0 ? QStringLiteral("pre:") : QStringLiteral("im:")) + key;
            pressed.append(key);
            const QString where = QStringLiteral("seed %1, sequence %2: %3")
                                      .arg(seed)
                                      .arg(sequence)
                                      .arg(pressed.join(QLatin1Char(' ')));
            const int firedBefore = int(window.fired.size());
            const bool once = window.press(key);
            ++keysPressed;
            QVERIFY2(once, qPrintable(where + " (a key reached the date edit twice)"));

            // A menu or a button's press: closed, awaited.
            if (key == QLatin1String("Alt+F")) {
                WAIT_VERIFY2(window.menu->isVisible(), qPrintable(where));
                QVERIFY(window.press(QStringLiteral("Escape")));
                WAIT_VERIFY2(!window.menu->isVisible(), qPrintable(where));
            }
            if (key == QLatin1String("Alt+S"))
                WAIT_COMPARE(window.fired.size(), firedBefore + 1);
            const bool isCommand = commands.contains(key) && key != QLatin1String("Alt+F");
            if (isCommand || window.fired.size() != firedBefore) {
                QVERIFY2(window.fired.size() == firedBefore + (isCommand ? 1 : 0) ||
                             key == QLatin1String("Return") || key == QLatin1String("Enter"),
                         qPrintable(where + " (a command fired other than once)"));
                const Seen& seen = window.fired.constLast();
                // The typing had ended: read and shown as a date, or refused.
                QVERIFY2(
                    !seen.error.isEmpty() || seen.text == seen.date.toString(kFormat),
                    qPrintable(where + " (the command saw a typing going on: " + seen.text + ")"));
            }
            const QString text = window.text->text();
            const QDate shownDate = reading(text);
            if (shownDate.isValid())
                QVERIFY2(window.field->Date() == shownDate,
                         qPrintable(where + " (\"" + text + "\" but the field holds " +
                                    window.field->Date().toString(kFormat) + ")"));
            const int year = window.field->Date().year();
            QVERIFY2(year >= 1800 && year <= 2200,
                     qPrintable(where + " (the year " + QString::number(year) + ")"));
            QVERIFY2(window.mark()->isVisible() == window.field->Refused(), qPrintable(where));
            // A dialog that Escape closed opens again.
            if (!window.window->isVisible()) {
                window.window->show();
                window.window->activateWindow();
                QVERIFY(window.ready());
            }
            if (QApplication::focusWidget() != window.edit && !QApplication::activePopupWidget())
                window.edit->setFocus(Qt::MouseFocusReason);
        }
        // The focus leaves: the field shows what it holds, or the text it
        // refused.
        const QString typedText = window.text->text();
        window.leave();
        const QString where = QStringLiteral("seed %1, sequence %2: %3")
                                  .arg(seed)
                                  .arg(sequence)
                                  .arg(pressed.join(' '));
        QVERIFY2(window.text->text() ==
                     (window.field->Refused() ? typedText : window.field->Date().toString(kFormat)),
                 qPrintable(where + " (left showing " + window.text->text() + ")"));
        QVERIFY2(window.mark()->isVisible() == window.field->Refused(), qPrintable(where));
    }
    qInfo("%d keys in %d sequences", keysPressed, sequences);
}

QTEST_MAIN(tst_DateControlKeys)
#include "tst_datecontrol_keys.moc"
