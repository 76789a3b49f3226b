// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace taktora {

// Day key ("YYYY-MM-DD", local date) → whole seconds practised that day, in the order in which
// each key was first added. Copies keep that order. Lookups are by hash; removal is linear,
// which suits a log of a few hundred days.
class PracticeSecondsMap
{
public:
    using Entry = std::pair<std::string, std::int64_t>;
    using const_iterator = std::vector<Entry>::const_iterator;

    PracticeSecondsMap() = default;
    PracticeSecondsMap(std::initializer_list<Entry> entries);

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const std::vector<Entry> &entries() const { return m_entries; }

    bool contains(std::string_view key) const;
    // The entry of key, or 0 when there is none.
    std::int64_t value(std::string_view key) const;
    // Replaces the value of an existing key in place, or appends a new key.
    void set(std::string_view key, std::int64_t seconds);
    void add(std::string_view key, std::int64_t seconds) { set(key, value(key) + seconds); }
    void remove(std::string_view key);
    void clear();

    friend bool operator==(const PracticeSecondsMap &a, const PracticeSecondsMap &b)
    {
        return a.m_entries == b.m_entries;
    }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace taktora
