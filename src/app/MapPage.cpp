/*
 * Turns an address and the map service's settings into one HTML page held in memory. configured()
 * comes first and yields a Service, or nothing when the settings cannot be used. html() then cuts
 * the fixed template at its two marks and joins in the results of scriptUrl() and scriptString(),
 * each escaped for the place it lands in. origin() derives the page's base address from the same
 * Service.
 */
#include "app/MapPage.h"

#include "base/InstallSettings.h"

namespace MapPage {

namespace {

// The page, with its two places to fill.
const char kTemplate[] = R"page(<!DOCTYPE html>
<html>
<head>
<meta name="viewport" content="initial-scale=1.0, user-scalable=no">
<meta charset="utf-8">
<style type="text/css">
html, body, #map_canvas { margin: 0; padding: 0; height: 100%; }
</style>
<title>Google Maps JavaScript API v3 Example: Geocoding Simple</title>
<link href="/maps/documentation/javascript/examples/default.css" rel="stylesheet" type="text/css">
<script type="text/javascript" src="%SCRIPT%"></script>
<script type="text/javascript">
var geocoder;
var map;
function initialize() {
  geocoder = new google.maps.Geocoder();
  var mapOptions = {
    zoom: 15,
    mapTypeId: google.maps.MapTypeId.ROADMAP
  };
  map = new google.maps.Map(document.getElementById('map_canvas'), mapOptions);
  codeAddress();
}
function codeAddress() {
  var address = '%ADDRESS%';
  geocoder.geocode({ 'address': address }, function(results, status) {
    if (status == google.maps.GeocoderStatus.OK) {
      map.setCenter(results[0].geometry.location);
      var marker = new google.maps.Marker({
        map: map,
        position: results[0].geometry.location
      });
    } else {
      alert('Geocode was not successful for the following reason: ' + status);
    }
  });
}
</script>
</head>
<body onload="initialize()">
<div id="map_canvas"></div>
</body>
</html>
)page";

} // namespace

std::optional<Service> configured() {
    const QString key = InstallSettings::value(QString::fromLatin1(InstallSettings::kMapApiKey));
    if (key.isEmpty())
        return std::nullopt;
    // Strict parsing makes a malformed address invalid instead of repairing it, so the check below
    // turns it down.
    QUrl script(InstallSettings::value(QString::fromLatin1(InstallSettings::kMapScriptURL)),
                QUrl::StrictMode);
    // Certificate checks stay on: the library comes over https or not at all.
    if (!script.isValid() || script.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) ||
        script.host().isEmpty())
        return std::nullopt;
    return Service{script, key};
}

// Works on single UTF-16 units; a character outside the basic plane passes through as its two
// surrogates, which match no case.
QString scriptString(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        switch (code) {
        case u'\\':
        case u'\'':
        case u'"':
            escaped.append(QLatin1Char('\\'));
            escaped.append(c);
            break;
        case u'\n':
            escaped.append(QLatin1String("\\n"));
            break;
        case u'\r':
            escaped.append(QLatin1String("\\r"));
            break;
        default:
            if (code < 0x20 || code == 0x2028 || code == 0x2029 || code == u'<')
                escaped.append(QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0')));
            else
                escaped.append(c);
            break;
        }
    }
    return escaped;
}

QUrl scriptUrl(const Service& service) {
    QUrl url = service.script;
    // A query already in the setting is kept: "a=1" becomes "a=1&key=...&v=3.exp&sensor=false".
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        query.append(QLatin1Char('&'));
    // Percent-encoding the key keeps a character such as "&" (%26) from starting a new parameter.
    query.append(QStringLiteral("key=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(service.key)) +
                 QStringLiteral("&v=3.exp&sensor=false"));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QUrl origin(const Service& service) {
    QUrl url;
    url.setScheme(service.script.scheme());
    url.setHost(service.script.host());
    // port() is -1 when the address names no port, and setPort() takes -1 as "none".
    url.setPort(service.script.port());
    url.setPath(QStringLiteral("/"));
    return url;
}

QString html(const QString& address, const Service& service) {
    // Filled piece by piece, so that nothing put in is read as a place to
    // fill.
    const QString page = QString::fromUtf8(kTemplate);
    const QLatin1String scriptMark("%SCRIPT%");
    const QLatin1String addressMark("%ADDRESS%");
    // Both positions come from the untouched template. The script mark must stand before the
    // address mark, because the middle piece runs from the end of the first to the start of the
    // second.
    const qsizetype script = page.indexOf(scriptMark);
    const qsizetype place = page.indexOf(addressMark);
    // The library address stands in an HTML attribute, so its "&" is written as "&amp;"; the
    // person's address stands in script and gets script escaping instead.
    return page.left(script) + scriptUrl(service).toString(QUrl::FullyEncoded).toHtmlEscaped() +
           page.mid(script + scriptMark.size(), place - script - scriptMark.size()) +
           scriptString(address) + page.mid(place + addressMark.size());
}

} // namespace MapPage
