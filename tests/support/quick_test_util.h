#pragma once

#include <QImage>
#include <QQuickView>
#include <QString>
#include <memory>

namespace taktora::test {

// A view with the Taktora module importable, the dark theme's style and the given QML text as
// its root. Returns null (and fails the running test) when the QML has errors.
std::unique_ptr<QQuickView> loadView(const QByteArray &qml, QSize size = QSize(640, 780));

// Saves a grab of the view to $TAKTORA_SHOTS/<name>.png when that variable is set.
QImage grabAndMaybeSave(QQuickView &view, const QString &name);

} // namespace taktora::test
