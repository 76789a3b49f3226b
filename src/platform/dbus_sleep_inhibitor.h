// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sleep_inhibitor.h"

#include <QObject>

namespace taktora {

// org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus. Calls are asynchronous;
// a missing bus or service is silently ignored.
class DBusSleepInhibitor : public QObject, public SleepInhibitor
{
    Q_OBJECT
public:
    explicit DBusSleepInhibitor(QObject *parent = nullptr);
    ~DBusSleepInhibitor() override;
    void enable() override;
    void disable() override;

private:
    void release(unsigned cookie);

    bool m_wanted = false;
    bool m_pending = false;
    unsigned m_cookie = 0; // 0: not inhibiting
};

} // namespace taktora
