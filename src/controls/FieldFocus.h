#pragma once

// Where the keys go after a record page has disabled its fields to empty them
// for a new record: disabling takes the focus from the field being typed
// into, and the keys typed next must not go nowhere, nor to a hidden field.

#include "controls/RecordFields.h"

#include <vector>

class QWidget;

namespace FieldFocus {

// The keys go on to `before`, the widget that had the focus, when it is one
// of `textFields`, shown and enabled on the tab in front (`shown`), else to
// the first of `textFields` on that tab: a choice or a date that had the
// focus would take the typing as a pick or a day. On a tab without a text
// field, a focus that lies on no shown control goes to `fallback` (the tab
// panel).
void keepKeysOnTab(QWidget* shown, QWidget* before, const std::vector<QWidget*>& textFields,
                   QWidget* fallback);

// The same with the text fields and text areas of a page's field table (rows
// with `control` and `kind`), in the table's order.
template <class Row>
void keepKeysOnTab(QWidget* shown, QWidget* before, const std::vector<Row>& rows,
                   QWidget* fallback) {
    std::vector<QWidget*> textFields;
    for (const Row& row : rows)
        if (row.kind == RecordFields::Kind::TextField || row.kind == RecordFields::Kind::TextArea)
            textFields.push_back(row.control);
    keepKeysOnTab(shown, before, textFields, fallback);
}

} // namespace FieldFocus
