// One start of the program's data part, for the test of two starts at once:
// prints "running" and holds the data folder until a line arrives on its
// input, or prints "refused: <message>" when the start ends.

#include "app/AppCore.h"

#include "FailedStart.h"
#include "FakeServices.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    FakeServices services;
    AppCore core;
    if (const std::optional<StartupError> error = failedStart(core)) {
        std::printf("refused: %s\n", error->text().toUtf8().constData());
        std::fflush(stdout);
        return 3;
    }
    std::printf("running\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    core.DB().close();
    return 0;
}
