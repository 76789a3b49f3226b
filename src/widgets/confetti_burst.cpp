// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/confetti_burst.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace taktora {

namespace {

qint64 monotonicMs()
{
    // Static: every burst reads the same timer, started by the first call. Only differences
    // between two readings carry meaning.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

ConfettiBurst::ConfettiBurst(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_clock(&monotonicMs),
      m_randomFactory([] { return std::make_unique<confetti::SystemUniformSource>(); })
{
    // An overlay that only shows: presses, hovers and touches go to the items below.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setAntialiasing(true);
}

ConfettiBurst::~ConfettiBurst() = default;

// A change to 0 or below is stored and announced but launches nothing, so a caller can go back to
// 0 and then send the same number again for another burst.
void ConfettiBurst::setTrigger(int trigger)
{
    if (m_trigger == trigger)
        return;
    m_trigger = trigger;
    emit triggerChanged();
    // The value the layer is created with is the state it starts from, not a celebration.
    if (isComponentComplete() && trigger > 0)
        fire();
}

double ConfettiBurst::elapsedSeconds() const
{
    // The strips stay in place after a burst ends, so from then on the result rests at the full
    // duration and does not return to 0.
    if (m_strips.empty())
        return 0.0;
    const double t = double(m_clock() - m_startMs) / 1000.0;
    return std::clamp(t, 0.0, confetti::kDurationSeconds);
}

// An empty clock brings back the default one, whereas an empty factory below leaves the current
// one in use.
void ConfettiBurst::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(&monotonicMs);
}

void ConfettiBurst::setRandomFactory(RandomFactory factory)
{
    if (factory)
        m_randomFactory = std::move(factory);
}

// Firing during a burst replaces its strips and restarts its time. m_running is already true then,
// so runningChanged is not emitted again.
void ConfettiBurst::fire()
{
    const auto random = m_randomFactory();
    m_strips = confetti::launch(*random);
    m_startMs = m_clock();
    setRunning(true);
    update();
}

void ConfettiBurst::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}

// Runs once for each frame of the window. The update() at the end requests the next frame, which
// keeps the animation going until m_running turns false.
void ConfettiBurst::onFrame()
{
    if (!m_running)
        return;
    if (elapsedSeconds() >= confetti::kDurationSeconds)
        setRunning(false);
    // One more frame after the end clears the last picture.
    update();
}

void ConfettiBurst::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    // Dropping the old window's connections first keeps its frames from driving this item after a
    // move. The new window is null when the item leaves the scene.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = data.window;
    if (m_window)
        connect(m_window, &QQuickWindow::afterAnimating, this, &ConfettiBurst::onFrame);
}

void ConfettiBurst::paint(QPainter *painter)
{
    const double t = elapsedSeconds();
    if (!m_running || t >= confetti::kDurationSeconds)
        return;
    // The placed strips point into m_strips, so that vector must not change while they are being
    // drawn.
    const auto placed = confetti::place(m_strips, t, width(), height());
    if (placed.empty())
        return;
    const double opacity = confetti::opacityAt(t);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QColor fill;
    for (const confetti::PlacedStrip &p : placed) {
        fill = p.strip->color;
        fill.setAlphaF(float(opacity));
        painter->setBrush(fill);
        QTransform turn;
        // Moving first and turning second makes each strip spin about its own centre, since its
        // rectangle is drawn around the origin. In the reverse order it would swing around the
        // item's corner.
        turn.translate(p.centre.x(), p.centre.y());
        turn.rotateRadians(p.rotation);
        painter->setTransform(turn);
        const double w = p.strip->width;
        const double l = p.strip->length;
        painter->drawRoundedRect(QRectF(-w / 2.0, -l / 2.0, w, l), 1.2, 1.2);
    }
    painter->resetTransform();
}

} // namespace taktora
