// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The built-in user guide: ten cards of catalog texts in the interface language. Rebuilt when
// the language changes; nothing else moves it.
class GuideModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Each card: { icon: svg path on a 24 px grid, title: text, lines: [{ text, rich }] }.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QString title READ title NOTIFY cardsChanged)
    Q_PROPERTY(QString intro READ intro NOTIFY cardsChanged)

public:
    explicit GuideModel(QObject *parent = nullptr);

    QVariantList cards() const { return m_cards; }
    QString title() const { return m_title; }
    QString intro() const { return m_intro; }

    // The wheel card's emphasised line: five pieces joined with nothing in between, the second
    // bold in the accent colour, the fourth bold in the error colour. Returned as styled text.
    static QString styledWheelLine(const QStringList &pieces);

signals:
    void cardsChanged();

private:
    void rebuild();

    QVariantList m_cards;
    QString m_title;
    QString m_intro;
};

} // namespace taktora
