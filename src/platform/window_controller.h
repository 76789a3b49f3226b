// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

namespace taktora {

// Where windows may be placed: the available area of the primary screen.
class ScreenInfo
{
public:
    virtual ~ScreenInfo() = default;
    virtual QRect availableGeometry() const = 0;
};

// The desktop window controller. Each operation completes before it returns, so a sequence of
// calls runs in order.
class WindowController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setSize(QSize size) = 0;
    virtual QSize size() const = 0;
    virtual QPoint position() const = 0;
    virtual void center() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual void setMaximizable(bool maximizable) = 0;
    // Frameless (no title bar) or the normal title bar of the desktop.
    virtual void setFrameless(bool frameless) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual bool isAlwaysOnTop() const = 0;
    // Lets the window manager move the window with the pressed mouse button.
    virtual bool startDrag() = 0;
    // While on, a close request only emits closeRequested(); the window stays open.
    virtual void setPreventClose(bool prevent) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void close() = 0;

signals:
    void closeRequested();
};

} // namespace taktora
