// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the practice log parser: any text must decode without a crash, and
// whatever decodes must survive encode → decode unchanged with bounded, non-negative entries.
#include "practice/practice_clock.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto map = taktora::PracticeClock::decode(text);
    const auto checked = taktora::PracticeClock::tryDecode(text);
    // A malformed text decodes to nothing at all, a well-formed one to exactly its entries.
    if (checked ? !(*checked == map) : !map.empty())
        __builtin_trap();
    for (const auto &[key, seconds] : map) {
        if (seconds < 0 || seconds > (std::int64_t{1} << 40))
            __builtin_trap();
    }
    if (!(taktora::PracticeClock::decode(taktora::PracticeClock::encode(map)) == map))
        __builtin_trap();
    return 0;
}
