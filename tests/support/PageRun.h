#pragma once

// A run of a print driver (print_file_quit_driver, print_queue_driver): it
// says "page: <n>" as each page of its print is done.

#include "DriverRun.h"

#include <QRegularExpression>

struct PageRun : DriverRun::Run {
    // The last page the driver saw done; 0 before the first.
    int lastPage() const {
        static const QRegularExpression line(QStringLiteral("page: (\\d+)"));
        int last = 0;
        for (auto it = line.globalMatch(out); it.hasNext();)
            last = it.next().captured(1).toInt();
        return last;
    }
};
