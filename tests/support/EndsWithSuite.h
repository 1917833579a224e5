#pragma once

// A helper process that ends with the suite that started it, however the
// suite ends: at its own end, at a crash, or killed alone (SIGKILL), when
// nothing of the suite's clean-up runs. The child asks the kernel for
// `signal` at its parent's death before it runs the program, and ends at
// once should the suite be gone already (it died between the fork and the
// request, and the child now belongs to another process).
//
//     QProcess server;
//     EndsWithSuite::arrange(server);        // before start()
//     server.start("Xvfb", {...});
//
// The kernel sends the signal when the thread that started the child ends:
// start such a helper from the suite's main thread, which lives as long as
// the suite.

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace EndsWithSuite {

inline void arrange(QProcess& process, int signal = SIGTERM) {
    const pid_t suite = ::getpid();
    process.setChildProcessModifier([suite, signal] {
        ::prctl(PR_SET_PDEATHSIG, signal);
        if (::getppid() != suite)
            ::_exit(127);
    });
}

} // namespace EndsWithSuite
