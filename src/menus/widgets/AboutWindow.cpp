#include "menus/widgets/AboutWindow.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowHost.h"
#include "base/Guard.h"
#include "base/InstallSettings.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "dialogs/DialogParts.h"
#include "menus/AboutInfo.h"
#include "text/strings/GeneralStrings.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QUrl>

#include <functional>

using namespace FormAnchors;

namespace {

QPointer<AboutWindow> gShared;

// The design's fonts are given for a 13-point system font.
QFont systemFont(qreal points, bool bold = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * points / 13.0);
    font.setBold(bold);
    return font;
}

QFont smallSystemFont() {
    return systemFont(11);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The information text: tells its window when the left mouse button goes
// down in it, and when it comes up again after the text has taken the click
// or drag.
class InfoArea final : public QTextEdit {
public:
    std::function<void()> pressed;
    std::function<void()> released;

    explicit InfoArea(QWidget* parent) : QTextEdit(parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        Guard::run([&] {
            if (event->button() == Qt::LeftButton && pressed)
                pressed();
            QTextEdit::mousePressEvent(event);
        });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Guard::run([&] {
            QTextEdit::mouseReleaseEvent(event);
            if (event->button() == Qt::LeftButton && released)
                released();
        });
    }
};

// Keeps a line of text on its one designed line: a text too wide is set a
// little narrower (down to three quarters of its size) and, when still too
// wide, shortened with "…"; the whole text stays in the tooltip.
void fitOnOneLine(QLabel* label, const QString& text, int width) {
    label->setWordWrap(false);
    QFont font = label->font();
    const qreal designed = font.pointSizeF();
    while (QFontMetrics(font).horizontalAdvance(text) > width && designed > 0 &&
           font.pointSizeF() - 0.5 >= designed * 0.75)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

} // namespace

AboutWindow* AboutWindow::shared(Services& services, WindowHost& host) {
    if (!gShared)
        gShared = new AboutWindow(services, host);
    return gShared;
}

AboutWindow* AboutWindow::existing() {
    return gShared.data();
}

AboutWindow::AboutWindow(Services& services, WindowHost& host)
    : QDialog(nullptr), mServices(services), mHost(host) {
    gShared = this;
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

AboutWindow::~AboutWindow() {
    // A window deleted without closing (the end of the run) leaves the menu too.
    Event_Close();
}

void AboutWindow::Layout() {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(Strings::kAbout());
    // A close button only: no minimise, zoom or full-screen button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(kWidth, kHeight);
    setSizeGripEnabled(false);
}

void AboutWindow::CreateControls() {
    mForm = new FormLayout(this, kWidth, kHeight);

    lbl_About = makeLabel(this, "lbl_About", Strings::kSoftware_Version(), systemFont(12, true));
    mForm->place(lbl_About, 0, 114, 240, 22, L | T, 0, NoTabStop);

    lbl_Intro = makeLabel(this, "lbl_Intro", Strings::kAbout_Intro(), systemFont(11));
    mForm->place(lbl_Intro, 0, 156, 240, 16, L | T, 1, NoTabStop);

    cv_Icon = new Canvas(this);
    cv_Icon->setObjectName(QStringLiteral("cv_Icon"));
    mForm->place(cv_Icon, 84, 32, 72, 72, L | T, 2, NoTabStop);

    auto* info = new InfoArea(this);
    info->pressed = [this] { mMouseDown = true; };
    info->released = [this] {
        if (!mMouseDown)
            return;
        mMouseDown = false;
        openLinkAtSelection();
    };
    ta_Info = info;
    ta_Info->setObjectName(QStringLiteral("ta_Info"));
    ta_Info->setPlainText(AboutInfo::infoText(
        Strings::kAbout_Text(),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kSupportEmail)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kHomepage))));
    ta_Info->setFont(smallSystemFont());
    ta_Info->setReadOnly(true);
    ta_Info->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ta_Info->setFrameShape(QFrame::NoFrame);
    ta_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta_Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta_Info->setFocusPolicy(Qt::ClickFocus);
    ta_Info->setTabChangesFocus(true);
    ta_Info->setUndoRedoEnabled(false);
    // Black on white, whatever the desktop's colours.
    QPalette colours = ta_Info->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    ta_Info->setPalette(colours);
    mForm->place(ta_Info, 252, 0, 388, 332, L | T | R | B, 3, NoTabStop);

    lbl_Copyright =
        makeLabel(this, "lbl_Copyright", QStringLiteral("Copyright"), smallSystemFont());
    mForm->place(lbl_Copyright, 20, 296, 200, 30, L | B, 4, NoTabStop);

    lbl_Version = makeLabel(this, "lbl_Version", QStringLiteral("Version"), systemFont(11));
    mForm->place(lbl_Version, 0, 138, 240, 16, L | T, 5, NoTabStop);

    lbl_SystemVersion =
        makeLabel(this, "lbl_SystemVersion", QStringLiteral("System"), systemFont(11, true));
    mForm->place(lbl_SystemVersion, 0, 196, 240, 16, L | T, 6, NoTabStop);

    lbl_Processor =
        makeLabel(this, "lbl_Processor", QStringLiteral("Processor"), systemFont(11, true));
    mForm->place(lbl_Processor, 0, 216, 240, 16, L | T, 7, NoTabStop);

    Guard::connect(cv_Icon, &Canvas::Paint, this, &AboutWindow::cv_Icon_Paint);
    ta_Info_Open();
    Guard::connect(ta_Info, &QTextEdit::selectionChanged, this, &AboutWindow::ta_Info_SelChange);
    Guard::connect(ta_Info, &QTextEdit::cursorPositionChanged, this,
                   &AboutWindow::ta_Info_SelChange);
}

// ---------------------------------------------------------------- the icon

void AboutWindow::drawIcon(QPainter& g, const QPixmap& icon, const QSize& size) {
    // Without the picture the canvas stays empty; a repaint is no error.
    if (icon.isNull())
        return;
    g.drawPixmap(QRect(QPoint(0, 0), size), icon, QRect(QPoint(0, 0), icon.size()));
}

void AboutWindow::cv_Icon_Paint(QPainter& g) {
    drawIcon(g, Pictures::IconImage(), cv_Icon->size());
}

// ---------------------------------------------------------------- links

void AboutWindow::ta_Info_Open() {
    QTextCursor all(ta_Info->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(centred);
}

void AboutWindow::ta_Info_SelChange() {
    if (mMouseDown)
        return; // the release decides
    const AboutInfo::Link link =
        AboutInfo::linkAt(ta_Info->toPlainText(), ta_Info->textCursor().selectionStart());
    if (!link.isLink() || link.start == mLastOpened)
        return;
    mLastOpened = link.start;
    mServices.openUrl(QUrl(link.url));
}

void AboutWindow::openLinkAtSelection() {
    const AboutInfo::Link link =
        AboutInfo::linkAt(ta_Info->toPlainText(), ta_Info->textCursor().selectionStart());
    if (!link.isLink())
        return;
    mLastOpened = link.start;
    mServices.openUrl(QUrl(link.url));
}

// ---------------------------------------------------------------- opening and closing

void AboutWindow::Event_Open() {
    // The hidden, see-through title bar of other systems has no counterpart
    // here: the title stays, and names the Windows-menu entry.
    mHost.WindowCenter(this);
    mHost.WindowTransparent(this);
    mHost.WindowOpen(this);

    lbl_Version->setText(AboutInfo::versionLine(AppCore::kVersionText, AppCore::kNonReleaseVersion,
                                                Strings::kFrom1(), AboutInfo::buildDate()));
    lbl_Copyright->setText(
        InstallSettings::value(QString::fromLatin1(InstallSettings::kCopyright)));
    fitOnOneLine(lbl_SystemVersion, AboutInfo::systemVersion(), 240);
    lbl_Processor->setText(AboutInfo::processorText());
}

void AboutWindow::Event_Close() {
    if (mClosed)
        return;
    mClosed = true;
    mHost.WindowClose(this);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    Guard::run([&] {
        Event_Close();
        // Closing is never refused (QDialog's own would reject instead of close).
        event->accept();
    });
}

void AboutWindow::reject() {
    Guard::run([&] {
        // Escape closes the window the same way as its close button.
        close();
    });
}

// ---------------------------------------------------------------- window commands

bool AboutWindow::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool AboutWindow::_WindowZoom_Action() {
    // A fixed-size window cannot grow: zooming brings it back to its place.
    return DialogParts::zoom(*this);
}
