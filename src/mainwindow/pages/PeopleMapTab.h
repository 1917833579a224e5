#pragma once

// The "Map" tab of the person record: the shown person's address on a road
// map of the map service (the page: app/MapPage.h). The HTML view MapsViewer
// is made when the first map is shown, so that the web engine never starts
// for a user who does not look at a map. It loads the page from text with
// the service's origin as its base, in a profile that keeps nothing on
// disk; the page's alerts go to the program's message box, and a link in
// the map opens in the browser.
//
// Without a map service key the tab shows a short note and sends nothing.
// When the service cannot be reached the tab stays empty, without a
// message.

#include <QObject>
#include <QPointer>
#include <QString>

class FormLayout;
class PeoplePage;
class QLabel;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;
class Services;

class PeopleMapTab final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PeopleMapTab)

public:
    PeopleMapTab(Services& services, PeoplePage& page, FormLayout& form, QWidget* tab);
    ~PeopleMapTab() override;

    // The map view; null until the first map is shown.
    QPointer<QWebEngineView> MapsViewer;
    // The note shown instead while the installation has no map service.
    QLabel* lbl_MapNote = nullptr;

    // Shows the map of `address` (or the note).
    void UpdateMap(const QString& address);
    // Empties the view (a new person has no map yet).
    void clear();

private:
    void makeViewer();

    Services& mServices;
    FormLayout& mForm;
    QWidget* mTab;
    QWebEngineProfile* mProfile = nullptr;
};
