#pragma once

// Everything the program asks of the person in front of it or of the desktop
// goes through one replaceable service: message boxes and questions, file
// dialogs, the beep, opening links with the system, and the clock. The desktop
// build installs the real one; tests install a double that answers and counts
// without a person.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>

class DatabaseError;

class Services {
public:
    // The icon of a message or question; the values are those of the alert types.
    enum class Icon { Stop = 0, Note = 1, Caution = 2, Plain = 3, Question = 4 };

    // The answer of alert(): which button was pressed.
    enum Answer { None = 0, Action = 1, Cancel = 2, Alternate = 3 };

    virtual ~Services() = default;

    virtual void beep() = 0;

    // A message box with one "OK" button.
    virtual void message(const QString& text, const QString& explanation = {},
                         Icon icon = Icon::Note) = 0;

    // A database write the engine refused, as records, lists and dialogs report
    // it: the fixed English `line` with the engine's message after it ("Error
    // updating pet: database or disk is full"). Where the cause is known, an
    // explanation in the interface language follows: a full disk ("The disk is
    // full."), no permission to write the folder of the database file (the
    // system's EACCES, EPERM or EROFS; the folder the error names, which is
    // the data folder), a database file moved or replaced while the program
    // runs (the engine's SQLITE_READONLY_DBMOVED). Any other cause: the line
    // alone.
    void writeFailed(const QString& line, const DatabaseError& error, Icon icon = Icon::Note);

    // A question with up to three buttons. The action button is always shown and
    // answers Return; the cancel and alternate buttons only when they have a
    // caption, the cancel button answering Escape. Answers Action, Cancel,
    // Alternate, or None.
    virtual int alert(Icon icon, const QString& text, const QString& explanation,
                      const QString& action, const QString& cancel = {},
                      const QString& alternate = {}) = 0;

    // A question whose safe answer is the default: Return and Escape take
    // `cancel`, and only a press of `proceed` answers true. By default it is
    // alert() with the buttons turned round (`cancel` as the action button,
    // `proceed` as the alternate one).
    virtual bool riskyQuestion(Icon icon, const QString& text, const QString& explanation,
                               const QString& proceed, const QString& cancel);

    // File dialogs; an empty answer means the user cancelled. `filter` is a Qt
    // name filter ("PDF (*.pdf)").
    virtual QString saveFileName(const QString& title, const QString& suggestedPath,
                                 const QString& filter) = 0;
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;

    // Hands a link to the system when it is one the program may open (see
    // Links::allowed): otherwise beeps and answers false.
    bool openUrl(const QUrl& url);

    // Opens a file that the program has written (a report's PDF) with the
    // program the system assigns to its kind. Only a regular file is handed
    // over; anything else beeps and answers false. Links keep their own rule
    // (openUrl): a local path is never opened through it.
    bool openFile(const QString& path);

    // The local date and time; "today" in every query comes from here.
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }

    // The full name of the person logged in (SystemUser::fullName): the
    // author a new diary entry proposes.
    virtual QString userFullName() const;

    // After a quit signal nobody may be there to click (the session ends, the
    // terminal closed): from then on nothing waits for an answer. The
    // desktop's services write each message and question to the error
    // output instead of showing it (a question answers None, a file dialog
    // nothing), and whoever would have asked settles the matter on its own.
    virtual void endUnattended() { mUnattended = true; }
    virtual bool unattended() const { return mUnattended; }
    // One line on the error output: "Pawtrail: " with the text and its
    // explanation.
    static void errorOutput(const QString& text, const QString& explanation = {});
    // That line, without its end.
    static QString errorLine(const QString& text, const QString& explanation = {});

    // The installed service; a silent one until something else is installed.
    static Services& get();
    // Installs `services` (not owned) and answers the one it replaces; nullptr
    // brings back the silent default.
    static Services* install(Services* services);
    // The services as they are installed at the moment of each call: every
    // call is passed on to the one installed then. The application holds
    // this and hands it on to what it makes, so that a double installed
    // later (a test's, for one step) answers also for windows made before.
    static Services& installed();

protected:
    // Opens an allowed link with the system.
    virtual bool launch(const QUrl& url) = 0;

private:
    class Installed;

    bool mUnattended = false;
};
