// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/activity_area.h"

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
    case QEvent::TouchBegin:
        emit activity();
        break;
    default:
        break;
    }
    return false;
}

// Presses on the bare background reach the area itself; it passes them on (the window filter
// has already counted them).
void ActivityArea::mousePressEvent(QMouseEvent *event)
{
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
    // Presses and scrolls are seen at the window, before any item can take them.
    if (watched != m_window || !isVisible())
        return false;
    QPointF scenePos;
    if (event->type() == QEvent::Wheel)
        scenePos = static_cast<QWheelEvent *>(event)->position();
    else if (event->type() == QEvent::MouseButtonPress)
        scenePos = static_cast<QMouseEvent *>(event)->scenePosition();
    else
        return false;
    if (!contains(mapFromScene(scenePos)))
        return false;
    // The topmost layer under the pointer must be the one holding this area. The pop-up
    // overlay counts only where a pop-up (or a modal dimmer) lies under the pointer: a closed
    // drawer keeps the overlay visible without covering anything.
    const QList<QQuickItem *> layers = m_window->contentItem()->childItems();
    for (qsizetype i = layers.size() - 1; i >= 0; --i) {
        QQuickItem *layer = layers[i];
        const QPointF local = layer->mapFromScene(scenePos);
        if (!layer->isVisible() || !layer->contains(local))
            continue;
        if (layer->inherits("QQuickOverlay")) {
            if (layer->childAt(local.x(), local.y()))
                return false;
            continue;
        }
        if (layer == this || layer->isAncestorOf(this))
            emit activity();
        return false;
    }
    return false;
}

void ActivityArea::touchEvent(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchBegin)
        emit activity();
    event->ignore();
}

} // namespace taktora
