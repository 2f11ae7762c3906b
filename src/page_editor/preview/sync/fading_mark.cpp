/*
 * Draws a translucent band that one animation fades by lowering a shared strength from 1 to 0,
 * repainting at each step and hiding the widget at the end.
 */
#include "page_editor/preview/sync/fading_mark.h"

#include <QPainter>

namespace page_editor {

namespace {
constexpr int kFadeMs = 900;
constexpr int kBorder = 2;
} // namespace

FadingMark::FadingMark(QWidget *pane) : QWidget(pane) {
    setObjectName(QStringLiteral("FadingMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    m_fade.setDuration(kFadeMs);
    // Slow at first: halfway, at 450 ms, the strength is still 0.75.
    m_fade.setEasingCurve(QEasingCurve::InQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_strength = value.toDouble();
        update();
    });
    connect(&m_fade, &QVariantAnimation::finished, this, &QWidget::hide);
}

void FadingMark::mark(const QRect &rect) {
    // A 100x20 rectangle at (0, 10) grows to 104x24 at (-2, 8), and the pane's left edge cuts it
    // to 102x24 at (0, 8).
    const QRect shown =
        rect.adjusted(-kBorder, -kBorder, kBorder, kBorder).intersected(parentWidget()->rect());
    if (shown.isEmpty())
        return;
    setGeometry(shown);
    m_strength = 1;
    show();
    raise();
    // Starting a running animation does nothing, so it is stopped first.
    m_fade.stop();
    m_fade.start();
}

void FadingMark::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QColor color = palette().color(QPalette::Highlight);
    color.setAlphaF(float(0.22 * m_strength));
    painter.fillRect(rect(), color);
    color.setAlphaF(float(0.8 * m_strength));
    painter.setPen(QPen(color, kBorder));
    // Inset by half the pen's width, or the border's outer half would be clipped.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace page_editor
