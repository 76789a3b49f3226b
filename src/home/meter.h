// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/settings_access.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace taktora {

// The time signature and the subdivision, their labels and their menus. Values live in the
// screen's main settings; neither changes while a trainer run plays.
class Meter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(int timeSignature READ timeSignatureIndex NOTIFY changed)
    Q_PROPERTY(QString timeSignatureLabel READ timeSignatureLabel NOTIFY changed)
    Q_PROPERTY(int beatsPerMeasure READ beatsPerMeasure NOTIFY changed)
    Q_PROPERTY(QList<int> secondaryAccents READ secondaryAccentList NOTIFY changed)
    Q_PROPERTY(int subdivision READ subdivisionIndex NOTIFY changed)
    Q_PROPERTY(QString subdivisionSymbol READ subdivisionSymbol NOTIFY changed)
    Q_PROPERTY(QStringList timeSignatureItems READ timeSignatureItems NOTIFY textsChanged)
    Q_PROPERTY(QStringList subdivisionItems READ subdivisionItems NOTIFY textsChanged)

public:
    Meter(SettingsAccess settings, std::function<bool()> locked, QObject *parent = nullptr);

    TimeSignature timeSignature() const { return m_settings.read().timeSignature; }
    int timeSignatureIndex() const { return static_cast<int>(timeSignature()); }
    QString timeSignatureLabel() const;
    int beatsPerMeasure() const { return beats(timeSignature()); }
    QList<int> secondaryAccentList() const;
    Subdivision subdivision() const { return m_settings.read().subdivision; }
    int subdivisionIndex() const { return static_cast<int>(subdivision()); }
    QString subdivisionSymbol() const;
    QStringList timeSignatureItems() const;
    QStringList subdivisionItems() const;

    Q_INVOKABLE void chooseTimeSignature(int index);
    Q_INVOKABLE void chooseSubdivision(int index);

signals:
    void changed();
    // The menu texts follow the interface language.
    void textsChanged();

private:
    SettingsAccess m_settings;
    std::function<bool()> m_locked;
};

} // namespace taktora
