#pragma once

// What the administration pages (preferences, accounts, registry setup, value
// lists, breeds, backup) share: their labels, separator lines and the delete
// question of their lists.

#include <QString>

class DatabaseError;
class QFrame;
class QLabel;
class QWidget;
class Services;

namespace AdminPageParts {

// A label named `name`: right-aligned (a field's label, the default), or
// flush left; bold or in the small system font where asked.
enum LabelStyle : unsigned { Right = 0, Left = 1, Bold = 2, Small = 4, Wrapped = 8 };
QLabel* label(QWidget* page, const char* name, const QString& text, unsigned style = Right);

// A separator line named `name`, horizontal or vertical.
QFrame* separator(QWidget* page, const char* name, bool vertical);

// The question before a list entry is deleted (a beep, then "Delete" or
// "Cancel"); true for Delete.
bool confirmDelete(Services& services);

// Reports a delete the database refused: "Error deleting from <table>: " and
// the database's message (Services::writeFailed).
void deleteFailed(Services& services, const QString& table, const DatabaseError& error);

} // namespace AdminPageParts
