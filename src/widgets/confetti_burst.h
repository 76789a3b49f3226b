// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/confetti_model.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace taktora {

// A full-window layer that fires a 3.2 s burst of paper strips from the bottom corners whenever
// `trigger` changes to a new value above 0 (the value it first appears with fires nothing).
// It never takes pointer input, so clicks reach the controls below, also during a burst.
class ConfettiBurst : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    // True from a burst's start until it has faded out.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;
    // Makes the generator of one burst; the default is a new unseeded generator each time.
    using RandomFactory = std::function<std::unique_ptr<confetti::UniformSource>()>;

    explicit ConfettiBurst(QQuickItem *parent = nullptr);
    ~ConfettiBurst() override;

    int trigger() const { return m_trigger; }
    void setTrigger(int trigger);
    bool running() const { return m_running; }

    // Seconds since the current burst began, clamped to the burst's length; 0 before any burst.
    double elapsedSeconds() const;
    const std::vector<confetti::Strip> &strips() const { return m_strips; }

    // For tests and tools: replace the time source and the generator factory.
    void setClock(Clock clock);
    void setRandomFactory(RandomFactory factory);

    void paint(QPainter *painter) override;

signals:
    void triggerChanged();
    void runningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void fire();
    void setRunning(bool running);
    void onFrame();

    int m_trigger = 0;
    bool m_running = false;
    QPointer<QQuickWindow> m_window;
    qint64 m_startMs = 0;
    std::vector<confetti::Strip> m_strips;
    Clock m_clock;
    RandomFactory m_randomFactory;
};

} // namespace taktora
