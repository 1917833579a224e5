/*
 * Turns a text key and a language into the text to show. A look-up resolves the language to a
 * two-letter code, asks that code's translators in turn and falls back to the English text handed
 * in when none of them answers. The translators share one state with the interface language, so a
 * language is loaded by its first look-up and stays in memory.
 */
#include "text/Catalogue.h"

#include <QDir>
#include <QHash>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace {

using Translators = std::vector<std::unique_ptr<QTranslator>>;

struct State {
    QString language = QStringLiteral("en");
    // One translator per area file of a language, loaded on first use.
    std::map<QString, Translators> translators;
};

State& state() {
    static State s;
    return s;
}

const QStringList& knownLanguages() {
    static const QStringList languages = {QStringLiteral("de")};
    return languages;
}

const Translators& translatorsFor(const QString& code) {
    static const Translators none;
    if (code == QLatin1String("en") || !knownLanguages().contains(code))
        return none;
    auto& translators = state().translators;
    auto it = translators.find(code);
    if (it == translators.end()) {
        // The entry is stored even when no file loads, so the folder is searched once per
        // language. References into a std::map survive later insertions, which keeps the returned
        // one valid.
        Translators loaded;
        const QDir folder(QStringLiteral(":/i18n"));
        for (const QString& file :
             folder.entryList({QStringLiteral("*_%1.qm").arg(code)}, QDir::Files, QDir::Name)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(folder.filePath(file)))
                loaded.push_back(std::move(translator));
        }
        it = translators.emplace(code, std::move(loaded)).first;
    }
    return it->second;
}

QString translate(const char* key, const QString& language) {
    for (const auto& translator : translatorsFor(Catalogue::resolve(language))) {
        QString text = translator->translate(nullptr, key);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

namespace Catalogue {

QString interfaceLanguage() {
    return state().language;
}

void setInterfaceLanguage(const QString& language) {
    // resolve() answers an empty argument with the current language, so without the replacement an
    // empty one would change nothing.
    state().language = resolve(language.isEmpty() ? QStringLiteral("en") : language);
}

QString languageForLocale(const QLocale& locale) {
    return locale.language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
}

QString resolve(const QString& language) {
    if (language.isEmpty())
        return state().language;
    const QString lower = language.toLower();
    // Names are compared before the cut to two letters below: "german" would become "ge", while
    // "de_de" becomes "de".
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
    QString text = translate(key, language);
    // An empty translation counts as missing. English has no translators, so it ends here with the
    // default too.
    return text.isEmpty() ? englishDefault : text;
}

bool hasTranslation(const char* key, const QString& language) {
    return !translate(key, language).isEmpty();
}

} // namespace Catalogue
