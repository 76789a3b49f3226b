// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_command.h"

#include "args.h"
#include "render_tool.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>

namespace taktora::render {

namespace {

// Reads a tempo plan's settings from the command line, builds the plan and prints it as a
// tab-separated table. runPlanCommand drives this: parsePlanOptions returns either settings or an
// exit status, and only settings go on to plan() and printPlan. Numbers outside their range are
// clamped with a warning, while text that is no number ends the run with status 2.
constexpr std::string_view usage =
    "usage: taktora-render plan [--time-signature NAME] [--start N] [--end N] [--minutes N] "
    "[--smoothness X]";
constexpr std::string_view acceptedOptions =
    "accepted: --time-signature NAME, --start N, --end N, --minutes N, --smoothness X";

// The whole text must be used up, so "5x" gives none, as do " 5" and "+5", because from_chars
// skips neither spaces nor a plus sign. A number too large for T also gives none: 99999999999
// minutes is an error, whereas 99 is clamped to 30.
template <typename T> std::optional<T> parseNumber(std::string_view text)
{
    T value{};
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Clamps like the program does when a setting enters, and says so.
template <typename T>
T clampWithWarning(T value, T low, T high, std::string_view option, std::ostream &err)
{
    const T clamped = std::clamp(value, low, high);
    if (clamped != value) {
        err << "taktora-render plan: warning: " << option << ' ' << value << " is outside " << low
            << " to " << high << "; using " << clamped << '\n';
    }
    return clamped;
}

} // namespace

PracticePlan PlanOptions::plan() const
{
    // The plan is generated from a beat count, not from the time signature itself.
    return PracticePlan::generate(beats(timeSignature), startBpm, endBpm,
                                  std::chrono::minutes(minutes), smoothness);
}

std::variant<PlanOptions, int> parsePlanOptions(const std::vector<std::string> &args,
                                                std::ostream &out, std::ostream &err)
{
    PlanOptions options;
    // Returns the status so that "return fail(...)" writes the line and fills the int side of the
    // variant in one step.
    const auto fail = [&err](const std::string &message) {
        err << "taktora-render plan: " << message << '\n';
        return 2;
    };

    // Words are handled strictly left to right. A repeated option overwrites the earlier value,
    // and an error before --help wins over the help.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--help" || option == "-h") {
            out << usage << '\n';
            return 0;
        }
        const bool known = option == "--time-signature" || option == "--start" ||
                           option == "--end" || option == "--minutes" || option == "--smoothness";
        if (!known)
            return fail("unknown argument '" + std::string(option) + "'; " +
                        std::string(acceptedOptions));
        if (i + 1 >= args.size())
            return fail(std::string(option) + " needs a value; " + std::string(acceptedOptions));
        // Takes the next word as the value whatever it looks like: in "--start --end", "--end" is
        // read as the tempo and refused as no number. The views point into args, which outlives
        // them.
        const std::string_view value = args[++i];

        if (option == "--time-signature") {
            const auto ts = timeSignatureFromName(value);
            if (!ts) {
                return fail("unknown time signature '" + std::string(value) +
                            "'; accepted: " + joined(namesOf(allTimeSignatures)));
            }
            options.timeSignature = *ts;
        } else if (option == "--smoothness") {
            const auto s = parseNumber<double>(value);
            // NaN has to be stopped before the clamp, since it compares false with both bounds and
            // would come out unchanged.
            if (!s || !std::isfinite(*s)) {
                return fail("--smoothness needs a number from 0 (stepped) to 1 (smooth), got '" +
                            std::string(value) + "'");
            }
            options.smoothness = clampWithWarning(*s, 0.0, 1.0, option, err);
        } else if (option == "--minutes") {
            const auto m = parseNumber<int>(value);
            if (!m)
                return fail("--minutes needs a whole number from 1 to 30, got '" +
                            std::string(value) + "'");
            options.minutes = clampWithWarning(*m, 1, 30, option, err);
        } else {
            // Only --start and --end get this far, because the other known options have branches
            // above. A new option added to the known list needs its own branch, or its value would
            // land in endBpm.
            const auto bpm = parseNumber<int>(value);
            if (!bpm) {
                return fail(std::string(option) + " needs a whole tempo in BPM from " +
                            std::to_string(PracticePlan::minBpm) + " to " +
                            std::to_string(PracticePlan::maxBpm) + ", got '" + std::string(value) +
                            "'");
            }
            const int clamped =
                clampWithWarning(*bpm, PracticePlan::minBpm, PracticePlan::maxBpm, option, err);
            (option == "--start" ? options.startBpm : options.endBpm) = clamped;
        }
    }

    return options;
}

void printPlan(const PracticePlan &plan, std::ostream &out)
{
    // Stages are numbered from 1. The closing total line has two columns instead of four, which
    // matters to anything that splits the table.
    int stage = 1;
    for (const auto &step : plan.steps()) {
        out << stage++ << '\t' << step.bpm << '\t' << step.bars << '\t' << step.duration.count()
            << '\n';
    }
    out << "total\t" << plan.totalDuration().count() << '\n';
}

int runPlanCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto parsed = parsePlanOptions(args, out, err);
    // An int here means parsePlanOptions has already printed the usage or an error, so nothing
    // more is written.
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    printPlan(std::get<PlanOptions>(parsed).plan(), out);
    return 0;
}

} // namespace taktora::render
