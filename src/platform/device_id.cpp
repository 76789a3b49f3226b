// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device_id.h"

#include "platform/preference_store.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace taktora {

namespace {

// Gives this computer a lasting id: a stored value of the right shape is returned as it is,
// otherwise a new one is drawn, stored and synced before it is returned.
const QString key = QStringLiteral("deviceId");

} // namespace

QString makeDeviceId()
{
    // The array has 36 characters and a closing NUL; bounded(36) yields 0 to 35, so the NUL is not
    // drawn.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
    return id;
}

QString deviceId(PreferenceStore &preferences)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{8}$"));
    if (const auto stored = preferences.getString(key); stored && shape.match(*stored).hasMatch())
        return *stored;
    QString id = makeDeviceId();
    preferences.setString(key, id);
    preferences.sync();
    return id;
}

} // namespace taktora
