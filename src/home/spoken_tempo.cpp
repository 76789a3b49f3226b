// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/spoken_tempo.h"

#include "shell/localizer.h"

namespace taktora {

// Keeps the spoken tempo text current: a new tempo and a language change both lead to refresh(),
// which rebuilds the text from the catalog and signals only when the wording differs.
SpokenTempo::SpokenTempo(QObject *parent) : QObject(parent)
{
    connect(Localizer::instance(), &Localizer::changed, this, &SpokenTempo::refresh);
    refresh();
}

void SpokenTempo::setBpm(int bpm)
{
    if (m_bpm == bpm)
        return;
    m_bpm = bpm;
    emit bpmChanged();
    refresh();
}

void SpokenTempo::refresh()
{
    const QString text = Localizer::instance()->catalog().a11yTempoDial(m_bpm);
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

} // namespace taktora
