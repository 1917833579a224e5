/*
 * Finds a registry's row by name and builds its page address from https, the host in the
 * installation settings and the row's fixed path. The host is checked before it is joined and the
 * whole address afterwards; failing either check gives nothing.
 */
#include "registry/RegistryPages.h"

#include "base/InstallSettings.h"

#include <QRegularExpression>

namespace RegistryPages {

const QList<Page>& pages() {
    static const QList<Page> table = {
        {"Tasso", "RegistryHost_Tasso", "www.tasso.net", "/Tierregister/Tier-registrieren"},
        {"FindeFix", "RegistryHost_FindeFix", "www.findefix.com", "/online-registrieren/"},
        {"IFTA", "RegistryHost_IFTA", "www.ifta-ev.de", "/"},
        {"Animal-Data", "RegistryHost_AnimalData", "www.animal-data.com", "/x3/find_vet.php?"},
        {"Petcard", "RegistryHost_Petcard", "www.petcard.de", "/2009/2petcard_selfregister.php"},
        {"Anis", "RegistryHost_Anis", "www.anis.ch", "/"},
        {"Amicus", "RegistryHost_Amicus", "www.amicus.ch", "/Account/Login"},
        {"BackHomeClub", "RegistryHost_BackHomeClub", "www.backhomeclub.nl", "/#registreren"},
        {"PetBase", "RegistryHost_PetBase", "www.petbase.eu", "/"},
        {"NDG", "RegistryHost_NDG", "www.ndg.nl", "/"},
        {"Databank Honden", "RegistryHost_DatabankHonden", "www.databankhonden.nl", "/"},
    };
    return table;
}

std::optional<QUrl> pageFor(const QString& registry) {
    for (const Page& page : pages()) {
        if (registry.compare(QLatin1String(page.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString host = InstallSettings::value(QLatin1String(page.settingKey));
        // A host name and perhaps a port, nothing that could change the
        // address's scheme, user or path.
        static const QRegularExpression plain(
            QStringLiteral("\\A[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?\\z"));
        // "localhost:8443" passes; an empty host, "user@host", "host/x" and a host with a line end
        // behind it do not.
        if (!plain.match(host).hasMatch())
            return std::nullopt;
        const QUrl url(QStringLiteral("https://") + host + QLatin1String(page.path),
                       QUrl::StrictMode);
        // The pattern takes any port of up to five digits, so "host:70000" gets this far and is
        // turned down here, as ports end at 65535.
        if (!url.isValid())
            return std::nullopt;
        return url;
    }
    return std::nullopt;
}

} // namespace RegistryPages
