#pragma once
// The handle between the source and the preview. Dragged with the mouse, it
// reports where the source pane would end; the window turns that into the
// split value, in tenths, and lays the panes out again as the drag goes.
#include <QWidget>

namespace page_editor {

class SplitHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 6; // pixels

    explicit SplitHandle(QWidget *parent);

    // Over the preview's left edge at x (the source pane's width), kept
    // inside the parent; from top down to bottom, where the panes end (the
    // checker's panel may lie below them). Pixels.
    void place(int x, int top, int bottom);

signals:
    // Where the source pane would end, in the parent's pixels.
    void dragged(int x);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_grab = -1; // where the handle was taken, from its left edge; -1: not dragged
};

} // namespace page_editor
