// Saves the practice log over and over until killed; test_practice_log_crash kills it at
// random moments. Every round writes one value to every day, so a file mixing rounds or cut
// short shows up at once.
#include "practice_clock.h"
#include "practice_log_files.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: practice_log_writer DIR FIRST_ROUND\n");
        return 2;
    }
    const taktora::PracticeLogFiles log(QString::fromLocal8Bit(argv[1]));
    using namespace std::chrono;
    for (long round = std::atol(argv[2]);; ++round) {
        taktora::PracticeSecondsMap map;
        for (const int y : {2024, 2025}) {
            const sys_days first{year{y} / 1 / 1};
            for (int d = 0; d < 365; ++d)
                map.set(taktora::PracticeClock::dayKey(year_month_day{first + days{d}}), round);
        }
        log.save(map);
        if (round == std::atol(argv[2])) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
