// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_timers.h"
#include "home/home_services.h"
#include "platform/preference_store.h"
#include "platform/sleep_inhibitor.h"
#include "platform/window_controller.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

namespace taktora::test {

// Time that moves only when the test says so; timers fire in deadline order.
class ManualTime : public TimeSource
{
public:
    std::int64_t nowMicros() const override { return m_baseUs + m_clock.nowMs * 1000 + m_extraUs; }
    // Starts elsewhere than the wall clock and is not moved by shiftWallClock.
    std::int64_t monotonicMicros() const override
    {
        return 5'000'000 + m_clock.nowMs * 1000 + m_extraUs;
    }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic) override
    {
        return m_clock.createTimer(std::move(onTimeout), periodic);
    }

    // Moves time on by `ms`, firing every timer that falls due on the way.
    void advance(std::int64_t ms) { m_clock.advance(ms); }
    std::int64_t nowMs() const { return m_clock.nowMs; }
    // Sub-millisecond offset for tap tests.
    void setExtraMicros(std::int64_t us) { m_extraUs = us; }
    // Sets the wall clock forward or back (the user or a time server did) without moving time.
    void shiftWallClock(std::int64_t us) { m_baseUs += us; }

private:
    std::int64_t m_baseUs = 1'767'225'600'000'000; // 2026-01-01
    std::int64_t m_extraUs = 0;
    FakeClock m_clock;
};

// Records every request; completions run at once unless held back.
class FakePlayer : public MetronomePlayer
{
public:
    struct Request
    {
        enum Kind
        {
            start,
            once,
            next,
            stop,
            effect,
            change,
            passes,
            onceNext,
            pattern
        } kind;
        MeasureSound measure;
        std::size_t wavBytes = 0;
        ChangeAt at = ChangeAt::beat;
        int measures = 0;
        bool queued = false;
        std::string levels = {}; // a pattern's letters
        GapTraining gaps = {};
        std::int64_t firstBar = 0;
        bool changing = false; // a pattern changing the loop that sounds, not starting anew
    };

    void init() override
    {
        ++inits;
        outputAtInit = outputDevices.empty() ? QStringLiteral("(none told)") : outputDevices.back();
    }
    // Sorted into the kinds of request the screens make.
    void play(SoundRequest sound, Done done) override
    {
        using Where = SoundRequest::Where;
        Request r{kindOf(sound), sound.measure, sound.image ? sound.image->size() : 0};
        r.at = sound.where == Where::bar ? ChangeAt::bar : ChangeAt::beat;
        r.measures = sound.passes;
        r.queued = sound.where == Where::next;
        r.levels = sound.isLoop() ? beatPatternLetters(sound.levels) : std::string();
        r.gaps = sound.gaps;
        r.firstBar = sound.firstBar;
        r.changing = sound.isChange();
        requests.push_back(std::move(r));
        complete(std::move(done), PlayOutcome::played);
    }
    bool outputAvailable() const override { return available; }
    void watchOutput(std::function<void()> changed) override
    {
        m_outputChanged = std::move(changed);
    }
    // The device comes or goes.
    void setAvailable(bool on)
    {
        available = on;
        if (m_outputChanged)
            m_outputChanged();
    }
    void setOutputDevice(const QString &name) override { outputDevices.push_back(name); }
    Output output() const override { return outputNow; }
    // The output the player tells of changes (a missing choice, another latency).
    void setOutput(Output output)
    {
        outputNow = output;
        if (m_outputChanged)
            m_outputChanged();
    }
    std::int64_t microsUntilHeard() const override { return untilHeardUs; }
    void stop(Done done) override
    {
        requests.push_back({Request::stop, {}, 0});
        complete(std::move(done), PlayOutcome::stopped);
    }
    void setMasterVolume(double volume) override { masterVolume = volume; }
    std::int64_t elapsedMicros() const override { return elapsedUs; }
    std::int64_t heardMicros() const override { return heardUs; }

    int count(Request::Kind kind) const
    {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [kind](const Request &r) { return r.kind == kind; }));
    }
    const Request *last(Request::Kind kind) const
    {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
    void releaseHeld()
    {
        auto held = std::move(m_held);
        m_held.clear();
        for (auto &[done, outcome] : held)
            run(done, outcome);
    }

    bool holdCompletions = false;
    // Every request completes as a sound that could not be loaded or played.
    bool failing = false;
    bool available = true;
    Output outputNow;
    std::vector<QString> outputDevices; // every name the player was told, in order
    QString outputAtInit;               // the last of them when the device was first opened
    int inits = 0;
    double masterVolume = -1.0;
    std::int64_t elapsedUs = 0;
    std::int64_t heardUs = 0;
    std::int64_t untilHeardUs = 0;
    std::vector<Request> requests;

private:
    static Request::Kind kindOf(const SoundRequest &sound)
    {
        using Where = SoundRequest::Where;
        if (!sound.isLoop())
            return sound.where == Where::over   ? Request::effect
                   : sound.where == Where::next ? Request::onceNext
                                                : Request::once;
        if (!sound.plain())
            return Request::pattern;
        if (sound.isChange())
            return Request::change;
        if (sound.passes > 0)
            return Request::passes;
        return sound.where == Where::next ? Request::next : Request::start;
    }
    void complete(Done done, PlayOutcome outcome)
    {
        if (!done)
            return;
        if (holdCompletions)
            m_held.emplace_back(std::move(done), outcome);
        else
            run(done, outcome);
    }
    // A failing player fails every request it completes.
    void run(const Done &done, PlayOutcome outcome) const
    {
        done(failing ? PlayOutcome::failed : outcome);
    }
    std::vector<std::pair<Done, PlayOutcome>> m_held;
    std::function<void()> m_outputChanged;
};

class FakePracticeLog : public PracticeLog
{
public:
    void loadInitial(std::function<void(PracticeSecondsMap)> done) override { done(stored); }
    void save(PracticeSecondsMap map) override { saves.push_back(std::move(map)); }
    void saveAndWait(PracticeSecondsMap map) override { waitedSaves.push_back(std::move(map)); }
    void moveTo(QString directory, std::function<void(bool)> done) override
    {
        moves.push_back(directory);
        done(folderWritable);
    }
    void readElsewhere(std::vector<int> years,
                       std::function<void(PracticeSecondsMap)> done) override
    {
        elsewhereReads.push_back(std::move(years));
        done(elsewhere);
    }

    PracticeSecondsMap stored;
    // Other computers' seconds, handed over at each read.
    PracticeSecondsMap elsewhere;
    std::vector<std::vector<int>> elsewhereReads;
    bool folderWritable = true;
    std::vector<QString> moves;
    std::vector<PracticeSecondsMap> saves;
    std::vector<PracticeSecondsMap> waitedSaves;
};

// A memory store that remembers the order of writes.
class RecordingStore : public MemoryPreferenceStore
{
public:
    QStringList writes;

protected:
    void write(const QString &key, const QVariant &value) override
    {
        writes << key;
        MemoryPreferenceStore::write(key, value);
    }
};

class RecordingInhibitor : public SleepInhibitor
{
public:
    void enable() override { on = true; }
    void disable() override { on = false; }
    bool on = false;
};

class FakeWindow : public WindowController
{
public:
    void setSize(QSize) override {}
    QSize size() const override { return {640, 780}; }
    QPoint position() const override { return {}; }
    void center() override {}
    void setTitle(const QString &) override {}
    void setResizable(bool) override {}
    void setMaximizable(bool) override {}
    void setFrameless(bool) override {}
    void setAlwaysOnTop(bool on) override { onTop = on; }
    bool isAlwaysOnTop() const override { return onTop; }
    bool startDrag() override { return false; }
    void setPreventClose(bool prevent) override { preventClose = prevent; }
    void show() override {}
    void focus() override {}
    void close() override { closed = true; }

    bool onTop = false;
    bool preventClose = false;
    bool closed = false;
};

} // namespace taktora::test
