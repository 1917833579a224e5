/*
 * Builds web, mail and telephone links from typed text and decides which links may be opened.
 * webLink() passes its result through allowed() itself; mailLink() and phoneLink() return theirs
 * unchecked, so a caller has to ask allowed().
 */
#include "app/Links.h"

#include <QUrlQuery>

namespace Links {

bool allowed(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return !url.path().isEmpty();
    return false;
}

std::optional<QUrl> webLink(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url(trimmed, QUrl::StrictMode);
    if (url.scheme().isEmpty() || !trimmed.contains(QStringLiteral("://")))
        url = QUrl(QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !allowed(url))
        return std::nullopt;
    return url;
}

QUrl mailLink(const QString& address, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    QUrlQuery query;
    // Fully encoded, so that blanks, line ends, "&", "?", "=", "%" and "+" in the
    // texts cannot end a field or start another one.
    auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), encode(subject));
    if (!body.isEmpty())
        query.addQueryItem(QStringLiteral("body"), encode(body));
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QUrl phoneLink(const QString& number) {
    QString digits;
    // "+49 30/123-45" becomes "+493012345"; a text without digits or "+" leaves the path empty,
    // which allowed() refuses.
    for (const QChar c : number) {
        if (c.isDigit() || c == QLatin1Char('+'))
            digits.append(c);
    }
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(digits);
    return url;
}

} // namespace Links
