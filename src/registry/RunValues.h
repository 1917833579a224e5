#pragma once

// What the program keeps of the pet registry for the run: the shelter's
// account (its key and e-mail address) and the registry's static texts that
// the registry dialogs show. The application object holds them; an exchange
// or a loader of the registry is handed this view of it by whoever makes it.

#include <QHash>
#include <QString>

#include <optional>

namespace Registry {

enum class TextSet;

class RunValues {
public:
    virtual ~RunValues() = default;

    // The account the registry has just registered: its key and e-mail
    // address are the run's from now on.
    virtual void takeAccount(const QString& key, const QString& email) = 0;
    // What a fetch of the static texts `set` brought (nothing: the fetch
    // failed) taken into the run's texts.
    virtual void TakeTASSOStaticTexts(TextSet set,
                                      const std::optional<QHash<QString, QString>>& texts) = 0;

protected:
    RunValues() = default;
    RunValues(const RunValues&) = default;
    RunValues& operator=(const RunValues&) = default;
};

} // namespace Registry
