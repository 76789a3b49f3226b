// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_glow_shader.h"

#include <QFileInfo>
#include <QTimer>

namespace taktora {

namespace {

// Names the two compiled shader files in the application's resources, hands them out as URLs and
// checks that both exist and are not empty. QFileInfo takes the paths as they stand, while
// resourceUrl puts qrc in front.
const QString kFragment = QStringLiteral(":/shaders/dial_layers.frag.qsb");
const QString kVertex = QStringLiteral(":/shaders/dial_layers.vert.qsb");

QUrl resourceUrl(const QString &path)
{
    return QUrl(QStringLiteral("qrc") + path);
}

} // namespace

LedGlowShader::LedGlowShader(QObject *parent) : QObject(parent) {}

QUrl LedGlowShader::fragmentShader() const
{
    return resourceUrl(kFragment);
}

QUrl LedGlowShader::vertexShader() const
{
    return resourceUrl(kVertex);
}

bool LedGlowShader::programAvailable()
{
    const QFileInfo fragment(kFragment);
    const QFileInfo vertex(kVertex);
    return fragment.exists() && fragment.size() > 0 && vertex.exists() && vertex.size() > 0;
}

void LedGlowShader::load(QObject *context, std::function<void(bool ok)> done)
{
    // Even a zero delay goes through the event loop, so done never runs before load returns.
    QTimer::singleShot(0, context, [done = std::move(done)] {
        if (done)
            done(programAvailable());
    });
}

} // namespace taktora
