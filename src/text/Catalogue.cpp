#include "text/Catalogue.h"

#include <QFile>
#include <QHash>
#include <QTranslator>

#include <memory>

namespace {

struct State {
    QString language = QStringLiteral("en");
    QHash<QString, std::shared_ptr<QTranslator>> translators; // loaded on first use
};

State& state() {
    static State s;
    return s;
}

const QStringList& knownLanguages() {
    static const QStringList languages = {QStringLiteral("de")};
    return languages;
}

QTranslator* translatorFor(const QString& code) {
    if (code == QLatin1String("en") || !knownLanguages().contains(code))
        return nullptr;
    auto& translators = state().translators;
    auto it = translators.find(code);
    if (it == translators.end()) {
        auto translator = std::make_shared<QTranslator>();
        if (!translator->load(QStringLiteral(":/i18n/pawtrail_%1.qm").arg(code)))
            translator.reset();
        it = translators.insert(code, translator);
    }
    return it->get();
}

} // namespace

namespace Catalogue {

QString interfaceLanguage() {
    return state().language;
}

void setInterfaceLanguage(const QString& language) {
    state().language = resolve(language.isEmpty() ? QStringLiteral("en") : language);
}

QString languageForLocale(const QLocale& locale) {
    return locale.language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
}

QString resolve(const QString& language) {
    if (language.isEmpty())
        return state().language;
    const QString lower = language.toLower();
    if (lower == QLatin1String("german") || lower == QLatin1String("deutsch"))
        return QStringLiteral("de");
    if (lower == QLatin1String("english"))
        return QStringLiteral("en");
    return lower.left(2);
}

QStringList translatedLanguages() {
    return knownLanguages();
}

QString lookup(const char* key, const QString& englishDefault, const QString& language) {
    if (QTranslator* translator = translatorFor(resolve(language))) {
        QString text = translator->translate(nullptr, key);
        if (!text.isEmpty())
            return text;
    }
    return englishDefault;
}

bool hasTranslation(const char* key, const QString& language) {
    QTranslator* translator = translatorFor(resolve(language));
    return translator && !translator->translate(nullptr, key).isEmpty();
}

} // namespace Catalogue
