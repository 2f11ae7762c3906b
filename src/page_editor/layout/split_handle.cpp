/*
 * Lets the user drag the boundary between two panes. A left press stores its offset in m_grab,
 * moves report the wanted left edge through dragged(), and the left release reports it once more
 * before released(). The handle does not move itself: it stays put until place() is called.
 */
#include "page_editor/layout/split_handle.h"

#include "page_editor/messages/messages.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace page_editor {

SplitHandle::SplitHandle(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SplitHandle"));
    setCursor(Qt::SplitHCursor);
    setToolTip(translated(kSplitHandleTip));
    setAccessibleName(translated(kSplitHandleName));
}

void SplitHandle::place(int x, int top, int bottom) {
    const QWidget *area = parentWidget();
    // The inner qMax keeps the upper bound at 0 when the parent is narrower than the handle. In a
    // parent 800 wide, x = 798 gives 794.
    const int left = qBound(0, x, qMax(0, area->width() - kWidth));
    setGeometry(left, top, kWidth, qMax(0, qMin(bottom, area->height()) - top));
    raise(); // over the panes it lies on
}

void SplitHandle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    if (m_grab >= 0)
        option.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

void SplitHandle::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_grab = event->position().toPoint().x();
    update();
}

void SplitHandle::mouseMoveEvent(QMouseEvent *event) {
    if (m_grab < 0)
        return QWidget::mouseMoveEvent(event);
    // Taking off the grab offset keeps the handle from jumping: pressed at 2 and now at parent x
    // 302, it reports 300.
    emit dragged(mapToParent(event->position().toPoint()).x() - m_grab);
}

void SplitHandle::mouseReleaseEvent(QMouseEvent *event) {
    if (m_grab < 0 || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    emit dragged(mapToParent(event->position().toPoint()).x() - m_grab);
    m_grab = -1;
    update();
    emit released();
}

} // namespace page_editor
