// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/key_router.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace taktora {

namespace {

// Matched by class name through the meta-object, so derived types count too, such as the Controls
// text field, which inherits QQuickTextInput.
bool isTextEditor(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool isButton(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton");
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

KeyRouter::KeyRouter(QObject *parent) : QObject(parent) {}

void KeyRouter::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    // The old scope may still be alive, and its window changes must no longer steer this router.
    if (m_scope)
        disconnect(m_windowConnection);
    m_scope = scope;
    if (m_scope) {
        m_windowConnection = connect(m_scope, &QQuickItem::windowChanged, this,
                                     [this](QQuickWindow *window) { watchWindow(window); });
        watchWindow(m_scope->window());
    } else {
        watchWindow(nullptr);
    }
    emit scopeChanged();
}

void KeyRouter::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        // The filter and the focus connection belong to one window, so both are taken off the old
        // one before the new one gets them.
        m_window->removeEventFilter(this);
        disconnect(m_focusConnection);
    }
    m_window = window;
    // Releases still owed by the old window will not arrive through the new one; a leftover entry
    // would swallow the wrong release later.
    m_redirected.clear();
    m_lastFocus = nullptr;
    if (m_window) {
        m_window->installEventFilter(this);
        m_focusConnection = connect(m_window, &QQuickWindow::activeFocusItemChanged, this,
                                    &KeyRouter::onFocusMoved);
    }
}

void KeyRouter::onFocusMoved()
{
    // forceActiveFocus() below emits activeFocusItemChanged before it returns, so without
    // m_restoring this slot would run again inside itself.
    if (m_restoring || !m_scope || !m_window)
        return;
    QQuickItem *focus = m_window->activeFocusItem();
    if (!focus)
        return; // the window lost the keyboard: nothing to hand back
    if (focus == m_scope || m_scope->isAncestorOf(focus)) {
        remember(focus);
        return;
    }
    // A closing pop-up gives the focus to the window's content, which holds no keys: hand it
    // to the control that had it before the pop-up opened.
    if (!m_scope->isVisible() || !focus->isAncestorOf(m_scope))
        return;
    // The guarded pointer is null if the control was destroyed meanwhile; one that is hidden,
    // disabled or moved out of the scope is no use either, and the scope itself takes the focus.
    QQuickItem *target = m_lastFocus;
    if (!target || !target->isVisible() || !target->isEnabled() ||
        (target != m_scope && !m_scope->isAncestorOf(target)))
        target = m_scope;
    // The same reason as before, so a focus mark shown for the keyboard shows again.
    const Qt::FocusReason reason = target == m_lastFocus ? m_lastReason : Qt::OtherFocusReason;
    m_restoring = true;
    target->forceActiveFocus(reason);
    m_restoring = false;
    // A focus scope may pass the focus on to a child, so the item that really holds it is
    // remembered, not the target asked for.
    if (QQuickItem *now = m_window->activeFocusItem(); now && m_scope->isAncestorOf(now))
        remember(now);
}

void KeyRouter::remember(QQuickItem *focus)
{
    m_lastFocus = focus;
    // Controls keep the reason they were focused for; other items are focused by a click.
    const QVariant reason = focus->property("focusReason");
    m_lastReason =
        reason.isValid() ? static_cast<Qt::FocusReason>(reason.toInt()) : Qt::OtherFocusReason;
}

bool KeyRouter::isScreenKey(const QQuickItem *focus) const
{
    if (!m_scope || !m_scope->isVisible() || !focus || isTextEditor(focus))
        return false;
    return focus == m_scope || m_scope->isAncestorOf(focus);
}

bool KeyRouter::isInSight(const QQuickItem *item) const
{
    // Starts from the window's area and cuts it down by each clipping ancestor. In a window 400
    // wide, a page at x = 400 shares no area with it, so its controls are out of sight.
    QRectF seen(QPointF(0, 0), m_window->size());
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip())
            seen &= at->mapRectToScene(at->boundingRect());
    return seen.intersects(item->mapRectToScene(item->boundingRect()));
}

bool KeyRouter::moveFocus(QQuickItem *from, bool forward)
{
    QQuickItem *next = from;
    // The chain normally comes back to `from`; the guard ends the walk if it never does.
    for (int guard = 0; guard < 1000; ++guard) {
        next = next->nextItemInFocusChain(forward);
        if (!next || next == from)
            return false;
        const bool inScope = next == m_scope || m_scope->isAncestorOf(next);
        // A focus scope (the swipe view) would hand focus to the child it last had.
        if (inScope && (next->flags() & QQuickItem::ItemIsFocusScope) && next != m_scope)
            continue;
        // Items outside the scope are taken without the sight test, so Tab can still leave the
        // scope.
        if (!inScope || isInSight(next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress;
    QQuickItem *focus = m_window->activeFocusItem();

    // The control never saw this press, so it must not see the release. Releases from auto-repeat
    // are swallowed too, but only the real one ends the entry.
    if (!press && m_redirected.contains(key->key())) {
        if (!key->isAutoRepeat())
            m_redirected.removeAll(key->key());
        return true;
    }

    // Shift+Tab can come as Key_Backtab or as Key_Tab with Shift; both go backwards. When
    // moveFocus() finds nothing, its false lets the window handle the key as usual.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (press && tab && isScreenKey(focus) && !(key->modifiers() & ~Qt::ShiftModifier))
        return moveFocus(focus,
                         key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));

    // Enter presses the focused button: Qt Quick's buttons take only Space.
    if (isEnter(key->key()) && focus && isButton(focus) && key->modifiers() == Qt::NoModifier) {
        // The type is copied, so Enter's press and release become a full press and release of
        // Space, which a button needs for a click. It is sent straight to the item and does not
        // pass this filter again.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                        key->isAutoRepeat());
        QCoreApplication::sendEvent(focus, &space);
        return true;
    }

    const bool screenKey =
        key->key() == Qt::Key_Space || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    // With the focus on the scope itself the key arrives there anyway; redirecting it would
    // deliver it twice.
    if (!press || !screenKey || focus == m_scope || !isScreenKey(focus))
        return false;
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                   key->isAutoRepeat());
    // Acceptance decides what follows: if the scope leaves the key alone, the original goes on to
    // the focused control.
    copy.setAccepted(false);
    QCoreApplication::sendEvent(m_scope, &copy);
    if (!copy.isAccepted())
        return false;
    // A held key repeats its press, but one entry is enough for its single real release.
    if (!m_redirected.contains(key->key()))
        m_redirected.append(key->key());
    return true;
}

} // namespace taktora
