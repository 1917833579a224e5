/*
 * Shows the bug-report dialog and turns the user's choice into a mail draft, a text file or
 * nothing. askToSend() shows the window through present() and waits in a local event loop. A
 * button settles the flags bokayToSend and bSaveToFile and closes the dialog, whose finished
 * signal runs finishReport(); that builds the report from the texts present() stored, acts on the
 * flags and emits reportFinished(), which ends the wait. The product and company names must be set
 * before present(), which writes them into the message; the address and the time are read only at
 * the end.
 */
#include "app/widgets/QRV_winBugReporter.h"

#include "app/BugReport.h"
#include "app/modAlerts.h"
#include "app/widgets/Pictures.h"
#include "base/Guard.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

namespace {

// The content area and the places of the controls, in logical pixels; the
// description grows with the window, the buttons keep their distance to the
// bottom and to their side.
constexpr int kWidth = 480;
constexpr int kHeight = 288;
constexpr int kMargin = 20;
constexpr int kButtonTop = 248;
constexpr int kButtonHeight = 20;
constexpr int kCautionSize = 32;

// A static inside the function is built at its first use, so the hook can be set from other static
// code whatever the order of initialisation.
QRV_winBugReporter::ShownHook& shownHook() {
    static QRV_winBugReporter::ShownHook hook;
    return hook;
}

// The program's icon with the caution sign over its top-left corner.
class IconCanvas final : public QWidget {
public:
    explicit IconCanvas(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        Guard::run([&] {
            QPainter painter(this);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            QPixmap icon = Pictures::IconImage();
            if (icon.isNull()) // a build without the program's pictures
                icon = QApplication::windowIcon().pixmap(size(), devicePixelRatioF());
            // With neither a program picture nor a window icon, the caution sign is painted alone.
            if (!icon.isNull())
                painter.drawPixmap(rect(), icon);
            style()
                ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                .paint(&painter, QRect(0, 0, kCautionSize, kCautionSize));
        });
    }
};

// The system font scaled as the dialog's sizes are: 12 and 11 of the 13 points
// of a standard system font.
QFont scaledFont(qreal thirteenths) {
    // A font sized in pixels reports a point size of -1 and is returned unscaled. Otherwise
    // scaledFont(11) makes 11 points of 13, and about 8.5 of 10.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * thirteenths / 13.0);
    return font;
}

} // namespace

QRV_winBugReporter::QRV_winBugReporter(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      mServices(services) {
    setObjectName(QStringLiteral("QRV_winBugReporter"));
    setWindowTitle(Strings::kBug_Title());
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent() finds
    // the controls that are created further down.
    resize(kWidth, kHeight);
    // Background and text colour are set as a pair; with a dark system theme, changing the
    // background alone would leave light text on white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    iconCanvas = new IconCanvas(this);
    iconCanvas->setObjectName(QStringLiteral("iconCanvas"));
    iconCanvas->setGeometry(20, 20, 64, 64);

    stMessage = new QLabel(Strings::kBug_Message(), this);
    stMessage->setObjectName(QStringLiteral("stMessage"));
    // Product and company names are put into this text later; as plain text, characters such as
    // "<" in them are not read as markup.
    stMessage->setTextFormat(Qt::PlainText);
    stMessage->setWordWrap(true);
    stMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stMessage->setGeometry(96, 20, 364, 71);

    stNote = new QLabel(Strings::kBug_Note(), this);
    stNote->setObjectName(QStringLiteral("stNote"));
    stNote->setTextFormat(Qt::PlainText);
    stNote->setWordWrap(true);
    stNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stNote->setFont(scaledFont(11));
    stNote->setGeometry(20, 90, 303, 32);

    userDescription = new QPlainTextEdit(this);
    userDescription->setObjectName(QStringLiteral("userDescription"));
    userDescription->setFont(scaledFont(12));
    // Tab moves on to the buttons instead of typing a tab character into the description.
    userDescription->setTabChangesFocus(true);
    userDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    userDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    userDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text area keeps the standard light look on the white window.
    userDescription->setPalette(QApplication::palette(userDescription));

    btnCancel = new QPushButton(Strings::kCancel(), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnEmail = new QPushButton(Strings::kBug_eMail(), this);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnSave = new QPushButton(Strings::kBug_SaveText(), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Buttons in a QDialog are auto-default unless told otherwise, and the focused one would then
    // take over as the default button. Switching that off keeps btnEmail the default wherever the
    // focus is.
    for (QPushButton* button : {btnCancel, btnEmail, btnSave}) {
        button->setFont(scaledFont(12));
        button->setAutoDefault(false);
    }
    btnEmail->setDefault(true);

    setTabOrder(userDescription, btnCancel);
    setTabOrder(btnCancel, btnEmail);
    setTabOrder(btnEmail, btnSave);

    Guard::connect(btnCancel, &QPushButton::clicked, this, &QRV_winBugReporter::btnCancel_Action);
    Guard::connect(btnEmail, &QPushButton::clicked, this, &QRV_winBugReporter::btnEmail_Action);
    Guard::connect(btnSave, &QPushButton::clicked, this, &QRV_winBugReporter::btnSave_Action);
    // Every way out (the three buttons, Escape, the window's close button)
    // ends in done(), which finishes the report.
    Guard::connect(this, &QDialog::finished, this, &QRV_winBugReporter::finishReport);
}

QRV_winBugReporter::~QRV_winBugReporter() = default;

void QRV_winBugReporter::setShownHook(ShownHook hook) {
    shownHook() = std::move(hook);
}

void QRV_winBugReporter::resizeEvent(QResizeEvent* event) {
    Guard::run([&] {
        QDialog::resizeEvent(event);
        const int w = width();
        const int h = height();
        // The 288 - 248 = 40 pixels from the buttons' top to the bottom edge stay constant: in a
        // window 400 high they start at 360, are 20 high and leave 20 free below.
        const int buttonTop = h - (kHeight - kButtonTop);
        // The description starts at 122 and ends 288 - 236 = 52 pixels above the bottom edge: at
        // the initial height it is 114 high and stops 12 pixels above the buttons. At the minimum
        // height of 64 the sum is negative (-110), so it is cut to 0.
        userDescription->setGeometry(kMargin, 122, qMax(w - 2 * kMargin, 0),
                                     qMax(h - 122 - (kHeight - 236), 0));
        // A caption longer than its button (German) widens the button away from
        // its anchored side rather than being cut off.
        auto widthFor = [](QPushButton* button, int width) {
            return qMax(width, button->sizeHint().width());
        };
        const int emailWidth = widthFor(btnEmail, 140);
        const int cancelWidth = widthFor(btnCancel, 88);
        // Placed from the right: at a width of 480 and with captions that fit, the mail button
        // starts at 320 and Cancel at 320 - 12 - 88 = 220. A wider mail button therefore pushes
        // Cancel to the left, while the save button grows to the right from its fixed left edge.
        const int emailLeft = w - kMargin - emailWidth;
        btnEmail->setGeometry(emailLeft, buttonTop, emailWidth, kButtonHeight);
        btnCancel->setGeometry(emailLeft - 12 - cancelWidth, buttonTop, cancelWidth, kButtonHeight);
        btnSave->setGeometry(kMargin, buttonTop, widthFor(btnSave, 112), kButtonHeight);
    });
}

QString QRV_winBugReporter::mailSubject() const {
    return BugReport::mailSubject(sProductName);
}

// The shorter overloads fill in empty texts and pass on until the four-argument one is reached,
// which does the showing and waiting.
void QRV_winBugReporter::askToSend(const QString& heading) {
    askToSend(heading, QString(), QString());
}

void QRV_winBugReporter::askToSend(const QString& heading, const QString& location,
                                   const QString& stack) {
    askToSend(heading, location, QString(), stack);
}

void QRV_winBugReporter::askToSend(const QString& heading, const QString& location,
                                   const QString& otherMessages, const QString& stack) {
    // The hook may delete the dialog, so this pointer is checked before a member is read again.
    QPointer<QRV_winBugReporter> self(this);
    present(heading, location, otherMessages, stack);
    // The hook is called through a copy, so it may replace or clear the stored one while it runs.
    if (const ShownHook hook = shownHook())
        hook(*this);
    // If the hook has already closed the dialog, reportFinished() has been emitted, and a loop
    // started now would miss it and wait on.
    if (!self || mFinished)
        return;
    QEventLoop wait;
    connect(this, &QRV_winBugReporter::reportFinished, &wait, &QEventLoop::quit);
    // The second way out: a dialog destroyed while it waits emits no reportFinished(). No member
    // is touched after the loop, so returning from here is still possible then.
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::DialogExec);
}

void QRV_winBugReporter::present(const QString& heading, const QString& location,
                                 const QString& otherMessages, const QString& stack) {
    // All state of an earlier showing is reset. With mFinished left true, finishReport() would
    // return at once and the wait would not end; with both flags false, Escape or the close button
    // drops the report.
    mHeading = heading;
    mLocation = location;
    mOtherMessages = otherMessages;
    mStack = stack;
    mFinished = false;
    bokayToSend = false;
    bSaveToFile = false;

    // Starts from the original text and not from the label's, where the placeholders are gone
    // after the first showing.
    stMessage->setText(Strings::kBug_Message()
                           .replace(QStringLiteral("$ProductName$"), sProductName)
                           .replace(QStringLiteral("$CompanyName$"), sCompanyName));

    // Centred on the screen of the window the user was working in.
    const QWidget* front = parentWidget() ? parentWidget() : QApplication::activeWindow();
    // Without such a window the primary screen is used. On a free area of 1920 x 1080 at the
    // origin, a dialog of 480 x 288 lands at (720, 396).
    if (QScreen* screen = front ? front->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    activateWindow();
    userDescription->setFocus();
}

// A description of nothing but spaces or line breaks counts as none and leads to the question.
bool QRV_winBugReporter::confirmDescription(const QString& goOnCaption) {
    if (!userDescription->toPlainText().trimmed().isEmpty())
        return true;
    // The default button goes back to the dialog; only it stops the command.
    return modAlerts::Alert(mServices, modAlerts::AlertTypes::Caution,
                            Strings::kBug_NoDescriptionTitle(), Strings::kBug_NoDescriptionText(),
                            Strings::kCancel(), goOnCaption) != Services::Action;
}

// The flags have to be settled before reject() or accept(), because closing emits finished and its
// handler acts on them.
void QRV_winBugReporter::btnCancel_Action() {
    bokayToSend = false;
    bSaveToFile = false;
    reject();
}

// When the user goes back to describe the error, the dialog stays open with its flags unchanged.
void QRV_winBugReporter::btnEmail_Action() {
    if (!confirmDescription(Strings::kBug_SendEmail()))
        return;
    bokayToSend = true;
    bSaveToFile = false;
    accept();
}

void QRV_winBugReporter::btnSave_Action() {
    if (!confirmDescription(Strings::kBug_SaveReport()))
        return;
    bokayToSend = false;
    bSaveToFile = true;
    accept();
}

QString QRV_winBugReporter::GetSystemInformation() {
    return BugReport::systemInformation();
}

void QRV_winBugReporter::finishReport() {
    if (mFinished)
        return;
    // Set before the work starts, so that a second finished signal during mailing or saving is
    // ignored. isReportFinished() is thus true from here on, while reportFinished() marks the end
    // of the work.
    mFinished = true;
    // Also when mailing or saving fails, the waiting askToSend() goes on.
    const auto done = qScopeGuard([this] { emit reportFinished(); });

    BugReport::Content content;
    content.heading = mHeading;
    content.occurred = dtOccured;
    content.location = mLocation;
    content.systemInformation = GetSystemInformation();
    content.userDescription = userDescription->toPlainText();
    content.stack = mStack;
    content.otherMessages = mOtherMessages;

    // The mail flag is looked at first and wins if both are set. With neither set the content is
    // simply dropped.
    if (bokayToSend) {
        // The user's mail program opens a new message; nothing is sent from here.
        mServices.openUrl(BugReport::mailLink(sEmailAddress, mailSubject(),
                                              BugReport::text(content, BugReport::Form::Mail)));
    } else if (bSaveToFile) {
        // The text for a file is given the support address too; for a mail the address goes into
        // the link.
        saveReport(BugReport::text(content, BugReport::Form::File, sEmailAddress));
    }
}

void QRV_winBugReporter::saveReport(const QString& report) {
    QString documents = SafeFiles::documentsFolder();
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The suggested name is made from the time of saving, not from dtOccured, the time of the
    // error.
    const QString suggested =
        QDir(documents).filePath(BugReport::suggestedFileName(mServices.now()));
    const QString path = mServices.saveFileName(Strings::kBug_SaveText(), suggested,
                                                QStringLiteral("Log File (*.txt)"));
    if (path.isEmpty())
        return; // cancelled: nothing is written

    // The report may name people and places: readable by the user only.
    const SafeFiles::WriteResult saved =
        SafeFiles::writeFile(path, report.toUtf8(), SafeFiles::Access::Private);
    // The write result tests as false on failure and carries the reason shown to the user.
    if (!saved)
        modAlerts::MessageBox(mServices, QStringLiteral("Error"),
                              QStringLiteral("Error saving Error report\n\n") + saved.reason);
}
