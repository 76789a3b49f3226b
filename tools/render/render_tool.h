#pragma once

#include <cstdint>
#include <ostream>
#include <string>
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

// The full usage text printed by --help.
std::string usageText();

} // namespace taktora::render
