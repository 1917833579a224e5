/*
 * Shows a registry dialog's texts in its labels as a background fetch moves on, and tells the
 * dialog whether Register must wait. start() asks the loader and redraws at once; the loader's
 * finished signal leads to show() a second time, which reads the texts through member pointers
 * into the core and then runs the dialog's callback.
 */
#include "registry/widgets/ConsentTexts.h"

#include "app/AppCore.h"
#include "base/Guard.h"
#include "text/strings/RegistryStrings.h"

#include <QLabel>

namespace Registry {

QLabel* waitingLine(QWidget* parent, Qt::Alignment alignment) {
    auto* line = new QLabel(Strings::kTasso_Waiting(), parent);
    line->setObjectName(QStringLiteral("lbl_Waiting"));
    line->setWordWrap(true);
    line->setAlignment(alignment | Qt::AlignVCenter);
    line->setFocusPolicy(Qt::NoFocus);
    QFont small = line->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    line->setFont(small);
    line->hide();
    return line;
}

ConsentTexts::ConsentTexts(AppCore& core, QList<std::pair<QLabel*, Text>> labels, Text consent,
                           std::function<void()> shown, QObject* parent)
    : QObject(parent), mCore(core), mLoader(core), mLabels(std::move(labels)), mConsent(consent),
      mShown(std::move(shown)) {
    Guard::connect(&mLoader, &TextsLoader::finished, this, &ConsentTexts::show);
}

void ConsentTexts::start(TextSet set) {
    mLoader.start(set);
    // finished() is sent for Loaded and Failed only, so Loading and NotSetUp reach the labels
    // through this direct call.
    show();
}

bool ConsentTexts::consentShown() const {
    return mLoader.state() == TextsLoader::State::Loaded && !(mCore.*mConsent).isEmpty();
}

// Failed, NotSetUp and an empty consent text count as waiting too, so Register stays disabled
// until a later start() brings the text.
bool ConsentTexts::registerWaits() const {
    return mLoader.state() != TextsLoader::State::Idle && !consentShown();
}

void ConsentTexts::show() {
    using State = TextsLoader::State;
    switch (mLoader.state()) {
    case State::Loading:
        for (const auto& [label, text] : std::as_const(mLabels))
            label->setText(Strings::kTasso_TextsLoading());
        break;
    case State::NotSetUp:
        for (const auto& [label, text] : std::as_const(mLabels))
            label->clear();
        // The list must hold at least one label, since first() requires it.
        mLabels.first().first->setText(
            Strings::kTasso_SettingMissing().arg(mLoader.missingSetting()));
        break;
    case State::Idle:
    case State::Loaded:
    case State::Failed:
        // Without the registry's words there is nothing to agree to: say so
        // rather than show an empty space beside the consent box.
        for (const auto& [label, text] : std::as_const(mLabels)) {
            const QString& words = mCore.*text;
            label->setText(words.isEmpty() ? Strings::kTasso_TextsMissing() : words);
        }
        break;
    }
    if (mShown)
        mShown();
}

} // namespace Registry
