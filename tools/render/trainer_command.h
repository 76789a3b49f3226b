// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace taktora::render {

// `taktora-render trainer ...`: a whole trainer run as one WAV file, stages and count-ins as the
// program plays them; prints the plan as `plan` does (on err when the WAV goes to out).
// args are the words after "trainer". Returns the exit status: 0, 1 unwritable file, 2 usage.
int runTrainerCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace taktora::render
