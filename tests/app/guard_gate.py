#!/usr/bin/python3
"""Every entry from Qt into the program's code goes through the adaptor of
src/base/Guard.h, so that no error unwinds through Qt's frames.

Reads the program as the compiler does (tests/gates/code_reading.py: one
libclang parse of each unit of the build folder, shared with the include
gates) and lists each entry that does not:

- a handler: every override, defined in the program, of a virtual function
  that a Qt class declares (a header under Qt's include folder), destructors
  and NOT_HANDLERS aside. In a class template whose base depends on a
  template parameter (the parameter itself, as in TypedEdit<Base> : Base, or
  a template of it, Mixin<B>), the pattern shows no virtual function of
  that base, and an instantiation shows no members: there every method
  declared `override` or `final` is a handler, also when it is defined
  outside the class, NOT_HANDLERS and destructors aside (a method of the
  template's own without either is not; one that overrides without saying
  so fails the build, -Wsuggest-override, where the template is
  instantiated). Its body runs inside Guard::run, or returns
  Guard::answer(...); beside the guard it holds only declarations (with no
  value, a constant, the guard's or the base's answer), a return of a
  constant or of such a declared answer, and calls of the base's method of
  the same name (the rule atop src/base/Guard.h; in a template over B,
  B::name(...)). A body that is empty or only returns a constant (a
  literal, an enumerator, a constexpr, or a value of Qt's made of those:
  {kSide, kSide}) needs nothing.
- a callable (a lambda, a functor, a function or member function of the
  program's that is not a signal, a slot named in a text) handed to a
  function of CALLS_LATER, which keeps it to call it later: it goes through
  Guard::connect or Guard::guarded(...), or is guarded itself (its body keeps
  the handler's rule, or is one try that ends in catch (...)). A function of
  the program's that hands a parameter on to such a function is judged
  where it is called, as that function. A method named in a text through
  QMetaObject::invokeMethod is not allowed at all.
- a callable handed to a function of CALLS_AT_ONCE needs nothing: it runs
  before that function returns, and its error goes on to the program's own
  caller. A function in neither table fails the gate until it is put in one.
- a guard's fallback (Guard::answer's first argument) is a literal, an
  enumerator or a default-made value (QRect(), QVariant()): work there runs
  outside the guard.

  guard_gate.py <project> <build folder>     the check; exit status 1 lists
                                             the entries
  guard_gate.py --self-test <project> <build folder>
                                             shows that each kind of entry
                                             in the samples is found
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "gates"))
import code_reading  # noqa: E402  (the one parse of the gates)

# Overrides of Qt's virtuals (and methods declared override or final over a
# base that depends on a template parameter) that are not entries to guard,
# and why.
NOT_HANDLERS = {
    "App::notify": "the adaptor's own last resort (QApplication::notify): it catches every "
                   "error that an entry let through",
}

# How a callable handed to a function that calls it later is put right.
CONNECT, GUARDED, THREAD = "Guard::connect", "Guard::guarded", "thread"

# Functions that keep a callable to call it later, from the event loop or
# another thread, where an error would unwind through Qt's frames or end
# the thread: (names, why, how to put it right). A name ending in "::*"
# stands for every function of that namespace.
CALLS_LATER = [
    (("QObject::connect",),
     "calls the slot at every emission of the signal, inside Qt's emission or from the "
     "receiver's event loop", CONNECT),
    (("QTimer::singleShot", "QTimer::callOnTimeout"),
     "calls it when the timer fires, from the event loop", GUARDED),
    (("QMetaObject::invokeMethod",),
     "a queued call runs from the receiver's event loop (and a direct one inside Qt's "
     "call)", GUARDED),
    (("QShortcut::QShortcut",),
     "the functor forms connect it to the shortcut's activated signal", GUARDED),
    (("QWidget::addAction", "QMenu::addAction", "QToolBar::addAction"),
     "the functor forms connect it to the new action's triggered signal", GUARDED),
    (("QWebEnginePage::runJavaScript",),
     "calls it with the script's result, from the event loop", GUARDED),
    (("QFuture::then", "QFuture::onFailed", "QFuture::onCanceled"),
     "calls it when the future ends, on the thread that ends it or the context's", GUARDED),
    (("QDBusConnection::connect", "QDBusConnection::callWithCallback"),
     "calls the slot named in the text when the bus delivers, from the event loop", GUARDED),
    (("QThreadPool::start", "QThreadPool::tryStart", "QThreadPool::startOnReservedThread"),
     "runs it on a thread of the pool (the global one or any other)", THREAD),
    (("QThread::create",), "runs it as the new thread's body", THREAD),
    (("QtConcurrent::*",), "runs it on a thread of a pool", THREAD),
    (("std::thread::thread", "std::jthread::jthread"),
     "runs it as the new thread's body, where an error ends the program", THREAD),
]

# The standard algorithms, which call the function they are handed before
# they return.
ALGORITHMS = (
    "adjacent_find", "all_of", "any_of", "binary_search", "clamp", "copy_if", "count_if",
    "equal", "equal_range", "erase_if", "find_end", "find_first_of", "find_if", "find_if_not",
    "for_each", "for_each_n", "generate", "generate_n", "includes", "inplace_merge",
    "is_heap", "is_heap_until", "is_partitioned", "is_permutation", "is_sorted",
    "is_sorted_until", "lexicographical_compare", "lower_bound", "make_heap", "max",
    "max_element", "merge", "min", "min_element", "minmax", "minmax_element", "mismatch",
    "next_permutation", "none_of", "nth_element", "partial_sort", "partial_sort_copy",
    "partition", "partition_copy", "partition_point", "pop_heap", "prev_permutation",
    "push_heap", "remove_copy_if", "remove_if", "replace_copy_if", "replace_if", "search",
    "set_difference", "set_intersection", "set_symmetric_difference", "set_union", "sort",
    "sort_heap", "stable_partition", "stable_sort", "transform", "unique", "unique_copy",
    "upper_bound", "accumulate", "adjacent_difference", "exclusive_scan", "inclusive_scan",
    "inner_product", "partial_sum", "reduce", "transform_exclusive_scan",
    "transform_inclusive_scan", "transform_reduce", "invoke", "apply", "visit")

# Functions that call what they are handed before they return, or only
# inside a later call that the program makes itself, on its own thread: an
# error goes on to the program's own code (guarding it there would catch it
# halfway through the program's work, which would go on with a part
# missing). (names, why)
CALLS_AT_ONCE = [
    (tuple("std::" + name for name in ALGORITHMS) +
     tuple("std::ranges::" + name for name in ALGORITHMS),
     "the standard algorithms call it before they return"),
    (("std::function::function", "std::function::operator="),
     "a std::function holds it; whoever calls the function is the program's code"),
    (("std::call_once",), "calls it at once, the first time"),
    (("std::condition_variable::wait", "std::condition_variable::wait_for",
      "std::condition_variable::wait_until", "std::condition_variable_any::wait",
      "std::condition_variable_any::wait_for", "std::condition_variable_any::wait_until"),
     "a wait's predicate runs inside the wait, on the waiting thread"),
    (("QList::removeIf",), "calls it on each element before it returns"),
    (("qScopeGuard",), "calls it when the scope it guards ends, in the program's frame"),
    (("std::async",), "its error is kept for the one who waits on the future"),
    (("QLoggingCategoryMacroHolder::QLoggingCategoryMacroHolder",),
     "qCDebug and its kin ask the category function at once"),
    (("sqlite3_create_function_v2", "sqlite3_progress_handler"),
     "SQLite calls it only inside the program's own sqlite3_step, on that thread; no Qt "
     "frame lies between"),
    (("curl_easy_setopt",),
     "libcurl calls it only inside the program's own curl_easy_perform or "
     "curl_multi_perform, on that thread; no Qt frame lies between"),
]

GUARDED_KINDS = ("guarded", "catching", "constant")


def table_entry(callee, table):
    for entry in table:
        for name in entry[0]:
            if callee == name or (name.endswith("::*") and callee.startswith(name[:-1])):
                return entry
    return None


def shown_callee(name):
    """std::thread::thread is shown as std::thread."""
    parts = name.split("::")
    if len(parts) >= 2 and parts[-1] == parts[-2]:
        parts = parts[:-1]
    return "::".join(parts)


def later_message(callee, remedy):
    shown = shown_callee(callee)
    if remedy == CONNECT:
        return "connect to a slot or lambda without Guard::connect"
    if remedy == THREAD:
        return f"{shown}: a thread's body neither guarded nor catching everything"
    return f"{shown} with a function not in Guard::guarded"


class Judge:
    def __init__(self, reading):
        self.definitions, self.classes, self.calls, self.fallbacks = {}, {}, {}, set()
        for facts in reading.units.values():
            entries = facts["entries"]
            self.definitions.update(entries["definitions"])
            self.classes.update(entries["classes"])
            for call in entries["calls"]:
                at = tuple(call["at"])
                for fact in call["handed"]:
                    self.calls[(at, call["callee"], fact["index"])] = (call, fact)
            self.fallbacks.update(tuple(f) for f in entries["fallbacks"])
        self.methods = {}
        for usr, definition in self.definitions.items():
            self.methods.setdefault((definition["class"], definition["spelling"]),
                                    []).append(definition)
        # Functions of the program's that hand a parameter on: (function,
        # parameter) -> [(callee, its usr, the program's own, argument)].
        self.forwards = {}
        for (_, _, index), (call, fact) in self.calls.items():
            if fact["what"] == "parameter":
                self.forwards.setdefault((fact["function"], fact["index"]), []).append(
                    (call["callee"], call["usr"], call["own"], index))

    def passes_on(self, usr, index, seen=()):
        """The function of CALLS_LATER that the program's function `usr`
        hands its parameter `index` on to, directly or through others."""
        if (usr, index) in seen:
            return None
        for callee, callee_usr, own, argument in self.forwards.get((usr, index), ()):
            entry = table_entry(callee, CALLS_LATER)
            if entry:
                return callee, entry
            if own:
                found = self.passes_on(callee_usr, argument, seen + ((usr, index),))
                if found:
                    return found
        return None

    def bases(self, cls):
        found, todo = [cls], [cls]
        while todo:
            for base in self.classes.get(todo.pop(), ()):
                if base not in found:
                    found.append(base)
                    todo.append(base)
        return found

    def guarded(self, fact):
        what = fact["what"]
        if what == "lambda":
            return fact["summary"]["kind"] in GUARDED_KINDS
        if what == "guarded":
            return True
        if what == "function":
            definition = self.definitions.get(fact["usr"])
            return bool(definition) and definition["summary"]["kind"] in GUARDED_KINDS
        if what == "slot-name":
            for cls in self.bases(fact.get("class", "")):
                bodies = self.methods.get((cls, fact["slot"]))
                if bodies:
                    return all(b["summary"]["kind"] in GUARDED_KINDS for b in bodies)
            return False
        return False

    def faults(self):
        found = set()
        for definition in self.definitions.values():
            name = definition["name"]
            handler = definition["qt"] or definition["dependent"]
            if not handler or definition["destructor"] or name in NOT_HANDLERS:
                continue
            summary = definition["summary"]
            path, line = definition["at"]
            if summary["kind"] == "broken":
                for where, at, text in summary["outside"]:
                    shown = text if len(text) <= 60 else text[:57] + "..."
                    found.add((where, at, f"{name}: `{shown}` is outside its Guard::run"))
            elif summary["kind"] not in ("guarded", "constant"):
                found.add((path, line, f"{name} runs outside Guard::run"))
        for path, line, text in self.fallbacks:
            found.add((path, line, f"Guard::answer's fallback `{text}` is not a literal, an "
                                   "enumerator or a default-made value"))
        for (at, callee, _), (call, fact) in self.calls.items():
            path, line = at
            what = fact["what"]
            if what == "parameter":
                continue  # judged where the function is called
            if what == "method-name":
                found.add((path, line, "a method called by its name through invokeMethod"))
                continue
            entry = table_entry(callee, CALLS_LATER)
            via = None
            if entry is None and call["own"]:
                passed = self.passes_on(call["usr"], fact["index"])
                if passed is None:
                    continue  # the program's own function: read where it hands it on
                via, entry = shown_callee(callee), passed[1]
                callee = passed[0]
            if entry is not None:
                if self.guarded(fact):
                    continue
                if what == "slot-name":
                    cls = fact.get("class_name") or "?"
                    message = f"the slot {cls}::{fact['slot']} runs outside Guard::run"
                else:
                    message = later_message(callee, entry[2])
                if via:
                    message = f"{via} hands it on to {message}"
                found.add((path, line, message))
            elif table_entry(callee, CALLS_AT_ONCE) is None:
                found.add((path, line, f"say whether {shown_callee(callee) or '?'} calls later "
                                       "or at once (the tables of tests/app/guard_gate.py)"))
        return [f"{p}:{line}: {m}" for p, line, m in sorted(found)]


# -- the gate's own check ------------------------------------------------

SAMPLE_HANDLERS = r"""
#include "base/Guard.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QIODevice>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyledItemDelegate>

bool check(const QString& text);
void note(QEvent* event);
QString fold(const QString& text);

class Spin : public QSpinBox {
protected:
    void stepBy(int steps) final { note(nullptr); QSpinBox::stepBy(steps); }
    bool focusNextPrevChild(bool next) final override { return check(QString::number(next)); }
    void keyPressEvent(QKeyEvent* event) noexcept override { note(event); }
    QValidator::State validate(QString& text, int&) const noexcept override {
        return check(text) ? QValidator::Acceptable : QValidator::Invalid;
    }
    void fixup(QString& text) const override final;
    void wheelEvent(QWheelEvent* event) override {
        note(event);
        Guard::run([&] { note(event); });
    }
    void focusInEvent(QFocusEvent* event) override {
        Guard::run([&] { note(event); });
        selectAll();
    }
    void focusOutEvent(QFocusEvent* event) override {
        const bool last = check(text());
        Guard::run([&] { note(last ? event : nullptr); });
    }
    void showEvent(QShowEvent* event) override {
        if (isEnabled())
            Guard::run([&] { note(event); });
    }
    bool event(QEvent* event) override {
        Guard::run([&] { note(event); });
        return hasFocus();
    }
    void paintEvent(QPaintEvent* event) override {
        Guard::run([&] { note(event); });
        QWidget::update();
    }
    void changeEvent(QEvent* event) override {
        Guard::run([&] { note(event); });
        QAbstractSpinBox::changeEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        return Guard::answer(true, [&] { return check(watched->objectName()) && event; });
    }
};
void Spin::fixup(QString& text) const { text = fold(text); }

#if 0
class Hidden : public QSpinBox {
    void stepBy(int) override { note(nullptr); }
};
#endif
// void Spin::hideEvent(QHideEvent* event) override { note(event); } in a comment

class Steps final : public Spin {
    void keyPressEvent(QKeyEvent* event) noexcept override {
        Guard::run([&] { note(event); });
        QSpinBox::keyPressEvent(event);
    }
    QValidator::State validate(QString& text, int&) const noexcept override {
        return Guard::answer(QValidator::Invalid, [&] {
            return check(text) ? QValidator::Acceptable : QValidator::Intermediate;
        });
    }
    bool event(QEvent* event) override {
        const bool handled = QSpinBox::event(event);
        Guard::run([&] { note(event); });
        return handled;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        Guard::run([&] { note(event); });
        return Spin::eventFilter(watched, event);
    }
    QSize sizeHint() const override { return QSize(); }
    QSize minimumSizeHint() const override {
        return Guard::answer(isEnabled() ? QSize() : QSize(1, 1), [] { return QSize(); });
    }
    void hideEvent(QHideEvent*) override {}
    ~Steps() override { note(nullptr); }
};

class EditStyle : public QProxyStyle {
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl part, const QWidget* widget) const override {
        return QProxyStyle::subControlRect(control, option, part, widget).adjusted(0, 0, -1, 0);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        note(nullptr);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class Rows final : public QAbstractTableModel {
    int rowCount(const QModelIndex& = {}) const override { return int(mRows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation, int) const override {
        return mRows.value(section);
    }
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override {
        fold(value.toString());
        return QAbstractTableModel::match(start, role, value, hits, flags);
    }
    QStringList mRows;
};

class Cells final : public QStyledItemDelegate {
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index).grownBy({1, 1, 1, 1});
    }
};

class Device final : public QIODevice {
    bool isSequential() const override { return true; }
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        mData.append(data, length);
        return length;
    }
    QByteArray mData;
};

class Own {
public:
    virtual ~Own() = default;
    virtual void work() = 0;
};
class OwnWork final : public Own {
    void work() override { note(nullptr); }
};

class App final : public QApplication {
    bool notify(QObject* receiver, QEvent* event) override {
        note(event);
        return QApplication::notify(receiver, event);
    }
};

constexpr int kSide = 16;
class Sign final : public QWidget {
    QSize sizeHint() const override { return {kSide, kSide}; }
    QSize minimumSizeHint() const override { return QSize(width(), kSide); }
};
"""

SAMPLE_CALLS = r"""
#include "base/Guard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFuture>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

void work();
void keep();

class Sample : public QWidget {
    Q_OBJECT
public:
    using Self = Sample;
    void open(QPushButton* button, QMenu* menu, QToolBar* bar, QTimer* timer);
    void threads();
    void atOnce(QList<int>& list, std::vector<int>& numbers, QString& text);
    void bus(const QDBusMessage& call);
Q_SIGNALS:
    void changed();
public Q_SLOTS:
    void ok();
    void guardedOk() { Guard::run([] { work(); }); }
};

#define HOOK(sender, signal) connect(sender, signal, this, &Sample::ok)

std::thread startWork(std::function<void()> work) { return std::thread(std::move(work)); }

void Sample::open(QPushButton* button, QMenu* menu, QToolBar* bar, QTimer* timer) {
    Guard::connect(button, &QPushButton::clicked, this, &Sample::ok);
    Guard::connect(button, &QPushButton::clicked, this, [this] { ok(); });
    connect(button, &QPushButton::clicked, this, &Sample::changed);
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    connect(button, &QPushButton::clicked, this, &Sample::guardedOk);
    connect(button, &QPushButton::clicked, this, [] {});
    connect(button, &QPushButton::clicked, this, &Sample::ok);
    QObject::connect(button, &QPushButton::clicked, this, [this] { ok(); });
    connect(button, &QPushButton::clicked, [this] { ok(); });
    connect(button, &QPushButton::clicked, this, &Self::ok);
    HOOK(button, &QPushButton::pressed);
    // connect(button, &QPushButton::clicked, this, [this] { ok(); }); in a comment
    QTimer::singleShot(0, this, Guard::guarded([this] { ok(); }));
    QTimer::singleShot(0, this, [this] { ok(); });
    QTimer::singleShot(0, this, SLOT(ok()));
    timer->callOnTimeout(this, [this] { ok(); });
    QMetaObject::invokeMethod(this, [this] { ok(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, "ok", Qt::QueuedConnection);
    new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { ok(); });
    menu->addAction(QStringLiteral("Open"), this, [this] { ok(); });
    bar->addAction(QStringLiteral("Open"), this, [this] { ok(); });
    menu->addAction(QStringLiteral("Open"), this, Guard::guarded([this] { ok(); }));
    QFuture<int> future = QtConcurrent::run(Guard::guarded([] { work(); })).then([] { return 1; });
    future.then(this, [this](int) { ok(); });
    future.onFailed(this, [this] { ok(); return 0; });
    future.onCanceled(this, [this] { ok(); return 0; });
}

void Sample::threads() {
    QThreadPool pool;
    pool.start([this] { ok(); });
    pool.tryStart([this] { ok(); });
    QThreadPool::globalInstance()->start(Guard::guarded([this] { ok(); }));
    QThread* thread = QThread::create([] { work(); });
    QThread* caught = QThread::create([] {
        try {
            work();
        } catch (...) {
            keep();
        }
    });
    QtConcurrent::run([] { work(); });
    std::thread plain([] { work(); });
    std::jthread joined([] { work(); });
    std::function<void()> body = [] {
        try {
            work();
        } catch (...) {
            keep();
        }
    };
    std::thread held(std::move(body));
    const auto part = [](int) {
        try {
            work();
        } catch (...) {
            keep();
        }
    };
    std::thread parted([&part] { part(1); });
    std::thread started = startWork([] { work(); });
    std::thread startedGuarded = startWork(Guard::guarded([] { work(); }));
    delete thread;
    delete caught;
}

void Sample::atOnce(QList<int>& list, std::vector<int>& numbers, QString& text) {
    std::sort(numbers.begin(), numbers.end(), [](int a, int b) { work(); return a < b; });
    std::function<void()> later = [] { work(); };
    later = [] { work(); };
    static std::once_flag once;
    std::call_once(once, [] { work(); });
    std::mutex mutex;
    std::condition_variable ready;
    std::unique_lock lock(mutex);
    ready.wait(lock, [] { work(); return true; });
    list.removeIf([](int) { work(); return false; });
    const auto finally = qScopeGuard([] { work(); });
    auto result = std::async([] { work(); });
    text.removeIf([](QChar) { work(); return false; });
}

void Sample::bus(const QDBusMessage& call) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(QString(), QString(), QString(), QStringLiteral("Changed"), this, SLOT(ok()));
    bus.connect(QString(), QString(), QString(), QStringLiteral("Changed"), this,
                SLOT(guardedOk()));
    bus.callWithCallback(call, this, SLOT(guardedOk()), SLOT(ok()));
}
"""

SAMPLE_WEB = r"""
#include <QWebEnginePage>

void work();

class Page : public QWebEnginePage {
public:
    void look() {
        runJavaScript(QStringLiteral("1"), [](const QVariant&) { work(); });
    }
};
"""

SAMPLE_TEMPLATES = r"""
#include "base/Guard.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QWidget>

void note(QEvent* event);

// Over the parameter itself, as TypedEdit<Base> : Base.
template <class B> class Td : public B {
public:
    ~Td() override { note(nullptr); }

protected:
    void paintEvent(QPaintEvent* event) override { note(event); }
    void hideEvent(QHideEvent* event) final { note(event); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override {
        Guard::run([&] { note(event); });
        B::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        Guard::run([&] { note(event); });
        this->B::keyReleaseEvent(event);
    }
    bool event(QEvent* event) override {
        const bool handled = B::event(event);
        Guard::run([&] { note(event); });
        return handled;
    }
    void focusInEvent(QFocusEvent* event) override {
        Guard::run([&] { note(event); });
        B::update();
    }
    QSize sizeHint() const override { return QSize(); }
    void changeEvent(QEvent* event) override { Guard::run([&] { note(event); }); }
    virtual void hook(QEvent* event) { note(event); }
};
template <class B> void Td<B>::showEvent(QShowEvent* event) { note(event); }
template class Td<QWidget>;

template <class B, class Mark> class Marked : public B {};
template <class B> class Marked<B, int> : public B {
    void moveEvent(QMoveEvent* event) override { note(event); }
};

template <class Row> class Rowed : public QWidget {
    void resizeEvent(QResizeEvent* event) override { note(event); }
    void moveEvent(QMoveEvent* event) override;
};
template <class Row> void Rowed<Row>::moveEvent(QMoveEvent* event) { note(event); }

template <class B> class Mixin : public B {};
template <class B> class Mixed : public Mixin<B> {
    using Super = Mixin<B>;
    void wheelEvent(QWheelEvent* event) override { note(event); }
    void leaveEvent(QEvent* event) override {
        Guard::run([&] { note(event); });
        Super::leaveEvent(event);
    }
};

template <class B> struct Outer {
    struct Inner : B {
        void enterEvent(QEnterEvent* event) override { note(event); }
    };
};

template <int N> class Sized : public QWidget {};
template <int N> class Numbered : public Sized<N> {
    void closeEvent(QCloseEvent* event) override { note(event); }
};

class Dated final : public Td<QDateEdit> {
    void stepBy(int steps) override {
        note(nullptr);
        QDateEdit::stepBy(steps);
    }
    void hook(QEvent* event) override { note(event); }
};
"""

SAMPLE_UNITS = [
    ("src/app/widgets/GateSampleHandlers.cpp", SAMPLE_HANDLERS, "QtWidgets"),
    ("src/app/widgets/GateSampleCalls.cpp", SAMPLE_CALLS, "QtWidgets"),
    ("src/app/widgets/GateSampleWeb.cpp", SAMPLE_WEB, "QtWebEngineCore"),
    ("src/app/widgets/GateSampleTemplates.cpp", SAMPLE_TEMPLATES, "QtWidgets"),
]

EXPECTED = [
    "GateSampleCalls.cpp:54: connect to a slot or lambda without Guard::connect",
    "GateSampleCalls.cpp:55: connect to a slot or lambda without Guard::connect",
    "GateSampleCalls.cpp:56: connect to a slot or lambda without Guard::connect",
    "GateSampleCalls.cpp:57: connect to a slot or lambda without Guard::connect",
    "GateSampleCalls.cpp:58: connect to a slot or lambda without Guard::connect",
    "GateSampleCalls.cpp:61: QTimer::singleShot with a function not in Guard::guarded",
    "GateSampleCalls.cpp:62: the slot Sample::ok runs outside Guard::run",
    "GateSampleCalls.cpp:63: QTimer::callOnTimeout with a function not in Guard::guarded",
    "GateSampleCalls.cpp:64: QMetaObject::invokeMethod with a function not in Guard::guarded",
    "GateSampleCalls.cpp:65: a method called by its name through invokeMethod",
    "GateSampleCalls.cpp:66: QShortcut with a function not in Guard::guarded",
    "GateSampleCalls.cpp:67: QWidget::addAction with a function not in Guard::guarded",
    "GateSampleCalls.cpp:68: QWidget::addAction with a function not in Guard::guarded",
    "GateSampleCalls.cpp:71: QFuture::then with a function not in Guard::guarded",
    "GateSampleCalls.cpp:72: QFuture::onFailed with a function not in Guard::guarded",
    "GateSampleCalls.cpp:73: QFuture::onCanceled with a function not in Guard::guarded",
    "GateSampleCalls.cpp:78: QThreadPool::start: a thread's body neither guarded nor "
    "catching everything",
    "GateSampleCalls.cpp:79: QThreadPool::tryStart: a thread's body neither guarded nor "
    "catching everything",
    "GateSampleCalls.cpp:81: QThread::create: a thread's body neither guarded nor catching "
    "everything",
    "GateSampleCalls.cpp:89: QtConcurrent::run: a thread's body neither guarded nor catching "
    "everything",
    "GateSampleCalls.cpp:90: std::thread: a thread's body neither guarded nor catching everything",
    "GateSampleCalls.cpp:91: std::jthread: a thread's body neither guarded nor catching everything",
    "GateSampleCalls.cpp:108: startWork hands it on to std::thread: a thread's body neither "
    "guarded nor catching everything",
    "GateSampleCalls.cpp:127: say whether QString::removeIf calls later or at once (the "
    "tables of tests/app/guard_gate.py)",
    "GateSampleCalls.cpp:132: the slot Sample::ok runs outside Guard::run",
    "GateSampleCalls.cpp:135: the slot Sample::ok runs outside Guard::run",
    "GateSampleHandlers.cpp:18: Spin::stepBy runs outside Guard::run",
    "GateSampleHandlers.cpp:19: Spin::focusNextPrevChild runs outside Guard::run",
    "GateSampleHandlers.cpp:20: Spin::keyPressEvent runs outside Guard::run",
    "GateSampleHandlers.cpp:21: Spin::validate runs outside Guard::run",
    "GateSampleHandlers.cpp:26: Spin::wheelEvent: `note(event)` is outside its Guard::run",
    "GateSampleHandlers.cpp:31: Spin::focusInEvent: `selectAll()` is outside its Guard::run",
    "GateSampleHandlers.cpp:34: Spin::focusOutEvent: `const bool last = check(text());` is "
    "outside its Guard::run",
    "GateSampleHandlers.cpp:38: Spin::showEvent: `if (isEnabled()) Guard::run([&] { "
    "note(event); })` is outside its Guard::run",
    "GateSampleHandlers.cpp:43: Spin::event: `return hasFocus()` is outside its Guard::run",
    "GateSampleHandlers.cpp:47: Spin::paintEvent: `QWidget::update()` is outside its Guard::run",
    "GateSampleHandlers.cpp:57: Spin::fixup runs outside Guard::run",
    "GateSampleHandlers.cpp:87: Guard::answer's fallback `isEnabled() ? QSize() : QSize(1, "
    "1)` is not a literal, an enumerator or a default-made value",
    "GateSampleHandlers.cpp:94: EditStyle::subControlRect runs outside Guard::run",
    "GateSampleHandlers.cpp:98: EditStyle::drawControl runs outside Guard::run",
    "GateSampleHandlers.cpp:106: Rows::rowCount runs outside Guard::run",
    "GateSampleHandlers.cpp:109: Rows::flags runs outside Guard::run",
    "GateSampleHandlers.cpp:112: Rows::headerData runs outside Guard::run",
    "GateSampleHandlers.cpp:115: Rows::match runs outside Guard::run",
    "GateSampleHandlers.cpp:124: Cells::sizeHint runs outside Guard::run",
    "GateSampleHandlers.cpp:132: Device::writeData runs outside Guard::run",
    "GateSampleHandlers.cpp:158: Sign::minimumSizeHint runs outside Guard::run",
    "GateSampleTemplates.cpp:16: Td::paintEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:17: Td::hideEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:34: Td::focusInEvent: `B::update()` is outside its Guard::run",
    "GateSampleTemplates.cpp:40: Td::showEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:45: Marked::moveEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:49: Rowed::resizeEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:52: Rowed::moveEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:57: Mixed::wheelEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:66: Outer::Inner::enterEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:72: Numbered::closeEvent runs outside Guard::run",
    "GateSampleTemplates.cpp:76: Dated::stepBy runs outside Guard::run",
    "GateSampleWeb.cpp:9: QWebEnginePage::runJavaScript with a function not in Guard::guarded",
]


def self_test(project, build):
    reading = code_reading.read_samples(
        project, build, [(path, {path: text}, like) for path, text, like in SAMPLE_UNITS])
    faults = reading.faults()
    samples = tuple(p for p, _, _ in SAMPLE_UNITS)
    faults += [f for f in Judge(reading).faults() if f.startswith(samples)]
    found = [f.replace("src/app/widgets/", "", 1) for f in faults]
    if found != EXPECTED:
        print("The gate's own check failed. Found:\n  " + "\n  ".join(found))
        missing = [f for f in EXPECTED if f not in found]
        extra = [f for f in found if f not in EXPECTED]
        print("Missing:\n  " + "\n  ".join(missing or ["nothing"]))
        print("Not expected:\n  " + "\n  ".join(extra or ["nothing"]))
        return 1
    print(f"The gate finds all {len(EXPECTED)} unguarded entries of its samples and none "
          f"else ({reading.stats}).")
    return 0


def judge(reading, project):
    return (Judge(reading).faults(),
            "Entries from Qt into the program's code outside the adaptor (src/base/Guard.h):",
            "What goes inside the guard, and what a handler's body may hold beside it: the "
            "comment atop src/base/Guard.h; how to put each right: DEVELOPERS.md, Guards.",
            "All entries from Qt into the program's code go through the adaptor")


if __name__ == "__main__":
    sys.exit(code_reading.run_gate(sys.argv, __doc__, self_test, judge))
