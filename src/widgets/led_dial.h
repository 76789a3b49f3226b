// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/led_dial_geometry.h"
#include "widgets/led_glow_shader.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace taktora {

class LedDialCanvas;
class LedDialGlow;

// The round tempo dial: a ring of beat LEDs, a ribbed wheel that turns with the user's input and
// a glowing knob (a progress ring when `progress` is set). The value is never changed here:
// user input emits changedRequested(newValue) and the caller binds `value` to its own state.
// `boost` and `shaderTime` may change every frame; they repaint only this item.
// Child items declared inside a LedDial become its centred `child` (drawn above the painting).
// The built-in `enabled` property disables input and dims the dial to 55 %.
class LedDial : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int min READ minValue WRITE setMinValue NOTIFY minChanged)
    Q_PROPERTY(int max READ maxValue WRITE setMaxValue NOTIFY maxChanged)
    Q_PROPERTY(int beats READ beats WRITE setBeats NOTIFY beatsChanged)
    Q_PROPERTY(int currentBeat READ currentBeat WRITE setCurrentBeat NOTIFY currentBeatChanged)
    Q_PROPERTY(QList<int> secondaryAccents READ secondaryAccents WRITE setSecondaryAccents NOTIFY
                   secondaryAccentsChanged)
    // One letter per beat: A accent, N normal, S soft, M muted (a dim segment).
    Q_PROPERTY(QString levels READ levels WRITE setLevels NOTIFY levelsChanged)
    // The beat the level key is on, marked outside the ring; −1 for none.
    Q_PROPERTY(int selectedBeat READ selectedBeat WRITE setSelectedBeat NOTIFY selectedBeatChanged)
    // A second ring of this many marks inside the beats (0: none), and the one lit (-1: none).
    Q_PROPERTY(int polyClicks READ polyClicks WRITE setPolyClicks NOTIFY polyClicksChanged)
    Q_PROPERTY(int currentPolyClick READ currentPolyClick WRITE setCurrentPolyClick NOTIFY
                   currentPolyClickChanged)
    Q_PROPERTY(bool warning READ warning WRITE setWarning NOTIFY warningChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
    // A number 0…1 turns the knob ring into a progress ring; undefined/null removes it.
    Q_PROPERTY(QVariant progress READ progress WRITE setProgress RESET resetProgress NOTIFY
                   progressChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal exposure READ exposure WRITE setExposure NOTIFY exposureChanged)
    Q_PROPERTY(qreal boost READ boost WRITE setBoost NOTIFY boostChanged)
    Q_PROPERTY(taktora::LedGlowShader *knobShader READ knobShader WRITE setKnobShader NOTIFY
                   knobShaderChanged)
    Q_PROPERTY(taktora::LedGlowShader *beatShader READ beatShader WRITE setBeatShader NOTIFY
                   beatShaderChanged)
    Q_PROPERTY(qreal shaderTime READ shaderTime WRITE setShaderTime NOTIFY shaderTimeChanged)
    Q_PROPERTY(QQuickItem *child READ child WRITE setChild NOTIFY childChanged)
    // The wheel's rotation in radians; turned only by this dial's own scroll and drag input.
    Q_PROPERTY(qreal angle READ angle NOTIFY angleChanged)
    // True while the glow program draws the blooms (shader given and a hardware scene graph).
    Q_PROPERTY(bool shaderGlowActive READ shaderGlowActive NOTIFY shaderGlowActiveChanged)
    Q_CLASSINFO("DefaultProperty", "child")

public:
    explicit LedDial(QQuickItem *parent = nullptr);
    ~LedDial() override;

    int value() const { return m_value; }
    void setValue(int value);
    int minValue() const { return m_min; }
    void setMinValue(int min);
    int maxValue() const { return m_max; }
    void setMaxValue(int max);
    int beats() const { return m_beats; }
    void setBeats(int beats);
    int currentBeat() const { return m_currentBeat; }
    void setCurrentBeat(int beat);
    QList<int> secondaryAccents() const { return m_secondaryAccents; }
    void setSecondaryAccents(const QList<int> &accents);
    QString levels() const { return m_levels; }
    void setLevels(const QString &levels);
    int selectedBeat() const { return m_selectedBeat; }
    void setSelectedBeat(int beat);
    int polyClicks() const { return m_polyClicks; }
    void setPolyClicks(int clicks);
    int currentPolyClick() const { return m_currentPolyClick; }
    void setCurrentPolyClick(int click);
    bool warning() const { return m_warning; }
    void setWarning(bool warning);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);
    QVariant progress() const;
    void setProgress(const QVariant &progress);
    void resetProgress();
    qreal size() const { return m_size; }
    void setSize(qreal size);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal exposure() const { return m_exposure; }
    void setExposure(qreal exposure);
    qreal boost() const { return m_boost; }
    void setBoost(qreal boost);
    LedGlowShader *knobShader() const { return m_knobShader; }
    void setKnobShader(LedGlowShader *shader);
    LedGlowShader *beatShader() const { return m_beatShader; }
    void setBeatShader(LedGlowShader *shader);
    qreal shaderTime() const { return m_shaderTime; }
    void setShaderTime(qreal seconds);
    QQuickItem *child() const { return m_child; }
    void setChild(QQuickItem *child);

    // Asks for a new value the way user input does (clamped; nothing when unchanged or disabled).
    // The keyboard and the screen reader's value interface come through here.
    void requestValue(int value);
    qreal angle() const { return m_angle; }
    bool shaderGlowActive() const { return m_shaderGlowActive; }

signals:
    void valueChanged();
    void minChanged();
    void maxChanged();
    void beatsChanged();
    void currentBeatChanged();
    void secondaryAccentsChanged();
    void levelsChanged();
    void selectedBeatChanged();
    void polyClicksChanged();
    void currentPolyClickChanged();
    void warningChanged();
    void interactiveChanged();
    void progressChanged();
    void sizeChanged();
    void colorChanged();
    void exposureChanged();
    void boostChanged();
    void knobShaderChanged();
    void beatShaderChanged();
    void shaderTimeChanged();
    void childChanged();
    void angleChanged();
    void shaderGlowActiveChanged();
    // The user chose a new value inside min…max that differs from `value`.
    void changedRequested(int value);
    // A click on beat `beat`'s ring segment (not a drag of the wheel).
    void beatClicked(int beat);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    dial::Frame frame() const;
    void applyFrame();
    void updateShaderGlow();
    void updateOpacity();
    void layoutChildren();
    void turnWheel(double delta);
    bool acceptsInput() const;

    int m_value = 120;
    int m_min = 20;
    int m_max = 400;
    int m_beats = 4;
    int m_currentBeat = -1;
    QList<int> m_secondaryAccents;
    QString m_levels;
    int m_selectedBeat = -1;
    int m_polyClicks = 0;
    int m_currentPolyClick = -1;
    bool m_warning = false;
    bool m_interactive = true;
    std::optional<double> m_progress;
    qreal m_size = 340.0;
    QColor m_color = QColor(0xFF3EE7F2u);
    qreal m_exposure = 0.0;
    qreal m_boost = 0.0;
    QPointer<LedGlowShader> m_knobShader;
    QPointer<LedGlowShader> m_beatShader;
    qreal m_shaderTime = 0.0;
    qreal m_breathTime = 0.0; // the time the glow's breath shows
    QPointer<QQuickItem> m_child;
    double m_angle = 0.0;     // never wrapped: the wheel keeps every turn the user gave it
    double m_dragValue = 0.0; // unrounded value during a drag, clamped to min…max
    bool m_dragging = false;
    qreal m_lastDragY = 0.0;
    bool m_shaderGlowActive = false;
    QPointer<QQuickWindow> m_window;

    dial::Frame m_shown; // what the layers currently show
    bool m_framed = false;

    QQuickItem *m_layer =
        nullptr; // holds the painting, the glow and the child; carries the dimming
    LedDialCanvas *m_canvas = nullptr;
    LedDialGlow *m_glow = nullptr;
};

} // namespace taktora
