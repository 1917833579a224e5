#pragma once

// The look-up behind every text constant: a key, an English default and a
// language. English needs no resources; other languages come from compiled Qt
// Linguist files (ID-based: the message id is the key, e.g. "Strings.kCancel").

#include <QLocale>
#include <QString>
#include <QStringList>

namespace Catalogue {

// The interface language as a code ("en", "de"). Set once at start from the
// system locale; tests set it directly.
QString interfaceLanguage();
void setInterfaceLanguage(const QString& language);

// "de" for a German locale, "en" for every other.
QString languageForLocale(const QLocale& locale);

// Normalises a language argument: "", "de", "de_DE", "German", "Deutsch" ...
// An empty argument stands for the interface language.
QString resolve(const QString& language);

// The languages with translation resources, beside English.
QStringList translatedLanguages();

// The text stored for `key` in `language` (empty: the interface language), or
// `englishDefault` when that language has no text for the key.
QString lookup(const char* key, const QString& englishDefault, const QString& language = {});

// Whether the resources of `language` hold a text for `key`.
bool hasTranslation(const char* key, const QString& language);

} // namespace Catalogue
