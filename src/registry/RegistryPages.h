#pragma once

// The web registration pages of the pet registries, for animals registered
// by hand on the registry's own site: eleven registry names, each with the
// path of its page and an installation setting that holds its host ("host"
// or "host:port"; the registries' public hosts are the built-in defaults).
// A page is always https.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace RegistryPages {

struct Page {
    const char* name;       // as the registry value lists hold it
    const char* settingKey; // the installation setting with its host
    const char* host;       // the built-in default
    const char* path;       // path, and an empty query or a fragment
};

// The eleven registries in the order their names are compared.
const QList<Page>& pages();

// The page of the registry named `registry` (whole text, letter case
// ignored, nothing trimmed); nothing for any other text, and nothing when
// the registry's host setting is empty or no plain host name.
std::optional<QUrl> pageFor(const QString& registry);

} // namespace RegistryPages
