// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The quick bar's tuner icon: a six-peg headstock drawn on a 24 × 24 grid scaled to the
// item's width. It has no state, so it paints once per size.
class HeadstockIconPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr QRgb kColor = 0xFF8A93A0;

    explicit HeadstockIconPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
    // Draws the icon with its grid scaled by `scale`, origin at the painter's origin.
    static void drawIcon(QPainter &painter, qreal scale);
};

// A soft glow around a rounded tile: the item extends `blur` beyond the tile on every side.
class TileGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(qreal strength READ strength WRITE setStrength NOTIFY strengthChanged)

public:
    explicit TileGlow(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal strength() const { return m_strength; }
    void setStrength(qreal strength);

signals:
    void colorChanged();
    void cornerRadiusChanged();
    void blurChanged();
    void strengthChanged();

private:
    QColor m_color = Qt::white;
    qreal m_cornerRadius = 0;
    qreal m_blur = 0;
    qreal m_strength = 0;
};

} // namespace taktora
