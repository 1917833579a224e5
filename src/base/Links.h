#pragma once

// Which links the program hands to the system: web pages (http and https; a
// text without a scheme gets "https://"), mail and telephone links. Every other
// scheme and every local path is refused.
//
// A mail link carries one plain address and nothing but a subject and a body:
// "mailto:a@b.org?attach=/etc/passwd", a "bcc" or a second address is no link
// the program opens.

#include <QString>
#include <QUrl>

#include <optional>

namespace Links {

// Whether the system may open `url`.
bool allowed(const QUrl& url);

// A web address typed by a user ("www.example.org", "https://...") as a link, or
// nothing when it is no web address.
std::optional<QUrl> webLink(const QString& text);

// Whether `text` is one plain e-mail address (local part "@" domain) with
// nothing that a mail link would read as more than the address.
bool isPlainMailAddress(const QString& text);

// "mailto:" and "tel:" links with their parts encoded. A mail link for a text
// that is not one plain address (blanks around it aside) is an invalid URL,
// which the opener refuses with a beep.
QUrl mailLink(const QString& address, const QString& subject = {}, const QString& body = {});
QUrl phoneLink(const QString& number);

} // namespace Links
