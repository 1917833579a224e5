#pragma once

// A row of segments that act as push buttons: a press on an enabled segment
// reports its index (0 = first) through Pressed, and no segment stays
// selected. Each segment has its own title, width, help text and enabled state.
//
// Built like a form describes it: add the segments with their titles and widths,
// then SizeToFit() spreads the button's width over them. Button style 1 is the
// command bar of the list pages ("New", "Print", "Filter"), style 3 the small
// "+" / "-" buttons beside lists.

#include <QList>
#include <QString>
#include <QWidget>

class SegmentedButton final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(SegmentedButton)

public:
    explicit SegmentedButton(QWidget* parent = nullptr);
    ~SegmentedButton() override;

    int ButtonStyle() const { return mStyle; }
    void SetButtonStyle(int style);

    // Appends a segment; a width of 0 fits its title.
    void AddSegment(const QString& title, int width = 0);
    int SegmentCount() const { return int(mSegments.size()); }

    QString SegmentTitle(int index) const;
    void SetSegmentTitle(int index, const QString& title);
    int SegmentWidth(int index) const;
    QString SegmentHelp(int index) const;
    void SetSegmentHelp(int index, const QString& help);
    bool SegmentEnabled(int index) const;
    void SetSegmentEnabled(int index, bool enabled);

    // Spreads the button's width over the segments in proportion to their
    // widths; done again whenever the button changes its width.
    void SizeToFit();

    // The segment under a point of the button, or -1.
    int SegmentAt(const QPoint& pos) const;
    // The rectangle a segment takes in the button.
    QRect SegmentRect(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // Raised once, before the button is first shown: owners set the help texts.
    void Open();
    void Pressed(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Segment {
        QString title;
        int width = 0; // as added
        int shown = 0; // after fitting
        QString help;
        bool enabled = true;
    };

    bool valid(int index) const { return index >= 0 && index < mSegments.size(); }
    bool pressable(int index) const;
    void press(int index);

    QList<Segment> mSegments;
    int mStyle = 1;
    int mDown = -1;  // the segment held down by the mouse or the keyboard
    int mHover = -1; // the segment under the pointer
    int mFocus = 0;  // the segment that Space presses
    bool mOpened = false;
};
