#pragma once

// Marks controls whose input failed a check: a small red sign beside the
// control that carries the message (also as its tooltip). One provider serves a
// whole window; several controls may carry marks at once. A mark stays until it
// is cleared and follows its control when the control moves, changes its size
// or is hidden and shown again. New marks blink a few times unless blinking is
// disabled.
//
// A press on a mark raises MouseDown with the marked control; the window's
// handler shows the message (GetMessage) to the user.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QPainter;
class QRect;
class QWidget;

class ErrorProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ErrorProvider)

public:
    explicit ErrorProvider(QObject* parent = nullptr);
    ~ErrorProvider() override;

    bool DisableBlink() const { return mDisableBlink; }
    void SetDisableBlink(bool disable) { mDisableBlink = disable; }

    // Marks `source` with `message`, beside its right edge; centred on it
    // vertically or level with its top. Marking a marked control replaces its
    // message.
    void ShowError(QWidget* source, const QString& message, bool centerVertically = true);
    // The marks of `source` stand beside the right edge of `neighbour` (a
    // control beside it that belongs to it, such as its look-up button), so
    // that they never cover that control; nullptr puts them beside `source`
    // again.
    void SetMarkBeside(QWidget* source, QWidget* neighbour);
    // The message of the control's mark; empty when it has none.
    QString GetMessage(const QWidget* source) const;
    // Removes the control's mark, if any.
    void Clear(QWidget* source);
    // Removes every mark.
    void ClearAll();

    // The sign shown for a marked control, or nullptr.
    QWidget* Mark(const QWidget* source) const;

    // Draws the sign (a red disc with a white exclamation mark) into `area`,
    // faded while `dim`; controls that carry a mark of their own draw it so.
    static void paintSign(QPainter& painter, const QRect& area, bool dim = false);

Q_SIGNALS:
    // The user pressed the mouse button on the mark of `source`; x and y are
    // the position within the mark.
    void MouseDown(QWidget* source, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Sign;
    struct Entry {
        QPointer<Sign> sign;
        QString message;
        bool centred = true;
    };

    void follow(QWidget* source);

    QHash<QWidget*, Entry> mMarks;
    // Per marked control, the control its mark stands beside instead.
    QHash<QWidget*, QPointer<QWidget>> mBeside;
    bool mDisableBlink = false;
};
