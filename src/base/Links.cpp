/*
 * Builds links from text and decides by scheme which URLs may be opened. allowed() is the gate:
 * web links need a host, tel links a path, and mail links must pass both isPlainMailAddress() and
 * onlySubjectAndBody(). webLink() sends its result through that gate itself, while mailLink()
 * checks only the address. phoneLink() keeps digits and plus signs, so text without any gives an
 * empty path, which allowed() refuses.
 */
#include "base/Links.h"

#include <QUrlQuery>

namespace Links {

namespace {

// Characters of an address's local part besides letters and digits: those of
// RFC 5322 that mean nothing in a link ("?", "&", "=", "%", "/", "#" do).
bool localPartSign(QChar c) {
    return QStringView(u".!$'*+-^_`{|}~").contains(c);
}

// A mail link's query may name a subject and a body, each once; any other
// field ("attach", "bcc", "to", ...) would make the mail program do more.
bool onlySubjectAndBody(const QUrl& url) {
    if (!url.hasQuery())
        return true;
    QStringList seen;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString field = name.toLower();
        // Names are compared in lower case, so "Subject=a&subject=b" counts as one field given
        // twice and is refused.
        if ((field != QLatin1String("subject") && field != QLatin1String("body")) ||
            seen.contains(field))
            return false;
        seen.append(field);
    }
    return true;
}

} // namespace

bool isPlainMailAddress(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // The first test covers both no "@" (-1) and an empty local part (0); in "a@b@c" the first and
    // last "@" differ.
    if (at <= 0 || at != text.lastIndexOf(QLatin1Char('@')) || at == text.size() - 1)
        return false;
    const QStringView local = QStringView(text).left(at);
    const QStringView domain = QStringView(text).mid(at + 1);
    if (local.startsWith(u'.') || local.endsWith(u'.') || local.contains(u".."))
        return false;
    for (const QChar c : local) {
        if (!(c.isLetterOrNumber() || localPartSign(c)))
            return false;
    }
    // split() keeps empty parts, so "b..org" and "b.org." fail on an empty label; a single label
    // such as "localhost" passes.
    for (const QStringView label : domain.split(u'.')) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-')))
                return false;
        }
    }
    return true;
}

bool allowed(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // The path is checked decoded, so a "?" written as "%3F" inside the address is still seen and
    // refused.
    if (scheme == QLatin1String("mailto"))
        return url.authority().isEmpty() && !url.hasFragment() &&
               isPlainMailAddress(url.path(QUrl::FullyDecoded)) && onlySubjectAndBody(url);
    if (scheme == QLatin1String("tel"))
        return !url.path().isEmpty();
    return false;
}

std::optional<QUrl> webLink(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url(trimmed, QUrl::StrictMode);
    // "example.org:8080" parses with "example.org" as its scheme, so a scheme alone proves
    // nothing; without "://" the text gets the https prefix.
    if (url.scheme().isEmpty() || !trimmed.contains(QStringLiteral("://")))
        url = QUrl(QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !allowed(url))
        return std::nullopt;
    return url;
}

QUrl mailLink(const QString& address, const QString& subject, const QString& body) {
    if (!isPlainMailAddress(address.trimmed()))
        return {};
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
    for (const QChar c : number) {
        // "+49 (30) 12-34" becomes "+49301234".
        if (c.isDigit() || c == QLatin1Char('+'))
            digits.append(c);
    }
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(digits);
    return url;
}

} // namespace Links
