#include "pdf/ThumbnailWorker.h"

#include "base/Guard.h"
#include "pdf/PdfPages.h"
#include "pdf/ViewerState.h"

#include <QDebug>
#include <QScopeGuard>

#include <chrono>
#include <thread>

namespace {

std::atomic<int> gRunning{0};

} // namespace

ThumbnailWorker::ThumbnailWorker(QByteArray data) : mData(std::move(data)) {}

ThumbnailWorker::~ThumbnailWorker() {
    stop();
}

int ThumbnailWorker::running() {
    return gRunning;
}

std::function<void(int, const std::atomic<bool>&)>& ThumbnailWorker::beforePage() {
    static std::function<void(int, const std::atomic<bool>&)> hook;
    return hook;
}

void ThumbnailWorker::start() {
    if (mThread)
        return;
    ++gRunning;
    // An error of the rendering ends the thumbnails and is reported on the
    // user-interface thread.
    mThread.emplace(Guard::guarded([this] {
        const auto finished = qScopeGuard([this] {
            mFinished = true;
            --gRunning;
        });
        run();
    }));
}

void ThumbnailWorker::stop() {
    mStopping = true;
    mThread.reset();
}

QList<PackedThumbnail> ThumbnailWorker::takeNewPages() {
    QMutexLocker lock(&mMutex);
    QList<PackedThumbnail> taken;
    taken.swap(NewPages);
    return taken;
}

void ThumbnailWorker::run() {
    PdfPages document;
    if (document.load(mData) != PdfPages::Status::Ready) {
        qWarning() << "thumbnails: the document could not be opened";
        return;
    }
    // The engine rests 10 ms before every page. What the worker does with a
    // page once the engine has drawn it (putting it onto white, packing it,
    // handing it over) falls into the rest before the next one, so that the
    // engine's pace is its drawing plus the rest.
    using Clock = std::chrono::steady_clock;
    constexpr auto kRest = std::chrono::milliseconds(10);
    auto restEnds = Clock::now() + kRest;
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        std::this_thread::sleep_until(restEnds);
        if (mStopping)
            return;
        if (const auto& hook = beforePage())
            hook(index, mStopping);
        const QSize size = ViewerState::thumbnailSize(document.pointSize(index));
        const QImage drawn = document.renderTransparent(index, size);
        restEnds = Clock::now() + kRest;
        QImage thumbnail = PdfPages::onWhite(drawn);
        if (thumbnail.isNull()) {
            qWarning() << "thumbnails: page" << index + 1 << "could not be rendered";
            thumbnail =
                QImage(ViewerState::kThumbWidth, ViewerState::kThumbHeight, QImage::Format_RGB32);
            thumbnail.fill(Qt::white);
        }
        PackedThumbnail packed(thumbnail);
        QMutexLocker lock(&mMutex);
        NewPages.append(std::move(packed));
    }
}
