#pragma once

// The field kinds of the record pages' field tables (animal, person) and what
// every kind does alike: its change event, filling it from a stored text and
// reading it back in the form the column keeps. Dates differ per page (what a
// page keeps of a stored date it cannot show), so each page handles its own.

#include <QString>

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace RecordFields {

enum class Kind { TextField, TextArea, Popup, Date, Check };

// Runs `handler` on every change of the field's value, by its kind; changes
// made by code as well (the handlers tell an edit by the field being enabled).
void onChange(QWidget* control, Kind kind, QObject* receiver, std::function<void()> handler);

// Runs `edited` at every key that changes a text typed into a date field,
// from the first: an edit of the field before its value changes (which it
// does only once the text reads as another date). Other kinds have no such
// text: their every edit changes the value.
void onTyping(QWidget* control, Kind kind, QObject* receiver, std::function<void()> edited);

// Fills a field that is no date: a text whole (also beyond a length the field
// would let the user type), a choice that the rows lack kept as the popup's
// extra row, the flag ticked for a true text.
void load(QWidget* control, Kind kind, const QString& text);

// What a field that is no date holds: a text as typed, a choice's text (empty
// without one), the flag as "True" or "False".
QString value(const QWidget* control, Kind kind);

// A page's field table: rows with `control`, `kind` and `handler` (a member
// function of the page).

// Each row's change event to its handler; a date being typed to the page's
// `edited` with its field (the handler is for the value, which stays).
template <class Page, class Row>
void connectHandlers(Page* page, const std::vector<Row>& rows, void (Page::*edited)(QWidget*)) {
    for (const Row& row : rows) {
        const auto handler = row.handler;
        onChange(row.control, row.kind, page, [page, handler] { (page->*handler)(); });
        QWidget* control = row.control;
        onTyping(control, row.kind, page, [page, edited, control] { (page->*edited)(control); });
    }
}

// The row of `control`, or nullptr.
template <class Row> const Row* rowOf(const std::vector<Row>& rows, const QWidget* control) {
    for (const Row& row : rows)
        if (row.control == control)
            return &row;
    return nullptr;
}

} // namespace RecordFields
