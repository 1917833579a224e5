#pragma once

// Which links the program hands to the system: web pages (http and https; a
// text without a scheme gets "https://"), mail and telephone links. Every other
// scheme and every local path is refused.

#include <QString>
#include <QUrl>

#include <optional>

namespace Links {

// Whether the system may open `url`.
bool allowed(const QUrl& url);

// A web address typed by a user ("www.example.org", "https://...") as a link, or
// nothing when it is no web address.
std::optional<QUrl> webLink(const QString& text);

// "mailto:" and "tel:" links with their parts encoded.
QUrl mailLink(const QString& address, const QString& subject = {}, const QString& body = {});
QUrl phoneLink(const QString& number);

} // namespace Links
