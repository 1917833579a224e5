#include "mainwindow/pages/PeopleMapTab.h"

#include "app/MapPage.h"
#include "base/Guard.h"
#include "base/InstallSettings.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "mainwindow/pages/PeoplePage.h"
#include "text/strings/PersonPageStrings.h"

#include <QLabel>
#include <QScopeGuard>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace FormAnchors;

namespace {

// A page that a link of the map asks to open in a new window: the link goes
// to the browser, and the page goes away.
class LinkToBrowser final : public QWebEnginePage {
public:
    LinkToBrowser(QWebEngineProfile* profile, Services& services, QObject* parent)
        : QWebEnginePage(profile, parent), mServices(services) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        Guard::run([&] {
            // The page goes away whether the browser opens or not.
            const auto gone = qScopeGuard([this] { deleteLater(); });
            mServices.openUrl(url);
        });
        return false;
    }

private:
    Services& mServices;
};

// The map page: its alerts ("Geocode was not successful ...") in the
// program's message box, its links in the browser rather than in the tab.
class MapWebPage final : public QWebEnginePage {
public:
    MapWebPage(QWebEngineProfile* profile, Services& services, QObject* parent)
        : QWebEnginePage(profile, parent), mServices(services) {}

protected:
    void javaScriptAlert(const QUrl&, const QString& message) override {
        Guard::run([&] { mServices.message(message); });
    }
    // The page's console (a library that did not load, say) is nobody's
    // business: nothing is reported.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A clicked link stays out of the tab, opened in the browser or not.
        return Guard::answer(false, [&] {
            if (type != NavigationTypeLinkClicked || !isMainFrame)
                return true;
            mServices.openUrl(url);
            return false;
        });
    }
    QWebEnginePage* createWindow(WebWindowType) override {
        return Guard::answer<QWebEnginePage*>(
            nullptr, [&] { return new LinkToBrowser(profile(), mServices, this); });
    }

private:
    Services& mServices;
};

} // namespace

PeopleMapTab::PeopleMapTab(Services& services, PeoplePage& page, FormLayout& form, QWidget* tab)
    : QObject(&page), mServices(services), mForm(form), mTab(tab) {
    lbl_MapNote = new QLabel(Strings::kPeople_MapNoKey(), tab);
    lbl_MapNote->setObjectName(QStringLiteral("lbl_MapNote"));
    lbl_MapNote->setAlignment(Qt::AlignCenter);
    lbl_MapNote->setWordWrap(true);
    lbl_MapNote->setMargin(40);
    lbl_MapNote->hide();
    form.place(lbl_MapNote, 210, 86, 813, 630, L | T | R | B);
}

PeopleMapTab::~PeopleMapTab() {
    // The view and its page go before their profile.
    delete MapsViewer.data();
}

void PeopleMapTab::makeViewer() {
    // No storage name: a profile that keeps no cookies, cache or history on
    // disk.
    mProfile = new QWebEngineProfile(this);
    MapsViewer = new QWebEngineView(mTab);
    MapsViewer->setObjectName(QStringLiteral("MapsViewer"));
    MapsViewer->setPage(new MapWebPage(mProfile, mServices, MapsViewer));
    mForm.place(MapsViewer, 210, 86, 813, 630, L | T | R | B, 0);
    mForm.apply();
}

void PeopleMapTab::UpdateMap(const QString& address) {
    std::optional<MapPage::Service> service;
    try {
        service = MapPage::configured();
    } catch (const InstallSettings::SettingsError&) {
        // Read once at the start already; an unusable file gives no map.
    }
    if (!service) {
        if (MapsViewer)
            MapsViewer->hide();
        lbl_MapNote->show();
        return;
    }
    lbl_MapNote->hide();
    if (!MapsViewer)
        makeViewer();
    MapsViewer->show();
    MapsViewer->setHtml(MapPage::html(address, *service), MapPage::origin(*service));
}

void PeopleMapTab::clear() {
    if (MapsViewer)
        MapsViewer->setHtml(QString());
}
