// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/settings_access.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <vector>

namespace taktora {

class DrawerState;

// One folding section of the options drawer, by its stored name.
class DrawerSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by DrawerState")

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool open READ open NOTIFY openChanged)

public:
    DrawerSection(DrawerState &drawer, int index, QObject *parent);

    QString name() const;
    bool open() const;
    Q_INVOKABLE void toggle();

signals:
    void openChanged();

private:
    DrawerState &m_drawer;
    int m_index;
};

// The options drawer's own state: which sections are open (stored with the main settings) and
// the question asked before everything is reset.
class DrawerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    // The reset button was pressed: the drawer asks before anything is lost.
    Q_PROPERTY(bool resetAsked READ resetAsked NOTIFY resetAskedChanged)
    // No reset during a trainer run.
    Q_PROPERTY(bool resetAllowed READ resetAllowed NOTIFY resetAllowedChanged)

public:
    struct Hooks
    {
        std::function<bool()> trainerRunning;
        std::function<void()> reset;
    };
    DrawerState(SettingsAccess settings, Hooks hooks, QObject *parent = nullptr);

    // The section of that name; null for a name the drawer does not have.
    Q_INVOKABLE taktora::DrawerSection *section(const QString &name) const;
    bool isOpen(int index) const;
    void toggle(int index);

    bool resetAsked() const { return m_resetAsked; }
    bool resetAllowed() const { return !m_hooks.trainerRunning(); }
    Q_INVOKABLE void askReset();
    // `reset` true resets every setting and the presets; false keeps them.
    Q_INVOKABLE void answerReset(bool reset);

    // The settings changed (loaded, reset, folded): the sections show theirs.
    void settingsChanged();
    // A run that starts puts the question away unanswered.
    void trainerRunningChanged();

signals:
    void resetAskedChanged();
    void resetAllowedChanged();

private:
    void _setResetAsked(bool asked);

    SettingsAccess m_settings;
    Hooks m_hooks;
    std::vector<DrawerSection *> m_sections;
    std::uint32_t m_shownOpen = 0;
    bool m_resetAsked = false;
};

} // namespace taktora
