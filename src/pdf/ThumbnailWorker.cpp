#include "pdf/ThumbnailWorker.h"

#include "app/Guard.h"
#include "pdf/PdfPages.h"
#include "pdf/ViewerState.h"

#include <QDebug>
#include <QScopeGuard>

#include <chrono>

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
    if (mThread.joinable())
        return;
    ++gRunning;
    // An error of the rendering ends the thumbnails and is reported on the
    // user-interface thread.
    mThread = std::thread(Guard::guarded([this] {
        const auto finished = qScopeGuard([this] {
            mFinished = true;
            --gRunning;
        });
        run();
    }));
}

void ThumbnailWorker::stop() {
    mStopping = true;
    if (mThread.joinable())
        mThread.join();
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
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (mStopping)
            return;
        if (const auto& hook = beforePage())
            hook(index, mStopping);
        const QSize size = ViewerState::thumbnailSize(document.pointSize(index));
        QImage thumbnail = document.render(index, size);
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
