#pragma once

// The controls the small dialogs are made of, each created under its name
// (also its objectName) with the settings every dialog gives it.

#include "controls/FormLayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace DialogParts {

// A one-line caption, right-aligned unless told otherwise; it takes no focus
// and its text cannot be selected.
inline QLabel* label(QWidget* parent, const char* name, const QString& text,
                     Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// Places a right-aligned `label` like FormLayout::place, but a text wider than
// the designed width (a longer translation, a wider font) takes room to the
// left, as far as `leftmost`, rather than being cut.
inline void placeLabel(FormLayout& form, QLabel* label, int left, int top, int width, int height,
                       unsigned anchors, int leftmost) {
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) +
                       2 * label->margin() + 2 * label->frameWidth() + 2;
    const int grow = qBound(0, needed - width, left - leftmost);
    form.place(label, left - grow, top, width + grow, height, anchors);
}

// A bordered one-line text field with its help tag.
inline QLineEdit* textField(QWidget* parent, const char* name, const QString& help = {}) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setToolTip(help);
    return field;
}

// A push button with its help tag. Only the dialog's default button answers
// Return; the others never become default by taking the focus.
inline QPushButton* button(QWidget* parent, const char* name, const QString& text,
                           const QString& help = {}) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(help);
    button->setAutoDefault(false);
    return button;
}

} // namespace DialogParts
