#pragma once

// A time of day in hours, minutes and (when shown) seconds, on a 24-hour clock.
// It starts at 00:00:00 with the seconds shown.
//
// A time is typed as a date is typed into a date field (TypedEdit): what the
// user types over the shown time is plain text, after Tab over the whole
// time, after a click at the cursor, and the field reads it whole when the
// typing ends (TypedTime: "16:45", "16:45:30", "1645", "9.05"; seconds not
// typed are 0). A text that reads as no time is refused: the field keeps its
// earlier time as its value and shows its error mark inside, before the
// text (which stays readable whole beside it), whose message says how to
// type a time; the refused text stays shown, also once the focus has left,
// until the user puts it right or takes it back with Escape, or code sets a
// time. Letters are not taken. Arrow keys and the step buttons step the
// hours, minutes or seconds under the cursor (right after a typing, the part
// of the typed text it stood in: the minutes at the end of "16:45"). The wheel steps them only
// while the field has the keyboard focus; without it the wheel changes nothing, does not give it
// the focus and goes on to a parent that scrolls.
//
// The clock of the services its maker hands in gives the mark's example, and a
// click on the mark shows its message through them.

#include "controls/TypedEdit.h"

#include <QTime>
#include <QTimeEdit>

class TimeControl final : public TypedEdit<QTimeEdit> {
    Q_OBJECT
    Q_DISABLE_COPY(TimeControl)

public:
    explicit TimeControl(Services& services, QWidget* parent = nullptr);
    ~TimeControl() override;

    int Hours() const { return time().hour(); }
    int Minutes() const { return time().minute(); }
    int Seconds() const { return time().second(); }
    // Each keeps the other parts; a value out of range is ignored. A time set
    // ends a typing and takes a refusal away.
    void SetHours(int hours);
    void SetMinutes(int minutes);
    void SetSeconds(int seconds);
    void SetTime(int hours, int minutes, int seconds = 0);

    bool ShowSeconds() const { return mShowSeconds; }
    void SetShowSeconds(bool show);

    // The message of the field's error mark while a typed text is refused,
    // otherwise empty.
    QString ErrorMessage() const { return refusal(); }
    // Whether the field holds a typed text it refused (its mark is shown).
    bool Refused() const { return !refusal().isEmpty(); }
    // Ends a typing in progress as leaving the field would (a text that reads
    // as a time becomes the value, one that does not is refused and stays
    // shown); false while the field holds a refused typing, also one refused
    // before (not refused again).
    bool EndTyping() { return endTyping(); }

Q_SIGNALS:
    // The time changed, by the user or by code.
    void ValueChanged();
    // A key changed a time being typed (from the first one), whatever it
    // reads as so far.
    void Typed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool mayHold(const QString& text) const override;
    void typingBegins() override {}
    void typed(const QString& text) override;
    QString typingEnds(const QString& text) override;
    void takeBack() override;
    void showValue() override;
    QDateTimeEdit::Section typedPart(const QString& text, int cursor) const override;

    // The mark before the time while a typed text is refused.
    void placeMark();

    TypedMark* mMark;
    bool mShowSeconds = true;
};
