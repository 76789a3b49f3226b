// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the practice log over and over until killed, as the computer DEVICE;
// test_practice_log_crash kills it (and a second one, another computer on the same folder) at
// random moments. Every round writes one value to every day, so a file mixing rounds or cut short
// shows up at once. Before and after each save it prints "saving N" and "saved N", so the test
// knows what was reported saved and whether a kill landed inside a save.
#include "practice/practice_clock.h"
#include "practice/practice_log_files.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: practice_log_writer DIR FIRST_ROUND DEVICE\n");
        return 2;
    }
    taktora::PracticeLogFiles log(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[3]));
    // As the program does at start: leftovers of the writer killed before are removed.
    log.loadInitial(std::nullopt, 2025);
    using namespace std::chrono;
    for (long round = std::atol(argv[2]);; ++round) {
        taktora::PracticeSecondsMap map;
        for (const int y : {2024, 2025}) {
            const sys_days first{year{y} / 1 / 1};
            for (int d = 0; d < 365; ++d)
                map.set(taktora::PracticeClock::dayKey(year_month_day{first + days{d}}), round);
        }
        std::printf("saving %ld\n", round);
        std::fflush(stdout);
        const auto report = log.save(map);
        if (!report.failedYears.empty() || !report.setAside.empty()) {
            std::fprintf(stderr, "round %ld: a year failed or was set aside\n", round);
            return 1;
        }
        std::printf("saved %ld\n", round);
        if (round == std::atol(argv[2]))
            std::puts("ready");
        std::fflush(stdout);
    }
}
