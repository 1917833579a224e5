/*
 * A combo box that can have separators and can show a stored text that is not among its rows. Such
 * a text becomes one extra row in italics, marked with kKeptRole, and stays last because AddRow()
 * and AddSeparator() insert in front of it; KeptRow() relies on this and looks at the last row
 * only. SelectValueOrKeep() creates, rewrites or drops that row. A changed selection is announced
 * through Change(), while adding rows and dropping the kept one are silent.
 */
#include "app/widgets/SelectablePopupMenu.h"

#include "app/widgets/FieldWheel.h"
#include "app/widgets/myListBox.h" // OutOfBoundsError
#include "base/Guard.h"
#include "text/Strings.h"

#include <QSignalBlocker>
#include <QStylePainter>

namespace {

// Marks the row that shows a kept stored text.
constexpr int kKeptRole = Qt::UserRole + 1;

// How QComboBox marks its separators.
bool isSeparatorIndex(const QComboBox& box, int row) {
    return box.itemData(row, Qt::AccessibleDescriptionRole).toString() ==
           QLatin1String("separator");
}

} // namespace

SelectablePopupMenu::SelectablePopupMenu(QWidget* parent) : QComboBox(parent) {
    FieldWheel::keepFocusFromWheel(*this);
    connect(this, &QComboBox::currentIndexChanged, this, &SelectablePopupMenu::Change);
}

// Clearing takes the kept row away as well, so the new rows start at 0 and a stored text has to be
// selected again afterwards.
void SelectablePopupMenu::setInitialValue(const QString& listText) {
    DeleteAllRows();
    for (const QString& row : Strings::listRows(listText))
        AddRow(row);
}

// A text of "-" becomes a separator, which List() gives back as "-". With a kept row at 2, the new
// row takes 2 and the kept one moves to 3.
void SelectablePopupMenu::AddRow(const QString& text) {
    const int kept = KeptRow();
    const bool separator = text == QLatin1String("-");
    insertRow(kept >= 0 ? kept : count(), separator ? QString() : text, separator);
}

void SelectablePopupMenu::AddSeparator() {
    const int kept = KeptRow();
    insertRow(kept >= 0 ? kept : count(), QString(), true);
}

void SelectablePopupMenu::insertRow(int at, const QString& text, bool separator) {
    // QComboBox selects the first row added to an empty box; here adding
    // selects nothing, and says nothing.
    const int before = currentIndex();
    const QSignalBlocker blocker(this);
    if (separator)
        insertSeparator(at);
    else
        insertItem(at, text);
    // Only an empty selection has to be restored. An existing one is moved along with its row by
    // QComboBox: a selected kept row goes from 2 to 3 without a Change().
    if (before == -1 && currentIndex() != -1)
        setCurrentIndex(-1);
}

void SelectablePopupMenu::DeleteAllRows() {
    clear();
}

QString SelectablePopupMenu::List(int row) const {
    if (row < 0 || row >= count())
        throw OutOfBoundsError(
            QStringLiteral("%1: row %2 of %3").arg(objectName()).arg(row).arg(count()));
    return isSeparator(row) ? QStringLiteral("-") : itemText(row);
}

bool SelectablePopupMenu::isSeparator(int row) const {
    return isSeparatorIndex(*this, row);
}

// The tag sits in Qt::UserRole, the default role of itemData(), which is why the mark of the kept
// row uses the next role up.
QVariant SelectablePopupMenu::RowTag(int row) const {
    if (row < 0 || row >= count())
        throw OutOfBoundsError(
            QStringLiteral("%1: row %2 of %3").arg(objectName()).arg(row).arg(count()));
    return itemData(row);
}

void SelectablePopupMenu::setRowTag(int row, const QVariant& tag) {
    if (row < 0 || row >= count())
        throw OutOfBoundsError(
            QStringLiteral("%1: row %2 of %3").arg(objectName()).arg(row).arg(count()));
    setItemData(row, tag);
}

// -1 clears the selection, and so does the row of a separator; other rows outside the list throw.
void SelectablePopupMenu::setListIndex(int row) {
    if (row < -1 || row >= count())
        throw OutOfBoundsError(
            QStringLiteral("%1: row %2 of %3").arg(objectName()).arg(row).arg(count()));
    setCurrentIndex(row >= 0 && isSeparator(row) ? -1 : row);
}

QString SelectablePopupMenu::Text() const {
    const int row = currentIndex();
    return row < 0 ? QString() : itemText(row);
}

// Gives the first match, ignoring case, so "kg" finds "KG". `skip` leaves one row out of the
// search; -1 leaves out none.
int SelectablePopupMenu::findValue(const QString& value, int skip) const {
    for (int row = 0; row < count(); ++row) {
        if (row != skip && !isSeparator(row) &&
            QString::compare(itemText(row), value, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// The kept row can match here too. A value that is not found clears the selection and adds no row.
void SelectablePopupMenu::SelectValue(const QString& value) {
    setCurrentIndex(findValue(value, -1));
}

int SelectablePopupMenu::KeptRow() const {
    const int last = count() - 1;
    return last >= 0 && itemData(last, kKeptRole).toBool() ? last : -1;
}

// With rows A, B and a kept X at 2, the value "b" selects row 1 and drops X, while "Y" rewrites
// row 2. An empty value without a match clears the selection and drops the kept row.
void SelectablePopupMenu::SelectValueOrKeep(const QString& value) {
    const int kept = KeptRow();
    // The kept row is left out, so that its own text does not pass for a regular row of the list.
    const int match = findValue(value, kept);
    if (match < 0 && !value.isEmpty()) {
        if (kept >= 0) {
            const bool wasSelected = currentIndex() == kept;
            setItemText(kept, value);
            setCurrentIndex(kept);
            // QComboBox signals only a new index, so rewriting the selected row has to be
            // announced by hand.
            if (wasSelected)
                Q_EMIT Change(); // same row, another text
            return;
        }
        insertRow(count(), value, false);
        const int row = count() - 1;
        // Mark and font are set before the row is selected, so that a receiver of Change() already
        // finds it through KeptRow().
        setItemData(row, true, kKeptRole);
        QFont italic = font();
        italic.setItalic(true);
        setItemData(row, italic, Qt::FontRole);
        setCurrentIndex(row);
        return;
    }
    // Select first, so that dropping the old kept row moves no selection.
    setCurrentIndex(match);
    if (kept >= 0) {
        const QSignalBlocker blocker(this);
        removeItem(kept);
    }
}

void SelectablePopupMenu::paintEvent(QPaintEvent* event) {
    Guard::run([&] {
        // The test for a negative index is needed: with nothing selected and no kept row both
        // values are -1 and would compare as equal.
        if (currentIndex() < 0 || currentIndex() != KeptRow()) {
            QComboBox::paintEvent(event);
            return;
        }
        // The kept stored text in italics, as in the open popup.
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QFont italic = font();
        italic.setItalic(true);
        // Set after the frame and before the label, which is the part that draws the text with the
        // painter's font.
        painter.setFont(italic);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    });
}

// The base class, which steps through the rows, gets the event only when passesOn() returns false.
void SelectablePopupMenu::wheelEvent(QWheelEvent* event) {
    Guard::run([&] {
        if (!FieldWheel::passesOn(*this, event))
            QComboBox::wheelEvent(event);
    });
}
