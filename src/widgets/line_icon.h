// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/line_icons.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// A line icon drawn with QPainter at the item's size in device pixels, so it stays crisp at
// any scale. It repaints only when its name, colour, fill or size changes.
class LineIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeIcon)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY filledChanged)

public:
    explicit LineIcon(QQuickItem *parent = nullptr, IconSet set = IconSet::Main);
    void paint(QPainter *painter) override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool filled() const { return m_filled; }
    void setFilled(bool filled);

signals:
    void nameChanged();
    void colorChanged();
    void filledChanged();

private:
    IconSet m_set;
    QString m_name;
    QColor m_color{0x8A, 0x93, 0xA0};
    bool m_filled = false;
};

// The presets, volume and options panels' icon family.
class PanelIcon : public LineIcon
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ControlsIcon)

public:
    explicit PanelIcon(QQuickItem *parent = nullptr) : LineIcon(parent, IconSet::Panel) {}
};

// A soft glow around a disc: a radial fade from the disc's rim (grown by `spread`) outwards over
// `blur` pixels, `strength` opaque at the rim. Dithered, so the dark fade shows no bands.
// Painted once per change, never per frame.
class RimGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal diameter READ diameter WRITE setDiameter NOTIFY changed)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal strength READ strength WRITE setStrength NOTIFY changed)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY changed)

public:
    explicit RimGlow(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal diameter() const { return m_diameter; }
    void setDiameter(qreal diameter);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal strength() const { return m_strength; }
    void setStrength(qreal strength);
    qreal spread() const { return m_spread; }
    void setSpread(qreal spread);

signals:
    void changed();

private:
    void set(qreal &field, qreal value);

    QColor m_color = Qt::white;
    qreal m_diameter = 0;
    qreal m_blur = 0;
    qreal m_strength = 0;
    qreal m_spread = 0;
};

} // namespace taktora
