// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/tap_tempo.h"

#include <cmath>

namespace taktora {

std::optional<int> TapTempo::tap(std::int64_t nowUs)
{
    // A clock set back would give a negative interval: such a tap starts a new series.
    if (!m_times.empty() && (nowUs - m_times.back() > seriesGapUs || nowUs < m_times.back()))
        m_times.clear();
    m_times.push_back(nowUs);
    if (m_times.size() < 2)
        return std::nullopt;
    while (m_times.size() > maxTaps)
        m_times.pop_front();

    const std::int64_t spanMs = (m_times.back() - m_times.front()) / 1000;
    // Taps within the same millisecond would mean an infinite tempo.
    if (spanMs <= 0)
        return std::nullopt;
    const double interval = static_cast<double>(spanMs) / static_cast<double>(m_times.size() - 1);
    return static_cast<int>(std::lround(60000.0 / interval));
}

} // namespace taktora
