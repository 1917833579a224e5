/*
 * Turns the raw frames of a recorded call stack into readable lines and drops those that are not
 * the program's own work. CleanStack() passes the frames to cleanInto(), which asks
 * isNativeFrame() about each one. Native frames go to CleanNativeFrame(), which extracts and
 * demangles the symbol; the rest go to CleanMangledFunction(), which reads the "%" form with the
 * help of ParseParams(). Both return an empty text for a frame to leave out, and the order of the
 * remaining frames is kept.
 */
#include "app/QRV_StackCleaner.h"

#include "base/TracedError.h"

#include <QRegularExpression>

#include <cxxabi.h>

#include <cstdlib>

namespace QRV_StackCleaner {

namespace {

// Frames of the start-up path of the "%" form run time; they never belong to
// the program.
const QStringList& startupFrames() {
    // Compared as whole names, without regard to letter case.
    static const QStringList frames = {
        QStringLiteral("RuntimeRegisterAppObject"),
        QStringLiteral("_NewAppInstance"),
        QStringLiteral("_Main"),
        QStringLiteral("% main"),
        QStringLiteral("RuntimeRun"),
    };
    return frames;
}

// C++ frames that are never the program's own work: the process start, the
// event loop and the delivery of events to their receivers, and the catching
// of errors that escape an event handler.
const QStringList& nativeRuntimeFunctions() {
    // Compared exactly with the qualified name, so "main" does not hide a function called
    // "mainLoop". A name that should cover a family belongs in the prefix list below.
    static const QStringList names = {
        QStringLiteral("_start"),
        QStringLiteral("main"),
        QStringLiteral("__libc_start_main"),
        QStringLiteral("__libc_start_call_main"),
        QStringLiteral("QCoreApplication::exec"),
        QStringLiteral("QGuiApplication::exec"),
        QStringLiteral("QApplication::exec"),
        QStringLiteral("QCoreApplication::notify"),
        QStringLiteral("QCoreApplication::notifyInternal2"),
        QStringLiteral("QCoreApplication::sendEvent"),
        QStringLiteral("QCoreApplication::sendSpontaneousEvent"),
        QStringLiteral("QCoreApplication::sendPostedEvents"),
        QStringLiteral("QGuiApplication::notify"),
        QStringLiteral("QApplication::notify"),
        QStringLiteral("QApplicationPrivate::notify_helper"),
        QStringLiteral("QApplicationPrivate::sendMouseEvent"),
        QStringLiteral("App::notify"),
    };
    return names;
}

// Matched at the start of the qualified name. An entry without "::" also covers longer names:
// "QEventDispatcher" takes in "QEventDispatcherGlib::processEvents".
const QStringList& nativeRuntimePrefixes() {
    static const QStringList prefixes = {
        QStringLiteral("QEventLoop::"),
        QStringLiteral("QEventDispatcher"),
        QStringLiteral("QUnixEventDispatcherQPA::"),
        QStringLiteral("QPAEventDispatcherGlib::"),
        QStringLiteral("QWindowSystemInterface::"),
        QStringLiteral("QGuiApplicationPrivate::process"),
        QStringLiteral("QCoreApplicationPrivate::"),
        QStringLiteral("g_main_context_"),
        QStringLiteral("g_main_loop_"),
        // The making of the error's stack itself.
        QStringLiteral("TracedError::"),
        QStringLiteral("QRV_StackCleaner::"),
        QStringLiteral("backtrace"),
    };
    return prefixes;
}

QString removeAll(QString text, QChar c) {
    text.remove(c);
    return text;
}

// The digit `c` as a number; any other character reads as 0.
int digitValue(QChar c) {
    return c.isDigit() ? c.digitValue() : 0;
}

// "module(symbol+0x1c) [0x55...]", "module(+0x1c) [0x55...]", "module() [0x..]"
const QRegularExpression& backtraceLine() {
    // The first group takes the module, the second the symbol with its offset, which may be empty.
    // The second admits no parentheses, so a full signature with a parameter list in that place
    // does not match.
    static const QRegularExpression line(
        QStringLiteral(R"(^(.*)\(([^()]*)\)\s*\[0x[0-9A-Fa-f]+\]\s*$)"));
    return line;
}

QString demangle(const QString& symbol) {
    const QByteArray mangled = symbol.toLatin1();
    int status = 0;
    // With null buffer arguments the function allocates the result with malloc, so it must be
    // released with free, after the text has been copied. A symbol that cannot be demangled is
    // returned as it came.
    char* name = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status != 0 || !name)
        return symbol;
    QString readable = QString::fromUtf8(name);
    std::free(name);
    return readable;
}

// The qualified name of a demangled signature: what stands before its
// parameter list.
QString qualifiedName(const QString& signature) {
    const qsizetype open = signature.indexOf(QLatin1Char('('));
    return (open < 0 ? signature : signature.left(open)).trimmed();
}

// Looks at the name only, so one entry in the lists covers every overload of a function.
bool isNativeRuntime(const QString& signature) {
    const QString name = qualifiedName(signature);
    if (nativeRuntimeFunctions().contains(name))
        return true;
    for (const QString& prefix : nativeRuntimePrefixes()) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

// A constructor of an error class ("DatabaseError::DatabaseError(...)"): the
// innermost frames of a stack recorded while its error was made.
bool isErrorConstructor(const QString& signature) {
    // "DatabaseError::DatabaseError(int)" splits into two equal parts, the mark of a constructor.
    // A free function has one part and a destructor's last part begins with "~", so neither
    // passes.
    const QStringList parts = qualifiedName(signature).split(QStringLiteral("::"));
    if (parts.size() < 2 || parts.last() != parts.at(parts.size() - 2))
        return false;
    const QString& type = parts.last();
    return type.endsWith(QLatin1String("Error"), Qt::CaseInsensitive) ||
           type.endsWith(QLatin1String("Exception"), Qt::CaseInsensitive);
}

} // namespace

// Reads the type codes one character at a time as a small state machine and returns one name per
// type. "i4s" gives "int32" and "string"; "o<Window>" gives "Window". Unknown codes are skipped,
// and codes that break off in the middle of an element add nothing for it.
QStringList ParseParams(const QString& codes) {
    enum class State { Normal, ObjectName, SignedWidth, UnsignedWidth, FloatWidth, Dimensions };
    // The position is the index that the next name will get, because an array mark stands before
    // the type it belongs to.
    struct Mark {
        qsizetype position;
        int dimensions;
    };

    QStringList names;
    QList<Mark> arrays;
    QList<qsizetype> byReference;
    QString objectName;
    State state = State::Normal;

    for (const QChar c : codes) {
        switch (state) {
        case State::Normal:
            // Codes are accepted in either letter case; class names are read in another state and
            // keep their spelling.
            switch (c.toLower().unicode()) {
            case 'i':
                state = State::SignedWidth;
                break;
            case 'u':
                state = State::UnsignedWidth;
                break;
            case 'o':
                state = State::ObjectName;
                break;
            case 'b':
                names.append(QStringLiteral("boolean"));
                break;
            case 's':
                names.append(QStringLiteral("string"));
                break;
            case 'f':
                state = State::FloatWidth;
                break;
            case 'c':
                names.append(QStringLiteral("color"));
                break;
            case 'a':
                state = State::Dimensions;
                break;
            case '&':
                // Only the position is noted here, since the type's name is not known yet; the
                // prefix is added after the loop.
                byReference.append(names.size());
                break;
            default:
                break;
            }
            break;
        case State::ObjectName:
            if (c == QLatin1Char('>')) {
                names.append(objectName);
                objectName.clear();
                state = State::Normal;
            } else if (c != QLatin1Char('<')) {
                objectName.append(c);
            }
            break;
        case State::SignedWidth:
        case State::UnsignedWidth:
            // The digit counts bytes and the name counts bits: "i4" gives 4 * 8, so "int32", and
            // "u8" gives "uint64".
            names.append(
                (state == State::SignedWidth ? QStringLiteral("int") : QStringLiteral("uint")) +
                QString::number(digitValue(c) * 8));
            state = State::Normal;
            break;
        case State::FloatWidth:
            // A width other than 4 or 8 adds no name.
            if (c == QLatin1Char('4'))
                names.append(QStringLiteral("single"));
            else if (c == QLatin1Char('8'))
                names.append(QStringLiteral("double"));
            state = State::Normal;
            break;
        case State::Dimensions:
            arrays.append({names.size(), digitValue(c)});
            state = State::Normal;
            break;
        }
    }

    // A mark whose type code named no type has nothing to decorate.
    for (const Mark& array : arrays) {
        if (array.position < names.size())
            names[array.position] += QLatin1Char('(') +
                                     QString(qMax(array.dimensions - 1, 0), QLatin1Char(',')) +
                                     QLatin1Char(')');
    }
    for (const qsizetype position : byReference) {
        if (position < names.size())
            names[position].prepend(QStringLiteral("byref "));
    }
    return names;
}

// Splits the frame at "%" into path, result codes and parameter codes, then reads the marks in the
// path. "Window1.Foo%i4%o<Window1>s" becomes "Function Window1.Foo( string ) as int32": the first
// parameter repeats the class in the path and is dropped.
QString CleanMangledFunction(const QString& frameName) {
    for (const QString& startup : startupFrames()) {
        if (frameName.compare(startup, Qt::CaseInsensitive) == 0)
            return {};
    }

    const QStringList parts = frameName.split(QLatin1Char('%'));
    // Without all three parts the text is not in this form and gives no line; parts after the
    // third are ignored.
    if (parts.size() < 3)
        return {};
    QString path = parts.at(0);
    const QStringList results = ParseParams(parts.at(1));
    const QString result = results.isEmpty() ? QString() : results.last();
    QStringList parameters = ParseParams(parts.at(2));

    // With "$" in the path the first parameter is the object being extended and stays in the list,
    // marked "extends". That is why the test for the method's own object stands in the other
    // branch.
    if (path.contains(QLatin1Char('$'))) {
        if (!parameters.isEmpty())
            parameters.first().prepend(QStringLiteral("extends "));
        path = removeAll(path, QLatin1Char('$'));
    } else if (!parameters.isEmpty() &&
               path.section(QLatin1Char('.'), 0, 0)
                       .compare(parameters.first(), Qt::CaseInsensitive) == 0) {
        parameters.removeFirst(); // the object of a method of that class
    }
    // "=" marks the last parameter as the assigned value. This runs after the object was removed,
    // so the object itself is not marked when it was the only parameter.
    if (path.contains(QLatin1Char('='))) {
        if (!parameters.isEmpty())
            parameters.last().prepend(QStringLiteral("assigns "));
        path = removeAll(path, QLatin1Char('='));
    }
    // The marks are taken out of the path as they are handled, so that the printed name carries
    // none of them.
    if (path.contains(QLatin1Char('*'))) {
        if (!parameters.isEmpty())
            parameters.last().prepend(QStringLiteral("paramarray "));
        path = removeAll(path, QLatin1Char('*'));
    }

    QString kind;
    // An event is called "Event" whether or not it returns something; otherwise the result decides
    // between "Sub" and "Function".
    if (path.contains(QLatin1Char('#'))) {
        kind = QStringLiteral("Event");
        path = removeAll(path, QLatin1Char('#'));
    } else {
        kind = result.isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
    }

    QString line =
        kind + QLatin1Char(' ') + path +
        (parameters.isEmpty()
             ? QStringLiteral("()")
             : QStringLiteral("( ") + parameters.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    if (!result.isEmpty())
        line += QStringLiteral(" as ") + result;
    return line;
}

// Accepts a backtrace line, a bare mangled symbol or an already readable C++ signature. A plain
// name with none of these signs goes to CleanMangledFunction() instead.
bool isNativeFrame(const QString& frame) {
    return backtraceLine().match(frame).hasMatch() || frame.startsWith(QLatin1String("_Z")) ||
           frame.contains(QLatin1Char('(')) || frame.contains(QLatin1String("::"));
}

// Reduces a frame step by step to a signature: "app(_ZN3FooC1Ev+0x1c) [0x55d0]" gives
// "_ZN3FooC1Ev+0x1c", then "_ZN3FooC1Ev", then "Foo::Foo()".
QString CleanNativeFrame(const QString& frame) {
    QString symbol = frame.trimmed();
    if (const auto match = backtraceLine().match(symbol); match.hasMatch()) {
        symbol = match.captured(2);
        const qsizetype plus = symbol.lastIndexOf(QLatin1Char('+'));
        // Cuts off the offset. For "module(+0x1c) [0x55d0]" the plus stands at 0, so nothing
        // remains and the frame is dropped below.
        if (plus >= 0)
            symbol.truncate(plus);
        symbol = symbol.trimmed();
    }
    if (symbol.isEmpty())
        return {}; // a function that its module does not name

    QString signature = symbol.startsWith(QLatin1String("_Z")) ? demangle(symbol) : symbol;
    // Compiler details that say nothing about the program.
    static const QRegularExpression clone(QStringLiteral(R"(\s*\[clone [^\]]*\])"));
    // Such tags can stand between a name and its parameter list, as in "name[abi:cxx11]()". They
    // have to go before the runtime lists are consulted, or the name would not match.
    static const QRegularExpression abiTag(QStringLiteral(R"(\[abi:[^\]]*\])"));
    signature.remove(clone);
    signature.remove(abiTag);
    for (const QLatin1String thunk :
         {QLatin1String("non-virtual thunk to "), QLatin1String("virtual thunk to ")}) {
        // The prefix would otherwise become part of the qualified name and keep a runtime function
        // from being recognised.
        if (signature.startsWith(thunk))
            signature.remove(0, thunk.size());
    }
    signature = signature.trimmed();
    if (signature.isEmpty() || isNativeRuntime(signature))
        return {};
    return signature;
}

namespace {

// Appends to the caller's list rather than returning one, so that the lines finished before an
// exception are still there for CleanStack().
void cleanInto(const QStringList& frames, QStringList& lines) {
    for (const QString& frame : frames) {
        QString line;
        if (isNativeFrame(frame)) {
            // An unwanted frame comes back empty. It is no error constructor, having no "::", and
            // leaves the list empty, so constructors that follow it are still skipped. Once a line
            // is kept, later constructors of error classes are kept too.
            line = CleanNativeFrame(frame);
            // The innermost frames of a recorded stack are the constructors of
            // the error itself; the stack begins where the error was raised.
            if (lines.isEmpty() && isErrorConstructor(line))
                continue;
        } else {
            line = CleanMangledFunction(frame);
        }
        if (!line.isEmpty())
            lines.append(line);
    }
}

} // namespace

// Lets no exception out, since it runs while another error is being reported.
QStringList CleanStack(const QStringList& frames) {
    QStringList lines;
    try {
        cleanInto(frames, lines);
    } catch (...) {
        // Out of memory while reporting: the lines written until then are all there is.
    }
    return lines;
}

QStringList CleanStack(const std::exception& error) {
    try {
        // Only a TracedError carries recorded frames; any other exception gives an empty list. The
        // try block also covers fetching the frames, which happens outside the other overload's
        // own handler.
        if (const auto* traced = dynamic_cast<const TracedError*>(&error))
            return CleanStack(traced->stackFrames());
    } catch (...) {
    }
    return {};
}

} // namespace QRV_StackCleaner
