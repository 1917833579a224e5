#pragma once

// The end's last line of defence: once the first quit signal has come, the
// process ends within a deadline, whatever holds its threads (a window that
// will not close, a handler that never returns). A thread of its own keeps
// the time, not a timer of the event loop, which a held window thread never
// runs. At the deadline it writes the line last recorded on the error output
// and ends the process as a kill does: no destructor, no clean-up, no Qt call
// from that thread. That keeps the data safe: the journal undoes an
// unfinished write at the next opening, the start's sweep takes the
// temporary files, and the next start takes the lock over.

#include <QByteArray>

#include <chrono>

namespace QuitDeadline {

// The exit code of a run the deadline ended, as timeout(1) answers when its
// time ran out.
constexpr int kExitCode = 124;

// The program's deadline, counted from the first quit signal.
constexpr std::chrono::milliseconds kTime{10000};

// Makes the thread that keeps the deadline, waiting for start(), with `line`
// as what it writes until record() says more. Later calls only record the
// line. Answers false when the system refuses the thread: the end then has
// no deadline, as before.
bool arm(const QByteArray& line);

// The count begins. Safe inside a signal handler; nothing before arm().
void start() noexcept;

// What the deadline writes when it comes, as the window's thread sees the end
// now: one line, its end of line included. A longer one is cut.
void record(const QByteArray& line);

// The deadline from the next start() on: kTime unless a test shortens it.
void setTime(std::chrono::milliseconds time);
std::chrono::milliseconds time();

} // namespace QuitDeadline
