/*
 * Provides the frame for dialogs that edit a record: a menu bar on top, a content widget with its
 * own form layout, Save and Cancel, and error marks. Save starts disabled and is turned on by
 * enableSave(), directly or through typed dates. Cancel goes through reject(), which mayClose()
 * can stop, while done() does the closing work for accepted and rejected dialogs alike. An entry
 * in the host's window menu is tracked by mInWindowsMenu, so leaving twice does no harm.
 */
#include "dialogs/RecordDialog.h"

#include "base/Guard.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "controls/TextArea.h"
#include "db/Database.h"
#include "db/DatabaseProvider.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogParts.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

RecordDialog::RecordDialog(Hosted<DatabaseProvider> on, Services& services, const char* name,
                           const QString& title, QSize designed, int maxWidth, FrameButtons buttons,
                           QWidget* parent)
    : QDialog(parent), mDatabase(on.source), mServices(services), mHost(on.host),
      mDesigned(designed) {
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (buttons == FrameButtons::CloseMinimizeZoom)
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mHost.menuBar().createMenuBar(this));
    // The form lies in a widget of its own below the menu bar, so its coordinates start at 0
    // however tall the bar is.
    mContent = new QWidget(this);
    mContent->setObjectName(QLatin1String(name) + QStringLiteral("Content"));
    layout->addWidget(mContent);
    mForm = new FormLayout(mContent, designed.width(), designed.height());

    // Measured only now, because the bar must already be in the layout. A design of 600 by 400
    // with a bar of 24 gives a window of 600 by 424.
    const int bar = menuBarHeight();
    setMinimumSize(designed.width(), designed.height() + bar);
    setMaximumSize(maxWidth, 32000);
    resize(designed.width(), designed.height() + bar);

    pb_Cancel =
        DialogParts::button(mContent, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    pb_Save = DialogParts::button(mContent, "pb_Save", Strings::kSave(), Strings::kSaveHelp());
    pb_Save->setDefault(true);
    pb_Save->setEnabled(false);
    Guard::connect(pb_Save, &QPushButton::clicked, this, [this] { pb_Save_Action(); });
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, [this] { pb_Cancel_Action(); });

    ErrorProvider1 = new ErrorProvider(this);
    ErrorProvider1->setObjectName(QStringLiteral("ErrorProvider1"));
    ErrorProvider1->SetDisableBlink(false);
    Guard::connect(
        ErrorProvider1, &ErrorProvider::MouseDown, this,
        [this](QWidget* source, int x, int y) { ErrorProvider1_MouseDown(source, x, y); });
}

RecordDialog::~RecordDialog() {
    // Covers a dialog destroyed without passing through done(); after done() this does nothing.
    leaveWindowsMenu();
}

int RecordDialog::menuBarHeight() const {
    const QWidget* bar = layout() ? layout()->menuBar() : nullptr;
    if (!bar)
        return 0;
    // A bar may wrap, so its height depends on the width: with a design of 500 and a bar minimum
    // of 620 it is measured at 620. A negative answer means the height doesn't depend on width,
    // and the size hint is used.
    const int height = bar->heightForWidth(qMax(mDesigned.width(), bar->minimumWidth()));
    return height >= 0 ? height : bar->sizeHint().height();
}

TextArea* RecordDialog::textArea(const char* name, const QString& help) {
    // The area is created inside mContent but not placed; the caller still has to do that.
    return RecordPageParts::textArea(mContent, name, help, mServices, mHost.spellChecker());
}

void RecordDialog::keepTextsWhole() {
    RecordPageParts::keepTextsWhole(*mForm, mContent);
}

// ---------------------------------------------------------------- Save and close

void RecordDialog::saveDisabledLast() {
    // Undoes any enableSave() before it, so it has to follow the last step of filling that might
    // turn Save on.
    pb_Save->setEnabled(false);
}

void RecordDialog::enableSave() {
    pb_Save->setEnabled(true);
}

void RecordDialog::typingEnablesSave(std::initializer_list<DateControl*> fields) {
    for (DateControl* field : fields)
        Guard::connect(field, &DateControl::Typed, this, [this] { enableSave(); });
}

bool RecordDialog::write(bool insert, const QString& table,
                         const std::function<void()>& statement) {
    // Only a DatabaseError is reported here and turned into false; other exceptions pass on to the
    // caller, who must check the result before closing.
    try {
        statement();
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            WriteErrors::line(insert ? WriteErrors::Inserting : WriteErrors::Updating, table, {}),
            error);
        return false;
    }
    return true;
}

void RecordDialog::pb_Cancel_Action() {
    reject();
}

void RecordDialog::reject() {
    Guard::run([&] {
        // A refusal leaves the dialog open with its entries. Escape and the close box arrive here
        // too, as QDialog sends both to reject().
        if (!mayClose())
            return;
        QDialog::reject();
    });
}

void RecordDialog::done(int result) {
    Guard::run([&] {
        // Runs while the dialog is still open and Save's state is intact. QDialog's accept() and
        // reject() both end in done(), so neither way of closing skips it.
        DialogParts::closingWithEntries(*this, result, pb_Save, mServices);
        QDialog::done(result);
        leaveWindowsMenu();
    });
}

bool RecordDialog::ErrorProvider1_MouseDown(QWidget* source, int, int) {
    mServices.message(ErrorProvider1->GetMessage(source));
    return false;
}

// ---------------------------------------------------------------- Windows menu

void RecordDialog::enterWindowsMenu() {
    if (mInWindowsMenu)
        return;
    mHost.WindowOpen(this);
    // Set after the call, so a failed WindowOpen() leaves the dialog unregistered.
    mInWindowsMenu = true;
}

void RecordDialog::leaveWindowsMenu() {
    if (!mInWindowsMenu)
        return;
    // Cleared first, so a call coming back here from WindowClose() returns at once.
    mInWindowsMenu = false;
    mHost.WindowClose(this);
}

bool RecordDialog::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool RecordDialog::_WindowZoom_Action() {
    return DialogParts::zoom(*this);
}

bool RecordDialog::_WindowSize_Action() {
    // A maximised, minimised or full-screen window has to be restored first for the new size to
    // take hold.
    if (isMaximized() || isMinimized() || isFullScreen())
        showNormal();
    resize(mDesigned.width(), mDesigned.height() + menuBarHeight());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The frame's middle on the middle of the free part of the screen.
        QRect frame = frameGeometry();
        // move() places the frame, not the content, so the frame is what gets centred: 640 by 520
        // on a free area of 1920 by 1040 at the origin lands at 640, 260.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    return true;
}
