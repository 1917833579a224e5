#pragma once

// A date field with a checked state: a tick box beside a date with a drop-down
// calendar. A date counts as set only while the field is checked; an unchecked
// field may still show a date (greyed) or none at all. With empty dates not
// allowed the field has no tick box and holds a date, unless code shows a
// stored record without one (SetNoDate): then the tick box shows until a date
// is set, and the user can set one but never clear it again.
//
// ValueChanged is raised once for every change of the value, whether the user
// ticks the box or changes the date, or code sets a different value; setting
// the value it already has raises nothing. Typed is raised at every key (or
// input method's text) that changes a text being typed, from the first one:
// the user has edited the field, whatever the text reads as so far, as with a
// key in a text field. It tells a form that the field holds an edit, also one
// that reads as no date (its value then stays as it was: no ValueChanged).
//
// Typing is the kit's (TypedEdit, which the time field shares): what the user
// types over the shown date (or an input method gives) is plain text (digits
// and separators) read whole as a date in the field's order, with a year of
// four digits or of two, from 1900 to 2100 (TypedDate). While the text reads as
// a date, that date is the field's value; while it does not, the value from
// before the typing is. When the typing ends (Return, Tab, an arrow key, the
// focus leaving, a command of the window fired by its shortcut, the calendar
// opened), text that reads as no date is refused: the field keeps its earlier
// date as its value and shows its error mark beside the tick box, whose message
// says how to type a date, and the refused text stays shown, also once the
// focus has left: what the field shows is what it refuses. It stays until the
// user puts it right, unticks the field, picks a day in the calendar, takes the
// typing back with Escape (the focus in the field), or code sets a value
// (another record loaded); a save, or the typing ending again, does not refuse
// it a second time (one beep). Tab and Shift+Tab leave the date for the next
// or the previous control, whatever part of it is selected; Shift+Tab from
// the date reaches the tick box (where the field shows one), and Tab from a
// ticked box the date. A refused text keeps the focus at Tab; Shift+Tab from
// it goes to the tick box, ending the typing as a click on the box does;
// there Space unticks the field. In a narrow field the mark shrinks, and
// in the narrowest the drop-down arrow's button narrows too, so that the whole
// date stays readable. Arrow keys step the day, month or year under the cursor
// (right after a typing, the part of the typed text it stood in: the year at
// the end of "15.2.24"), Left and Right and Ctrl with them move from part to
// part within the date, and the drop-down calendar picks a date, as before;
// F4 and Alt+Down open the calendar from the keyboard, as a press on its
// arrow does (a typing ends first), and change no date. The wheel steps the
// date only while the field has the keyboard focus; without it the wheel
// changes nothing, does not give it the focus and goes on to a parent that
// scrolls. Dates set by code (a stored one from 1899, say) are shown and kept
// as they are.
//
// "Today" comes from the clock of the services its maker hands in, and a
// click on the error mark shows its message through them.

#include <QDate>
#include <QString>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QSpacerItem;
class Services;
class TypedMark;

class DateControl final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(DateControl)

public:
    explicit DateControl(Services& services, QWidget* parent = nullptr);
    ~DateControl() override;

    // Whether a date is set.
    bool Checked() const { return mChecked; }
    // Unchecking is refused while empty dates are not allowed. Checking a field
    // that holds no date gives it today's date.
    void SetChecked(bool checked);

    // Whether the field may be left without a date (the tick box is shown).
    // Turning this off checks the field.
    bool EmptyDates() const { return mEmptyDates; }
    void SetEmptyDates(bool allowed);

    // The date while the field is checked, otherwise an invalid date.
    QDate Date() const { return mChecked ? mDate : QDate(); }
    // A valid date is shown and checks the field; an invalid one unchecks it and
    // empties it (ignored while empty dates are not allowed).
    void SetDate(const QDate& date);

    // The date the field shows, checked or not (invalid when it shows none).
    QDate DateValue() const { return mDate; }

    // No date, also where empty dates are not allowed (a stored record that
    // holds none must not show another's): unchecked and empty.
    void SetNoDate();

    // The date as the database keeps it: "yyyy-MM-dd" while checked, else empty.
    QString SQLDate() const;
    // Reads a stored date; an empty or unreadable text shows no date
    // (SetNoDate).
    void SetSQLDate(const QString& text);

    // The date shown before any is set, from year, month and day as a form gives
    // them: a year of -1 and a month or day of 0 stand for today's. Leaves the
    // checked state as it is.
    void SetInitialDate(int year, int month, int day);

    // How the date is shown (a QDate format, "dd.MM.yyyy" unless set).
    QString DateFormat() const;
    void SetDateFormat(const QString& format);

    // The message of the field's error mark while a typed text is refused,
    // otherwise empty.
    QString ErrorMessage() const;

    // Whether the field holds a typed text it refused (its mark is shown).
    bool Refused() const;

    // Ends a typing in progress as leaving the field would: a text that reads
    // as a date becomes the value; one that does not is refused (the mark, the
    // earlier date kept, the text still shown). False while the field holds a
    // refused typing, also one refused before (not refused again).
    bool EndTyping();

Q_SIGNALS:
    void ValueChanged();
    void Typed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Edit;
    class EditStyle;

    // `fromTyping`: the value that the text being typed reads as; any other
    // change ends the typing and takes the mark away.
    void setValue(bool checked, const QDate& date, bool fromTyping = false);
    void updateParts();
    // Sizes the mark and its gap to the box for the field's width.
    void fitParts();
    // The typed text, read as the user types.
    void typed(const QString& text);
    // The typing ends: when its text reads as a date, the field shows it as
    // it shows dates and answers nothing; otherwise it holds the date from
    // before the typing again and answers the mark's message.
    QString typingDone(const QString& text);

    Services& mServices;
    QCheckBox* mBox;
    TypedMark* mMark;
    Edit* mEdit;
    // Between the tick box and the mark or the date.
    QSpacerItem* mGap;
    QHBoxLayout* mRow = nullptr;
    EditStyle* mStyle = nullptr;
    // The value when the typing began.
    QDate mBeforeTyping;
    QDate mDate;
    bool mChecked = false;
    bool mEmptyDates = true;
    bool mUpdating = false;
};
