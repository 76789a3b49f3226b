// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/led_glow_shader.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The glow programs both dials share; null until the program has loaded (or for good, in which
// case the dials draw their stroked glow).
class DialGlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(taktora::LedGlowShader *knob READ knob NOTIFY changed)
    Q_PROPERTY(taktora::LedGlowShader *beat READ beat NOTIFY changed)

public:
    explicit DialGlow(QObject *parent = nullptr) : QObject(parent) {}

    LedGlowShader *knob() const { return m_knob; }
    LedGlowShader *beat() const { return m_beat; }

    // Loads the program once; nothing is reported when it is missing.
    void load()
    {
        LedGlowShader::load(this, [this](bool ok) {
            if (!ok || m_knob)
                return;
            m_knob = new LedGlowShader(this);
            m_beat = new LedGlowShader(this);
            emit changed();
        });
    }

signals:
    void changed();

private:
    QPointer<LedGlowShader> m_knob;
    QPointer<LedGlowShader> m_beat;
};

} // namespace taktora
