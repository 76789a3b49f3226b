// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace taktora {

// Keeps the screen's own keys working while a control has keyboard focus: Space, Up and Down
// pressed anywhere inside `scope` go to `scope`'s own key handler instead of the focused control
// (text fields keep them). Enter and Return press the focused button, as Space would.
// Tab and Shift+Tab skip controls inside `scope` that are scrolled or swiped out of sight (the
// other tabs of a swipe view). Keys pressed in pop-ups and other pages are left alone.
// When a pop-up, dialog or drawer closes and hands the focus to no one (the window's content
// item), the focus goes back to the control inside `scope` that had it before, so the keys keep
// working and Tab goes on from there.
class KeyRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)

public:
    explicit KeyRouter(QObject *parent = nullptr);

    QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);

signals:
    void scopeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    bool isScreenKey(const QQuickItem *focus) const;
    bool isInSight(const QQuickItem *item) const;
    bool moveFocus(QQuickItem *from, bool forward);
    void onFocusMoved();
    void remember(QQuickItem *focus);

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
    // The last control inside the scope that had the focus.
    QPointer<QQuickItem> m_lastFocus;
    Qt::FocusReason m_lastReason = Qt::OtherFocusReason;
    bool m_restoring = false;
    // Keys whose press went elsewhere: their release must follow it, not reach the control.
    QList<int> m_redirected;
};

} // namespace taktora
