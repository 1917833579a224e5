#pragma once

// The window that offers a newer version: what is new, and the choice to go to
// the download page, to skip this version or to be reminded at the next start.
// It installs nothing; the download page opens in the user's browser.

#include "app/UpdateChecker.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class Services;

class UpdateWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(UpdateWindow)

public:
    // `preferences` is where "Skip This Version" remembers the version;
    // `services` opens the download page and tells a failed save.
    UpdateWindow(Services& services, const UpdateOffer& offer, const UpdatePreferences& preferences,
                 const UpdateVersion& current = UpdateVersion::current(),
                 QWidget* parent = nullptr);

    const UpdateOffer& offer() const { return mOffer; }

private:
    void download();
    void skip();

    Services& mServices;
    UpdateOffer mOffer;
    UpdatePreferences mPreferences;

    QLabel* stAvailable = nullptr;
    QLabel* stVersions = nullptr;
    QLabel* stNotes = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* btnDownload = nullptr;
    QPushButton* btnSkip = nullptr;
    QPushButton* btnLater = nullptr;
};
