#pragma once

// A started program in a temporary home for the dialog tests: the
// application object with its database (seeded as at a first start), the
// services answered by the test, helpers for the rows a case needs.

#include "ListData.h"
#include "StartedProgram.h"

#include "app/widgets/SelectablePopupMenu.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

class DialogFixture : public StartedProgram {};

// The one shown window of the kind `Window` (a dialog the factory keeps and
// shows without waiting); nullptr while none is shown.
template <typename Window> Window* shownWindow() {
    Window* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window*>(widget);
        if (window && window->isVisible()) {
            if (shown)
                return nullptr; // more than one: not the one shared window
            shown = window;
        }
    }
    return shown;
}

// The rows of a popup ("-" for a separator), top to bottom.
inline QStringList rowsOf(const SelectablePopupMenu& popup) {
    QStringList rows;
    for (int row = 0; row < popup.RowCount(); ++row)
        rows.append(popup.List(row));
    return rows;
}

// Chooses the row showing `text`, as the user does; false when the popup
// holds no such row.
[[nodiscard]] inline bool choose(SelectablePopupMenu& popup, const QString& text) {
    for (int row = 0; row < popup.RowCount(); ++row) {
        if (popup.List(row) == text) {
            popup.setListIndex(row);
            return true;
        }
    }
    return false;
}
