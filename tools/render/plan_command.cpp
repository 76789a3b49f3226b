#include "plan_command.h"

namespace taktora::render {

int runPlanCommand(const std::vector<std::string> &, std::ostream &, std::ostream &err)
{
    err << "taktora-render: plan is not available yet\n";
    return 2;
}

} // namespace taktora::render
