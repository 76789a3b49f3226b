// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace taktora::render {

// taktora-render: args are the words after the program name. WAV images go to a file or, for
// "-o -", to out; messages go to err. Returns the exit status: 0, 1 when the file cannot be
// written, 2 for bad usage.
int runRenderTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

class OptionParser;

// Writes a WAV image to the -o target ("-" = out); a failure is reported through options.
// Returns the exit status: 0, or 1 when the image cannot be written.
int writeImage(OptionParser &options, const std::vector<std::uint8_t> &image, std::ostream &out);

// The option names of every value of an enumeration, in its table's order.
template <typename E, std::size_t N> std::vector<std::string> namesOf(const std::array<E, N> &all)
{
    std::vector<std::string> names;
    names.reserve(N);
    for (E e : all)
        names.emplace_back(name(e));
    return names;
}

// A click-sound option (`option` NAME), or `fallback` when absent; nullopt after an error.
std::optional<ClickTimbre> timbreOption(OptionParser &options, std::string_view option,
                                        ClickTimbre fallback);

// --levels LETTERS for a measure of `beats` (absent: the default pattern); nullopt after an
// error naming the meter (`meter`) and the letters accepted.
std::optional<BeatPattern> levelsOption(OptionParser &options, int beats, std::string_view meter);
// --gap ON:OFF, --random-mute PERCENT and --seed N (absent: no gaps, seed 1); nullopt after an
// error.
std::optional<GapTraining> gapOptions(OptionParser &options);

// The full usage text printed by --help.
std::string usageText();

} // namespace taktora::render
