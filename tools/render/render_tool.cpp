// SPDX-License-Identifier: GPL-3.0-or-later
#include "render_tool.h"

#include "args.h"
#include "audio/click_synth.h"
#include "audio/sound_file.h"
#include "plan_command.h"
#include "trainer_command.h"
#include "tuner/tunings.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

namespace taktora::render {

namespace {

using OutOfRange = OptionParser::OutOfRange;

// Runs the command-line renderer: it picks a command, reads its options, has ClickSynth build a
// WAV image and writes that to a file or standard output. runRenderTool finds the command in a
// table, lets OptionParser split the words and calls the command's run function. The run functions
// stop with status 2 at the first bad option and end in writeImage, whose status becomes theirs.
// The plan and trainer commands bypass the table and receive their words unparsed.
constexpr int maxSeconds = 3600; // longest track rendered in one go

// The pluck command's instruments are the tuner's, named as the tuner stores them.
std::vector<std::string> instrumentNames()
{
    std::vector<std::string> names;
    for (const TunerInstrument instrument : kTunerInstruments)
        names.emplace_back(instrumentName(instrument));
    return names;
}

// Called before sound files are read or audio is built, so a missing -o is reported without that
// work being done.
bool requireOutput(OptionParser &options)
{
    if (options.has("-o"))
        return true;
    options.error("-o FILE is required (-o - writes to standard output)");
    return false;
}

// Whole percents from 50 (straight) to 75 (dotted), and 66.7 for the triplet feel.
std::optional<double> swingOption(OptionParser &options)
{
    const auto swing = options.real("--swing", straightSwingPercent, straightSwingPercent,
                                    maxSwingPercent, OutOfRange::reject);
    if (!swing)
        return std::nullopt;
    // 60 passes as a whole number, and 66.7 passes because it parses to the same double as the
    // preset. 66.5 is inside the range but is neither, so it is refused.
    if (*swing != std::round(*swing) && *swing != swingPresets[2]) {
        // Only a value that was given can get here, because the fallback of 50 is whole. That is
        // why text() can be dereferenced.
        options.error("--swing expects a whole percent from 50 to 75 or 66.7, not '" +
                      *options.text("--swing") + "'");
        return std::nullopt;
    }
    return swing;
}

// A voice's sound file, read once: none when the option is not given, an error naming the
// file when it gives no click.
std::optional<std::shared_ptr<const SoundSample>> soundFileOption(OptionParser &options,
                                                                  std::string_view option)
{
    // The result has two layers: an empty optional means the file failed and the error is written,
    // while a null pointer inside a filled optional means the option was not given. Callers test
    // only the outer layer and pass a null pointer on to the synth.
    const auto path = options.text(option);
    if (!path)
        return std::shared_ptr<const SoundSample>{};
    SoundFileResult loaded = loadSoundFile(*path);
    if (!loaded.sample) {
        options.error(std::string(option) + ": " + describeSoundFileError(loaded.error, *path));
        return std::nullopt;
    }
    return std::move(loaded.sample);
}

int runMeasure(OptionParser &options, std::ostream &out)
{
    // oneOf returns a name, which is turned into its enum value further down by dereferencing a
    // lookup. Both the listed names and the default typed here must therefore be names the lookup
    // knows.
    const auto ts =
        options.oneOf("--time-signature", "fourFour", namesOf(allTimeSignatures), "time signature");
    if (!ts)
        return 2;
    const auto sub =
        options.oneOf("--subdivision", "quarter", namesOf(allSubdivisions), "subdivision");
    if (!sub)
        return 2;
    const auto bpm =
        options.integer("--bpm", 120, ClickSynth::minBpm, ClickSynth::maxBpm, OutOfRange::clamp);
    if (!bpm)
        return 2;
    const auto measures = options.integer("--measures", 1, 1, 100000, OutOfRange::reject);
    if (!measures)
        return 2;
    const auto accent = timbreOption(options, "--accent-sound", ClickTimbre::beepHigh);
    if (!accent)
        return 2;
    const auto weak = timbreOption(options, "--weak-sound", ClickTimbre::beepMid);
    if (!weak)
        return 2;
    const auto subSound = timbreOption(options, "--sub-sound", ClickTimbre::beepLow);
    if (!subSound)
        return 2;
    const auto accentVolume = options.real("--accent-volume", 1.0, 0.0, 1.0, OutOfRange::clamp);
    if (!accentVolume)
        return 2;
    const auto weakVolume = options.real("--weak-volume", 1.0, 0.0, 1.0, OutOfRange::clamp);
    if (!weakVolume)
        return 2;
    const auto subVolume = options.real("--sub-volume", 1.0, 0.0, 1.0, OutOfRange::clamp);
    if (!subVolume)
        return 2;
    const int beatCount = beats(*timeSignatureFromName(*ts));
    // Has to follow the time signature, since the number of letters expected is its beat count: 7
    // for ANANANN. The name is passed along for the error text.
    const auto levels = levelsOption(options, beatCount, *ts);
    if (!levels)
        return 2;
    const auto gaps = gapOptions(options);
    if (!gaps)
        return 2;
    const auto poly = options.integer("--poly", 0, 0, maxPolyrhythm, OutOfRange::reject);
    if (!poly)
        return 2;
    // The range check above accepts 0 to maxPolyrhythm and cannot leave a hole in it, so 1 needs a
    // test of its own.
    if (*poly == 1) {
        options.error("--poly expects 0 (none) or 2 to 16 clicks per bar, not 1");
        return 2;
    }
    const auto polySound = timbreOption(options, "--poly-sound", ClickTimbre::wood);
    if (!polySound)
        return 2;
    const auto polyVolume = options.real("--poly-volume", 1.0, 0.0, 1.0, OutOfRange::clamp);
    if (!polyVolume)
        return 2;
    const auto swing = swingOption(options);
    if (!swing)
        return 2;
    if (!requireOutput(options))
        return 2;
    // The sound files come last among the options, so that a typing mistake elsewhere is reported
    // before any file is opened.
    const auto accentFile = soundFileOption(options, "--accent-sound-file");
    if (!accentFile)
        return 2;
    const auto weakFile = soundFileOption(options, "--weak-sound-file");
    if (!weakFile)
        return 2;
    const auto subFile = soundFileOption(options, "--sub-sound-file");
    if (!subFile)
        return 2;
    const auto polyFile = soundFileOption(options, "--poly-sound-file");
    if (!polyFile)
        return 2;

    const int clickCount = clicks(*subdivisionFromName(*sub));
    // The product is taken in 64 bits because it can pass the 32-bit limit: 100000 bars of two
    // seconds are 100000 * 88200 = 8820000000 samples at 44100 Hz.
    const std::int64_t samples =
        std::int64_t(ClickSynth::samplesPerMeasure(beatCount, *bpm)) * *measures;
    // Checked before the track is built, since the whole image is held in memory. At 44100 Hz the
    // limit is 158760000 samples, so 1800 two-second bars just fit and 1801 are refused.
    if (samples > std::int64_t(maxSeconds) * ClickSynth::sampleRate) {
        options.error("--measures " + std::to_string(*measures) +
                      " would last longer than one hour; use fewer measures");
        return 2;
    }
    // The values are matched to the fields by position, and neighbours share a type: swapping two
    // volumes or two files would still compile and give the wrong sound. Each optional
    // dereferenced here was tested above.
    const MeasureSound sound{{*accent, *weak, *subSound, *accentVolume, *weakVolume, *subVolume,
                              *polySound, *polyVolume, *accentFile, *weakFile, *subFile, *polyFile},
                             beatCount,
                             *bpm,
                             clickCount,
                             *poly,
                             *swing};
    return writeImage(options, ClickSynth::buildTrackWav(sound, *levels, *measures, *gaps), out);
}

int runCountIn(OptionParser &options, std::ostream &out)
{
    const auto beatCount = options.integer("--beats", 4, 1, 12, OutOfRange::reject);
    if (!beatCount)
        return 2;
    const auto bpm =
        options.integer("--bpm", 120, ClickSynth::minBpm, ClickSynth::maxBpm, OutOfRange::clamp);
    if (!bpm)
        return 2;
    if (!requireOutput(options))
        return 2;
    return writeImage(options, ClickSynth::buildCountInWav(*beatCount, *bpm), out);
}

int runPreview(OptionParser &options, std::ostream &out)
{
    // Tested by hand because timbreOption would quietly use its fallback for a missing option.
    // After this test the beepHigh passed below is not used.
    if (!options.has("--sound")) {
        options.error("--sound NAME is required (accepted: " + joined(namesOf(allClickTimbres)) +
                      ")");
        return 2;
    }
    const auto timbre = timbreOption(options, "--sound", ClickTimbre::beepHigh);
    if (!timbre)
        return 2;
    if (!requireOutput(options))
        return 2;
    return writeImage(options, ClickSynth::buildPreviewWav(*timbre), out);
}

int runPluck(OptionParser &options, std::ostream &out)
{
    const bool byFrequency = options.has("--frequency");
    const bool byNote = options.has("--note");
    // The flags are equal when both options are given or when neither is. byNote then tells the
    // two cases apart for the message.
    if (byFrequency == byNote) {
        options.error(byNote ? "give either --frequency HZ or --note MIDI, not both"
                             : "--frequency HZ or --note MIDI is required");
        return 2;
    }
    double frequency = 0;
    if (byFrequency) {
        // The fallback of 0 lies outside the range but is not returned, since the option is known
        // to be present. The upper limit is half of 44100 Hz, the highest frequency that sample
        // rate can carry.
        const auto hz = options.real("--frequency", 0, 1, 22050, OutOfRange::reject);
        if (!hz)
            return 2;
        frequency = *hz;
    } else {
        const auto note = options.integer("--note", 0, 0, 127, OutOfRange::reject);
        if (!note)
            return 2;
        frequency = freqOf(*note);
    }
    // The default is taken from instrumentName, the same source as the accepted list, so it cannot
    // drift from the names the lookup below is given.
    const auto chosen = options.oneOf("--instrument", instrumentName(TunerInstrument::guitar),
                                      instrumentNames(), "instrument");
    if (!chosen)
        return 2;
    if (!requireOutput(options))
        return 2;
    const PluckVoice voice = pluckVoice(*instrumentFromName(*chosen));
    return writeImage(
        options,
        ClickSynth::buildPluckWav(voice.smoothing, voice.toneLength, voice.decayTime, frequency),
        out);
}

int runCheer(OptionParser &options, std::ostream &out)
{
    if (!requireOutput(options))
        return 2;
    return writeImage(options, ClickSynth::buildCheerWav(), out);
}

// One row of the command table. The options are the ones that take a value, and parse refuses
// anything else, so an option read in a run function must also be listed in its row. The help
// words are left out because parse handles them itself. run returns the exit status.
struct Command
{
    std::string name;
    std::vector<std::string> options;
    int (*run)(OptionParser &, std::ostream &);
};

const std::vector<Command> &commands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order of the rows is the order in which the commands appear in error messages.
    static const std::vector<Command> list = {
        {"measure",
         {"--time-signature",
          "--subdivision",
          "--bpm",
          "--measures",
          "--accent-sound",
          "--weak-sound",
          "--sub-sound",
          "--accent-volume",
          "--weak-volume",
          "--sub-volume",
          "--levels",
          "--gap",
          "--random-mute",
          "--seed",
          "--poly",
          "--poly-sound",
          "--poly-volume",
          "--swing",
          "--accent-sound-file",
          "--weak-sound-file",
          "--sub-sound-file",
          "--poly-sound-file",
          "-o"},
         runMeasure},
        {"count-in", {"--beats", "--bpm", "-o"}, runCountIn},
        {"preview", {"--sound", "-o"}, runPreview},
        {"pluck", {"--frequency", "--note", "--instrument", "-o"}, runPluck},
        {"cheer", {"-o"}, runCheer},
    };
    return list;
}

} // namespace

std::optional<ClickTimbre> timbreOption(OptionParser &options, std::string_view option,
                                        ClickTimbre fallback)
{
    // The fallback is turned into its name so that a given and a default sound take the same path
    // back through clickTimbreFromName.
    const auto n = options.oneOf(option, name(fallback), namesOf(allClickTimbres), "sound");
    if (!n)
        return std::nullopt;
    return clickTimbreFromName(*n);
}

std::optional<BeatPattern> levelsOption(OptionParser &options, int beats, std::string_view meter)
{
    const auto letters = options.text("--levels");
    // A default pattern means that no levels were given, which is not a failure. The empty
    // optional is kept for letters that do not fit.
    if (!letters)
        return BeatPattern{};
    if (auto pattern = parseBeatPattern(*letters, beats))
        return pattern;
    // The example in the message is made for the current beat count, so it has the right length
    // for the meter the user chose.
    options.error("--levels expects one letter per beat, " + std::to_string(beats) + " for " +
                  std::string(meter) + " (A accent, N normal, S soft, M muted, e.g. " +
                  beatPatternLetters(defaultBeatPattern(beats)) + "), not '" + *letters + "'");
    return std::nullopt;
}

std::optional<GapTraining> gapOptions(OptionParser &options)
{
    GapTraining gaps;
    // A fixed starting seed makes a run without --seed repeatable: the same random beats are
    // silenced each time.
    gaps.seed = 1;
    if (const auto gap = options.text("--gap")) {
        const std::string range = "1 to " + std::to_string(GapTraining::maxBars);
        // Splits at the first colon. For "2:1:3" the second part is "1:3", which then fails
        // because the number does not reach the end of the text.
        const auto colon = gap->find(':');
        // Reads one side of the pair. The empty side in "2:" or ":1" is refused, as are 0 and
        // numbers above maxBars, so both counts are at least 1 once --gap is accepted.
        const auto bars = [&](std::string_view digits) -> std::optional<int> {
            int value = 0;
            const char *end = digits.data() + digits.size();
            const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
            if (ec != std::errc() || ptr != end || digits.empty() || value < 1 ||
                value > GapTraining::maxBars)
                return std::nullopt;
            return value;
        };
        // Without a colon both sides become none, so a plain "2" ends in the same message as a bad
        // number.
        const auto on = colon == std::string::npos ? std::nullopt
                                                   : bars(std::string_view(*gap).substr(0, colon));
        const auto off = colon == std::string::npos
                             ? std::nullopt
                             : bars(std::string_view(*gap).substr(colon + 1));
        if (!on || !off) {
            options.error("--gap expects ON:OFF, bars played then bars silent, each " + range +
                          " (e.g. 2:1), not '" + *gap + "'");
            return std::nullopt;
        }
        gaps.onBars = *on;
        gaps.offBars = *off;
    }
    const auto percent = options.integer("--random-mute", 0, 0, GapTraining::maxRandomPercent,
                                         OptionParser::OutOfRange::reject);
    if (!percent)
        return std::nullopt;
    gaps.randomMutePercent = *percent;
    // Parsed here and not with integer(), whose int result cannot hold seeds up to
    // 18446744073709551615. Since the number goes straight into gaps.seed, the 1 set above stays
    // when the option is absent.
    if (const auto seed = options.text("--seed")) {
        const char *end = seed->data() + seed->size();
        const auto [ptr, ec] = std::from_chars(seed->data(), end, gaps.seed);
        if (ec != std::errc() || ptr != end || seed->empty()) {
            options.error("--seed expects a whole number from 0 to 18446744073709551615, not '" +
                          *seed + "'");
            return std::nullopt;
        }
    }
    return gaps;
}

// Writes the image to the -o target; returns the exit status.
int writeImage(OptionParser &options, const std::vector<std::uint8_t> &image, std::ostream &out)
{
    // Status 1 is kept for output that could not be written. A missing -o is bad usage and gives
    // 2.
    const auto targetOption = options.text("-o");
    if (!targetOption) // requireOutput has said why
        return 2;
    const std::string &target = *targetOption;
    if (target == "-") {
        out.write(reinterpret_cast<const char *>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        // write may do no more than fill the stream's buffer. Flushing before the test lets a full
        // disk or closed pipe show up as status 1 instead of passing for success.
        out.flush();
        if (!out) {
            options.error("cannot write to standard output");
            return 1;
        }
        return 0;
    }
    // Binary mode keeps the platform from translating line-end bytes inside the audio data. An
    // existing file of that name is emptied on opening.
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char *>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    // Closing pushes out the buffered bytes and marks the stream as failed if that goes wrong; the
    // destructor would hide it. Each step runs only when the one before worked, so the single test
    // below covers opening, writing and closing.
    if (file)
        file.close();
    if (!file) {
        options.error("cannot write '" + target + "': " + std::strerror(errno));
        return 1;
    }
    return 0;
}

std::string usageText()
{
    // The name lists at the end are built from the tables, but the ranges and defaults are typed
    // in by hand. A changed limit or fallback in a run function has to be changed here as well.
    return "usage: taktora-render COMMAND [OPTIONS] -o FILE   (-o - writes to standard output)\n"
           "\n"
           "Renders the program's sounds as 16-bit mono WAV files at 44100 Hz.\n"
           "\n"
           "  measure  [--time-signature NAME] [--subdivision NAME] [--bpm N] [--measures N]\n"
           "           [--accent-sound NAME] [--weak-sound NAME] [--sub-sound NAME]\n"
           "           [--accent-volume X] [--weak-volume X] [--sub-volume X]\n"
           "           [--levels LETTERS] [--gap ON:OFF] [--random-mute PERCENT [--seed N]]\n"
           "           [--poly M [--poly-sound NAME] [--poly-volume X]] [--swing PERCENT]\n"
           "           [--accent-sound-file PATH] [--weak-sound-file PATH]\n"
           "           [--sub-sound-file PATH] [--poly-sound-file PATH]\n"
           "           -o FILE\n"
           "           defaults: fourFour, quarter, 120 BPM, 1 measure, beepHigh, beepMid,\n"
           "           beepLow, volumes 1, beat 1 accented, no gaps, seed 1, no polyrhythm\n"
           "           (its sound wood), straight (swing 50)\n"
           "  count-in [--beats N] [--bpm N] -o FILE       defaults: 4 beats, 120 BPM\n"
           "  preview  --sound NAME -o FILE\n"
           "  pluck    (--frequency HZ | --note MIDI) [--instrument NAME] -o FILE\n"
           "           default instrument: guitar\n"
           "  cheer    -o FILE\n"
           "  plan     the tempo trainer's stages (taktora-render plan --help)\n"
           "  trainer  a whole trainer run as one WAV (taktora-render trainer --help)\n"
           "\n"
           "Tempo N: whole number 20 to 400 (clamped). Volume X: 0 to 1 (clamped).\n"
           "Measures: 1 to 100000, at most one hour. Count-in beats: 1 to 12.\n"
           "Frequency: 1 to 22050 Hz. MIDI note: 0 to 127 (69 = A4 = 440 Hz).\n"
           "Levels: one letter per beat: A accent, N normal, S soft (12 dB below normal),\n"
           "M muted (the beat and its subdivision clicks), e.g. ANANANN for 7/8 as 2+2+3.\n"
           "Gap ON:OFF: play ON bars, then silence OFF bars, each 1 to 8, e.g. 2:1.\n"
           "Random mute: 0 to 50 percent of beats silenced; the same seed silences the same\n"
           "beats, and a downbeat is never silenced two bars in a row.\n"
           "Polyrhythm M: 2 to 16 evenly spaced clicks over each bar (0 = none), e.g. 3 in\n"
           "4/4 for 3 against 4; click k sounds at round(k * bar length / M).\n"
           "Swing PERCENT: the first note's share of each eighth pair, or of each sixteenth\n"
           "pair within a half beat: 50 (straight) to 75 (dotted) in whole percent, or 66.7\n"
           "(triplet feel); other subdivisions stay straight.\n"
           "Sound files: WAV, FLAC or Ogg Vorbis in place of a voice's sound, mixed to mono,\n"
           "converted to 44100 Hz, played from the first sample above -60 dBFS for at most\n"
           "1 s (or one bar); a file that gives no sound exits with status 2.\n"
           "Time signatures: " +
           joined(namesOf(allTimeSignatures)) +
           "\n"
           "Subdivisions: " +
           joined(namesOf(allSubdivisions)) +
           "\n"
           "Sounds: " +
           joined(namesOf(allClickTimbres)) +
           "\n"
           "Instruments: " +
           joined(instrumentNames()) +
           "\n"
           "\n"
           "Exit status: 0 done, 1 the file could not be written, 2 bad usage.\n";
}

int runRenderTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> names;
    for (const auto &c : commands())
        names.push_back(c.name);
    // These two are not in the table because they take the raw words and both streams, not an
    // OptionParser. They are added by hand so that error messages list them too.
    names.emplace_back("plan");
    names.emplace_back("trainer");

    // Must come before args.front(), which is undefined on an empty vector.
    if (args.empty()) {
        err << "taktora-render: a command is needed (accepted: " << joined(names)
            << "; --help lists the options)\n";
        return 2;
    }
    const std::string &command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        // Help that was asked for goes to out with status 0, while usage errors go to err with
        // status 2, so redirected output holds only what was requested.
        out << usageText();
        return 0;
    }
    // Handled ahead of the table and with the words untouched, so "plan --help" reaches the plan
    // command's own usage text.
    if (command == "plan")
        return runPlanCommand(rest, out, err);
    if (command == "trainer")
        return runTrainerCommand(rest, out, err);
    for (const auto &c : commands()) {
        if (c.name != command)
            continue;
        // Given the command's name so that its messages begin with, for example, "taktora-render
        // measure:".
        OptionParser options(command, err);
        if (!options.parse(rest, c.options))
            return 2;
        // Asked before run is called, since "measure --help" has no -o and would otherwise end in
        // the missing output error.
        if (options.helpRequested()) {
            out << usageText();
            return 0;
        }
        return c.run(options, out);
    }
    err << "taktora-render: unknown command '" << command << "' (accepted: " << joined(names)
        << ")\n";
    return 2;
}

} // namespace taktora::render
