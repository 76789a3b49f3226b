// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "practice/practice_plan.h"

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace taktora::render {

// The settings of a trainer plan as given on the command line, already clamped.
struct PlanOptions
{
    TimeSignature timeSignature = TimeSignature::fourFour;
    int startBpm = 60;
    int endBpm = 120;
    int minutes = 5;
    double smoothness = 0.5;

    PracticePlan plan() const;
};

// Reads the words after "plan". Out-of-range values are clamped with a warning on err. When
// reading ends early the result is the exit status instead: 0 after printing the usage on out
// for --help, 2 after printing one error line on err.
std::variant<PlanOptions, int> parsePlanOptions(const std::vector<std::string> &args,
                                                std::ostream &out, std::ostream &err);

// The plan as a table: one "stage, BPM, bars, milliseconds" line per stage, then the total.
void printPlan(const PracticePlan &plan, std::ostream &out);

// `taktora-render plan ...`: args are the words after "plan". Returns the exit status.
int runPlanCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace taktora::render
