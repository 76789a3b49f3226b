#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace taktora::render {

// taktora-render: args are the words after the program name. WAV images go to a file or, for
// "-o -", to out; messages go to err. Returns the exit status: 0, 1 when the file cannot be
// written, 2 for bad usage.
int runRenderTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// The full usage text printed by --help.
std::string usageText();

} // namespace taktora::render
