/*
 * Creates the child controls of a form with one call per control and later makes room for texts
 * that are wider than their place. The makers pass a new control through named() and then apply
 * the settings of its kind; the Qt parent given to the constructor owns the result, so callers
 * keep plain pointers. keepTextsWhole works on the designed rectangles that FormLayout holds, so
 * it has to run after the controls were placed and their texts and fonts set.
 */
#include "controls/RecordPageParts.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "controls/Canvas.h"
#include "controls/DateControl.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace RecordPageParts {

namespace {

// Hands back the pointer it was given with its concrete type, so that a maker can create and name
// a control in one expression and still call the setters of its class.
template <typename T> T* named(T* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

QLabel* label(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment) {
    auto* control = named(new QLabel(text, parent), name);
    control->setAlignment(alignment);
    control->setTextInteractionFlags(Qt::NoTextInteraction);
    return control;
}

QLabel* title(QWidget* parent, const char* name, const QString& text) {
    QLabel* control = label(parent, name, text, Qt::AlignLeft | Qt::AlignVCenter);
    // The font is changed on a copy and set again, so that family and size stay those of the
    // parent and the weight alone differs.
    QFont bold = control->font();
    bold.setBold(true);
    control->setFont(bold);
    return control;
}

QLabel* block(QWidget* parent, const char* name) {
    QLabel* control = label(parent, name, QString(), Qt::AlignLeft | Qt::AlignTop);
    // Without word wrap the lines break just where the text itself has line breaks; a long address
    // line is not folded.
    control->setWordWrap(false);
    return control;
}

QLineEdit* textField(QWidget* parent, const char* name, const QString& help) {
    auto* control = named(new QLineEdit(parent), name);
    control->setToolTip(help);
    return control;
}

TextArea* textArea(QWidget* parent, const char* name, const QString& help, Services& services,
                   SpellChecker& spelling) {
    auto* control = named(new TextArea(services, spelling, parent), name);
    control->setToolTip(help);
    return control;
}

SelectablePopupMenu* popup(QWidget* parent, const char* name, const QString& help,
                           const QString& rows, bool selectFirst) {
    auto* control = named(new SelectablePopupMenu(parent), name);
    control->setToolTip(help);
    // The rows have to be there before the first can be selected, and an empty list text leaves
    // nothing to select, hence the count in the next condition.
    control->setInitialValue(rows);
    if (selectFirst && control->RowCount() > 0)
        control->setListIndex(0);
    return control;
}

DateControl* dateField(Services& services, QWidget* parent, const char* name, const QString& help,
                       int year) {
    auto* control = named(new DateControl(services, parent), name);
    control->setToolTip(help);
    control->SetInitialDate(year, 0, 0);
    return control;
}

DateControl* dateControl(Services& services, QWidget* parent, const char* name,
                         const QString& help) {
    auto* control = named(new DateControl(services, parent), name);
    control->setToolTip(help);
    return control;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption,
                    const QString& help) {
    auto* control = named(new QCheckBox(caption, parent), name);
    control->setToolTip(help);
    return control;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& help) {
    auto* control = named(new QPushButton(caption, parent), name);
    control->setToolTip(help);
    // Inside a dialog Qt makes push buttons auto-default, and Return in a text field would then
    // press one of them.
    control->setAutoDefault(false);
    return control;
}

PictureButton* pictureButton(QWidget* parent, const char* name, const QString& caption,
                             const QString& help) {
    auto* control = named(new PictureButton(parent), name);
    control->SetCaption(caption);
    control->setToolTip(help);
    return control;
}

QFrame* separator(QWidget* parent, const char* name, bool horizontal) {
    auto* control = named(new QFrame(parent), name);
    control->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    control->setFrameShadow(QFrame::Sunken);
    control->setFocusPolicy(Qt::NoFocus);
    return control;
}

// The two segments ask for 24 + 24, a size hint of 48 by 22 in style 3; when the placed button is
// wider or narrower, its resize shares the real width out equally.
SegmentedButton* plusMinus(QWidget* parent, const char* name) {
    auto* control = named(new SegmentedButton(parent), name);
    control->SetButtonStyle(3);
    control->AddSegment(QStringLiteral("+"), 24);
    control->AddSegment(QStringLiteral("-"), 24);
    return control;
}

myListBox* listBox(QWidget* parent, const char* name, const QString& headings,
                   const QString& widths, const QString& help) {
    auto* control = named(new myListBox(parent), name);
    control->setInitialValue(headings);
    control->setColumnWidths(widths);
    control->setToolTip(help);
    return control;
}

Canvas* canvas(QWidget* parent, const char* name, const QString& help) {
    auto* control = named(new Canvas(parent), name);
    control->setToolTip(help);
    return control;
}

namespace {

// Two lines of `text` in `width` with `font`: the room they need, or an
// empty size when a word is wider than `width`.
QSize twoLines(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // Wrapping breaks between words, so a word longer than the line makes the rectangle wider than
    // asked; that is how it is noticed. The height of 10000 merely leaves room to measure a third
    // line, which is refused as well.
    const QRect need =
        metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignRight, text);
    if (need.width() > width || need.height() > 2 * metrics.lineSpacing())
        return {};
    return need.size();
}

void keepLabelWhole(FormLayout& form, QLabel* label) {
    const QString text = label->text();
    QRect rect = form.designedRect(label);
    // Leaves alone a label that is empty, has no designed rectangle, wraps already or fits on one
    // line. A second call therefore does not move a label that was broken before.
    if (text.isEmpty() || rect.isNull() || label->wordWrap() ||
        QFontMetrics(label->font()).horizontalAdvance(text) <= rect.width())
        return;
    QFont font = label->font();
    const qreal size = font.pointSizeF();
    QSize need;
    // Tries the label's own size first and then quarter points down to 80 percent, ending at the
    // first size that fits: 10 points go 10, 9.75 and so on to 8. A font set in pixels reports -1
    // as its point size, the loop does not run and the label stays as it is.
    for (qreal smaller = size; smaller >= size * 0.8 && need.isEmpty(); smaller -= 0.25) {
        font.setPointSizeF(smaller);
        need = twoLines(text, font, rect.width());
    }
    if (need.isEmpty())
        return; // nothing better than the cut text
    label->setFont(font);
    label->setWordWrap(true);
    const int extra = need.height() - rect.height();
    // Halves the growth about the middle; the lower edge takes the odd pixel, so 5 more pixels
    // move the top up by 2 and the bottom down by 3.
    if (extra > 0)
        rect.adjust(0, -extra / 2, 0, extra - extra / 2);
    form.setDesignedRect(label, rect);
}

void keepButtonWhole(FormLayout& form, QPushButton* button) {
    QRect rect = form.designedRect(button);
    const int need = button->sizeHint().width();
    if (rect.isNull() || need <= rect.width())
        return;
    // setWidth moves the right edge, so the button keeps its left edge in line with its
    // neighbours.
    rect.setWidth(need);
    form.setDesignedRect(button, rect);
}

} // namespace

// findChildren also descends into nested containers, so labels and buttons of inner boxes are
// covered by one call for the outer one.
void keepTextsWhole(FormLayout& form, QWidget* container) {
    for (QLabel* label : container->findChildren<QLabel*>())
        keepLabelWhole(form, label);
    for (QPushButton* button : container->findChildren<QPushButton*>())
        keepButtonWhole(form, button);
}

} // namespace RecordPageParts
