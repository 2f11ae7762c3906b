#include "editing/text/typing_repaint.h"

#include <QEvent>
#include <QPlainTextEdit>

namespace editing {

TypingRepaint::TypingRepaint(QPlainTextEdit &box) : QObject(&box), m_box(box) {
    m_sincePaint.start();
    box.installEventFilter(this);
    box.viewport()->installEventFilter(this);
    // Every update of the viewport the control asks for, scrolls included.
    connect(&box, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        m_pending += dy ? m_box.viewport()->rect() : rect;
    });
}

bool TypingRepaint::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == m_box.viewport()) {
        if (type == QEvent::Paint) {
            m_sincePaint.restart();
            m_pending = QRegion();
        }
        return false;
    }
    // Before the next key is taken, what the keys before it changed is drawn
    // (and the window's other pending paints with it, the gutter's too).
    if ((type == QEvent::KeyPress || type == QEvent::InputMethod) && !m_pending.isEmpty() &&
        m_sincePaint.elapsed() >= kMaxAgeMs && m_box.viewport()->isVisible())
        m_box.viewport()->repaint(m_pending);
    return false;
}

} // namespace editing
