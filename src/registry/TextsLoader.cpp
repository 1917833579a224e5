#include "registry/TextsLoader.h"

#include "base/Guard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <openssl/crypto.h>

#include <atomic>

namespace Registry {

namespace {

std::atomic<int> gRunning{0};

// Two registry dialogs can be open at once, each with a fetch under way
// beside one it has just stopped: a new fetch waits at most for a stopped
// one to end.
constexpr int kFetchThreads = 4;

QPointer<QThreadPool> gThreads;

// The fetches' own threads, never Qt's global pool: Qt's painting splits its
// work into that pool and waits for it, and a fetch waiting there for a
// silent registry would hold every window unpainted (one processor gives
// that pool one thread; two fetches fill a pool of two). A child of the
// application, so that its threads end with it, before the process's exit
// handlers (OpenSSL's among them) run.
QThreadPool& fetchThreads() {
    if (!gThreads) {
        gThreads = new QThreadPool(QCoreApplication::instance());
        gThreads->setObjectName(QStringLiteral("registry texts"));
        gThreads->setMaxThreadCount(kFetchThreads);
    }
    return *gThreads;
}

} // namespace

int textFetchesRunning() {
    return gRunning.load();
}

void waitForTextFetches() {
    if (gThreads)
        gThreads->waitForDone();
}

TextsLoader::TextsLoader(RunValues& run, QObject* parent) : QObject(parent), mRun(run) {}

TextsLoader::~TextsLoader() {
    stop();
}

void TextsLoader::start(TextSet set) {
    stop();
    mSet = set;
    const Settings settings = Settings::fromInstallation();
    mMissing = settings.missingKey();
    if (!mMissing.isEmpty()) {
        mState = State::NotSetUp;
        mRun.TakeTASSOStaticTexts(set, std::nullopt);
        return;
    }
    mState = State::Loading;
    mStop = std::make_shared<FetchStop>();
    const quint64 fetch = ++mFetch;
    ++gRunning;
    QPointer<TextsLoader> self(this);
    // The program's end waits for a fetch still running (waitForTextFetches),
    // which a stop has ended or its time-outs end.
    // Not a JoinedThread: no loader waits for its fetch, which outlives a stopped loader.
    fetchThreads().start(Guard::guarded([self, settings, set, fetch, stop = mStop] {
        struct Ended {
            ~Ended() {
                // The transfer's TLS left OpenSSL's state of this thread (its
                // error queue, its random generators): freed here, by the
                // thread that made it. The pool keeps its threads, and one
                // still ending as the program ends would leave it behind.
                OPENSSL_thread_stop();
                --gRunning;
            }
        } ended;
        std::optional<QHash<QString, QString>> texts = fetchStaticTexts(settings, set, stop.get());
        // Back on the user-interface thread, through the application,
        // which outlives every loader (a program at its end drops it).
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application,
                                      Guard::guarded([self, fetch, texts = std::move(texts)] {
                                          if (self)
                                              self->arrived(fetch, texts);
                                      }),
                                      Qt::QueuedConnection);
    }));
}

void TextsLoader::stop() {
    if (mStop)
        mStop->stop();
    mStop.reset();
    ++mFetch; // whatever a stopped fetch brings is not used
    if (mState == State::Loading)
        mState = State::Idle;
}

void TextsLoader::arrived(quint64 fetch, const std::optional<QHash<QString, QString>>& texts) {
    if (fetch != mFetch || mState != State::Loading)
        return;
    mStop.reset();
    mState = texts ? State::Loaded : State::Failed;
    mRun.TakeTASSOStaticTexts(mSet, texts);
    Q_EMIT finished();
}

} // namespace Registry
