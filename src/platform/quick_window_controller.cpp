// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quick_window_controller.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {
// Drives one window through a guarded pointer, so that calls made after the window is destroyed do
// nothing or return empty values. The constructor puts an event filter on the window, and this is
// how a close request can be held back and reported as closeRequested. Size limits follow the
// stored resizable choice, which setSize and setResizable both apply. Hints such as frameless or
// always-on-top go through setFlag, which shows the window again if the change hid it.
constexpr int kMaxWindowSize = (1 << 24) - 1; // what Qt itself uses as "no limit"
}

namespace taktora {

QRect PrimaryScreenInfo::availableGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QuickWindowController::QuickWindowController(QWindow *window, const ScreenInfo *screens,
                                             QObject *parent)
    : WindowController(parent), m_window(window), m_screens(screens)
{
    m_window->installEventFilter(this);
}

void QuickWindowController::setSize(QSize size)
{
    if (!m_window)
        return;
    // Some window managers refuse a size outside the current limits, so limits go first.
    if (m_resizable) {
        m_window->setMinimumSize(QSize(1, 1));
        m_window->setMaximumSize(QSize(kMaxWindowSize, kMaxWindowSize));
    } else {
        // Equal minimum and maximum fix the size; both must move to the new size, or the old
        // limits would still hold the window.
        m_window->setMinimumSize(size);
        m_window->setMaximumSize(size);
    }
    m_window->resize(size);
}

QSize QuickWindowController::size() const
{
    return m_window ? m_window->size() : QSize();
}

QPoint QuickWindowController::position() const
{
    return m_window ? m_window->position() : QPoint();
}

void QuickWindowController::center()
{
    if (!m_window || !m_screens)
        return;
    const QRect area = m_screens->availableGeometry();
    // Also the case without a primary screen, where PrimaryScreenInfo returns an empty rectangle.
    if (area.isEmpty())
        return;
    const QSize s = m_window->size();
    // The area's own origin counts, as panels may shift it: an 800x600 window in a 1920x1040 area
    // at (0, 40) goes to (560, 260).
    m_window->setPosition(area.x() + (area.width() - s.width()) / 2,
                          area.y() + (area.height() - s.height()) / 2);
}

void QuickWindowController::setTitle(const QString &title)
{
    if (m_window)
        m_window->setTitle(title);
}

void QuickWindowController::setResizable(bool resizable)
{
    // Kept even without a window, since setSize reads it to choose the limits.
    m_resizable = resizable;
    if (!m_window)
        return;
    if (resizable) {
        m_window->setMinimumSize(QSize(1, 1));
        m_window->setMaximumSize(QSize(kMaxWindowSize, kMaxWindowSize));
    } else {
        m_window->setMinimumSize(m_window->size());
        m_window->setMaximumSize(m_window->size());
    }
}

void QuickWindowController::setMaximizable(bool maximizable)
{
    setFlag(Qt::WindowMaximizeButtonHint, maximizable);
}

void QuickWindowController::setFrameless(bool frameless)
{
    setFlag(Qt::FramelessWindowHint, frameless);
}

void QuickWindowController::setAlwaysOnTop(bool onTop)
{
    setFlag(Qt::WindowStaysOnTopHint, onTop);
}

bool QuickWindowController::isAlwaysOnTop() const
{
    return m_window && m_window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

bool QuickWindowController::startDrag()
{
    return m_window && m_window->startSystemMove();
}

void QuickWindowController::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

void QuickWindowController::show()
{
    if (!m_window)
        return;
    if (m_window->windowStates().testFlag(Qt::WindowMinimized))
        m_window->showNormal();
    m_window->show();
}

void QuickWindowController::focus()
{
    if (m_window)
        m_window->requestActivate();
}

void QuickWindowController::close()
{
    if (!m_window)
        return;
    // Cleared first, or eventFilter would swallow this close too. It stays off until
    // setPreventClose turns it on again.
    m_preventClose = false;
    m_window->close();
}

bool QuickWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        // Ignoring the event keeps the window open, and returning true stops it from reaching the
        // window; the listener decides what follows, for example by calling close().
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowController::eventFilter(watched, event);
}

void QuickWindowController::setFlag(Qt::WindowType flag, bool on)
{
    if (!m_window || m_window->flags().testFlag(flag) == on)
        return;
    // Both are read before the flag changes, because the change may hide or move the window.
    const bool wasVisible = m_window->isVisible();
    const QPoint pos = m_window->position();
    m_window->setFlag(flag, on);
    // Changing decoration flags can unmap the window on X11; bring it back where it was.
    if (wasVisible && !m_window->isVisible()) {
        m_window->setPosition(pos);
        m_window->show();
    }
}

} // namespace taktora
