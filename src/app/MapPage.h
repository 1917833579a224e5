#pragma once

// The page of the person record's Map tab: one fixed HTML page that loads the
// map service's script library, asks its geocoder for the person's address
// and marks the first place found on a road map at zoom 15. The address goes
// into the page's script as a single-quoted string, escaped so that no text
// can end the string or the script element, and arrives at the geocoder as
// typed.
//
// The service (its script address and the key it issued) comes from the
// installation settings MapScriptURL and MapApiKey. Without a key, or with a
// script address that is not https, there is no map and nothing is sent.

#include <QString>
#include <QUrl>

#include <optional>

namespace MapPage {

struct Service {
    QUrl script; // the script library, without the query
    QString key;
};

// The service of this installation, or none (no key, or no https address).
// Raises InstallSettings::SettingsError when the settings file is unusable.
std::optional<Service> configured();

// `text` as the content of a single-quoted script string literal: a
// backslash before each backslash, quote and double quote; line feed and
// carriage return as \n and \r; the line and paragraph separators, every
// other character below U+0020 and "<" as \uXXXX.
QString scriptString(const QString& text);

// The script library's address with the key, "v=3.exp" and "sensor=false".
QUrl scriptUrl(const Service& service);
// The service's origin (scheme, host and port): the base of the page, so
// that the page and the library are of one site.
QUrl origin(const Service& service);

// The whole page for `address`.
QString html(const QString& address, const Service& service);

} // namespace MapPage
