#pragma once

// The typing that the kit's date and time fields share, one way for both:
// what the user types over the shown value (or an input method gives) is
// plain text, from the first key that changes the text until the typing
// ends, and the field reads it whole (the stock edits read it section by
// section as the cursor moves, and let "16:45" become 16:30:45, the year 403
// come of "04.03.2020" typed after "17.12."). The typing ends with Return,
// Tab, an arrow key, the focus leaving, a command of the window fired by
// its shortcut, or the field's calendar opened; a text that reads as no
// value is refused then: the field keeps the value from before the typing,
// shows its error mark and beeps once. The refused text stays in view, its
// typing open, also while other controls have the focus: what the field
// shows is what it refuses. A text refused and not changed since is not
// read again when the typing ends once more (one refusal, one beep). It
// goes when the user puts it right, takes it back with Escape (the focus in
// the field), or the field takes a value another way (a day picked in the
// calendar, the field unticked, a value set by code: another record
// loaded). Tab and Shift+Tab leave the field for the next or the previous
// control of the window, whatever part of the value is selected (the parts
// are reached by Left and Right, Ctrl with them, and a click, none of which
// leaves the field); a refused text keeps the focus at Tab, and Shift+Tab
// from it goes to the field's tick box, where it has one. F4 and Alt+Down
// open the calendar, where the edit has one. Arrow keys, the step buttons
// and the wheel (only while the field has the keyboard focus) step the part
// under the cursor, as the stock edits do; right after a typing that reads,
// the part of the typed text the cursor stood in (the minutes at the end of
// "16:45").
//
// Every key comes here once. What the text takes is handed to the line edit
// itself, not sent: a key the line edit leaves goes on to the field's
// parents, as from any line edit, and never comes back here. A key that
// fires a command of the window (a menu's shortcut, Alt and a menu's letter)
// arrives as a shortcut, not as a key; it ends the typing first, so that the
// command sees what the field holds.
//
// A field derives from TypedEdit over the stock edit it shows (QDateEdit,
// QTimeEdit) and says how its text reads and what it holds (the hooks
// below).

#include "app/widgets/FieldWheel.h"
#include "base/Guard.h"
#include "base/Services.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace Typing {

// A key that puts a character into the text.
bool typesCharacter(const QKeyEvent* event);
// Shift, Control, Alt, Meta or AltGr alone.
bool isModifier(int key);
// Keys that move about the value or act on it whole (a step, Return,
// Escape, the cursor, select all): the stock edit's own while nothing is
// typed. Every other key is offered to the text.
bool movesInValue(const QKeyEvent* event);
// F4, or Alt with the down arrow: the keys that open a drop-down.
bool opensDropDown(const QKeyEvent* event);
// Tab or Shift+Tab (Backtab), without Ctrl or Alt: the keys that the window
// takes to move the focus.
bool movesFocus(const QKeyEvent* event);

} // namespace Typing

// The error mark of a field that refused a typed text: the sign of the
// program's error marks, at the size the field gives it (centred in it); a
// press shows its message.
class TypedMark final : public QWidget {
public:
    static constexpr int kSignSize = 16;

    TypedMark(Services& services, QWidget* parent);

    // The message, also the mark's tool tip.
    void setMessage(const QString& message);

protected:
    QSize sizeHint() const override { return {kSignSize, kSignSize}; }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Services& mServices;
    QString mMessage;
};

template <class Base> class TypedEdit : public Base {
public:
    ~TypedEdit() override {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

    bool typing() const { return mTyping; }

    // The message of the field's mark while it holds a typed text it
    // refused, else empty.
    const QString& refusal() const { return mRefusal; }

    // Ends a typing in progress as leaving the field would: a text that
    // reads becomes the value; one that does not is refused (the mark, the
    // earlier value kept, the text still shown). A typing refused before and
    // not changed since is not read again: one refusal, one beep. False
    // while the field holds a refused typing, also one refused before.
    bool endTyping() {
        if (mTyping && !(!mRefusal.isEmpty() && this->lineEdit()->text() == mRefusedText))
            finish();
        return mRefusal.isEmpty();
    }

protected:
    TypedEdit(Services& services, QWidget* parent) : Base(parent), mServices(services) {
        this->lineEdit()->installEventFilter(this);
        FieldWheel::keepFocusFromWheel(*this);
    }

    // ---- what the field says

    // Whether `text` may stand in the field while it is typed (its
    // characters and its length); a key that would make another text is
    // not taken.
    virtual bool mayHold(const QString& text) const = 0;
    // A typing begins: the field keeps its value to go back to.
    virtual void typingBegins() = 0;
    // The text typed so far, after each key that changed it.
    virtual void typed(const QString& text) = 0;
    // The typing ends with `text`. When it reads, the field takes its value
    // as any change (stopTyping, the refusal cleared) and shows it, and
    // answers nothing; otherwise it holds the value from before the typing
    // again and answers the mark's message.
    virtual QString typingEnds(const QString& text) = 0;
    // Escape: the value from before the typing, as any change.
    virtual void takeBack() = 0;
    // The field shows its value (while nothing is typed) and its mark, or
    // none, as the refusal stands.
    virtual void showValue() = 0;
    // The field's tick box, where it shows one before the text.
    virtual QWidget* tickBox() const { return nullptr; }
    // The part of the value that a cursor at `cursor` in the typed `text`
    // stands in, counted by the text's own parts as the field reads them.
    virtual QDateTimeEdit::Section typedPart(const QString& text, int cursor) const = 0;
    // A press on the edit (on its calendar's arrow, or F4) may have opened
    // the calendar.
    virtual void calendarOpened() {}

    // ---- for the field

    // The typing is over without reading its text (the field is about to
    // show its value); the refusal stays as it is.
    void stopTyping() {
        if (!mTyping)
            return;
        mTyping = false;
        this->lineEdit()->blockSignals(false);
        QCoreApplication::instance()->removeEventFilter(this);
    }

    void clearRefusal() {
        mRefusal.clear();
        mRefusedText.clear();
    }

    Services& services() const { return mServices; }

    // ---- the stock edit's handlers

    bool event(QEvent* event) override {
        return Guard::answer(true, [&] {
            // An input method's text is typed text, as from the keys.
            if (event->type() == QEvent::InputMethod) {
                input(static_cast<QInputMethodEvent*>(event));
                return true;
            }
            // Tab and Shift+Tab leave the field, before the stock edit's
            // handler takes them as steps from part to part.
            if (event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (Typing::movesFocus(key)) {
                    event->accept();
                    leave(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                    return true;
                }
            }
            // Escape takes back the typed text: it neither closes the dialog
            // nor presses the page's Cancel.
            if (event->type() == QEvent::ShortcutOverride && mTyping &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            return Base::event(event);
        });
    }

    void keyPressEvent(QKeyEvent* event) override {
        Guard::run([&] { key(event); });
    }

    void focusInEvent(QFocusEvent* event) override {
        Guard::run([&] { focusIn(event); });
    }

    void focusOutEvent(QFocusEvent* event) override {
        Guard::run([&] { focusOut(event); });
    }

    // Presses on the text go to the line edit; what comes here is the press
    // on the calendar's arrow or a step button: a typing ends first (a
    // refused one stays in view).
    void mousePressEvent(QMouseEvent* event) override {
        Guard::run([&] {
            endTyping();
            Base::mousePressEvent(event);
            if (this->calendarPopup())
                calendarOpened();
        });
    }

    // What comes here is the stock edit's step from part to part (Ctrl with
    // Left or Right; Tab is taken in event()): it goes to the next or the
    // previous part, and stays at the first or the last.
    bool focusNextPrevChild(bool next) override {
        return Guard::answer(true, [&] { return stepPart(next); });
    }

    // Only a field with the keyboard focus takes the wheel; otherwise it goes
    // on to a parent that scrolls, and the value stays as it is. A typing
    // ends first, as at a key: the stock edit asks whether the part can step
    // before it steps, and that is the part typed into, of the value typed.
    void wheelEvent(QWheelEvent* event) override {
        Guard::run([&] {
            if (FieldWheel::passesOn(*this, event))
                return;
            endTyping();
            Base::wheelEvent(event);
        });
    }

    // The arrow keys, the wheel, a step button: a value being typed is read
    // first; a refused one steps nothing.
    void stepBy(int steps) override {
        Guard::run([&] {
            if (!mTyping || endTyping())
                Base::stepBy(steps);
        });
    }

    // While a text is typed (also one refused), the edit shows it as its
    // value, whatever asks it to show its value again (the calendar closed
    // without a pick sets the value it had).
    QString textFromDateTime(const QDateTime& value) const override {
        return Guard::answer(QString(), [&] {
            if (mTyping && value == this->dateTime())
                return this->lineEdit()->text();
            return Base::textFromDateTime(value);
        });
    }

    QValidator::State validate(QString& input, int& pos) const override {
        return Guard::answer(QValidator::Invalid, [&] {
            if (!mTyping)
                return Base::validate(input, pos);
            return mayHold(input) ? QValidator::Intermediate // read when the typing ends
                                  : QValidator::Invalid;
        });
    }

    void fixup(QString& input) const override {
        Guard::run([&] {
            if (!mTyping)
                Base::fixup(input);
        });
    }

    // Watches the line edit's presses and, while a value is typed, the
    // application's shortcuts.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return Guard::answer(false, [&] { return look(watched, event); });
    }

private:
    // Reads the typed text; false (typing on, the mark shown) when refused.
    bool finish() {
        if (!mTyping)
            return true;
        const QString text = this->lineEdit()->text();
        const int cursor = this->lineEdit()->cursorPosition();
        const QString message = typingEnds(text);
        if (message.isEmpty()) {
            // The stock edit did not follow the cursor through the typing: a
            // step that follows goes to the part the cursor stood in.
            showPart(typedPart(text, cursor));
            return true;
        }
        mRefusal = message;
        mRefusedText = text;
        showValue();
        mServices.beep();
        return false;
    }

    void key(QKeyEvent* event) {
        // The calendar by the keyboard, as by a press on its arrow: a typing
        // ends first, and the date stays as it is.
        if (this->calendarPopup() && Typing::opensDropDown(event)) {
            event->accept();
            openCalendar();
            return;
        }
        if (!mTyping) {
            if (Typing::movesInValue(event)) {
                if (!Typing::isModifier(event->key()))
                    mFresh = false;
                Base::keyPressEvent(event);
                return;
            }
            firstInput(event, Typing::typesCharacter(event) || event->matches(QKeySequence::Paste));
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Read first (a refused text not changed since is not read
            // again); then the edit does what it does with the key (a
            // dialog's default button, a step).
            if (endTyping())
                Base::keyPressEvent(event);
            else
                event->accept();
            return;
        case Qt::Key_Escape:
            event->accept();
            takeBack();
            return;
        default:
            toText(event);
            changed();
            return;
        }
    }

    void input(QInputMethodEvent* event) {
        if (!mTyping) {
            firstInput(event,
                       !event->commitString().isEmpty() || !event->preeditString().isEmpty());
            return;
        }
        toText(event);
        changed();
    }

    void focusIn(QFocusEvent* event) {
        // Back to a typing that a menu or another window interrupted: the
        // edit must not show its value over the typed text.
        if (mTyping) {
            QAbstractSpinBox::focusInEvent(event);
            return;
        }
        Base::focusInEvent(event);
        // Reached by the keyboard, or given the focus by code (a dialog's
        // first field), the edit selects a part of the value; a value typed
        // now replaces the whole of it. A click places the cursor. Back from
        // a menu or from another window, all is as it was.
        switch (event->reason()) {
        case Qt::MouseFocusReason:
            mFresh = false;
            break;
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            break;
        case Qt::ActiveWindowFocusReason:
            if (!mHadFocus)
                mFresh = true;
            break;
        default:
            mFresh = true;
            break;
        }
        mHadFocus = true;
    }

    void focusOut(QFocusEvent* event) {
        // A menu, the menu bar taking the keys (Alt alone), or another window
        // of the desktop in front, does not end the typing. Leaving the field
        // does: a refused text stays in view with its mark, its typing open,
        // and a text refused before and not changed since is not refused
        // again.
        const Qt::FocusReason reason = event->reason();
        if (mTyping && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
            reason != Qt::ActiveWindowFocusReason)
            endTyping();
        if (mTyping) {
            QCoreApplication::sendEvent(this->lineEdit(), event);
            QWidget::focusOutEvent(event);
            return;
        }
        Base::focusOutEvent(event);
    }

    // Tab (`next`) or Shift+Tab: on to the next or the previous control. A
    // typing ends first; a refused text keeps the focus, or from Shift+Tab
    // goes to the field's tick box, there to untick the field (the typing
    // ends as a click on the box ends it).
    void leave(bool next) {
        if (endTyping()) {
            QWidget::focusNextPrevChild(next);
            return;
        }
        if (QWidget* box = tickBox(); box && !next)
            box->setFocus(Qt::BacktabFocusReason);
    }

    bool stepPart(bool next) {
        if (mTyping)
            return true;
        const int part = this->currentSectionIndex() + (next ? 1 : -1);
        if (part < 0 || part >= this->sectionCount())
            return true; // the first or the last part: the field keeps the focus
        return Base::focusNextPrevChild(next);
    }

    // Makes `part` the current one, or the last shown where the field does
    // not show it (seconds typed into a field without them).
    void showPart(QDateTimeEdit::Section part) {
        if (this->displayedSections() & part)
            this->setCurrentSection(part);
        else
            this->setCurrentSectionIndex(this->sectionCount() - 1);
    }

    bool look(QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Shortcut) {
            // A command of this window, fired by a key the text did not take
            // (also while a menu or the menu bar has the keys): the typing
            // ends before the command runs.
            if (mTyping && this->isActiveWindow())
                endTyping();
            return false;
        }
        if (watched != this->lineEdit())
            return false;
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick)
            mFresh = false; // the user places the cursor or selects
        return Base::eventFilter(watched, event);
    }

    // Opens the calendar as a press on its arrow does, where the style puts
    // the arrow (mousePressEvent: a typing ends first).
    void openCalendar() {
        // Ended first: a mark that comes in narrows the edit and moves the
        // arrow.
        endTyping();
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPointF at =
            this->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
                .center();
        QMouseEvent press(QEvent::MouseButtonPress, at, this->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        Base::mousePressEvent(&press);
        calendarOpened();
    }

    // Hands a key or an input method's text to the line edit itself. Sent
    // instead, a key the line edit leaves would travel up to this edit
    // again.
    void toText(QEvent* event) { static_cast<QObject*>(this->lineEdit())->event(event); }

    // After a key or an input method's text: the field hears of every change
    // of the typed text, and of nothing else.
    void changed() {
        const QString text = this->lineEdit()->text();
        if (text == mTypedText)
            return;
        mTypedText = text;
        typed(text);
    }

    // The first key or text of a typing. When the text stays as it was (a
    // key the text does not take, a letter), no typing has begun: the cursor
    // and the selection are as before.
    void firstInput(QEvent* event, bool replacing) {
        QLineEdit* text = this->lineEdit();
        const QString before = text->text();
        const int cursor = text->cursorPosition();
        const int start = text->selectionStart();
        const int length = text->selectionLength();
        const bool fresh = mFresh;
        startTyping(replacing);
        toText(event);
        if (text->text() != before) {
            changed();
            return;
        }
        stopTyping();
        mFresh = fresh;
        if (length > 0 && cursor == start)
            text->setSelection(start + length, -length);
        else if (length > 0)
            text->setSelection(start, length);
        else
            text->setCursorPosition(cursor);
    }

    // `replacing`: a character typed; right after the keyboard brought the
    // focus it replaces the whole value, else what is selected.
    void startTyping(bool replacing) {
        typingBegins();
        mTypedText = this->lineEdit()->text();
        mTyping = true;
        // The edit's own reading of its text (section by section, as the
        // cursor moves) stays out of it until the typing ends.
        this->lineEdit()->blockSignals(true);
        // A command of the window ends the typing first (look).
        QCoreApplication::instance()->installEventFilter(this);
        if (replacing && mFresh)
            this->lineEdit()->selectAll();
        mFresh = false;
    }

    Services& mServices;
    bool mTyping = false;
    // The edit selected a part of the value on its own when it got the focus.
    bool mFresh = false;
    bool mHadFocus = false;
    // The text as the field last heard of it.
    QString mTypedText;
    // The mark's message while a typed text is refused, and that text.
    QString mRefusal;
    QString mRefusedText;
};
