/*
 * Asks the user for one line of text and hands it back as a string. ShowPrompt runs the whole
 * course: it makes the window, lets prepare fill it, waits in exec and reads Result afterwards,
 * which only pb_OK_Action sets. Beside this, the window reports itself to its host when it is
 * shown and again when it ends, with mListed keeping the two reports in pairs.
 */
#include "dialogs/InputWindow.h"

#include "app/widgets/WindowHost.h"
#include "base/Guard.h"
#include "controls/FormLayout.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/UsersStrings.h"

using namespace FormAnchors;

namespace {
// The field's place as designed, used at creation and again by prepare when the caller gives no
// left or width.
constexpr int kFieldLeft = 20;
constexpr int kFieldTop = 52;
constexpr int kFieldWidth = 224;
constexpr int kFieldHeight = 22;
} // namespace

QString InputWindow::ShowPrompt(WindowHost& host, const QString& prompt, const QString& defaultText,
                                bool, qint64 left, qint64 width, const QString& alignment) {
    InputWindow window(host);
    window.prepare(prompt, defaultText, left, width, alignment);
    window.exec();
    return window.Result;
}

InputWindow::InputWindow(WindowHost& host, QWidget* parent) : QDialog(parent), mHost(host) {
    Layout();
    CreateControls();
}

InputWindow::~InputWindow() {
    // Covers a window destroyed without passing through done; after done this does nothing, as
    // mListed is already false.
    Event_Close();
}

void InputWindow::Layout() {
    setObjectName(QStringLiteral("InputWindow"));
    setWindowTitle(Strings::kInput());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    makeSheet(*this);
    // Designed narrower than its minimum: it opens at the minimum, fixed.
    setFixedSize(kMinimumWidth, kHeight);
}

void InputWindow::CreateControls() {
    // The positions below are meant for the designed width. The window is wider, so the layout
    // moves the right-anchored buttons and stretches the field; as designed, both the field and OK
    // end at 244.
    mForm = new FormLayout(this, kDesignedWidth, kHeight);
    FormLayout& form = *mForm;

    pb_OK = DialogParts::button(this, "pb_OK", Strings::kOkay());
    pb_OK->setDefault(true);
    pb_OK->setEnabled(false);
    form.place(pb_OK, 156, 88, 88, 20, B | R, 0);
    pb_Cancel = DialogParts::button(this, "pb_Cancel", Strings::kCancel());
    form.place(pb_Cancel, 56, 88, 88, 20, B | R, 1);
    lbl_Prompt = DialogParts::label(this, "lbl_Prompt", QStringLiteral("Prompt Text:"),
                                    Qt::AlignLeft | Qt::AlignVCenter);
    form.place(lbl_Prompt, 24, 20, 216, 20, L | T | R);
    tf_Input = DialogParts::textField(this, "tf_Input");
    form.place(tf_Input, kFieldLeft, kFieldTop, kFieldWidth, kFieldHeight, L | T | R, 3);

    Guard::connect(pb_OK, &QPushButton::clicked, this, &InputWindow::pb_OK_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &InputWindow::pb_Cancel_Action);
    Guard::connect(tf_Input, &QLineEdit::textChanged, this, &InputWindow::tf_Input_TextChange);
}

void InputWindow::prepare(const QString& prompt, const QString& defaultText, qint64 left,
                          qint64 width, const QString& alignment) {
    lbl_Prompt->setText(prompt);
    tf_Input->setText(defaultText);
    tf_Input_TextChange(); // also for an empty default, which raises no change
    // Zero or less means the designed value, each on its own: left 0 with width 300 puts the field
    // at 20, 300 wide.
    const int fieldLeft = left > 0 ? int(left) : kFieldLeft;
    const int fieldWidth = width > 0 ? int(width) : kFieldWidth;
    mForm->place(tf_Input, fieldLeft, kFieldTop, fieldWidth, kFieldHeight, L | T | R, 3);
    mForm->apply();
    // Case is ignored, and a word other than these three leaves the alignment as it is.
    if (alignment.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0)
        tf_Input->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    else if (alignment.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        tf_Input->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (alignment.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        tf_Input->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tf_Input->setFocus();
}

void InputWindow::pb_OK_Action() {
    // Stored before accept, which ends the exec that ShowPrompt waits in. The text is not trimmed.
    Result = tf_Input->text();
    accept();
}

void InputWindow::pb_Cancel_Action() {
    reject();
}

void InputWindow::tf_Input_TextChange() {
    // OK needs at least one character, so an empty answer cannot be confirmed; a single space
    // counts as text.
    pb_OK->setEnabled(!tf_Input->text().isEmpty());
}

void InputWindow::Event_Open() {
    // A window can receive several show events, for example when restored, but is reported once.
    if (mListed)
        return;
    mListed = true;
    mHost.WindowOpen(this);
}

void InputWindow::Event_Close() {
    if (!mListed)
        return;
    // Cleared before the call, so that a close arriving during it is not reported twice.
    mListed = false;
    mHost.WindowClose(this);
}

void InputWindow::showEvent(QShowEvent* event) {
    Guard::run([&] {
        QDialog::showEvent(event);
        Event_Open();
    });
}

// OK, Cancel, Escape and the close box all end here, through accept or reject, so the host hears
// of each of them.
void InputWindow::done(int result) {
    Guard::run([&] {
        Event_Close();
        QDialog::done(result);
    });
}
