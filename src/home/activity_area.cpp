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
    case QEvent::Wheel:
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

void ActivityArea::wheelEvent(QWheelEvent *event)
{
    emit activity();
    event->ignore();
}

void ActivityArea::touchEvent(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchBegin)
        emit activity();
    event->ignore();
}

} // namespace taktora
