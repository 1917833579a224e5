/*
 * Builds the dialog that offers a newer release, and runs the check that may open it. The
 * constructor fills the texts from the offer and wires three buttons; the window closes with
 * accept() once the page was opened or the skip was stored, and with reject() on the third button.
 * A failed opening or save leaves it open. Kaju_Updater() makes a checker, connects its signals
 * and only then starts it; an offer gets a window that deletes itself when closed.
 */
#include "app/widgets/UpdateWindow.h"

#include "app/widgets/App.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "text/strings/GeneralStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

UpdateWindow::UpdateWindow(Services& services, const UpdateOffer& offer,
                           const UpdatePreferences& preferences, const UpdateVersion& current,
                           QWidget* parent)
    : QDialog(parent), mServices(services), mOffer(offer), mPreferences(preferences) {
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(Strings::kUpdate_Title());

    stAvailable = named(new QLabel(Strings::kUpdate_Available(), this), "stAvailable");
    QFont bold = stAvailable->font();
    bold.setBold(true);
    stAvailable->setFont(bold);

    // Two releases with the same number differ in their build.
    QString newText = offer.version.text();
    QString currentText = current.text();
    // With equal texts the user would read the same number twice, so both get their build: "3.2"
    // and "3.2" with builds 41 and 40 become "3.2 (41)" and "3.2 (40)".
    if (newText == currentText) {
        newText += QStringLiteral(" (%1)").arg(offer.version.build);
        currentText += QStringLiteral(" (%1)").arg(current.build);
    }
    stVersions = named(new QLabel(Strings::kUpdate_Versions()
                                      .replace(QLatin1String("$newversion$"), newText)
                                      .replace(QLatin1String("$version$"), currentText),
                                  this),
                       "stVersions");
    stVersions->setWordWrap(true);

    // The notes come from the network: shown as plain text, never as HTML.
    stNotes = named(new QLabel(Strings::kUpdate_Notes(), this), "stNotes");
    txtNotes = named(new QPlainTextEdit(this), "txtNotes");
    txtNotes->setReadOnly(true);
    txtNotes->setPlainText(offer.notes);
    // Without notes the heading and the box are hidden together. The layout gives hidden widgets
    // no room, which is why the window then also starts lower, at 160 instead of 380.
    stNotes->setVisible(!offer.notes.isEmpty());
    txtNotes->setVisible(!offer.notes.isEmpty());

    btnDownload = named(new QPushButton(Strings::kUpdate_Download(), this), "btnDownload");
    btnSkip = named(new QPushButton(Strings::kUpdate_Skip(), this), "btnSkip");
    btnLater = named(new QPushButton(Strings::kUpdate_Later(), this), "btnLater");
    btnDownload->setDefault(true);
    Guard::connect(btnDownload, &QPushButton::clicked, this, &UpdateWindow::download);
    Guard::connect(btnSkip, &QPushButton::clicked, this, &UpdateWindow::skip);
    // Esc and the window's close box take the same way out through reject(); nothing is written to
    // the preferences here.
    connect(btnLater, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSkip);
    buttons->addStretch(1);
    buttons->addWidget(btnLater);
    buttons->addWidget(btnDownload);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stAvailable);
    layout->addWidget(stVersions);
    layout->addSpacing(6);
    layout->addWidget(stNotes);
    layout->addWidget(txtNotes, 1);
    layout->addLayout(buttons);
    resize(520, offer.notes.isEmpty() ? 160 : 380);
}

void UpdateWindow::download() {
    // The opener refuses (and beeps at) anything but a web, mail or phone link;
    // the window then stays for another choice.
    if (mServices.openUrl(mOffer.download))
        accept();
}

void UpdateWindow::skip() {
    if (mPreferences.skip(mOffer.version)) {
        accept();
        return;
    }
    mServices.message(Strings::kError_PrefsWrite());
}

// ---------------------------------------------------------------- App

void App::Kaju_Updater() {
    const QString folder = mPrefFolder.isEmpty() ? dataFolder() : mPrefFolder;
    UpdateChecker* checker = UpdateChecker::fromSettings(folder, this);
    if (!checker)
        return;
    const UpdatePreferences preferences(folder, UpdateChecker::kPreferencesFileName);
    // The lambda holds its own copy of `preferences`, since this method's local one is gone when a
    // later signal arrives.
    Guard::connect(checker, &UpdateChecker::updateAvailable, this,
                   [this, preferences](const UpdateOffer& offer) {
                       auto* window = new UpdateWindow(services(), offer, preferences);
                       window->setAttribute(Qt::WA_DeleteOnClose);
                       window->show();
                       window->raise();
                   });
    // deleteLater() waits for the event loop, so the checker is not destroyed while it is still
    // emitting its own signal.
    connect(checker, &UpdateChecker::finished, checker, &QObject::deleteLater);
    checker->ExecuteAsync();
}
