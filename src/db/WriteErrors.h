#pragma once

// The line a failed database write shows: a fixed English text that names the
// operation and the table or thing, a colon and a blank, then the engine's
// reason ("Error inserting into files: database or disk is full"). The line
// reads the same in every interface language, so that a report of it always
// names the same place; a reason the program words itself (a row that is
// gone) comes in the interface language after it.

#include <QString>

namespace WriteErrors {

enum Operation {
    Inserting,    // "Error inserting into <table>: "
    Updating,     // "Error updating <table>: "
    DeletingFrom, // "Error deleting from <table>: "
    Deleting,     // "Error deleting <thing>: "
    Adding,       // "Error adding <thing>: "
    Creating,     // "Error creating <thing>: "
};

// The animal picture's two writes have always shown their reason right after
// the colon.
enum class Gap { Blank, None };

QString line(Operation operation, const QString& what, const QString& reason, Gap gap = Gap::Blank);

} // namespace WriteErrors
