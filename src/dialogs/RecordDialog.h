#pragma once

// What the record dialogs share (the diary, test and vaccination dialogs,
// and the medication and treatment dialogs): a dialog without a parent that
// its caller runs with exec() (the one shown without waiting, the due list's
// reminder dialog, stands in front of the main window, its parent), with the
// program's menu bar at the top and the record's controls in the content area
// below it, placed with FormLayout by the designed coordinates of that area.
//
// - Save (`pb_Save`, the default button) and Cancel (`pb_Cancel`) are made
//   here; the dialog places them. Its entry method fills the fields first
//   and disables Save last (saveDisabledLast), so that the change handlers
//   that filling raises leave it disabled; the first later change enables it
//   (enableSave) and nothing disables it again. A date being typed is a
//   change from its first key (typingEnablesSave).
// - A write the database refuses shows "Error inserting into <table>: " or
//   "Error updating <table>: " with the engine's reason (write()), and the
//   dialog stays open as it was.
// - Every way of closing other than a successful Save (Cancel, Escape, the
//   close button, File ▸ Close) goes through reject(), which asks mayClose()
//   first: a dialog that must clean up (the files of a record never saved)
//   does it there and stays open when it cannot.
// - The Windows menu's Minimize, Zoom and Standard size act on the dialog
//   while it is in front; a dialog may enter itself in the Windows menu's
//   list of open windows for as long as it is open.
// - ErrorProvider1 marks fields that fail a check; a click on a mark shows
//   its message.

#include "app/widgets/WindowHost.h"
#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>

class DatabaseProvider;
class DateControl;
class ErrorProvider;
class FormLayout;
class QPushButton;
class Services;
class TextArea;

class RecordDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(RecordDialog)

public:
    ~RecordDialog() override;

    // The content area's designed size: the dialog's starting and smallest size
    // below the menu bar.
    QSize designedSize() const { return mDesigned; }
    // The content area below the menu bar, the parent of every control.
    QWidget* content() const { return mContent; }
    FormLayout& form() const { return *mForm; }
    // The height the menu bar takes above the content area.
    int menuBarHeight() const;

    QPushButton* pb_Save = nullptr;
    QPushButton* pb_Cancel = nullptr;
    ErrorProvider* ErrorProvider1 = nullptr;

    virtual void pb_Save_Action() = 0;
    // Closes the dialog without writing the record (see reject()).
    virtual void pb_Cancel_Action();
    // Shows the message of the mark clicked; answers false.
    bool ErrorProvider1_MouseDown(QWidget* source, int x, int y);

    // Every close but a successful Save: closes when mayClose() allows it.
    void reject() override;
    void done(int result) override;

    // The Windows menu's commands while the dialog is in front; each answers
    // true (handled).
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    // The starting size, centred on the screen's available area.
    Q_INVOKABLE bool _WindowSize_Action();

protected:
    enum class FrameButtons { Close, CloseMinimizeZoom };

    // A dialog named `name` (also its objectName) and titled `title`, whose
    // content area is designed `designed` and may grow to `maxWidth` x 32000.
    // The record is read and written through `on.source`; messages and
    // questions go to `services`; `on.host` gives the menu bar and the
    // Windows menu. A dialog with a `parent` stands in front of that window.
    RecordDialog(Hosted<DatabaseProvider> on, Services& services, const char* name,
                 const QString& title, QSize designed, int maxWidth, FrameButtons buttons,
                 QWidget* parent = nullptr);

    // Whether the dialog may close without saving; false keeps it open (the
    // dialog has told the user why).
    virtual bool mayClose() { return true; }

    // The last step of an entry method.
    void saveDisabledLast();
    // The change handlers' one effect.
    void enableSave();
    // A date being typed into one of `fields` enables Save from its first
    // key, as a change of the field does, also while the text reads as no
    // date (Save then refuses it).
    void typingEnablesSave(std::initializer_list<DateControl*> fields);
    // Runs a write of `table`; a DatabaseError is shown with the engine's
    // reason ("Error inserting into test: …") and answers false.
    bool write(bool insert, const QString& table, const std::function<void()>& statement);
    // Enters the dialog in the Windows menu's list of open windows until it
    // closes.
    void enterWindowsMenu();
    // A text area of the dialog: plain text, Tab moves on, spelling checked.
    TextArea* textArea(const char* name, const QString& help);
    // Breaks the labels that a language's longer words do not fit.
    void keepTextsWhole();

    DatabaseProvider& mDatabase;
    Services& mServices;
    WindowHost& mHost;

private:
    void leaveWindowsMenu();

    QSize mDesigned;
    QWidget* mContent = nullptr;
    FormLayout* mForm = nullptr;
    bool mInWindowsMenu = false;
};
