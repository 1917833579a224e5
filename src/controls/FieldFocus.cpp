/*
 * Gives the keyboard focus to one widget once fields have been emptied: the earlier field, else
 * the first usable one in list order, else the fallback, stopping at the first that fits.
 */
#include "controls/FieldFocus.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace FieldFocus {

void keepKeysOnTab(QWidget* shown, QWidget* before, const std::vector<QWidget*>& textFields,
                   QWidget* fallback) {
    if (!shown)
        return;
    const auto usable = [shown](const QWidget* widget) {
        // isVisible() is also false when a parent is hidden, and isAncestorOf() is false for
        // `shown` itself, so just its descendants pass.
        return widget && shown->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled();
    };
    const bool typedInto =
        std::find(textFields.begin(), textFields.end(), before) != textFields.end();
    if (typedInto && usable(before)) {
        before->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* field : textFields) {
        if (usable(field)) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const QWidget* focus = QApplication::focusWidget();
    if (fallback && (!focus || !focus->isVisible() || !focus->isEnabled()))
        fallback->setFocus(Qt::OtherFocusReason);
}

} // namespace FieldFocus
