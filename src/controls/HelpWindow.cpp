/*
 * Keeps a single help window and steers its browser through the manual. A request for an anchor
 * makes or reuses the window, builds the page address from the interface language and loads it
 * before the window is shown. Clicked links come back through follow, which either moves the
 * browser or hands the link to the services.
 */
#include "controls/HelpWindow.h"

#include "base/Guard.h"
#include "text/strings/GeneralStrings.h"

#include "base/Services.h"
#include "text/Catalogue.h"

#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Turns null when the window is deleted, which closing it does (WA_DeleteOnClose), so the next
// request makes a new one.
QPointer<HelpWindow> theWindow;
} // namespace

HelpWindow::HelpWindow(Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window), mServices(services), mBrowser(new QTextBrowser) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::kHelp_Title());
    resize(720, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBrowser);
    mBrowser->setObjectName(QStringLiteral("browser"));
    // Keeps the browser from following links itself; anchorClicked is still emitted, and follow
    // decides.
    mBrowser->setOpenLinks(false);
    mBrowser->setFrameShape(QFrame::NoFrame);
    mBrowser->document()->setDocumentMargin(16);
    Guard::connect(mBrowser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
}

HelpWindow::~HelpWindow() = default;

HelpWindow* HelpWindow::showAnchor(Services& services, const QString& anchor) {
    if (!theWindow)
        theWindow = new HelpWindow(services);
    theWindow->openAnchor(anchor);
    theWindow->show();
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow;
}

QUrl HelpWindow::pageFor(const QString& language) {
    return QUrl(language == QLatin1String("de") ? QStringLiteral("qrc:/help/index_de.html")
                                                : QStringLiteral("qrc:/help/index.html"));
}

void HelpWindow::openAnchor(const QString& anchor) {
    QUrl page = pageFor(Catalogue::interfaceLanguage());
    page.setFragment(anchor.isEmpty() ? QStringLiteral("Page0") : anchor);
    mBrowser->setSource(page);
}

void HelpWindow::follow(const QUrl& link) {
    // With the English page open, "#Page3" resolves to qrc:/help/index.html#Page3 and so stays in
    // the browser.
    const QUrl target = mBrowser->source().resolved(link);
    if (target.scheme() == QLatin1String("qrc")) {
        mBrowser->setSource(target);
        return;
    }
    // Web and mail links go to the system; anything else is refused there.
    mServices.openUrl(link);
}
