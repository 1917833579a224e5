#pragma once

// The controls of the record pages (animal, person) made the way their forms
// describe them: each with its name (also as objectName), its texts and the
// settings of its kind, ready to be placed with FormLayout. One call per
// control keeps a tab's construction readable beside its control table.

#include <QString>

class Canvas;
class DateControl;
class Services;
class SpellChecker;
class FormLayout;
class PictureButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SegmentedButton;
class SelectablePopupMenu;
class TextArea;
class myListBox;

namespace RecordPageParts {

// A field label: one line, right-aligned (or as `alignment` says), no focus.
QLabel* label(QWidget* parent, const char* name, const QString& text,
              Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// A box title: bold and left-aligned.
QLabel* title(QWidget* parent, const char* name, const QString& text);
// A label of several lines (an address block), left-aligned at the top.
QLabel* block(QWidget* parent, const char* name);
QLineEdit* textField(QWidget* parent, const char* name, const QString& help);
TextArea* textArea(QWidget* parent, const char* name, const QString& help, Services& services,
                   SpellChecker& spelling);
// A choice popup with the rows of `rows` (a list text); the first row is
// selected when `selectFirst`, else none.
SelectablePopupMenu* popup(QWidget* parent, const char* name, const QString& help,
                           const QString& rows, bool selectFirst);
// A date field that shows `year` (month and day of today) until a date is set;
// unchecked. Its clock and messages are those of `services`.
DateControl* dateField(Services& services, QWidget* parent, const char* name, const QString& help,
                       int year);
// A date field that shows nothing until a date is set.
DateControl* dateControl(Services& services, QWidget* parent, const char* name,
                         const QString& help);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& help);
QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& help);
PictureButton* pictureButton(QWidget* parent, const char* name, const QString& caption,
                             const QString& help);
// A line between boxes: horizontal when wider than high, else vertical.
QFrame* separator(QWidget* parent, const char* name, bool horizontal);
// The "+" / "-" button beside a list (style 3, two segments of 24 points).
SegmentedButton* plusMinus(QWidget* parent, const char* name);
// A list with its headings (joined by tabs) and column widths.
myListBox* listBox(QWidget* parent, const char* name, const QString& headings,
                   const QString& widths, const QString& help = {});
Canvas* canvas(QWidget* parent, const char* name, const QString& help = {});

// Keeps the texts of the placed labels and push buttons inside `container`
// whole where a language's words are longer than the form's room: a label
// too narrow for its text breaks it onto two lines, growing up and down about
// its middle (and takes a slightly smaller font when a word is still too
// long); a push button grows to the right. Texts that fit change nothing.
void keepTextsWhole(FormLayout& form, QWidget* container);

} // namespace RecordPageParts
