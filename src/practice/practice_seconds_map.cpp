// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_seconds_map.h"

namespace taktora {

// Keeps the entries in a vector in first-added order, with a hash index from each key to its
// position in that vector. Lookups go through the index, so whatever changes one of the two must
// change the other with it.
PracticeSecondsMap::PracticeSecondsMap(std::initializer_list<Entry> entries)
{
    for (const auto &[key, seconds] : entries)
        set(key, seconds);
}

bool PracticeSecondsMap::contains(std::string_view key) const
{
    return m_index.find(std::string(key)) != m_index.end();
}

std::int64_t PracticeSecondsMap::value(std::string_view key) const
{
    const auto it = m_index.find(std::string(key));
    return it == m_index.end() ? 0 : m_entries[it->second].second;
}

void PracticeSecondsMap::set(std::string_view key, std::int64_t seconds)
{
    std::string k(key);
    const auto it = m_index.find(k);
    if (it != m_index.end()) {
        m_entries[it->second].second = seconds;
        return;
    }
    // The position is the size before the append; the key is copied here because the next line
    // moves it away.
    m_index.emplace(k, m_entries.size());
    m_entries.emplace_back(std::move(k), seconds);
}

void PracticeSecondsMap::remove(std::string_view key)
{
    const auto it = m_index.find(std::string(key));
    if (it == m_index.end())
        return;
    const std::size_t at = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the removed one have moved down: removing b from a, b, c turns the position
    // of c from 2 into 1.
    for (auto &[k, position] : m_index) {
        if (position > at)
            --position;
    }
}

void PracticeSecondsMap::clear()
{
    m_entries.clear();
    m_index.clear();
}

} // namespace taktora
