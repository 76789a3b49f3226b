#pragma once

// A main screen with fake time, sound, practice log, store and window, set up as at start-up.
#include "home/home_page_state.h"
#include "home_fakes.h"
#include "platform/platform_services.h"

#include <map>
#include <memory>

namespace taktora::test {

struct ControlsHarness
{
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::shared_ptr<FakePracticeLog> log = std::make_shared<FakePracticeLog>();
    RecordingStore *store = nullptr;
    FakeWindow *window = nullptr;
    std::unique_ptr<HomePageState> state;

    explicit ControlsHarness(const std::map<QString, QVariant> &stored = {},
                             PracticeSecondsMap practice = {})
    {
        log->stored = std::move(practice);
        auto &services = PlatformServices::instance();
        services.reset();
        auto prefs = std::make_unique<RecordingStore>();
        for (const auto &[key, value] : stored)
            prefs->setRaw(key, value);
        store = prefs.get();
        services.setPreferences(std::move(prefs));
        services.setSleepInhibitor(std::make_unique<RecordingInhibitor>());
        auto win = std::make_unique<FakeWindow>();
        window = win.get();
        services.setWindowController(std::move(win));
        state = std::make_unique<HomePageState>(HomeServices{time, player, log});
        state->setUp();
    }
    ~ControlsHarness()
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
        if (state->countInEnabled())
            state->_setCountInEnabled(false);
        state->_togglePlay();
        player->requests.clear();
    }
};

} // namespace taktora::test

namespace taktora {

struct HomeControlsTestPeer
{
    // A trainer run as far as the locks are concerned.
    static void setTrainerRunning(HomePageState &state, bool running)
    {
        if (running)
            state._practicePlan = PracticePlan::generate(4, 60, 120, std::chrono::minutes{5}, 0.5);
        else
            state._practicePlan.reset();
        emit state.trainerChanged();
    }
};

} // namespace taktora
