// SPDX-License-Identifier: GPL-3.0-or-later
#include "render_tool.h"

#include <iostream>

// Passes the words after the program name to runRenderTool and flushes standard output before
// returning the status.
int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = taktora::render::runRenderTool(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
