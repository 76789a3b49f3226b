// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/led_dial_geometry.h"
#include "widgets/led_dial_painter.h"

#include <QImage>
#include <QQuickItem>
#include <optional>

class QQuickWindow;

// The two layers a LedDial is made of; not visible to QML.
namespace taktora {

// The QPainter body of the dial, larger than the dial by the glow's reach on every side.
// On a hardware scene graph a flash never repaints it: the body is painted once at rest and once
// at the flash's peak, and the frames between blend the two pictures. Without one (software
// scene graph) every change is painted.
class LedDialCanvas : public QQuickItem
{
    Q_OBJECT

public:
    explicit LedDialCanvas(QQuickItem *parent);
    void setFrame(const dial::Frame &frame);
    // How many pictures have been painted (for benchmarks and tests).
    int paintCount() const { return m_paints; }

protected:
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    QImage paintFrame(const dial::Frame &frame);

    dial::Frame m_frame;
    dial::DialPainter m_painter;
    bool m_blend = false;     // the pictures are blended by the layer program
    bool m_restStale = true;  // the picture at rest needs painting
    double m_peak = -1.0;     // the boost the lit picture shows; negative: none
    bool m_peakStale = false; // the lit picture needs painting at the boost now shown
    QImage m_rest;
    QImage m_lit;
    // The parts of the pictures with anything on them: only those are drawn.
    QRectF m_restPart;
    QRectF m_litPart;
    bool m_restNew = false; // not yet handed to the scene graph
    bool m_litNew = false;
    double m_mix = 0.0;
    bool m_nodeBlends = false;
    int m_paints = 0;
};

// The blooms of the glow program, added onto the dial's square. Each bloom's light is computed
// once per shape for the rest, mid and full flash and shown as textures blended by the flash
// level and scaled by the breath, so a frame costs two texture reads per pixel.
class LedDialGlow : public QQuickItem
{
    Q_OBJECT

public:
    explicit LedDialGlow(QQuickItem *parent);
    void setBlooms(const std::optional<dial::Bloom> &knob, const std::optional<dial::Bloom> &beat,
                   double time, double dialSide);

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    std::optional<dial::Bloom> m_knob;
    std::optional<dial::Bloom> m_beat;
    double m_time = 0.0;
    double m_side = 0.0;
};

// True when the window renders through a hardware scene graph that can run the glow program.
bool canRunGlowProgram(QQuickWindow *window);

// True when the program that blends the dial's ready pictures is in the resources.
bool layerProgramAvailable();

} // namespace taktora
