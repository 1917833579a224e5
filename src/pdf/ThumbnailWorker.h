#pragma once

// Renders the thumbnails of a PDF's pages off the user-interface thread, from
// a document of its own on the same bytes, each page fitted into 148 × 198
// pixels and packed here, off the window's thread. Finished thumbnails wait
// in NewPages (guarded by a mutex) until the window takes them; a page that cannot be rendered gets
// a blank thumbnail, so that thumbnail k is always page k + 1.
//
// The worker shares only this object's small state with the window: the
// bytes, the cancel flag and NewPages. stop() (and the destructor) sets the
// flag and waits for the page under way: no thread outlives its window.

#include "base/JoinedThread.h"
#include "pdf/PackedThumbnail.h"

#include <QByteArray>

#include <QImage>
#include <QList>
#include <QMutex>

#include <atomic>
#include <functional>
#include <optional>

class ThumbnailWorker {
public:
    explicit ThumbnailWorker(QByteArray data);
    ~ThumbnailWorker();
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    void start();
    // Asks the worker to end and waits for it.
    void stop();
    bool finished() const { return mFinished; }
    // Takes every thumbnail waiting, in page order.
    QList<PackedThumbnail> takeNewPages();

    // Workers running in the program now.
    static int running();
    // Tests: called on the worker before it renders page `index` (0-based),
    // with the flag that stop() sets.
    static std::function<void(int index, const std::atomic<bool>& stopping)>& beforePage();

private:
    void run();

    const QByteArray mData;
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mFinished{false};
    QMutex mMutex;
    QList<PackedThumbnail> NewPages;
    std::optional<JoinedThread> mThread;
};
