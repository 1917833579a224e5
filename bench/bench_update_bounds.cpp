// The update check against answers that would never end or fill the memory:
// how long each check runs and how much the process's peak memory grows. The
// answers come from a server on 127.0.0.1 in this process (the update tests'
// server), so nothing leaves the computer.
//
//   bench_update_bounds [--deadline MS]

#include "BenchSupport.h"

#include "app/UpdateChecker.h"

#include "tst_update_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace UpdateTest;

namespace {

// Serves one signed answer in several shapes and times the checker on each, from ExecuteAsync
// until its finished signal arrives or the wait gives up. main prints a row per case, with
// resultName turning the signal's Result into words. The key, the signed answer and the folder
// serve all cases, while the server, checker and spy are made anew for each, so no reply or signal
// carries over.
const char* resultName(UpdateChecker::Result result) {
    switch (result) {
    case UpdateChecker::Result::UpdateAvailable:
        return "update available";
    case UpdateChecker::Result::UpToDate:
        return "up to date";
    case UpdateChecker::Result::Refused:
        return "refused";
    case UpdateChecker::Result::NetworkError:
        return "network error";
    case UpdateChecker::Result::TimedOut:
        return "timed out";
    case UpdateChecker::Result::BadSignature:
        return "bad signature";
    case UpdateChecker::Result::Unreadable:
        return "unreadable";
    }
    // With no default label above, a compiler can warn when a new Result lacks its case; this
    // return covers values outside the enumeration.
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int deadline = 3000;
    const QStringList arguments = application.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--deadline"));
    // A flag given last, without a value, leaves the 3000 ms in place; text that is no number
    // becomes 0 through toInt.
    if (at >= 0 && at + 1 < arguments.size())
        deadline = arguments.at(at + 1).toInt();

    const TestKey publisher = TestKey::rsa(2048);
    const QByteArray signedAnswer =
        publisher.signedAnswer(versionsJson({{QStringLiteral("3.3.0")}}));
    QTemporaryDir folder;

    struct Case {
        const char* name;
        // In the table below, -1 stands for an answer without end, 0 for the plain signed answer,
        // and a positive value for the length announced.
        qint64 stream;
        int trickleMs;
    };
    const Case cases[] = {
        {"endless answer", -1, 0},
        {"100 MB answer (length announced)", qint64(100) * 1024 * 1024, 0},
        {"a byte every 100 ms", -1, 100},
        {"signed answer of a few KB", 0, 0},
    };
    std::printf("limit %lld bytes, deadline %d ms\n\n", UpdateChecker::kMaxAnswerSize, deadline);
    std::printf("%-36s %-18s %10s %14s\n", "answer", "result", "ms", "peak growth KB");
    for (const Case& c : cases) {
        CannedServer server;
        CannedServer::Response response{signedAnswer};
        response.stream = c.stream;
        response.trickleMs = c.trickleMs;
        server.responses.insert(kPath, response);

        UpdateChecker checker(folder.path(), UpdateChecker::kPreferencesFileName);
        checker.UpdateURL = server.url();
        checker.ServerPublicRSAKey = publisher.publicHex();
        checker.Deadline = std::chrono::milliseconds(deadline);
        // Taken before the check starts, as the growth printed is the later peak minus this
        // figure.
        const qint64 before = Bench::residentKiB();
        // Without a reset the peak could still be an earlier case's, so on false the column shows
        // n/a.
        const bool peak = Bench::resetPeak();
        // The spy has to be connected before ExecuteAsync, or an early signal would go unrecorded.
        QSignalSpy finished(&checker, &UpdateChecker::finished);
        QElapsedTimer clock;
        clock.start();
        checker.ExecuteAsync();
        // Runs the event loop for at most four deadlines, 12000 ms by default, so a check that
        // overruns its own deadline still gets a row.
        finished.wait(deadline * 4);
        const qint64 elapsed = clock.elapsed();
        const char* result =
            finished.isEmpty()
                ? "did not end"
                : resultName(finished.first().first().value<UpdateChecker::Result>());
        if (peak)
            std::printf("%-36s %-18s %10lld %14lld\n", c.name, result, elapsed,
                        qint64(Bench::peakKiB()) - before);
        else
            std::printf("%-36s %-18s %10lld %14s\n", c.name, result, elapsed, "n/a");
    }
    return 0;
}
