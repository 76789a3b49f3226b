// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/drawer_state.h"

namespace taktora {

// Keeps the unfolded drawer sections as a bit mask in the settings and puts a question before a
// reset. A DrawerSection holds just its index and passes reads and toggles to the DrawerState that
// created it. Toggling only writes the mask; openChanged follows when settingsChanged() is called
// and compares the mask with the one last shown.
DrawerSection::DrawerSection(DrawerState &drawer, int index, QObject *parent)
    : QObject(parent), m_drawer(drawer), m_index(index)
{
}

QString DrawerSection::name() const
{
    const std::string_view name = drawerSectionNames[static_cast<std::size_t>(m_index)];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

bool DrawerSection::open() const
{
    return m_drawer.isOpen(m_index);
}

void DrawerSection::toggle()
{
    m_drawer.toggle(m_index);
}

DrawerState::DrawerState(SettingsAccess settings, Hooks hooks, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_hooks(std::move(hooks))
{
    for (std::size_t i = 0; i < drawerSectionNames.size(); ++i)
        m_sections.push_back(new DrawerSection(*this, static_cast<int>(i), this));
    // Starting from the stored mask keeps the first settingsChanged() from announcing sections
    // that were open all along.
    m_shownOpen = m_settings.read().drawerOpenSections;
}

DrawerSection *DrawerState::section(const QString &name) const
{
    for (DrawerSection *section : m_sections) {
        if (section->name() == name)
            return section;
    }
    return nullptr;
}

bool DrawerState::isOpen(int index) const
{
    // A mask of 5 (binary 101) means sections 0 and 2 are open.
    return (m_settings.read().drawerOpenSections & (1U << index)) != 0;
}

void DrawerState::toggle(int index)
{
    // Folding changes nothing heard: stored, no restart.
    m_settings.update([index](MainSettings &s) { s.drawerOpenSections ^= 1U << index; });
}

void DrawerState::askReset()
{
    if (resetAllowed())
        _setResetAsked(true);
}

void DrawerState::answerReset(bool reset)
{
    if (!m_resetAsked)
        return;
    _setResetAsked(false);
    // Checked again, since permission may have gone between the question and the answer.
    if (reset && resetAllowed())
        m_hooks.reset();
}

void DrawerState::settingsChanged()
{
    const std::uint32_t open = m_settings.read().drawerOpenSections;
    // XOR leaves the bits that differ: going from 5 to 6 gives 3, so sections 0 and 1 are told and
    // section 2 is not.
    const std::uint32_t changed = open ^ m_shownOpen;
    m_shownOpen = open;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if ((changed & (1U << i)) != 0)
            emit m_sections[i]->openChanged();
    }
}

void DrawerState::trainerRunningChanged()
{
    // Withdraws a question still on screen once a reset is no longer allowed.
    if (!resetAllowed())
        _setResetAsked(false);
    emit resetAllowedChanged();
}

void DrawerState::_setResetAsked(bool asked)
{
    if (asked == m_resetAsked)
        return;
    m_resetAsked = asked;
    emit resetAskedChanged();
}

} // namespace taktora
