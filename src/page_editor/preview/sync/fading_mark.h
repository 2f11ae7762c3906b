#pragma once
// A short mark over a place of a pane, so that the eye finds it after a jump:
// a soft band drawn above the pane, fading out within a second. It takes no
// input and is no part of what the pane shows, prints or holds.
#include <QVariantAnimation>
#include <QWidget>

namespace page_editor {

class FadingMark : public QWidget {
public:
    explicit FadingMark(QWidget *pane);
    // Marks this rectangle of the pane, from now.
    void mark(const QRect &rect);
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation m_fade;
    double m_strength = 0;
};

} // namespace page_editor
