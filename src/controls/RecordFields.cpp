/*
 * Lets a caller handle different controls through a kind tag: connect to their changes, fill them
 * from stored text and read text back. The control is cast with static_cast and no check, so the
 * kind passed must match its real class. Dates take part in the signals only; load and value leave
 * them to the page.
 */
#include "controls/RecordFields.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "controls/DateControl.h"
#include "controls/TextArea.h"
#include "db/ListRows.h"

#include <QCheckBox>
#include <QLineEdit>

namespace RecordFields {

void onChange(QWidget* control, Kind kind, QObject* receiver, std::function<void()> handler) {
    switch (kind) {
    case Kind::TextField:
        Guard::connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, receiver,
                       std::move(handler));
        break;
    case Kind::TextArea:
        Guard::connect(static_cast<TextArea*>(control), &TextArea::TextChange, receiver,
                       std::move(handler));
        break;
    case Kind::Popup:
        Guard::connect(static_cast<SelectablePopupMenu*>(control), &SelectablePopupMenu::Change,
                       receiver, std::move(handler));
        break;
    case Kind::Date:
        Guard::connect(static_cast<DateControl*>(control), &DateControl::ValueChanged, receiver,
                       std::move(handler));
        break;
    case Kind::Check:
        Guard::connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, receiver,
                       std::move(handler));
        break;
    }
}

// For a kind other than Date nothing is connected, so `edited` is dropped without ever being
// called.
void onTyping(QWidget* control, Kind kind, QObject* receiver, std::function<void()> edited) {
    if (kind == Kind::Date)
        Guard::connect(static_cast<DateControl*>(control), &DateControl::Typed, receiver,
                       std::move(edited));
}

// Filling counts as a change: setText and setChecked emit textChanged and toggled when the content
// differs, so handlers connected earlier through onChange run during the load as well.
void load(QWidget* control, Kind kind, const QString& text) {
    switch (kind) {
    case Kind::TextField:
        static_cast<QLineEdit*>(control)->setText(text);
        break;
    case Kind::TextArea:
        static_cast<TextArea*>(control)->SetText(text);
        break;
    case Kind::Popup:
        static_cast<SelectablePopupMenu*>(control)->SelectValueOrKeep(text);
        break;
    case Kind::Check:
        static_cast<QCheckBox*>(control)->setChecked(ListRows::isTrue(text));
        break;
    case Kind::Date:
        break; // the page's own
    }
}

QString value(const QWidget* control, Kind kind) {
    switch (kind) {
    case Kind::TextField:
        return static_cast<const QLineEdit*>(control)->text();
    case Kind::TextArea:
        return static_cast<const TextArea*>(control)->Text();
    case Kind::Popup:
        return static_cast<const SelectablePopupMenu*>(control)->Text();
    case Kind::Check:
        // The stored spelling is not kept: a box loaded from "1" reads back as "True" or "False",
        // so comparing with the raw stored text can show a difference nobody made.
        return static_cast<const QCheckBox*>(control)->isChecked() ? QStringLiteral("True")
                                                                   : QStringLiteral("False");
    case Kind::Date:
        break; // the page's own
    }
    // Reached for a date, where the empty string means "not read here" and not that the field is
    // empty.
    return {};
}

} // namespace RecordFields
