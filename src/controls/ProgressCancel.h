#pragma once

// The Cancel button of a progress window whose work the worker relies on (a
// backup, a restore, an import, an export): only a click or Escape presses
// it. It is no default button and never takes the keyboard focus, so that a
// Return, Enter or Space typed on (or meant for the window underneath) when
// the progress window appears does not end the work unasked.

class QProgressDialog;
class QString;

namespace ProgressCancel {

// Gives `dialog` such a Cancel button, captioned `caption`.
void install(QProgressDialog& dialog, const QString& caption);

} // namespace ProgressCancel
