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
    // Polyrhythm clicks per bar (0: off) and its text ("Off", "3 against 4").
    Q_PROPERTY(int polyrhythm READ polyrhythm NOTIFY changed)
    Q_PROPERTY(QString polyrhythmText READ polyrhythmText NOTIFY changed)
    // Swing in percent (50: straight), its text, the presets' labels and which one is chosen
    // (-1: none), and whether the subdivision swings at all.
    Q_PROPERTY(double swingPercent READ swingPercent NOTIFY changed)
    Q_PROPERTY(QString swingText READ swingText NOTIFY changed)
    Q_PROPERTY(QStringList swingPresetItems READ swingPresetItems CONSTANT)
    Q_PROPERTY(int swingPresetIndex READ swingPresetIndex NOTIFY changed)
    Q_PROPERTY(bool swingStraight READ swingStraight NOTIFY changed)
    Q_PROPERTY(bool swingApplies READ swingAppliesNow NOTIFY changed)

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

    int polyrhythm() const { return m_settings.read().polyrhythm; }
    QString polyrhythmText() const;
    double swingPercent() const { return m_settings.read().swingPercent; }
    QString swingText() const;
    static QStringList swingPresetItems();
    int swingPresetIndex() const;
    bool swingStraight() const { return swingPercent() == straightSwingPercent; }
    bool swingAppliesNow() const { return swingApplies(clicks(subdivision())); }

    Q_INVOKABLE void chooseTimeSignature(int index);
    Q_INVOKABLE void chooseSubdivision(int index);
    // 0 or 2…16; 1 is off.
    Q_INVOKABLE void setPolyrhythm(int clicksPerBar);
    // One step up or down through off, 2, 3, … 16.
    Q_INVOKABLE void stepPolyrhythm(int step);
    // Whole percents within 50…75 (66.7 stays the triplet feel).
    Q_INVOKABLE void setSwingPercent(double percent);
    // One percent up or down, from the whole percent nearest in that direction.
    Q_INVOKABLE void stepSwing(int step);
    Q_INVOKABLE void chooseSwingPreset(int index);

signals:
    void changed();
    // The menu texts follow the interface language.
    void textsChanged();

private:
    SettingsAccess m_settings;
    std::function<bool()> m_locked;
};

} // namespace taktora
