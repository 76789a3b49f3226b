#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace taktora::render {

// `taktora-render plan ...`: args are the words after "plan". Returns the exit status.
int runPlanCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace taktora::render
