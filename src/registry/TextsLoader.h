#pragma once

// The registry's static texts fetched for a registry dialog without making
// it wait: the transfer runs on a thread of the loaders' own, never in Qt's
// global pool (the same fetch, time-outs and cap as the blocking one), and
// its result reaches the run's texts (RunValues) on the user-interface
// thread, where finished() then tells the dialog. A dialog that closes, or
// asks again, stops the fetch under way: its thread ends soon after, and
// what it brought is not used.
//
// Without the registry's address or the vendor's account in the installation
// settings nothing is fetched: the state is NotSetUp at once, naming the
// first missing setting, and the run's texts are emptied as after a failed
// transfer (with its beep).

#include "registry/RegistryClient.h"
#include "registry/RunValues.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Registry {

// The fetches started by a TextsLoader whose threads have not ended yet.
int textFetchesRunning();
// Waits until every fetch started has ended: the end of the run, once the
// windows are gone and their loaders have stopped what they started.
void waitForTextFetches();

class TextsLoader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TextsLoader)

public:
    enum class State {
        Idle,     // nothing asked, or stopped
        Loading,  // the fetch is under way
        Loaded,   // the run holds the texts of this fetch
        Failed,   // the fetch failed; the run's texts are empty
        NotSetUp, // a setting is missing (missingSetting()); the run's texts are empty
    };

    // The texts go to `run`, which holds them for the dialogs.
    explicit TextsLoader(RunValues& run, QObject* parent = nullptr);
    ~TextsLoader() override;

    // Starts fetching `set`, stopping a fetch under way; returns at once.
    void start(TextSet set);
    // Stops the fetch under way (the state becomes Idle).
    void stop();

    State state() const { return mState; }
    bool isLoading() const { return mState == State::Loading; }
    // The key of the missing setting while NotSetUp.
    const QString& missingSetting() const { return mMissing; }

Q_SIGNALS:
    // A fetch has ended (Loaded or Failed); not after stop().
    void finished();

private:
    void arrived(quint64 fetch, const std::optional<QHash<QString, QString>>& texts);

    RunValues& mRun;
    State mState = State::Idle;
    TextSet mSet = TextSet::Standard;
    QString mMissing;
    quint64 mFetch = 0; // the number of the fetch whose result counts
    std::shared_ptr<FetchStop> mStop;
};

} // namespace Registry
