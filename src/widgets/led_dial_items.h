#pragma once

#include "widgets/led_dial_geometry.h"
#include "widgets/led_dial_painter.h"

#include <QQuickItem>
#include <QQuickPaintedItem>
#include <optional>

class QQuickWindow;

// The two layers a LedDial is made of; not visible to QML.
namespace taktora {

// The QPainter body of the dial, larger than the dial by the glow's reach on every side.
class LedDialCanvas : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit LedDialCanvas(QQuickItem *parent);
    void setFrame(const dial::Frame &frame);
    void paint(QPainter *painter) override;

private:
    dial::Frame m_frame;
    dial::DialPainter m_painter;
};

// The blooms of the glow program, drawn additively over the dial's square.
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

} // namespace taktora
