#pragma once

// A canvas: a transparent area that its owner draws (Paint) and that reports
// double-clicks. It takes no keyboard focus. The page icons of the lists are
// canvases.

#include <QWidget>

class QPainter;

class Canvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(Canvas)

public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

Q_SIGNALS:
    // Draw the canvas; the painter covers the whole canvas.
    void Paint(QPainter& g);
    // A double-click of the left button at x, y within the canvas.
    void DoubleClick(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
