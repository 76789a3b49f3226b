// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main screen's state with fake time, sound, practice log, store, sleep inhibitor and
// window, set up as at start-up. The tests that show it on a real window use main_screen_test.h.
#include "home/home_page_state.h"
#include "home_fakes.h"
#include "platform/platform_services.h"

#include <map>
#include <memory>

namespace taktora::test {

struct HomeHarness
{
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::shared_ptr<FakePracticeLog> log = std::make_shared<FakePracticeLog>();
    RecordingStore *store = nullptr;
    RecordingInhibitor *inhibitor = nullptr;
    FakeWindow *window = nullptr;
    std::unique_ptr<HomePageState> state;
    // The tempo a trainer run started at (startTrainer).
    int trainerBpm = 0;

    // `stored` settings in a recording store, `practice` as the stored practice log.
    explicit HomeHarness(const std::map<QString, QVariant> &stored = {},
                         PracticeSecondsMap practice = {})
    {
        auto prefs = std::make_unique<RecordingStore>();
        for (const auto &[key, value] : stored)
            prefs->setRaw(key, value);
        store = prefs.get();
        open(std::move(prefs), std::make_unique<FakeWindow>(), std::move(practice));
    }
    // A store and a window of the test's own (a failing store, a recording window).
    HomeHarness(std::unique_ptr<PreferenceStore> prefs, std::unique_ptr<FakeWindow> win)
    {
        open(std::move(prefs), std::move(win), {});
    }
    ~HomeHarness()
    {
        state.reset();
        PlatformServices::instance().reset();
    }

    QStringList stored(const QString &key) const
    {
        return store->getStringList(key).value_or(QStringList{QStringLiteral("<absent>")});
    }

    // Starts the metronome without a count-in and forgets the requests so far.
    void play()
    {
        if (state->sound()->countInEnabled())
            state->sound()->setCountInEnabled(false);
        state->transport()->togglePlay();
        player->requests.clear();
    }

    // Starts a trainer run and forgets the requests so far. The metronome's tempo, which a run
    // never changes, is kept in trainerBpm.
    void startTrainer()
    {
        state->trainer()->start();
        trainerBpm = state->transport()->bpm();
        player->requests.clear();
    }

private:
    void open(std::unique_ptr<PreferenceStore> prefs, std::unique_ptr<FakeWindow> win,
              PracticeSecondsMap practice)
    {
        log->stored = std::move(practice);
        auto &services = PlatformServices::instance();
        services.reset();
        services.setPreferences(std::move(prefs));
        auto sleep = std::make_unique<RecordingInhibitor>();
        inhibitor = sleep.get();
        services.setSleepInhibitor(std::move(sleep));
        window = win.get();
        services.setWindowController(std::move(win));
        state = std::make_unique<HomePageState>(homeServicesOnPlatform(time, player, log));
        state->setUp();
    }
};

} // namespace taktora::test
