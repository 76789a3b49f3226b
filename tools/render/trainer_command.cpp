// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer_command.h"

#include "args.h"
#include "audio/click_synth.h"
#include "home/trainer/trainer_track.h"
#include "plan_command.h"
#include "practice/practice_plan.h"
#include "render_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <variant>

namespace taktora::render {

namespace {

using OutOfRange = OptionParser::OutOfRange;

// Turns the words after "trainer" into one rendered WAV track and a printed plan. The words are
// first split in two: those that shape the practice plan go to the reader shared with `plan`, the
// rest to an OptionParser here. Sound options are read first, then the plan, and last the beat
// levels, which depend on the plan's time signature. Rendering starts only when all of these have
// been read, so a usage error leaves no partial output file.
const std::vector<std::string> planOptions = {"--time-signature", "--start", "--end", "--minutes",
                                              "--smoothness"};
const std::vector<std::string> soundOptions = {"--subdivision", "--accent-sound",  "--weak-sound",
                                               "--sub-sound",   "--accent-volume", "--weak-volume",
                                               "--sub-volume",  "--levels",        "--gap",
                                               "--random-mute", "--seed",          "-o"};

constexpr std::string_view usage =
    "usage: taktora-render trainer [--time-signature NAME] [--start N] [--end N] [--minutes N]\n"
    "         [--smoothness X] [--subdivision NAME] [--accent-sound NAME] [--weak-sound NAME]\n"
    "         [--sub-sound NAME] [--accent-volume X] [--weak-volume X] [--sub-volume X]\n"
    "         [--levels LETTERS] [--gap ON:OFF] [--random-mute PERCENT [--seed N]]\n"
    "         [--no-count-in] -o FILE   (-o - writes the WAV to standard output)\n"
    "Levels, gaps and random muting work as for `measure`; gap bars are counted over the\n"
    "stages of the whole run, count-ins not included.\n"
    "Renders a whole trainer run and prints its plan as `plan` does (to standard error when\n"
    "the WAV goes to standard output).\n";

// Matches the whole word exactly, so a joined form such as "--end=120" does not count as a plan
// option.
bool isPlanOption(const std::string &word)
{
    return std::find(planOptions.begin(), planOptions.end(), word) != planOptions.end();
}

} // namespace

int runTrainerCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // For example, `--seed 5 --end 120` gives ownWords {--seed, 5} and planWords {--end, 120}.
    std::vector<std::string> planWords;
    std::vector<std::string> ownWords;
    bool countIn = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            out << usage;
            return 0;
        }
        if (args[i] == "--no-count-in") {
            countIn = false;
        } else if (isPlanOption(args[i])) {
            planWords.push_back(args[i]);
            // The next word goes along even if it starts with a dash. An option in last place is
            // passed on without a value.
            if (i + 1 < args.size())
                planWords.push_back(args[++i]);
        } else {
            ownWords.push_back(args[i]);
            // Taking the value together with its option keeps pairs such as `-o -` whole, and
            // stops a value from being sorted as an option itself. A word without a leading dash
            // goes over alone.
            if (i + 1 < args.size() && args[i].starts_with("-") && args[i + 1] != "--help")
                ownWords.push_back(args[++i]);
        }
    }

    std::vector<std::string> accepted = soundOptions;
    accepted.insert(accepted.end(), planOptions.begin(), planOptions.end());
    OptionParser options("trainer", err);
    if (!options.parse(ownWords, accepted))
        return 2;
    const auto sub =
        options.oneOf("--subdivision", "quarter", namesOf(allSubdivisions), "subdivision");
    if (!sub)
        return 2;
    const auto accent = timbreOption(options, "--accent-sound", ClickTimbre::beepHigh);
    // Each read runs only if the one before it succeeded, so just the first bad sound is reported
    // and the check on subSound covers all three.
    const auto weak =
        accent ? timbreOption(options, "--weak-sound", ClickTimbre::beepMid) : std::nullopt;
    const auto subSound =
        weak ? timbreOption(options, "--sub-sound", ClickTimbre::beepLow) : std::nullopt;
    if (!subSound)
        return 2;
    const auto accentVolume = options.real("--accent-volume", 1.0, 0.0, 1.0, OutOfRange::clamp);
    // The volumes are chained like the sounds: subVolume holds a value only if the other two do.
    const auto weakVolume = accentVolume
                                ? options.real("--weak-volume", 1.0, 0.0, 1.0, OutOfRange::clamp)
                                : std::nullopt;
    const auto subVolume =
        weakVolume ? options.real("--sub-volume", 1.0, 0.0, 1.0, OutOfRange::clamp) : std::nullopt;
    if (!subVolume)
        return 2;
    const auto gaps = gapOptions(options);
    if (!gaps)
        return 2;
    const auto targetOption = options.text("-o");
    if (!targetOption) {
        options.error("-o FILE is required (-o - writes to standard output)");
        return 2;
    }
    const std::string &target = *targetOption;
    const bool toStdout = target == "-";

    // The plan's options go to `plan`'s own reader, so they are checked, clamped and warned about
    // alike; the one plan read gives both the table and the track.
    const auto parsed = parsePlanOptions(planWords, out, err);
    // An int here means that option reading has already settled the exit status, which is passed
    // on unchanged.
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const PlanOptions &settings = std::get<PlanOptions>(parsed);
    const PracticePlan plan = settings.plan();
    const int beatCount = beats(settings.timeSignature);
    // The levels are read this late because their measure length comes from the time signature in
    // the parsed plan.
    const auto levels = levelsOption(options, beatCount, name(settings.timeSignature));
    if (!levels)
        return 2;
    StageSound sounds;
    sounds.levels = *levels;
    sounds.gaps = *gaps;
    // The order is positional: three sounds, then three volumes, each as accent, weak, sub. Every
    // optional dereferenced here was checked above.
    sounds.voices = {*accent, *weak, *subSound, *accentVolume, *weakVolume, *subVolume};
    sounds.beats = beatCount;
    // The name can be turned back into a subdivision because oneOf was given the names of
    // allSubdivisions to choose from.
    sounds.clicks = clicks(*subdivisionFromName(*sub));
    const WavImage image = renderTrainerTrack(plan, sounds, countIn);

    // With `-o -` the WAV bytes own out, and plan text mixed into them would corrupt the image.
    // The plan is printed before the write, so it appears even when the write fails and the status
    // is 1.
    printPlan(plan, toStdout ? err : out);
    return writeImage(options, image, out);
}

} // namespace taktora::render
