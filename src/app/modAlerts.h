#pragma once

// The two alert dialogs of the program: a question with up to three buttons and
// a note with one "OK". Both go through the services their caller hands in, so
// tests answer them without a person, and both return only when a button has
// been pressed.
//
// There is no parent-window argument: on this desktop a message box is never a
// sheet attached to a window; it is application-modal, centred over the window
// that is active when it opens (see DesktopServices).

#include <QString>

class Services;

namespace modAlerts {

// Chooses the dialog's icon. The values are stable integers.
enum class AlertTypes : int { Stop = 0, Note = 1, Caution = 2, Plain = 3, Question = 4 };

// Asks `message` with `explanation` beneath it. The action button is always
// shown (even with an empty caption), is the default and answers Return; the
// cancel and alternate buttons are shown only when their captions are not
// empty, the cancel button answering Escape. Answers 1 for the action button,
// 2 for cancel, 3 for the alternate button and 0 for anything else. `Plain`
// shows no icon.
int Alert(Services& services, AlertTypes type, const QString& message, const QString& explanation,
          const QString& action, const QString& cancel = {}, const QString& alternate = {});

// Shows `message` and `explanation` with the note icon and a single "OK" button.
void MessageBox(Services& services, const QString& message, const QString& explanation);

} // namespace modAlerts
