#include "controls/FieldFocus.h"

#include <QApplication>
#include <QWidget>

namespace FieldFocus {

void keepKeysOnTab(QWidget* shown, QWidget* before, const std::vector<QWidget*>& textFields,
                   QWidget* fallback) {
    if (!shown)
        return;
    const auto usable = [shown](const QWidget* widget) {
        return widget && shown->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled();
    };
    if (usable(before)) {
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
