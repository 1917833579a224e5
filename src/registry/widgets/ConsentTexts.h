#pragma once

// The registry's consent texts beside a registry dialog's consent boxes:
// fetched without making the dialog wait (Registry::TextsLoader), shown in
// the dialog's labels as they arrive, and the answer to whether the dialog
// may register yet. Each label shows one of the application's registry
// texts; "loading" while the fetch runs, the missing setting in the first
// label when the installation lacks one, and a note in place of a text the
// registry did not give.

#include "registry/TextsLoader.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class AppCore;
class QLabel;
class QWidget;

namespace Registry {

// The line a registry dialog shows beside its buttons while an exchange of
// its kind waits for the registry's answer: hidden, set a little smaller,
// wrapped within its place.
QLabel* waitingLine(QWidget* parent, Qt::Alignment alignment);

class ConsentTexts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ConsentTexts)

public:
    // One of the application's registry texts.
    using Text = QString AppCore::*;

    // `labels` show their texts of `core`, top to bottom; the dialog may
    // register once `consent` has arrived. `shown` runs after every change
    // of the labels (the dialog updates its Register button).
    ConsentTexts(AppCore& core, QList<std::pair<QLabel*, Text>> labels, Text consent,
                 std::function<void()> shown, QObject* parent);

    // Starts fetching `set` (stopping a fetch under way) and shows that the
    // texts are coming.
    void start(TextSet set);
    // Stops the fetch under way: the dialog closes.
    void stop() { mLoader.stop(); }

    bool isLoading() const { return mLoader.isLoading(); }
    // Whether the text the user agrees to is shown.
    bool consentShown() const;
    // Whether Register waits for the texts; a dialog never opened has
    // nothing to wait for.
    bool registerWaits() const;

private:
    void show();

    AppCore& mCore;
    TextsLoader mLoader;
    QList<std::pair<QLabel*, Text>> mLabels;
    Text mConsent;
    std::function<void()> mShown;
};

} // namespace Registry
