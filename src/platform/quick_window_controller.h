// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/window_controller.h"

#include <QPointer>
#include <QWindow>

namespace taktora {

// Declares the window controller and the screen geometry it uses for centering. The controller
// takes the geometry through the ScreenInfo interface, so another source can replace the primary
// screen.
class PrimaryScreenInfo : public ScreenInfo
{
public:
    QRect availableGeometry() const override;
};

// The controller over the program's one QWindow.
class QuickWindowController : public WindowController
{
    Q_OBJECT
public:
    QuickWindowController(QWindow *window, const ScreenInfo *screens, QObject *parent = nullptr);

    void setSize(QSize size) override;
    QSize size() const override;
    QPoint position() const override;
    void center() override;
    void setTitle(const QString &title) override;
    void setResizable(bool resizable) override;
    void setMaximizable(bool maximizable) override;
    void setFrameless(bool frameless) override;
    void setAlwaysOnTop(bool onTop) override;
    bool isAlwaysOnTop() const override;
    bool startDrag() override;
    void setPreventClose(bool prevent) override;
    void show() override;
    void focus() override;
    void close() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFlag(Qt::WindowType flag, bool on);

    // Becomes null when the window is destroyed elsewhere; the controller does not own it.
    QPointer<QWindow> m_window;
    // Not owned, so it must outlive the controller's use of it; null makes center() do nothing.
    const ScreenInfo *m_screens;
    bool m_resizable = true;
    bool m_preventClose = false;
};

} // namespace taktora
