// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus_sleep_inhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace taktora {

namespace {
// Holds off the screen saver through a D-Bus request and keeps the cookie that ends it. enable()
// only sends the request; the cookie arrives later through the event loop. Until then m_wanted
// records the latest wish, which decides whether the cookie is kept or given back at once.
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

DBusSleepInhibitor::DBusSleepInhibitor(QObject *parent) : QObject(parent) {}

DBusSleepInhibitor::~DBusSleepInhibitor()
{
    if (m_cookie != 0)
        release(m_cookie);
}

void DBusSleepInhibitor::enable()
{
    m_wanted = true;
    // At most one request is under way or held. When disable() and enable() both come while it is
    // pending, m_wanted is true again and the first answer serves.
    if (m_cookie != 0 || m_pending)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Taktora") << QStringLiteral("Metronome playing");
    m_pending = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_pending = false;
        const QDBusPendingReply<uint> reply = *w;
        // A cookie of 0 cannot be kept, as m_cookie uses 0 for not inhibiting. m_pending is
        // already cleared, so a later enable() asks again.
        if (reply.isError() || reply.value() == 0)
            return;
        // Playback may have stopped while the request was on its way.
        if (m_wanted)
            m_cookie = reply.value();
        else
            release(reply.value());
    });
}

void DBusSleepInhibitor::disable()
{
    m_wanted = false;
    if (m_cookie == 0)
        return;
    release(m_cookie);
    m_cookie = 0;
}

void DBusSleepInhibitor::release(unsigned cookie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    bus.asyncCall(call);
}

} // namespace taktora
