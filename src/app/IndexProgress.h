#pragma once

// What the user sees while a database gets the list indexes it lacks (a file
// made elsewhere, or restored from an older backup). The opening
// (AppCore::DB_Connect) builds them on a connection and a thread of its own
// while the program's connection waits unused; unless the build is a small
// one it makes the window through the installed maker at once, reports the
// progress to it every few hundredths of a second, and destroys (closes) it
// when the build ends. Without a maker the build runs unseen (the programs
// without windows).

#include <QtGlobal>

#include <functional>
#include <memory>

namespace IndexProgress {

class Window {
public:
    virtual ~Window() = default;
    // `done` of `total` (rows of the tables indexed); also lets the window
    // draw.
    virtual void report(qint64 done, qint64 total) = 0;
};

using Maker = std::function<std::unique_ptr<Window>()>;
void setMaker(Maker maker);
const Maker& maker();

// A build over fewer rows than this (Indexes::rowsToIndex) takes a few
// hundredths of a second and shows nothing.
constexpr qint64 kQuietRows = 20000;

} // namespace IndexProgress
