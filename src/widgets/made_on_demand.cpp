// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/made_on_demand.h"

namespace taktora {

// Stores whether something is needed and latches the first time; setting the same value again
// emits nothing.
void MadeOnDemand::setNeeded(bool needed)
{
    if (needed == m_needed)
        return;
    m_needed = needed;
    emit neededChanged();
    if (needed && !m_made) {
        m_made = true;
        emit madeChanged();
    }
}

} // namespace taktora
