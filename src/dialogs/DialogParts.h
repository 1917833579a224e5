#pragma once

// The controls the small dialogs are made of, each created under its name
// (also its objectName) with the settings every dialog gives it, and the
// window behaviour the dialogs share.

#include "app/widgets/SelectablePopupMenu.h"
#include "base/Services.h"
#include "controls/FormLayout.h"
#include "db/Database.h"
#include "dialogs/Sheet.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>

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

// A choice popup with its help tag.
inline SelectablePopupMenu* popup(QWidget* parent, const char* name, const QString& help) {
    auto* popup = new SelectablePopupMenu(parent);
    popup->setObjectName(QLatin1String(name));
    popup->setToolTip(help);
    return popup;
}

// Replaces the popup's rows with `rows`, none chosen; the popup is disabled
// meanwhile, so its change handler leaves the rows alone.
inline void refill(SelectablePopupMenu& popup, const QStringList& rows) {
    popup.setEnabled(false);
    popup.setListIndex(-1);
    popup.DeleteAllRows();
    for (const QString& row : rows)
        popup.AddRow(row);
    popup.setListIndex(-1);
    popup.setEnabled(true);
}

// The filter dialogs' Cancel and Search buttons; Search answers Return.
inline QPushButton* cancelButton(QWidget* parent) {
    return button(parent, "pb_Cancel", Strings::kCancel(), Strings::kCancel2Help());
}
inline QPushButton* searchButton(QWidget* parent) {
    QPushButton* search = button(parent, "pb_Search", Strings::kSearch(), Strings::kSearch2Help());
    search->setDefault(true);
    return search;
}

// A sheet that can be minimised, zoomed and made larger than its designed
// `width` x `height`, at which it opens.
inline void resizableSheet(QDialog& dialog, int width, int height) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint);
    makeSheet(dialog);
    dialog.setMinimumSize(width, height);
    dialog.setMaximumSize(32000, 32000);
    dialog.resize(width, height);
}

// The program's menu bar (built from `bar`) at the top of `dialog` and below
// it the content area, which keeps the designed `size` (so the dialog cannot
// be resized): the parent of the dialog's controls, named after the dialog +
// "Content".
inline QWidget* contentBelowMenuBar(QDialog& dialog, QSize size, MainMenuBar& bar) {
    auto* box = new QVBoxLayout(&dialog);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setMenuBar(bar.createMenuBar(&dialog));
    auto* content = new QWidget(&dialog);
    content->setObjectName(dialog.objectName() + QStringLiteral("Content"));
    content->setFixedSize(size);
    box->addWidget(content);
    box->setSizeConstraint(QLayout::SetFixedSize);
    return content;
}

// The Windows menu's Minimize and Zoom of the program's windows; both
// answer that they handled the command.
inline bool minimize(QWidget& window) {
    window.showMinimized();
    return true;
}
inline bool zoom(QWidget& window) {
    if (window.isMaximized())
        window.showNormal();
    else
        window.showMaximized();
    return true;
}

// A record dialog closing other than by its Save (`result`), with entries
// that Save would write (`save` enabled): after a quit signal the error
// output says that they were not saved, naming the dialog by its title.
inline void closingWithEntries(const QDialog& dialog, int result, const QPushButton* save,
                               Services& services) {
    if (result != QDialog::Accepted && dialog.isVisible() && save && save->isEnabled() &&
        services.unattended())
        services.message(Strings::kQuit_EntriesLeft().arg(dialog.windowTitle()));
}

// A stored row read by `read` (a store call answering a std::optional),
// none when the database fails or the row is gone; either is said to the
// user through `services` first.
template <typename Read> auto storedRow(Services& services, Read&& read) -> decltype(read()) {
    try {
        if (auto row = read())
            return row;
    } catch (const DatabaseError& error) {
        services.message(error.message());
        return std::nullopt;
    }
    services.message(Strings::kError_RowGone());
    return std::nullopt;
}

} // namespace DialogParts
