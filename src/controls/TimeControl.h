#pragma once

// A time of day in hours, minutes and (when shown) seconds, on a 24-hour clock.
// It starts at 00:00:00 with the seconds shown. The wheel steps it only while
// it has the keyboard focus; without it the wheel changes nothing, does not
// give it the focus and goes on to a parent that scrolls.

#include <QTime>
#include <QTimeEdit>

class TimeControl final : public QTimeEdit {
    Q_OBJECT
    Q_DISABLE_COPY(TimeControl)

public:
    explicit TimeControl(QWidget* parent = nullptr);
    ~TimeControl() override;

    int Hours() const { return time().hour(); }
    int Minutes() const { return time().minute(); }
    int Seconds() const { return time().second(); }
    // Each keeps the other parts; a value out of range is ignored.
    void SetHours(int hours);
    void SetMinutes(int minutes);
    void SetSeconds(int seconds);
    void SetTime(int hours, int minutes, int seconds = 0);

    bool ShowSeconds() const { return mShowSeconds; }
    void SetShowSeconds(bool show);

Q_SIGNALS:
    // The time changed, by the user or by code.
    void ValueChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mShowSeconds = true;
};
