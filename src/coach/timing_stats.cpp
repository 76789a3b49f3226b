// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/timing_stats.h"

#include <algorithm>
#include <cmath>

namespace taktora {

// Folds each deviation into a running mean and sum of squares without storing the hits; spread and
// tightness are worked out from those on demand.
void TimingStats::add(double deviationMs)
{
    ++m_count;
    const double delta = deviationMs - m_mean;
    m_mean += delta / double(m_count);
    // One factor uses the old mean, the other the new: 10 then 20 adds 10 * 5 = 50.
    m_squares += delta * (deviationMs - m_mean);
}

double TimingStats::spreadMs() const
{
    return m_count < 2 ? 0.0 : std::sqrt(m_squares / double(m_count));
}

int TimingStats::tightness() const
{
    if (m_count == 0)
        return 0;
    const double spread = spreadMs();
    const double rms = std::sqrt(m_mean * m_mean + spread * spread);
    return int(std::lround(std::clamp(100.0 - 2.0 * rms, 0.0, 100.0)));
}

} // namespace taktora
