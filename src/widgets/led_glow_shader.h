// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace taktora {

// One instance of the dial's glow: the light of shaders/led_glow.frag, computed once per shape
// and shown through the program that blends ready pictures ("shaders/dial_layers.frag"). The
// main screen loads the program once and hands two instances to every dial: one for the knob
// bloom, one for the beat bloom. A dial given none draws its stroked fallback glow.
class LedGlowShader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by LedGlowShader::load")
    Q_PROPERTY(QUrl fragmentShader READ fragmentShader CONSTANT)
    Q_PROPERTY(QUrl vertexShader READ vertexShader CONSTANT)

public:
    explicit LedGlowShader(QObject *parent = nullptr);

    QUrl fragmentShader() const;
    QUrl vertexShader() const;

    // True when the compiled program is present in the application's resources.
    static bool programAvailable();

    // Checks the program asynchronously (after the current event) and calls done(true) when it
    // can be used, done(false) otherwise. Nothing is called once context is destroyed; failures
    // print nothing.
    static void load(QObject *context, std::function<void(bool ok)> done);
};

} // namespace taktora
