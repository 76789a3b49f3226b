#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// Watches every pointer press and scroll on its descendants (and on itself) and reports it as
// activity, letting the event go on to whatever handles it. Pop-ups live in the window's
// overlay, so presses inside them are not seen here.
class ActivityArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ActivityArea(QQuickItem *parent = nullptr);

signals:
    void activity();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
};

} // namespace taktora
