#pragma once

// The choice popup of the program's windows, on a combo box.
//
// Rows come from a list text (one row per line, see Strings::listRows) or one
// by one. A row "-" is a separator: never selectable, never matched. An empty
// row is an empty choice. Adding rows selects nothing: a popup has no selected
// row (index -1) until code or the user chooses one.
//
// Change() reports every change of the selected row, the user's as well as
// those made in code (SelectValue, setListIndex, DeleteAllRows).
//
// A stored text that the rows lack (another language's list, a renamed entry,
// imported data) must survive a save of another field. SelectValueOrKeep()
// shows it as one extra row at the end, in italics, and selects it; Text()
// then answers the stored text. The row stays choosable until the next
// DeleteAllRows (a refill) or SelectValueOrKeep() drops it.
//
// The wheel over a popup that does not have the keyboard focus changes
// nothing and does not give it the focus; a scrolling parent scrolls.

#include <QComboBox>
#include <QString>
#include <QVariant>

class SelectablePopupMenu : public QComboBox {
    Q_OBJECT

public:
    explicit SelectablePopupMenu(QWidget* parent = nullptr);

    // Replaces the rows with the lines of `listText`; selects none.
    void setInitialValue(const QString& listText);
    // Appends a row ("-" appends a separator). A kept stored text stays last.
    void AddRow(const QString& text);
    void AddSeparator();
    void DeleteAllRows();

    int RowCount() const { return count(); }
    int ListCount() const { return count(); }
    // A row's text; "-" for a separator.
    QString List(int row) const;
    bool isSeparator(int row) const;
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);

    // The selected row, -1 for none. Setting -1 or a separator selects none;
    // an index beyond the rows raises OutOfBoundsError.
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int row);
    // The selected row's text (the kept stored text while its row is
    // selected); empty when none is selected.
    QString Text() const;

    // Selects the first row whose text equals `value`, letters compared
    // without regard to case; separators never match. With no match (also in
    // an empty popup) none is selected.
    void SelectValue(const QString& value);
    // As SelectValue, but a non-empty `value` that no row holds is kept: it
    // becomes the extra marked row at the end and is selected. An earlier
    // kept row is dropped or reused.
    void SelectValueOrKeep(const QString& value);
    // The row showing a kept stored text, -1 when there is none.
    int KeptRow() const;

Q_SIGNALS:
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel steps the choice only while the popup has the keyboard focus.
    void wheelEvent(QWheelEvent* event) override;

private:
    void insertRow(int at, const QString& text, bool separator);
    int findValue(const QString& value, int skip) const;
};
