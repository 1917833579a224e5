#pragma once

// Everything the program asks of the person in front of it or of the desktop
// goes through one replaceable service: message boxes, the beep, the clock.
// The desktop build installs the real one; tests install a double that answers
// and counts without a person.

#include <QDate>
#include <QDateTime>
#include <QString>

class Services {
public:
    enum class Icon { Note, Caution, Stop };

    virtual ~Services() = default;

    virtual void beep() = 0;
    // A plain message box with one OK button.
    virtual void message(const QString& text, const QString& explanation = {},
                         Icon icon = Icon::Note) = 0;

    // The local date and time; "today" in every query comes from here.
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }

    // The installed service; a silent one until something else is installed.
    static Services& get();
    // Installs `services` (not owned) and answers the one it replaces; nullptr
    // brings back the silent default.
    static Services* install(Services* services);
};
