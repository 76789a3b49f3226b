// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// Watches every pointer press and scroll on its descendants (and on itself) and reports it as
// activity, letting the event go on to whatever handles it. Pop-ups live in the window's
// overlay, so presses and scrolls inside them are not counted.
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
    void touchEvent(QTouchEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    // Scrolls are not offered to item filters, so they are watched on the window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
};

} // namespace taktora
