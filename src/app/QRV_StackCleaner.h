#pragma once

// Turns the call stack of an error into readable lines for the bug report.
//
// Two kinds of frame names are understood:
// - the "%" form "path%result codes%parameter codes", e.g.
//   "App.toDouble%f8%o<App>s", which becomes
//   "Function App.toDouble( string ) as double";
// - C++ frames as backtrace_symbols() gives them
//   ("module(_ZN10MainWindow8Pet_SaveEv+0x1c) [0x55...]"), mangled names and
//   demangled names. They become the demangled signature without kind word
//   or result type, which C++ symbols do not carry: "MainWindow::Pet_Save()".
//
// Frames of the start-up path and the event loop, the error's own
// construction and frames without a name are left out. Nothing here raises:
// it runs while an error is being reported.

#include <QString>
#include <QStringList>

#include <exception>

namespace QRV_StackCleaner {

// The readable lines of `frames` (innermost first), leaving out the frames
// that clean to an empty text.
QStringList CleanStack(const QStringList& frames);
// The readable lines of the stack that `error` recorded; an error that
// records none (anything not derived from TracedError) gives no lines.
QStringList CleanStack(const std::exception& error);

// One "%" form frame name as a readable line; empty for a start-up frame and
// for a name with fewer than two "%".
QString CleanMangledFunction(const QString& frameName);

// The type names read from a run of type codes, in order.
QStringList ParseParams(const QString& codes);

// One C++ frame (backtrace_symbols line, mangled or demangled name) as a
// readable line; empty for frames of the start-up path and the event loop,
// for the error-reporting machinery and for frames without a name.
QString CleanNativeFrame(const QString& frame);

// Whether `frame` is a C++ frame rather than a "%" form name.
bool isNativeFrame(const QString& frame);

} // namespace QRV_StackCleaner
