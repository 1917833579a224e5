// The stack cleaner: "%" form frame names and their type codes, C++ frames
// from backtrace_symbols(), and the stacks that the program's errors record.

#include "app/BugReport.h"
#include "app/ModernPreferences.h"
#include "app/QRV_StackCleaner.h"
#include "base/TracedError.h"
#include "db/Database.h"

#include <QTest>

#include <stdexcept>

// Named functions that raise, outside any class; kept apart from their callers
// by the compiler, so that each keeps a frame of its own.
[[gnu::noipa]] void pawtrailTestRaiseDatabaseError(int code) {
    // The stack is recorded while the error is being constructed, so constructor frames lie above
    // this one and CleanStack() has to drop them before this name can come first. The function has
    // external linkage because backtrace_symbols() finds names in the dynamic symbol table, where
    // functions of an anonymous namespace do not appear.
    throw DatabaseError(code, QStringLiteral("no such table: pet"));
}

// A second named level, so that a test can check the order of lines as well: the raiser first, its
// caller after it.
[[gnu::noipa]] void pawtrailTestCallRaiser(int code) {
    pawtrailTestRaiseDatabaseError(code);
}

namespace {

// An empty stack gives a null string, so a comparison fails with a readable message where first()
// on an empty list would assert.
QString firstLineOf(const std::exception& error) {
    const QStringList lines = QRV_StackCleaner::CleanStack(error);
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace

// The tests with tables feed hand-written frames to the cleaner and do not depend on how the test
// was built. The later ones raise real errors and clean the stack recorded in them, which needs
// symbol names in the running program.
class TestStackCleaner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A frame reads name%result%parameters. An empty result makes a Sub, a named one a Function. A
    // frame that cannot be shown gives an empty line, which CleanStack() leaves out.
    void cleanMangledFunction_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("line");
        // Traced: "f8" gives the result double, "o<App>s" gives App and string. App equals the
        // first part of the name, so it is the object the method was called on and is dropped,
        // leaving "string".
        QTest::newRow("method with result") << "App.toDouble%f8%o<App>s"
                                            << "Function App.toDouble( string ) as double";
        QTest::newRow("event handler of the application")
            << "App.Event_UnhandledException%b%o<App>o<RuntimeException>"
            << "Function App.Event_UnhandledException( RuntimeException ) as boolean";
        // The first path part is "MainWindow" but the object is "MainWindow.MainWindow". The two
        // differ, so the object stays in the list as if it were an ordinary parameter.
        QTest::newRow("first path part is not the class")
            << "MainWindow.MainWindow.Pet_Save%%o<MainWindow.MainWindow>"
            << "Sub MainWindow.MainWindow.Pet_Save( MainWindow.MainWindow )";
        QTest::newRow("module routine with array result")
            << "QRV_StackCleaner.ParseParams%A1s%s"
            << "Function QRV_StackCleaner.ParseParams( string ) as string()";
        // "$" before the method name puts "extends" on the first parameter and is itself removed
        // from the name.
        QTest::newRow("extends") << "String.$Split%A1s%ss"
                                 << "Function String.Split( extends string, string ) as string()";
        // The object is compared with the first path part, "App", not with the part just before
        // Get. With it gone, i4 remains as int32.
        QTest::newRow("getter with parameter")
            << "App.isMacOSDarkMode.Get%b%o<App>i4"
            << "Function App.isMacOSDarkMode.Get( int32 ) as boolean";
        // When dropping the object empties the list, the parentheses close without the inner
        // spaces used around parameters.
        QTest::newRow("no parameters left") << "App.Constructor%%o<App>"
                                            << "Sub App.Constructor()";
        QTest::newRow("no parameters at all") << "Module.Tick%%"
                                              << "Sub Module.Tick()";
        // Letter case matters neither way for the comparison, but the printed name keeps the
        // frame's own spelling, "app".
        QTest::newRow("object dropped regardless of case") << "app.Open%%o<App>s"
                                                           << "Sub app.Open( string )";
        // "#" changes the leading word to Event and disappears from the name.
        QTest::newRow("event") << "MainWindow.#Event_Open%%o<MainWindow>"
                               << "Event MainWindow.Event_Open()";
        // The object has to be dropped before the marker is applied: "assigns" then lands on the
        // string that is left.
        QTest::newRow("assigns") << "Pet.Name=%%o<Pet>s"
                                 << "Sub Pet.Name( assigns string )";
        QTest::newRow("paramarray") << "Log.*Write%%A1s"
                                    << "Sub Log.Write( paramarray string() )";
        // Both markers act on the last parameter, here string and not int32. The output order is
        // fixed, paramarray before assigns, although the name carries "=" before "*".
        QTest::newRow("paramarray before assigns")
            << "Log.=*Lines%%o<Log>i4s"
            << "Sub Log.Lines( int32, paramarray assigns string )";
        // Unlike the other markers "!" is not removed. The frame also shows a result with an empty
        // parameter part: Function with "()".
        QTest::newRow("shared member keeps its !")
            << "QRV_clsBugReporter.!ErrorTitle%s%"
            << "Function QRV_clsBugReporter.!ErrorTitle() as string";
        // Each "&" belongs to the one code after it, so both parameters need their own mark.
        QTest::newRow("by reference") << "App.Swap%%o<App>&i8&b"
                                      << "Sub App.Swap( byref int64, byref boolean )";
        // Only the first three parts count: "App.Beep", the empty result and "o<App>". Whatever
        // follows a third % is left unread.
        QTest::newRow("more than two % ignored") << "App.Beep%%o<App>%junk%more"
                                                 << "Sub App.Beep()";
        // Markers and marks that find no parameter decorate nothing.
        QTest::newRow("extends without parameter") << "String.$Nothing%%"
                                                   << "Sub String.Nothing()";
        QTest::newRow("assigns without parameter") << "X.Y=%%"
                                                   << "Sub X.Y()";
        // "v" stands in the result part but names no type, so the frame is treated as having no
        // result and becomes a Sub.
        QTest::newRow("result code naming no type") << "X.Y%v%"
                                                    << "Sub X.Y()";
        // Without a second % there is no parameter part, so no signature can be formed and the
        // line is empty.
        QTest::newRow("one %") << "App.toDouble%f8"
                               << "";
        QTest::newRow("no %") << "App.toDouble"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        // From here on, frames from the start of the program, which would tell a reader of the
        // report nothing about the error.
        QTest::newRow("start-up: _NewAppInstance") << "_NewAppInstance"
                                                   << "";
        QTest::newRow("start-up: _Main") << "_Main"
                                         << "";
        QTest::newRow("start-up: % main") << "% main"
                                          << "";
        QTest::newRow("start-up: registration") << "RuntimeRegisterAppObject"
                                                << "";
        QTest::newRow("start-up: event loop") << "RuntimeRun"
                                              << "";
        QTest::newRow("start-up: any letter case") << "_MAIN"
                                                   << "";
    }

    void cleanMangledFunction() {
        QFETCH(QString, frame);
        QFETCH(QString, line);
        // QCOMPARE treats a null and an empty QString as equal, so the rows with "" do not fix
        // which of the two is returned.
        QCOMPARE(QRV_StackCleaner::CleanMangledFunction(frame), line);
    }

    void parseParams_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("simple types") << "bsc" << QStringList{"boolean", "string", "color"};
        // The digit is the width in bytes and the name gives bits: i2 becomes int16, u8 becomes
        // uint64.
        QTest::newRow("widths") << "i1i2i4i8u1u2u4u8"
                                << QStringList{"int8",  "int16",  "int32",  "int64",
                                               "uint8", "uint16", "uint32", "uint64"};
        QTest::newRow("floats") << "f4f8" << QStringList{"single", "double"};
        // The text between the brackets is taken over whole, dots included, and the codes go on
        // after ">".
        QTest::newRow("object") << "o<MainWindow.MainWindow>o<App>"
                                << QStringList{"MainWindow.MainWindow", "App"};
        QTest::newRow("by reference") << "i8&b" << QStringList{"int64", "byref boolean"};
        // "&" may stand before the array mark. "&A1f8" still reads as one parameter, and its "&"
        // does not carry over to the next.
        QTest::newRow("array mark before by-reference mark")
            << "&A1f8&i8&f8" << QStringList{"byref double()", "byref int64", "byref double"};
        QTest::newRow("by-reference array") << "&A1f8" << QStringList{"byref double()"};
        // One comma fewer than the number of dimensions: A3 gives "(,,)". A0 and A1 both give
        // plain "()".
        QTest::newRow("array dimensions")
            << "A0bA1bA2bA3b" << QStringList{"boolean()", "boolean()", "boolean(,)", "boolean(,,)"};
        QTest::newRow("array of objects") << "A2o<Pet>" << QStringList{"Pet(,)"};
        // "f" takes "x" as its width, which names no float type, so nothing is added; "s" then
        // gives string. "f9" goes the same way before "b" gives boolean.
        QTest::newRow("f consumes the next character")
            << "fxsf9b" << QStringList{"string", "boolean"};
        // Without a leading "o" the brackets mean nothing and the letters are read one by one: C
        // gives color, S gives string, t and r give nothing, i takes n as its width and gives
        // int0, and g is skipped.
        QTest::newRow("bracketed code outside the table")
            << "?<CString>" << QStringList{"color", "string", "int0"};
        QTest::newRow("upper-case codes")
            << "BSI4F8" << QStringList{"boolean", "string", "int32", "double"};
        // A width that is not a digit counts as 0, and 0 times 8 bits gives the 0 in the name. The
        // character is used up all the same, so "x" is not read again.
        QTest::newRow("non-digit width") << "ixux" << QStringList{"int0", "uint0"};
        // Codes and marks that end too early name nothing.
        QTest::newRow("dangling by-reference mark") << "s&" << QStringList{"string"};
        // The array mark is complete, but no code follows it to carry the "()".
        QTest::newRow("dangling array mark") << "sA1" << QStringList{"string"};
        QTest::newRow("dangling width") << "si" << QStringList{"string"};
        // Without the closing ">" the object is dropped whole; its letters are not read as codes
        // instead.
        QTest::newRow("unclosed object name") << "so<Pet" << QStringList{"string"};
        // "v" adds no parameter and does not use up the mark either, so the "()" passes on to the
        // "s" behind it.
        QTest::newRow("array mark on a code naming no type") << "A1vs" << QStringList{"string()"};
    }

    void parseParams() {
        QFETCH(QString, codes);
        QFETCH(QStringList, names);
        QCOMPARE(QRV_StackCleaner::ParseParams(codes), names);
    }

    void cleanStack_data() {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("lines");
        // Eight frames go in and three lines come out, in the order of the frames. The dropped
        // ones leave no empty line behind.
        QTest::newRow("% form, start-up frames dropped")
            << QStringList{"App.toDouble%f8%o<App>s",
                           "MainWindow.MainWindow.Pet_Save%%o<MainWindow.MainWindow>",
                           "App.Event_Open%%o<App>",
                           "RuntimeRegisterAppObject",
                           "_NewAppInstance",
                           "_Main",
                           "% main",
                           "RuntimeRun"}
            << QStringList{"Function App.toDouble( string ) as double",
                           "Sub MainWindow.MainWindow.Pet_Save( MainWindow.MainWindow )",
                           "Sub App.Event_Open()"};
        QTest::newRow("only start-up frames")
            << QStringList{"_NewAppInstance", "_Main", "% main"} << QStringList();
        // The first two frames have fewer than two % and vanish, while the third one is still
        // shown. One unusable frame does not end the stack.
        QTest::newRow("names without signature dropped")
            << QStringList{"App.toDouble", "App.toDouble%f8", "App.Constructor%%o<App>"}
            << QStringList{"Sub App.Constructor()"};
        QTest::newRow("no frames") << QStringList() << QStringList();

        // The stack of a DatabaseError raised in MainWindow::Pet_Save from a
        // button's clicked signal, as backtrace_symbols() writes it.
        QTest::newRow("C++ stack from a clicked button")
            << QStringList{"/opt/pawtrail/bin/pawtrail(_ZN11TracedErrorC2ERKNSt7__cxx1112basic_"
                           "stringIcSt11char_traitsIcESaIcEEE+0x2a) [0x55d0c0a10010]",
                           "/opt/pawtrail/bin/pawtrail(_ZN13DatabaseErrorC1EiRK7QString+0x31) "
                           "[0x55d0c0a10020]",
                           "/opt/pawtrail/bin/pawtrail(_ZN10MainWindow8Pet_SaveEv+0x1c) "
                           "[0x55d0c0a10030]",
                           "/opt/pawtrail/bin/pawtrail(+0x8f1c2) [0x55d0c0a10040]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Core.so.6(_ZN11QMetaObject8activateEP7QObjectPKS_"
                           "iPPv+0x5a) [0x7f10c0a10050]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Widgets.so.6(_"
                           "ZN15QAbstractButton17mouseReleaseEventEP11QMouseEvent+0xa4) "
                           "[0x7f10c0a10060]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Widgets.so.6(_ZN19QApplicationPrivate13notify_"
                           "helperEP7QObjectP6QEvent+0x11f) [0x7f10c0a10070]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Widgets.so.6(_ZN12QApplication6notifyEP7QObjectP6QEvent+0x5a8) "
                           "[0x7f10c0a10080]",
                           "/opt/pawtrail/bin/pawtrail(_ZN3App6notifyEP7QObjectP6QEvent+0x20) "
                           "[0x55d0c0a10090]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Core.so.6(_"
                           "ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent+0x118) "
                           "[0x7f10c0a100a0]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Core.so.6(_ZN10QEventLoop4execE6QFlagsINS_17ProcessEventsFlagEE+"
                           "0x2e3) [0x7f10c0a100b0]",
                           "/lib/x86_64-linux-gnu/"
                           "libQt6Core.so.6(_ZN16QCoreApplication4execEv+0x96) [0x7f10c0a100c0]",
                           "/opt/pawtrail/bin/pawtrail(main+0x44) [0x55d0c0a100d0]",
                           "/lib/x86_64-linux-gnu/libc.so.6(+0x271ca) [0x7f10c0a100e0]",
                           "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) "
                           "[0x7f10c0a100f0]",
                           "/opt/pawtrail/bin/pawtrail(_start+0x21) [0x55d0c0a10100]"}
            << QStringList{"MainWindow::Pet_Save()",
                           "QMetaObject::activate(QObject*, QMetaObject const*, int, void**)",
                           "QAbstractButton::mouseReleaseEvent(QMouseEvent*)"};
        // Constructors of the error are noise only above the place that raised it. Once Pet_Save
        // has been kept, the same constructor further down counts as a normal frame and is shown.
        QTest::newRow("error constructors only dropped at the top")
            << QStringList{"x(_ZN13DatabaseErrorC2EiRK7QString+0x1) [0x1]",
                           "x(_ZN10MainWindow8Pet_SaveEv+0x1) [0x2]",
                           "x(_ZN13DatabaseErrorC2EiRK7QString+0x1) [0x3]"}
            << QStringList{"MainWindow::Pet_Save()",
                           "DatabaseError::DatabaseError(int, QString const&)"};
        // The form is decided for each frame on its own, so one list may mix them, and the
        // start-up frames of both forms are dropped.
        QTest::newRow("both forms in one stack")
            << QStringList{"App.toDouble%f8%o<App>s", "x(_ZN10MainWindow8Pet_SaveEv+0x1) [0x2]",
                           "% main", "x(main+0x1) [0x3]"}
            << QStringList{"Function App.toDouble( string ) as double", "MainWindow::Pet_Save()"};
    }

    void cleanStack() {
        QFETCH(QStringList, frames);
        QFETCH(QStringList, lines);
        // This overload takes the frames as text. The tests with real errors use the one that
        // takes the exception.
        QCOMPARE(QRV_StackCleaner::CleanStack(frames), lines);
    }

    void cleanNativeFrame_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("line");
        // The symbol is what stands between the parenthesis and "+0x1c". Path, offset and address
        // are cut away, and the name is demangled.
        QTest::newRow("backtrace line")
            << "/opt/pawtrail/bin/pawtrail(_ZN10MainWindow8Pet_SaveEv+0x1c) [0x55d0c0a1b2c3]"
            << "MainWindow::Pet_Save()";
        // The folder name has parentheses of its own, so the first "(" in the line is not where
        // the symbol starts.
        QTest::newRow("module path with parentheses")
            << "/home/a (copy)/pawtrail(_ZN10MainWindow8Pet_SaveEv+0x1c) [0x55d0c0a1b2c3]"
            << "MainWindow::Pet_Save()";
        QTest::newRow("mangled name") << "_ZN10MainWindow8Pet_SaveEv"
                                      << "MainWindow::Pet_Save()";
        // A name that is already readable passes through unchanged, and its "()" is not mistaken
        // for the symbol part of a backtrace line.
        QTest::newRow("demangled name") << "MainWindow::Pet_Save()"
                                        << "MainWindow::Pet_Save()";
        QTest::newRow("parameters and const")
            << "x(_ZNK17ModernPreferences5Prefs3GetERK7QString+0x9) [0x1]"
            << "ModernPreferences::Prefs::Get(QString const&) const";
        // The demangler writes the tag as "[abi:cxx11]" behind the name, which has to go from the
        // line.
        QTest::newRow("abi tag") << "x(_Z3fooB5cxx11v+0x1) [0x1]"
                                 << "foo()";
        // Demangled, the part split off by the compiler carries a "[clone .cold]" ending. Without
        // it the line names the function as written in the source.
        QTest::newRow("compiler clone") << "x(_ZN10MainWindow8Pet_SaveEv.cold+0x1) [0x1]"
                                        << "MainWindow::Pet_Save()";
        // The demangler puts "non-virtual thunk to" in front; only the target function is kept.
        QTest::newRow("thunk") << "x(_ZThn16_N10MainWindow5eventEP6QEvent+0x1) [0x1]"
                               << "MainWindow::event(QEvent*)";
        // A C symbol is not mangled and carries no parameter types, so it appears without
        // parentheses.
        QTest::newRow("C function") << "/lib/libfoo.so(foo_bar+0x10) [0x1]"
                                    << "foo_bar";
        // Only an offset stands in the parentheses. With no function to name, the frame is dropped
        // and the address is not shown in its place.
        QTest::newRow("no symbol") << "/opt/pawtrail/bin/pawtrail(+0x8f1c2) [0x55d0c0a1b2c3]"
                                   << "";
        QTest::newRow("no symbol, no offset") << "/opt/pawtrail/bin/pawtrail() [0x55d0c0a1b2c3]"
                                              << "";
        // The rows from here on do have a symbol, but one that belongs to process start, the event
        // loop or event delivery, and so give an empty line.
        QTest::newRow("main") << "x(main+0x44) [0x1]"
                              << "";
        QTest::newRow("_start") << "x(_start+0x21) [0x1]"
                                << "";
        QTest::newRow("__libc_start_main") << "libc.so.6(__libc_start_main+0x85) [0x1]"
                                           << "";
        QTest::newRow("__libc_start_call_main") << "libc.so.6(__libc_start_call_main+0x7a) [0x1]"
                                                << "";
        QTest::newRow("QCoreApplication::exec") << "_ZN16QCoreApplication4execEv"
                                                << "";
        QTest::newRow("QApplication::exec") << "_ZN12QApplication4execEv"
                                            << "";
        QTest::newRow("QEventLoop")
            << "_ZN10QEventLoop13processEventsE6QFlagsINS_17ProcessEventsFlagEE"
            << "";
        QTest::newRow("QApplication::notify") << "_ZN12QApplication6notifyEP7QObjectP6QEvent"
                                              << "";
        QTest::newRow("notify_helper")
            << "_ZN19QApplicationPrivate13notify_helperEP7QObjectP6QEvent"
            << "";
        QTest::newRow("notifyInternal2")
            << "_ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent"
            << "";
        QTest::newRow("glib dispatch") << "libglib-2.0.so.0(g_main_context_dispatch+0x1f) [0x1]"
                                       << "";
        // The application's own notify override is passed on the way to each event handler, so it
        // is dropped like Qt's.
        QTest::newRow("App::notify") << "_ZN3App6notifyEP7QObjectP6QEvent"
                                     << "";
        // Dropped by name, wherever it stands, since a single frame has no position here. The
        // constructors of DatabaseError are different: CleanStack() removes those by their place
        // at the top.
        QTest::newRow("TracedError") << "_ZN11TracedError12captureStackEv"
                                     << "";
    }

    void cleanNativeFrame() {
        QFETCH(QString, frame);
        QFETCH(QString, line);
        // Must hold for each row, those with an empty result included: a frame that is dropped
        // still has to be recognised as the C++ form.
        QVERIFY(QRV_StackCleaner::isNativeFrame(frame));
        QCOMPARE(QRV_StackCleaner::CleanNativeFrame(frame), line);
    }

    // It runs while an error is being reported: no input may make it fail.
    void oddInputNeverFails() {
        // Covers marks with nothing behind them, brackets that do not match, broken mangled names,
        // a very long name, a NUL character, and characters outside Latin-1 and outside the 16-bit
        // range.
        const QStringList odd = {"%",
                                 "%%",
                                 "%%%%%%",
                                 "$=*#%%",
                                 "&&&&%&A%&A",
                                 "(",
                                 ")",
                                 "()",
                                 "[0x]",
                                 "x( [0x1]",
                                 "(+) [0x1]",
                                 "_Z",
                                 "_ZN",
                                 "::",
                                 "_ZZZZ",
                                 "o<<<>>>%o<%o>",
                                 QString(5000, QLatin1Char('A')) + "%A%A",
                                 QString(QChar(0)) + "%\u00e4%\U0001F600",
                                 "x(\u00e4+0x1) [0x1]"};
        QStringList all = odd;
        // Each string goes to all three parsers, whichever form it resembles. The results are
        // ignored: the test passes if nothing throws or crashes.
        for (const QString& frame : odd) {
            QRV_StackCleaner::CleanMangledFunction(frame);
            QRV_StackCleaner::CleanNativeFrame(frame);
            QRV_StackCleaner::ParseParams(frame);
        }
        // The whole list at once, so that odd frames of both forms also meet in one stack.
        QRV_StackCleaner::CleanStack(all);
    }

    // ---- the stacks that the program's errors record

    void tracedErrorNamesTheFunctionThatRaisedIt() {
        try {
            pawtrailTestCallRaiser(5);
            // Reached only if the call returns. Without it the test would pass without having
            // checked anything.
            QFAIL("no error raised");
        } catch (const DatabaseError& error) {
            // Separates two causes of failure: no addresses recorded at all, or addresses that the
            // cleaner turned into nothing.
            QVERIFY(!error.stackAddresses().empty());
            const QStringList lines = QRV_StackCleaner::CleanStack(error);
            // Guards at(1) below, which asserts when the index is out of range, and prints the
            // lines that were found.
            QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
            QCOMPARE(lines.at(0), QStringLiteral("pawtrailTestRaiseDatabaseError(int)"));
            QCOMPARE(lines.at(1), QStringLiteral("pawtrailTestCallRaiser(int)"));
            // The location of the report is that first line.
            QCOMPARE(BugReport::locationFromStack(lines),
                     QStringLiteral("pawtrailTestRaiseDatabaseError(int)"));
            // The start of the process is never part of it.
            for (const QString& line : lines) {
                // Compared at the start and with letter case, so that a line such as
                // "MainWindow::Pet_Save()" would not be taken for main.
                QVERIFY2(!line.startsWith(QLatin1String("main")), qPrintable(line));
                // The shortened name covers both __libc_start_main and __libc_start_call_main.
                QVERIFY2(!line.contains(QLatin1String("__libc_start")), qPrintable(line));
                QVERIFY2(!line.contains(QLatin1String("TracedError")), qPrintable(line));
            }
        }
    }

    void programErrorsRecordWhereTheyWereRaised() {
        // An application id used for the test, so that the lookup does not go to the preferences
        // of the program itself.
        ModernPreferences::Prefs prefs(QStringLiteral("com.quillmoor.pawtrail3.test"));
        try {
            // The key is not set, so Get() throws. The expected line is Get() itself, which means
            // that the frames of the exception's constructors above it must be gone.
            prefs.Get(QStringLiteral("NoSuchKey"));
            QFAIL("no error raised");
        } catch (const ModernPreferences::PreferenceNotFoundException& error) {
            QCOMPARE(firstLineOf(error),
                     QStringLiteral("ModernPreferences::Prefs::Get(QString const&) const"));
        }
    }

    void copiesShareTheirStack() {
        try {
            pawtrailTestRaiseDatabaseError(1);
        } catch (const DatabaseError& error) {
            const DatabaseError copy(error); // as exception_ptr and rethrow do
            // Equal contents alone would also hold for a deep copy.
            QCOMPARE(copy.stackAddresses(), error.stackAddresses());
            // The same address shows that both objects refer to one stored stack, so copying an
            // error does not copy its addresses.
            QCOMPARE(&copy.stackAddresses(), &error.stackAddresses());
        }
    }

    void errorsWithoutRecordedStackGiveNoLines() {
        // CleanStack() accepts any std::exception. One that carries no recorded stack gives an
        // empty list, not an error, which is the case firstLineOf() provides for.
        QVERIFY(QRV_StackCleaner::CleanStack(std::runtime_error("plain")).isEmpty());
        QVERIFY(QRV_StackCleaner::CleanStack(std::out_of_range("range")).isEmpty());
    }
};

// No widgets are created here; the Qt names in the tables are plain text, so the test needs no
// display.
QTEST_GUILESS_MAIN(TestStackCleaner)
#include "tst_stackcleaner.moc"
