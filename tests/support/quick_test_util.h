// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QQuickView>
#include <QString>
#include <memory>

namespace taktora::test {

// A view with the Taktora module importable, the dark theme's style and the given QML text as
// its root. Returns null (and fails the running test) when the QML has errors.
std::unique_ptr<QQuickView> loadView(const QByteArray &qml, QSize size = QSize(640, 780));

// The first item named `name` in the visual tree below `root` (itself included), or null.
// Repeater rows are not QObject children of their page, so findChild misses them.
QQuickItem *findItem(QQuickItem *root, const QString &name);

// Saves a grab of the view to $TAKTORA_SHOTS/<name>.png when that variable is set.
QImage grabAndMaybeSave(QQuickView &view, const QString &name);

} // namespace taktora::test
