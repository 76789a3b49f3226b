// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial.h"

#include "widgets/led_dial_accessible.h"
#include "widgets/led_dial_items.h"
#include "widgets/led_dial_painter.h"
#include "widgets/led_glow_shader.h"

#include <QAccessible>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace taktora {

// The three items must exist before setImplicitSize, which can reach layoutChildren through
// geometryChange. The canvas is created before the glow so that the glow is drawn on top of it.
LedDial::LedDial(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    LedDialAccessible::install();
    m_layer = new QQuickItem(this);
    m_canvas = new LedDialCanvas(m_layer);
    m_glow = new LedDialGlow(m_layer);
    setImplicitSize(m_size, m_size);
    layoutChildren();
    applyFrame();
}

LedDial::~LedDial() = default;

// The return leaves the whole setter, so anything written after the macro runs only on a real
// change. The signal goes out before applyFrame: a handler already reads the new value while the
// picture still shows the old one.
#define TAKTORA_SET(member, value, signal)                                                         \
    if ((member) == (value))                                                                       \
        return;                                                                                    \
    (member) = (value);                                                                            \
    emit signal();                                                                                 \
    applyFrame();

void LedDial::setValue(int value)
{
    TAKTORA_SET(m_value, value, valueChanged)
    if (QAccessible::isActive()) {
        // The event carries the new value, so it has to come after the macro has stored it.
        QAccessibleValueChangeEvent event(this, m_value);
        QAccessible::updateAccessibility(&event);
    }
}
void LedDial::setMinValue(int min)
{
    TAKTORA_SET(m_min, min, minChanged)
}
void LedDial::setMaxValue(int max)
{
    TAKTORA_SET(m_max, max, maxChanged)
}
void LedDial::setBeats(int beats)
{
    TAKTORA_SET(m_beats, beats, beatsChanged)
}
void LedDial::setCurrentBeat(int beat)
{
    TAKTORA_SET(m_currentBeat, beat, currentBeatChanged)
}
void LedDial::setSecondaryAccents(const QList<int> &accents)
{
    TAKTORA_SET(m_secondaryAccents, accents, secondaryAccentsChanged)
}
void LedDial::setLevels(const QString &levels)
{
    TAKTORA_SET(m_levels, levels, levelsChanged)
}
void LedDial::setPolyClicks(int clicks)
{
    // A negative count is stored as 0, so setting -3 on a dial that has 0 changes nothing and
    // emits nothing.
    TAKTORA_SET(m_polyClicks, std::max(clicks, 0), polyClicksChanged)
}
void LedDial::setCurrentPolyClick(int click)
{
    TAKTORA_SET(m_currentPolyClick, click, currentPolyClickChanged)
}
void LedDial::setSelectedBeat(int beat)
{
    TAKTORA_SET(m_selectedBeat, beat, selectedBeatChanged)
}
void LedDial::setWarning(bool warning)
{
    TAKTORA_SET(m_warning, warning, warningChanged)
}
void LedDial::setColor(const QColor &color)
{
    TAKTORA_SET(m_color, color, colorChanged)
}
void LedDial::setExposure(qreal exposure)
{
    TAKTORA_SET(m_exposure, exposure, exposureChanged)
}
void LedDial::setBoost(qreal boost)
{
    TAKTORA_SET(m_boost, boost, boostChanged)
}
// Two times are kept: m_shaderTime follows every call, while m_breathTime is the one that frame()
// draws with.
void LedDial::setShaderTime(qreal seconds)
{
    if (m_shaderTime == seconds)
        return;
    m_shaderTime = seconds;
    emit shaderTimeChanged();
    // The slow breath moves with the frames a flash draws anyway; between flashes it steps a
    // few times a second, too little each time to be seen, instead of drawing every frame.
    if (m_boost > 0.0 || std::abs(seconds - m_breathTime) >= dial::kBreathStep) {
        // Must be set before applyFrame, which reads it through frame().
        m_breathTime = seconds;
        applyFrame();
    }
}

#undef TAKTORA_SET

void LedDial::setInteractive(bool interactive)
{
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    // A display-only dial lets presses reach whatever lies below it.
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    // Ends a running drag, so later moves are ignored even if the dial becomes interactive again
    // before the button is released.
    if (!interactive)
        m_dragging = false;
    emit interactiveChanged();
    updateOpacity();
}

// No ring is reported as an invalid QVariant, which setProgress accepts in turn, so a value read
// here can be written back unchanged.
QVariant LedDial::progress() const
{
    return m_progress ? QVariant(*m_progress) : QVariant();
}

void LedDial::setProgress(const QVariant &progress)
{
    std::optional<double> next;
    bool ok = false;
    const double v = progress.toDouble(&ok);
    // Anything that is not a finite number (undefined, null, text) means "no progress ring".
    if (progress.isValid() && !progress.isNull() && ok && std::isfinite(v))
        next = v;
    // Comparing the optionals treats every kind of "no progress" as equal: going from undefined to
    // null emits nothing. A progress of 0 remains distinct from none.
    if (next == m_progress)
        return;
    m_progress = next;
    emit progressChanged();
    applyFrame();
}

void LedDial::resetProgress()
{
    setProgress(QVariant());
}

void LedDial::setSize(qreal size)
{
    // A NaN must not be stored: it never equals itself, so the check for an unchanged size would
    // let every later NaN through.
    if (!std::isfinite(size))
        size = 0.0;
    size = std::max<qreal>(0.0, size);
    if (m_size == size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    // Called explicitly because an item with a fixed width and height gets no geometry change from
    // a new implicit size, yet its parts still have to be resized.
    layoutChildren();
    applyFrame();
}

void LedDial::setKnobShader(LedGlowShader *shader)
{
    if (m_knobShader == shader)
        return;
    m_knobShader = shader;
    emit knobShaderChanged();
    updateShaderGlow();
}

void LedDial::setBeatShader(LedGlowShader *shader)
{
    if (m_beatShader == shader)
        return;
    m_beatShader = shader;
    emit beatShaderChanged();
    updateShaderGlow();
}

// The old child is released but not deleted, and it loses its parent only if it still sits in this
// dial's layer. One that has already been moved elsewhere stays where it is.
void LedDial::setChild(QQuickItem *child)
{
    if (m_child == child)
        return;
    if (m_child) {
        disconnect(m_child, nullptr, this, nullptr);
        if (m_child->parentItem() == m_layer)
            m_child->setParentItem(nullptr);
    }
    m_child = child;
    if (child) {
        child->setParentItem(m_layer);
        // The child is centred by its size, so it has to be placed again whenever that changes.
        connect(child, &QQuickItem::widthChanged, this, &LedDial::layoutChildren);
        connect(child, &QQuickItem::heightChanged, this, &LedDial::layoutChildren);
    }
    layoutChildren();
    emit childChanged();
}

// Collects the whole state into one value, which applyFrame compares with the last one shown. A
// new property that affects the picture has to be copied here, or its changes will not be drawn.
dial::Frame LedDial::frame() const
{
    dial::Frame f;
    f.size = m_size;
    f.angle = m_angle;
    f.beats = m_beats;
    f.currentBeat = m_currentBeat;
    f.secondaryAccents = m_secondaryAccents;
    f.levels = m_levels;
    f.selectedBeat = m_selectedBeat;
    f.polyClicks = m_polyClicks;
    f.currentPolyClick = m_currentPolyClick;
    f.warning = m_warning;
    f.progress = m_progress;
    f.color = m_color;
    f.exposure = m_exposure;
    f.boost = m_boost;
    f.shaderTime = m_breathTime;
    f.knobShader = m_shaderGlowActive;
    // m_shaderGlowActive already requires a knob shader, so a beat shader on its own has no
    // effect.
    f.beatShader = m_shaderGlowActive && m_beatShader;
    return f;
}

// Setters call this after every change, and the comparison with m_shown decides whether the body,
// the glow, both or neither is redrawn. The first call has nothing to compare with and draws both.
void LedDial::applyFrame()
{
    const dial::Frame next = frame();
    const dial::Redraw redraw =
        m_framed ? dial::redrawFor(m_shown, next) : dial::Redraw{true, true};
    if (redraw.body)
        m_canvas->setFrame(next);
    if (redraw.glow)
        m_glow->setBlooms(dial::knobBloom(next), dial::beatBloom(next), next.shaderTime, next.size);
    m_shown = next;
    m_framed = true;
}

void LedDial::updateShaderGlow()
{
    const bool active =
        m_knobShader && canRunGlowProgram(window()) && LedGlowShader::programAvailable();
    if (active != m_shaderGlowActive) {
        m_shaderGlowActive = active;
        emit shaderGlowActiveChanged();
    }
    // Runs even when the active state stays the same, because a new beat shader alone can alter
    // the frame.
    applyFrame();
}

void LedDial::updateOpacity()
{
    // Only a dial that is interactive but disabled is dimmed; a display-only dial stays at full
    // opacity. Setting it on the layer dims canvas, glow and child together.
    m_layer->setOpacity(!m_interactive || isEnabled() ? 1.0 : dial::kDisabledOpacity);
}

void LedDial::layoutChildren()
{
    // This is the item's actual box, which may differ from m_size. In a box of 300 by 240, a dial
    // of size 200 has its square at (50, 20).
    const QSizeF box = QQuickItem::size();
    m_layer->setSize(box);
    const QPointF square((box.width() - m_size) / 2.0, (box.height() - m_size) / 2.0);
    const double m = dial::margin(m_size);
    // The canvas reaches beyond the square by the margin on all four sides, hence the shift by m
    // and the extra 2 * m in size.
    m_canvas->setPosition(square - QPointF(m, m));
    m_canvas->setSize(QSizeF(m_size + 2 * m, m_size + 2 * m));
    m_glow->setPosition(square);
    m_glow->setSize(QSizeF(m_size, m_size));
    if (m_child)
        m_child->setPosition(QPointF((box.width() - m_child->width()) / 2.0,
                                     (box.height() - m_child->height()) / 2.0));
}

void LedDial::turnWheel(double delta)
{
    if (delta == 0.0)
        return;
    // The angle adds up without being wrapped to one turn.
    m_angle += delta;
    emit angleChanged();
    applyFrame();
}

bool LedDial::acceptsInput() const
{
    return m_interactive && isEnabled();
}

// Only asks for a change: m_value stays as it is until the owner answers through setValue. With a
// maximum of 120, a step of 10 from 115 asks for 120, and at 120 nothing is sent. m_min must not
// exceed m_max.
void LedDial::requestValue(int value)
{
    const int clamped = std::clamp(value, m_min, m_max);
    if (!acceptsInput() || clamped == m_value)
        return;
    emit changedRequested(clamped);
}

// Left/Right step by one, Page Up/Down by ten; Up/Down stay the screen's own tempo keys.
void LedDial::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_PageUp:
        step = 10;
        break;
    case Qt::Key_PageDown:
        step = -10;
        break;
    default:
        // Ignored keys travel on to the parent item, which is how the screen gets to see them.
        event->ignore();
        return;
    }
    if (!acceptsInput()) {
        event->ignore();
        return;
    }
    // Accepted even when the value is already at its limit, so the key does not start acting on
    // something else there.
    event->accept();
    requestValue(m_value + step);
}

void LedDial::wheelEvent(QWheelEvent *event)
{
    if (!acceptsInput()) {
        event->ignore();
        return;
    }
    // Accepting before the step is known keeps a surrounding scroll area from moving when this
    // event yields no step or no new value.
    event->accept();
    const auto step = dial::wheelStep(event->angleDelta(), event->pixelDelta(), event->phase());
    if (!step)
        return;
    const dial::ScrollOutcome outcome = dial::scroll(m_value, m_min, m_max, *step);
    if (!outcome.report)
        return;
    // The wheel turns only when a value is reported, so it stands still when scrolling has no
    // result.
    turnWheel(outcome.angleDelta);
    emit changedRequested(*outcome.report);
}

void LedDial::mousePressEvent(QMouseEvent *event)
{
    if (!acceptsInput()) {
        event->ignore();
        return;
    }
    // Measured from the middle of the item, which is also the middle of the centred dial square,
    // so the hit test holds when the box is larger than the dial.
    const QPointF fromCentre = event->position() - QPointF(width() / 2.0, height() / 2.0);
    if (const auto beat = dial::beatAtPoint(fromCentre, m_size / 2.0, m_beats)) {
        // The ring sets beat levels; the wheel inside it turns the tempo.
        event->accept();
        emit beatClicked(*beat);
        return;
    }
    // A drag starts from the current value. m_dragValue then carries its own progress from move to
    // move, apart from m_value, which changes only when the owner accepts a request.
    m_dragging = true;
    m_dragValue = m_value;
    m_lastDragY = event->scenePosition().y();
    // Stops an enclosing flickable from taking over the mouse halfway through a drag.
    setKeepMouseGrab(true);
    event->accept();
}

void LedDial::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !acceptsInput()) {
        event->ignore();
        return;
    }
    event->accept();
    const double y = event->scenePosition().y();
    const double dy = y - m_lastDragY;
    // Stored on every move, so dy covers only the distance since the previous event and not since
    // the press.
    m_lastDragY = y;
    const dial::DragOutcome outcome = dial::drag(m_dragValue, dy, m_value, m_min, m_max);
    m_dragValue = outcome.dragValue;
    // Unlike scrolling, a drag passes on its turn even when no new value is reported, so the wheel
    // can follow the pointer between two values.
    turnWheel(outcome.angleDelta);
    if (outcome.report)
        emit changedRequested(*outcome.report);
}

void LedDial::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    setKeepMouseGrab(false);
    event->accept();
}

// When the grab is taken away no release arrives, so the drag has to be ended here as well.
void LedDial::mouseUngrabEvent()
{
    m_dragging = false;
    setKeepMouseGrab(false);
}

void LedDial::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    layoutChildren();
}

void LedDial::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemEnabledHasChanged) {
        // isEnabled also turns false when a parent is disabled, so a drag ends in that case too.
        if (!isEnabled())
            m_dragging = false;
        updateOpacity();
    } else if (change == ItemSceneChange) {
        if (m_window)
            disconnect(m_window, nullptr, this, nullptr);
        m_window = data.window;
        // The signal can come from the render thread. The queued connection moves the call to this
        // item's own thread, where properties may be changed and signals emitted.
        if (m_window)
            connect(m_window, &QQuickWindow::sceneGraphInitialized, this,
                    &LedDial::updateShaderGlow, Qt::QueuedConnection);
        // Checks at once as well, since a window whose scene graph is already running will not
        // send that signal for this item, and a null window has to switch the shader glow off.
        updateShaderGlow();
    }
}

} // namespace taktora
