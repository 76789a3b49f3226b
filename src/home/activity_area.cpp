#include "activity_area.h"

#include <QMouseEvent>

namespace taktora {

ActivityArea::ActivityArea(QQuickItem *parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
}

bool ActivityArea::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        emit activity();
        break;
    default:
        break;
    }
    return false;
}

// Presses and scrolls on the bare background reach the area itself; it passes them on.
void ActivityArea::mousePressEvent(QMouseEvent *event)
{
    emit activity();
    event->ignore();
}

void ActivityArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = data.window;
        if (m_window)
            m_window->installEventFilter(this);
    }
    QQuickItem::itemChange(change, data);
}

bool ActivityArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Wheel || !isVisible())
        return false;
    const QPointF scenePos = static_cast<QWheelEvent *>(event)->position();
    if (!contains(mapFromScene(scenePos)))
        return false;
    // The topmost layer under the pointer must be the one holding this area, not the overlay
    // of an open pop-up.
    QQuickItem *top = m_window->contentItem()->childAt(scenePos.x(), scenePos.y());
    if (top && (top == this || top->isAncestorOf(this)))
        emit activity();
    return false;
}

void ActivityArea::touchEvent(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchBegin)
        emit activity();
    event->ignore();
}

} // namespace taktora
