#!/usr/bin/env python3
"""Every entry from Qt into the program's code goes through the adaptor of
src/base/Guard.h, so that no error unwinds through Qt's frames.

Reads the sources under the folder given (src/) and lists each entry that
does not:

- connect(...) to a slot or a lambda: Guard::connect. A signal of the
  program's classes passed on, or a slot of Qt's own classes, needs nothing.
  A class is Qt's (or another library's) when no class, struct or namespace
  of that name is defined in the sources read: the program's own names are
  collected from them, whatever their spelling (QRV_winBugReporter is the
  program's).
- a connection by a slot's name (SLOT(name(...)), the only way that
  QDBusConnection offers): that slot's body runs inside Guard::run or
  Guard::answer.
- a lambda or member function handed to QTimer::singleShot,
  QMetaObject::invokeMethod or callOnTimeout: Guard::guarded(...); a method
  called by its name through invokeMethod is not allowed at all.
- the body of a thread (QThread::create, std::thread, QtConcurrent::run, a
  function handed to QThreadPool::globalInstance()->start): wrapped in
  Guard::guarded(...), or catching everything (catch (...)) to hand the
  error on: in its own text, or in the lambda defined before it that it only
  calls or that the variable it is started with holds. A function that
  starts a thread with a function handed to it is checked where it is
  called, as a thread start. (std::async keeps an error for the one who
  waits.)
- an override of a handler that Qt calls (every ...Event, event, eventFilter,
  the dialog's done, accept and reject, painting, validating, highlighting,
  a spin box's stepBy, focusNextPrevChild, a thread's or runnable's run, an
  item model's data and setData, an item delegate's createEditor,
  setEditorData and setModelData, web pages' callbacks), declared with
  override or final (with const and noexcept, in any order): its body runs
  inside Guard::run (or Guard::answer for one that answers a value). The body
  holds nothing else but declarations (with no value, a constant, or the
  guard's or the base class's answer), a return of a constant or of such a
  declared answer, and calls of a class it derives from; a condition or a
  statement before or after the guard goes inside it. A body that is empty
  or only returns a constant needs nothing. (An override without either word
  is the compiler's to catch: -Wsuggest-override.)

  guard_gate.py <src folder>     the check; exit status 1 lists the entries
  guard_gate.py --self-test      shows that each kind of entry is caught
"""

import re
import sys
from pathlib import Path

ADAPTOR = {"base/Guard.h", "base/Guard.cpp"}

# Virtual functions that Qt calls from its event loop, its painting or its
# item views, and that do more than answer a stored value.
HANDLER = re.compile(
    r"\w*Event|event|eventFilter|done|accept|reject|paint|validate|fixup|highlightBlock"
    r"|stepBy|focusNextPrevChild|run|data|setData|createEditor|setEditorData|setModelData"
    r"|acceptNavigationRequest|javaScript\w+|createWindow|scrollContentsBy|timerEvent")

# Calls that run a function later or elsewhere.
DEFERRED = re.compile(r"\b(QTimer::singleShot|QMetaObject::invokeMethod|callOnTimeout)\s*\(")
THREAD = re.compile(r"\b(QThread::create|std::j?thread(?:\s+\w+)?|QtConcurrent::run"
                    r"|QThreadPool::globalInstance\(\)\s*->\s*(?:try)?[sS]tart)\s*\(")

# A body that cannot raise an error: empty, or returning a constant.
CONSTANT_BODY = re.compile(
    r"\{\s*(?:return\s*(?:\{\s*\}|-?\d+|true|false|nullptr)\s*;)?\s*\}")

# What may follow a member function's parameters: const, noexcept,
# override and final in any order. One with override or final overrides.
SPECIFIERS = re.compile(
    r"\s*(?:(?:\b(?:const|override|final)\b|\bnoexcept\b(?:\s*\([^()]*\))?)\s*)*")
OVERRIDES = re.compile(r"\b(?:override|final)\b")

# The body rule of a handler: its top-level statements are
# - its guard call: Guard::run(...); or Guard::answer(...);
# - declarations, with no value or with a constant, the guard's or the
#   base class's answer: bool handled = false;
# - a return of a constant, of the guard's answer or of a variable declared
#   so: return Guard::answer(...); return handled;
# - calls of a class it derives from: QDialog::closeEvent(event);
#   return QWidget::event(event);
# Everything else goes inside the guard.
GUARD_CALL = re.compile(r"Guard::(?:run|answer)\s*(?:<[^;]*?>)?\s*\(")
BASE_CALL = re.compile(r"(?:\w+::)*(\w+)::\w+\s*\(")
CONSTANT = re.compile(r"-?\d+|true|false|nullptr|\{\s*\}|(?:\w+::)+\w+")
DECLARATION = re.compile(
    r"(?:(?:const|constexpr|static)\s+)*(?!(?:return|delete|throw|goto|Q_EMIT|emit)\b)"
    r"[\w:]+(?:\s*<[^;]*>)?(?:\s+const)?(?:\s*[*&]+\s*|\s+)(?:const\s+)?(\w+)"
    r"\s*(?:=\s*(.*)|\{(.*)\})?", re.DOTALL)
COMPOUND = re.compile(r"(?:(if|for|while|switch|catch)\s*\(|(else|do|try)\b|\{)")


def skip_space(text, i):
    while i < len(text) and text[i].isspace():
        i += 1
    return i


def statement_end(text, i):
    """The index just after the statement that begins at `i`."""
    m = COMPOUND.match(text, i)
    if not m:
        depth = 0
        for j in range(i, len(text)):
            if text[j] in "([{":
                depth += 1
            elif text[j] in ")]}":
                if depth == 0:
                    return j
                depth -= 1
            elif text[j] == ";" and depth == 0:
                return j + 1
        return len(text)
    if m.group(0) == "{":
        return closing(text, i) or len(text)
    if m.group(1):
        end = statement_end(text, skip_space(text, closing(text, m.end() - 1) or len(text)))
    else:
        end = statement_end(text, skip_space(text, m.end()))
    after = skip_space(text, end)
    follows = {"if": "else", "try": "catch", "catch": "catch", "do": "while"}
    word = follows.get(m.group(1) or m.group(2))
    if word and re.match(word + r"\b", text[after:]):
        end = statement_end(text, after)
        if word == "while":  # do ... while (...);
            end = text.find(";", end) + 1 or len(text)
    return end


def statements(body):
    """(offset, text) of each top-level statement of the block `body`."""
    found, i = [], skip_space(body, 1)
    while i < len(body) - 1:
        end = statement_end(body, i)
        found.append((i, body[i:end]))
        i = skip_space(body, end)
    return found


def shown(statement):
    """A statement's first line, for a message."""
    first = " ".join(statement.strip().splitlines()[0].split())
    return first if len(first) <= 60 else first[:57] + "..."


def whole_call(pattern, expr):
    """The match of `pattern` when `expr` is that one call, else None."""
    m = pattern.match(expr)
    return m if m and closing(expr, m.end() - 1) == len(expr) else None


def body_rule(body, ancestors):
    """None when `body` calls no guard at all, else (offset, text) of each
    statement that breaks the body rule."""
    if not GUARD_CALL.search(body):
        return None
    declared, broken = set(), []

    def answer(expr, names=()):
        base = whole_call(BASE_CALL, expr)
        return (whole_call(GUARD_CALL, expr) or (base and base.group(1) in ancestors) or
                CONSTANT.fullmatch(expr) or expr in names)

    for at, stmt in statements(body):
        code = stmt.strip()
        if not code.endswith(";") or COMPOUND.match(code):
            broken.append((at, stmt))
            continue
        code = code[:-1].strip()
        returned = re.fullmatch(r"return\b\s*(.*)", code, re.DOTALL)
        declaration = DECLARATION.fullmatch(code)
        if returned:
            ok = not returned.group(1) or answer(returned.group(1), declared)
        elif declaration:
            value = next((v.strip() for v in declaration.group(2, 3) if v is not None), None)
            ok = not value or answer(value)
            declared.add(declaration.group(1))
        else:
            ok = answer(code) and not CONSTANT.fullmatch(code)
        if not ok:
            broken.append((at, stmt))
    return broken


def blank(text):
    """The text with comments and the insides of string and character
    literals replaced by blanks; line ends and positions stay."""
    out = list(text)
    i, n = 0, len(text)

    def wipe(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            wipe(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            wipe(i, j)
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            if end < 0:
                i += 1
                continue
            wipe(i + 2, end)
            i = end + len(m.group(1)) + 2
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            wipe(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def closing(text, start):
    """Index just after the bracket that closes the one at `start`."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    for i in range(start, len(text)):
        c = text[i]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if not stack or stack.pop() != c:
                return None
            if not stack:
                return i + 1
    return None


def arguments(text, open_paren):
    """The top-level arguments of the call whose '(' is at `open_paren`."""
    end = closing(text, open_paren)
    if end is None:
        return [], open_paren + 1
    args, depth, begin = [], 0, open_paren + 1
    for i in range(open_paren + 1, end - 1):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[begin:i].strip())
            begin = i + 1
    last = text[begin:end - 1].strip()
    if last or args:
        args.append(last)
    return args, end


CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)*?(?:\w+::)*(\w+)\s*(?:final\s*)?"
                        r"(?::(?!:)([^;{()]*))?\{")


def classes(text):
    """(name, body start, body end) of each class or struct defined (a class
    defined as Outer::Inner by its last name)."""
    found = []
    for m in CLASS_HEAD.finditer(text):
        end = closing(text, m.end() - 1)
        if end:
            found.append((m.group(1), m.end(), end))
    return found


def bases(text):
    """{class name: the names of its direct bases} of each class defined."""
    found = {}
    for m in CLASS_HEAD.finditer(text):
        listed = m.group(2) or ""
        names = re.findall(r"(?:\w+::)*(\w+)\s*(?:<[^,]*>)?\s*(?:,|$)", listed.strip())
        found.setdefault(m.group(1), set()).update(names)
    return found


def namespaces(text):
    """The names of the namespaces opened (each part of a::b)."""
    return {part for m in re.finditer(r"\bnamespace\s+([\w:]+)\s*\{", text)
            for part in m.group(1).split("::") if part}


def enclosing_class(spans, pos):
    inner = [s for s in spans if s[1] <= pos < s[2]]
    return max(inner, key=lambda s: s[1])[0] if inner else None


class Sources:
    def __init__(self, files):
        # files: {relative path: text}
        self.files = {path: blank(text) for path, text in files.items()}
        self.raw = files
        self.spans = {path: classes(text) for path, text in self.files.items()}
        # The names the program defines: every other class is Qt's or another
        # library's.
        self.own = set()
        self.bases = {}
        for path, text in self.files.items():
            self.own.update(name for name, _, _ in self.spans[path])
            self.own.update(namespaces(text))
            for name, listed in bases(text).items():
                self.bases.setdefault(name, set()).update(listed)
        self.signals = set()
        section = re.compile(
            r"\b(Q_SIGNALS|signals|public|private|protected)\s*(?:Q_SLOTS|slots)?\s*:(?!:)")
        for path, text in self.files.items():
            for name, begin, end in self.spans[path]:
                body = text[begin:end]
                marks = list(section.finditer(body))
                for k, mark in enumerate(marks):
                    if mark.group(1) not in ("Q_SIGNALS", "signals"):
                        continue
                    stop = marks[k + 1].start() if k + 1 < len(marks) else len(body)
                    for decl in re.finditer(r"(\w+)\s*\(", body[mark.end():stop]):
                        self.signals.add((name, decl.group(1)))

    def is_signal(self, cls, name, seen=None):
        """`name` is a signal that the program's class `cls` declares or
        inherits from a class of the program."""
        seen = seen if seen is not None else set()
        if cls in seen:
            return False
        seen.add(cls)
        return (cls, name) in self.signals or any(
            self.is_signal(base, name, seen) for base in self.bases.get(cls, ()) if base in self.own)

    def line(self, path, pos):
        return self.files[path].count("\n", 0, pos) + 1

    def body_of(self, cls, name):
        """(path, position, text) of each body of `cls::name` (defined inside
        the class or outside)."""
        bodies = []
        for path, text in self.files.items():
            for m in re.finditer(r"\b" + re.escape(cls) + r"::" + re.escape(name) + r"\s*\(", text):
                bodies += self._body_after(path, text, m.end() - 1)
            for c, begin, end in self.spans[path]:
                if c != cls:
                    continue
                for m in re.finditer(r"\b" + re.escape(name) + r"\s*\(", text[begin:end]):
                    at = begin + m.end() - 1
                    if enclosing_class(self.spans[path], at) == cls:
                        bodies += self._body_after(path, text, at)
        return bodies

    @staticmethod
    def _body_after(path, text, open_paren):
        end = closing(text, open_paren)
        if end is None:
            return []
        m = re.compile(SPECIFIERS.pattern + r"\{").match(text, end)
        if not m:
            return []
        brace = m.end() - 1
        stop = closing(text, brace)
        return [(path, brace, text[brace:stop])] if stop else []

    def ancestors(self, cls):
        """The names of the classes `cls` derives from, directly or through
        the program's own classes (a class of Qt ends the line)."""
        found, todo = set(), [cls]
        while todo:
            for base in self.bases.get(todo.pop(), ()):
                if base not in found:
                    found.add(base)
                    if base in self.own:
                        todo.append(base)
        return found

    def handler_faults(self, cls, name):
        """None when every body of `cls::name` keeps the body rule, else
        the faults: [] when no body calls the guard at all, or (path,
        position, statement) of each statement outside it."""
        bodies = self.body_of(cls, name)
        if not bodies:
            return []
        faults = []
        for path, brace, body in bodies:
            if CONSTANT_BODY.fullmatch(body):
                continue
            verdict = body_rule(body, self.ancestors(cls))
            if verdict is None:
                return []
            faults += [(path, brace + at, stmt) for at, stmt in verdict]
        return faults or None

    def guarded_method(self, cls, name):
        return self.handler_faults(cls, name) is None


def is_guarded_functor(arg):
    return arg.startswith("Guard::guarded(")


def looks_like_functor(arg):
    return arg.startswith("[") or re.match(r"&\w", arg) is not None


CATCH_ALL = re.compile(r"catch\s*\(\s*\.\.\.\s*\)")

# A parameter's declaration (std::function<void()> work).
PARAMETER = re.compile(r"(?:const\s+)?[\w:]+\s*(?:<.*>)?\s*[&*]*\s*\w+")


def catches_everything(body):
    return CATCH_ALL.search(body) is not None


def catching_lambda_named(name, before):
    """The last lambda named `name` in the text `before` catches everything
    itself."""
    defined = list(re.finditer(r"\b" + re.escape(name) + r"\s*=\s*\[", before))
    if not defined:
        return False
    brace = before.find("{", defined[-1].end())
    stop = closing(before, brace) if brace >= 0 else None
    return stop is not None and catches_everything(before[brace:stop])


def calls_catching_lambda(body, before):
    """A lambda that only calls a lambda defined before it (in the text
    `before`) that catches everything itself."""
    m = re.fullmatch(r"\[[^\]]*\]\s*(?:\([^)]*\))?\s*(?:mutable\s*)?"
                     r"\{\s*(\w+)\s*\([^;]*\)\s*;\s*\}", body)
    return bool(m) and catching_lambda_named(m.group(1), before)


def enclosing_function(text, pos):
    """(name, parameter list) of the function whose body holds `pos`."""
    found = None
    for m in re.finditer(r"\b(\w+)\s*\(([^;{}]*)\)\s*(?:const\s*)?(?:noexcept\s*)?\{",
                         text[:pos]):
        stop = closing(text, m.end() - 1)
        if stop and stop > pos:
            found = (m.group(1), m.group(2))
    return found


def check(sources):
    faults = []

    def fault(path, pos, what):
        faults.append(f"{path}:{sources.line(path, pos)}: {what}")

    # Functions that start a thread with a function handed to them: checked
    # where they are called, as the thread starts themselves.
    forwarders = set()

    def check_thread(path, text, at, start, open_paren):
        args, end = arguments(text, open_paren)
        if not args or args == ["*"]:
            return  # std::thread() is no thread; std::thread (*)(…) a type
        if re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?\{", text[end:]):
            return  # a function that returns a thread, defined here
        body = args[0]
        if start == "QtConcurrent::run" and len(args) > 1 and \
                (looks_like_functor(args[1]) or is_guarded_functor(args[1])):
            body = args[1]  # after the thread pool it runs on
        if is_guarded_functor(body):
            return
        if body.startswith("[") and (catches_everything(body) or
                                     calls_catching_lambda(body, text[:at])):
            return
        if PARAMETER.fullmatch(body):
            return  # a declaration of a function that returns a thread
        passed = re.fullmatch(r"(?:std::(?:move|forward<[^>]*>)\s*\(\s*)?(\w+)\s*\)?", body)
        if passed and catching_lambda_named(passed.group(1), text[:at]):
            return  # a lambda of its own that catches everything
        if passed:
            owner = enclosing_function(text, at)
            if owner and re.search(r"\b" + re.escape(passed.group(1)) + r"\b", owner[1]):
                forwarders.add(owner[0])  # a function handed in, started here
                return
        fault(path, at, "a thread's body neither guarded nor catching everything")

    for path, text in sources.files.items():
        if path in ADAPTOR:
            continue
        spans = sources.spans[path]

        # Connections.
        for m in re.finditer(r"(?<![\w])connect\s*\(", text):
            before = text[max(0, m.start() - 20):m.start()]
            if re.search(r"Guard::\s*$", before):
                continue
            if re.search(r"\b(void|bool|auto|QMetaObject::Connection)\s+(\w+::)?$", before):
                continue  # a definition of a function named connect
            args, _ = arguments(text, m.end() - 1)
            if len(args) < 3:
                continue
            slot = args[3] if len(args) >= 4 else args[2]
            if any(re.match(r"SLOT\s*\(", a) for a in args):
                continue  # below
            if slot.startswith("SIGNAL("):
                continue
            member = re.fullmatch(r"&((?:\w+::)*?)(\w+)::(\w+)", slot)
            if member and member.group(2) not in sources.own:
                continue  # Qt's own slot (or another library's)
            if member and sources.is_signal(member.group(2), member.group(3)):
                continue  # a signal passed on
            fault(path, m.start(), "connect to a slot or lambda without Guard::connect")

        # Slots named in a text (QDBusConnection knows no other way).
        for m in re.finditer(r"\bSLOT\s*\(\s*(\w+)", text):
            owner = enclosing_class(spans, m.start())
            if not owner:
                definition = r"\b(\w+)::\w+\s*\([^;{}]*\)\s*(?:const\s*)?\{"
                defined = re.findall(definition, text[:m.start()])
                owner = defined[-1] if defined else ""
            if not sources.guarded_method(owner, m.group(1)):
                fault(path, m.start(), f"the slot {m.group(1)} runs outside Guard::run")

        # Functions run later.
        for m in DEFERRED.finditer(text):
            args, _ = arguments(text, m.end() - 1)
            if m.group(1) == "QMetaObject::invokeMethod" and len(args) >= 2 and \
                    not looks_like_functor(args[1]) and not is_guarded_functor(args[1]):
                fault(path, m.start(), "a method called by its name through invokeMethod")
                continue
            for arg in args[1:] if m.group(1) != "callOnTimeout" else args:
                if looks_like_functor(arg) and not is_guarded_functor(arg):
                    fault(path, m.start(), f"{m.group(1)} with a function not in Guard::guarded")

        # Threads.
        for m in THREAD.finditer(text):
            check_thread(path, text, m.start(), m.group(1), m.end() - 1)

        # Handlers that Qt calls.
        judged = set()
        for m in re.finditer(r"\b(\w+)\s*\(", text):
            if not HANDLER.fullmatch(m.group(1)):
                continue
            end = closing(text, m.end() - 1)
            if end is None or not OVERRIDES.search(SPECIFIERS.match(text, end).group(0)):
                continue
            cls = enclosing_class(spans, m.start())
            if not cls or (cls, m.group(1)) in judged:
                continue
            judged.add((cls, m.group(1)))
            found = sources.handler_faults(cls, m.group(1))
            if found == []:
                fault(path, m.start(), f"{cls}::{m.group(1)} runs outside Guard::run")
            for where, at, stmt in found or ():
                written = sources.raw[where][at:at + len(stmt)]
                fault(where, at,
                      f"{cls}::{m.group(1)}: `{shown(written)}` is outside its Guard::run")
    # The calls of the functions that start a thread with a function handed
    # to them.
    for name in sorted(forwarders):
        call = re.compile(r"(?<![\w.>:])" + re.escape(name) + r"\s*\(")
        for path, text in sources.files.items():
            for m in call.finditer(text):
                if re.search(r"std::j?thread\s*$", text[:m.start()]):
                    continue  # its definition or declaration
                check_thread(path, text, m.start(), name, m.end() - 1)

    def place(fault):
        path, line, _ = fault.split(":", 2)
        return path, int(line)

    return sorted(set(faults), key=place)


SELF_TEST = {
    "a/Good.h": """
        class Good : public QWidget {
            Q_OBJECT
        Q_SIGNALS:
            void Changed(int value);
        protected:
            void paintEvent(QPaintEvent* event) override;
            bool eventFilter(QObject* watched, QEvent* event) override {
                bool handled = false;
                Guard::run([&] { handled = look(watched, event); });
                return handled;
            }
        };
        class GoodChild : public Good {};
        using Start = std::thread (*)(std::function<void()> work);
        std::thread startWork(std::function<void()> work);
    """,
    "a/Good.cpp": """
        void Good::paintEvent(QPaintEvent*) { Guard::run([&] { draw(); }); }
        void Good::open() {
            Guard::connect(pb_OK, &QPushButton::clicked, this, &Good::ok);
            Guard::connect(pb_OK, &QPushButton::clicked, this, [this] { ok(); });
            connect(list, &myList::Changed, this, &Good::Changed); // a signal passed on
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(0, this, Guard::guarded([this] { ok(); }));
            std::thread worker([] { try { work(); } catch (...) { keep(); } });
            // connect(a, &A::b, this, [this] { c(); }); is a comment
            connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
            connect(list, &myList::Changed, child, &GoodChild::Changed); // one inherited
            QtConcurrent::run(&pool, Guard::guarded([this] { work(); }));
            QThreadPool::globalInstance()->start(Guard::guarded([this] { work(); }));
        }
        std::thread startWork(std::function<void()> work) {
            if (gStart)
                return gStart(std::move(work));
            return std::thread(std::move(work));
        }
        void Good::sort() {
            const auto run = [&](size_t slice) { try { part(slice); } catch (...) { keep(); } };
            workers.push_back(startWork([&run] { run(1); }));
            workers.push_back(startWork(Guard::guarded([this] { part(2); })));
        }
        Worker::Worker(std::function<void()> work) {
            std::function<void()> body = [work = std::move(work)] {
                try { work(); } catch (...) { keep(); }
            };
            m_thread = std::thread(std::move(body));
        }
    """,
    "a/Models.h": """
        class Rows final : public QAbstractListModel {
        public:
            QVariant data(const QModelIndex&, int) const override { return {}; }
            bool setData(const QModelIndex& index, const QVariant& value, int role) override {
                return Guard::answer(false, [&] { return store(index, value, role); });
            }
        };
        class Cells final : public QAbstractTableModel {
            QVariant data(const QModelIndex& index, int role) const override {
                return rows[index.row()].value(role);
            }
            bool setData(const QModelIndex& index, const QVariant& value, int) override {
                rows[index.row()] = value;
                return true;
            }
        };
        class Editors final : public QStyledItemDelegate {
            QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                  const QModelIndex&) const override {
                return new QLineEdit(parent);
            }
            void setEditorData(QWidget* editor, const QModelIndex& index) const override;
            void setModelData(QWidget* editor, QAbstractItemModel* model,
                              const QModelIndex& index) const override;
        };
        class Days : public QDateEdit {
            void stepBy(int steps) override { QDateEdit::stepBy(steps * 7); }
            bool focusNextPrevChild(bool next) override { return leave(next); }
        };
        class Loader : public QThread {
            void run() override { load(); }
        };
    """,
    "a/Forms.h": """
        class Spin : public QSpinBox {
            void stepBy(int steps) final { step(steps); }
            bool focusNextPrevChild(bool next) final override { return leave(next); }
            void keyPressEvent(QKeyEvent* event) noexcept override { key(event); }
            QValidator::State validate(QString& text, int& at) const noexcept override {
                return check(text, at);
            }
            void fixup(QString& text) const override final;
            void wheelEvent(QWheelEvent* event) override {
                note(event);
                Guard::run([&] { turn(event); });
            }
            void focusInEvent(QFocusEvent* event) override {
                Guard::run([&] { enter(event); });
                select();
            }
            void focusOutEvent(QFocusEvent* event) override {
                const auto last = text();
                Guard::run([&] { leave(event, last); });
            }
            void showEvent(QShowEvent* event) override {
                if (!mShown)
                    Guard::run([&] { show(event); });
            }
            void hideEvent(QHideEvent* event) override {
                Guard::run([&] { hide(event); });
                QMessageBox::warning(this, title(), text());
            }
            bool event(QEvent* event) override {
                Guard::run([&] { look(event); });
                return mHandled;
            }
        };
        class Steps final : public Spin {
            void stepBy(int steps) final;
            bool focusNextPrevChild(bool next) final override {
                bool left = false;
                Guard::run([&] { left = leave(next); });
                return left;
            }
            void keyPressEvent(QKeyEvent* event) noexcept override {
                Guard::run([&] { key(event); });
                QSpinBox::keyPressEvent(event);
            }
            QValidator::State validate(QString& text, int& at) const noexcept override {
                return Guard::answer(QValidator::Invalid, [&] { return check(text, at); });
            }
            void fixup(QString& text) const override final;
            bool event(QEvent* event) override {
                const bool handled = QSpinBox::event(event);
                Guard::run([&] { look(event); });
                return handled;
            }
            bool eventFilter(QObject* watched, QEvent* event) override {
                Guard::run([&] { look(watched, event); });
                return Spin::eventFilter(watched, event);
            }
            void paintEvent(QPaintEvent* event) override {
                Guard::run([&] { draw(event); });
                return;
            }
        };
    """,
    "a/Forms.cpp": """
        void Spin::fixup(QString& text) const { text = text.trimmed(); }
        void Steps::stepBy(int steps) { Guard::run([&] { step(steps); }); }
        void Steps::fixup(QString& text) const {
            Guard::run([&] { text = text.trimmed(); });
        }
    """,
    "a/Models.cpp": """
        void Editors::setEditorData(QWidget* editor, const QModelIndex& index) const {
            Guard::run([&] { fill(editor, index); });
        }
        void Editors::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
            model->setData(index, read(editor));
        }
    """,
    "a/QRV_winSample.h": """
        namespace Sample {
        void ok();
        class QRV_winSample : public QDialog {
            Q_OBJECT
        Q_SIGNALS:
            void sent();
        };
        }
    """,
    "a/QRV_winSample.cpp": """
        QRV_winSample::QRV_winSample() {
            connect(btnSend, &QPushButton::clicked, this, &QRV_winSample::send);
            connect(this, &QDialog::finished, this, &QRV_winSample::finishReport);
            connect(btnSend, &QPushButton::clicked, this, &Sample::ok);
            connect(btnSend, &QPushButton::clicked, this, &QRV_winSample::sent);
            QtConcurrent::run([this] { send(); });
            QtConcurrent::run(QThreadPool::globalInstance(), [this] { send(); });
            QThreadPool::globalInstance()->start([this] { send(); });
            mThread = std::thread(&QRV_winSample::send, this);
        }
    """,
    "a/Bad.h": """
        class Bad : public QDialog {
            Q_OBJECT
        public:
            void reject() override;
        protected:
            void keyPressEvent(QKeyEvent* event) override { step(event); }
        private Q_SLOTS:
            void onSleep(bool sleeping);
        };
    """,
    "a/Bad.cpp": """
        void Bad::reject() { save(); QDialog::reject(); }
        void Bad::open() {
            connect(pb_OK, &QPushButton::clicked, this, &Bad::ok);
            QObject::connect(pb_OK, &QPushButton::clicked, this, [this] { ok(); });
            connect(pb_OK, &QPushButton::clicked, [this] { ok(); });
            QTimer::singleShot(0, this, [this] { ok(); });
            QMetaObject::invokeMethod(this, "ok", Qt::QueuedConnection);
            bus.connect(service, path, iface, name, this, SLOT(onSleep(bool)));
            mThread = std::thread([this] { run(); });
        }
        void Bad::onSleep(bool sleeping) { close(sleeping); }
        void Bad::sort() {
            workers.push_back(startWork([this] { part(2); }));
            const auto bare = [&] { part(3); };
            workers.push_back(startWork([&bare] { bare(); }));
            std::function<void()> body = [this] { part(4); };
            mThread = std::thread(std::move(body));
        }
    """,
}


def self_test():
    faults = check(Sources({p: t for p, t in SELF_TEST.items()}))
    expected = [
        "a/Bad.cpp:4: connect to a slot or lambda without Guard::connect",
        "a/Bad.cpp:5: connect to a slot or lambda without Guard::connect",
        "a/Bad.cpp:6: connect to a slot or lambda without Guard::connect",
        "a/Bad.cpp:7: QTimer::singleShot with a function not in Guard::guarded",
        "a/Bad.cpp:8: a method called by its name through invokeMethod",
        "a/Bad.cpp:9: the slot onSleep runs outside Guard::run",
        "a/Bad.cpp:10: a thread's body neither guarded nor catching everything",
        "a/Bad.cpp:14: a thread's body neither guarded nor catching everything",
        "a/Bad.cpp:16: a thread's body neither guarded nor catching everything",
        "a/Bad.cpp:18: a thread's body neither guarded nor catching everything",
        "a/Bad.h:5: Bad::reject runs outside Guard::run",
        "a/Bad.h:7: Bad::keyPressEvent runs outside Guard::run",
        "a/Forms.h:3: Spin::stepBy runs outside Guard::run",
        "a/Forms.h:4: Spin::focusNextPrevChild runs outside Guard::run",
        "a/Forms.h:5: Spin::keyPressEvent runs outside Guard::run",
        "a/Forms.h:6: Spin::validate runs outside Guard::run",
        "a/Forms.h:9: Spin::fixup runs outside Guard::run",
        "a/Forms.h:11: Spin::wheelEvent: `note(event);` is outside its Guard::run",
        "a/Forms.h:16: Spin::focusInEvent: `select();` is outside its Guard::run",
        "a/Forms.h:19: Spin::focusOutEvent: `const auto last = text();` is outside its Guard::run",
        "a/Forms.h:23: Spin::showEvent: `if (!mShown)` is outside its Guard::run",
        "a/Forms.h:28: Spin::hideEvent: `QMessageBox::warning(this, title(), text());` is "
        "outside its Guard::run",
        "a/Forms.h:32: Spin::event: `return mHandled;` is outside its Guard::run",
        "a/Models.h:10: Cells::data runs outside Guard::run",
        "a/Models.h:13: Cells::setData runs outside Guard::run",
        "a/Models.h:19: Editors::createEditor runs outside Guard::run",
        "a/Models.h:24: Editors::setModelData runs outside Guard::run",
        "a/Models.h:28: Days::stepBy runs outside Guard::run",
        "a/Models.h:29: Days::focusNextPrevChild runs outside Guard::run",
        "a/Models.h:32: Loader::run runs outside Guard::run",
        "a/QRV_winSample.cpp:3: connect to a slot or lambda without Guard::connect",
        "a/QRV_winSample.cpp:4: connect to a slot or lambda without Guard::connect",
        "a/QRV_winSample.cpp:5: connect to a slot or lambda without Guard::connect",
        "a/QRV_winSample.cpp:7: a thread's body neither guarded nor catching everything",
        "a/QRV_winSample.cpp:8: a thread's body neither guarded nor catching everything",
        "a/QRV_winSample.cpp:9: a thread's body neither guarded nor catching everything",
        "a/QRV_winSample.cpp:10: a thread's body neither guarded nor catching everything",
    ]
    if faults != expected:
        print("The gate's own check failed. Found:\n  " + "\n  ".join(faults))
        print("Expected:\n  " + "\n  ".join(expected))
        return 1
    print(f"The gate finds all {len(expected)} unguarded entries of its samples and none else.")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = Path(argv[1])
    files = {str(p.relative_to(root)): p.read_text(encoding="utf-8")
             for p in sorted(root.rglob("*")) if p.suffix in (".h", ".cpp")}
    faults = check(Sources(files))
    if faults:
        print("Entries from Qt into the program's code outside the adaptor (src/base/Guard.h):")
        print("\n".join("  " + f for f in faults))
        print(f"{len(faults)} unguarded entries. What goes inside the guard, and what a "
              "handler's body may hold beside it: the comment atop src/base/Guard.h.")
        return 1
    print(f"All entries from Qt into the program's code in {len(files)} files "
          "go through the adaptor.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
