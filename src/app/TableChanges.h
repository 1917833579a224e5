#pragma once

// Where dialogs and windows say that they changed rows a list of the main
// window shows. The main window turns each announcement into the reload
// flag of that list, read again when the window is next activated; without
// a main window (tests, tools) nobody listens.

#include <QObject>

class TableChanges final : public QObject {
    Q_OBJECT

public:
    enum class Table { Pet, People, Reminder, Breed, User };
    Q_ENUM(Table)

    // The program's one source of announcements.
    static TableChanges& get();

    void announce(Table table) { Q_EMIT changed(table); }

Q_SIGNALS:
    void changed(TableChanges::Table table);

private:
    TableChanges() = default;
};
