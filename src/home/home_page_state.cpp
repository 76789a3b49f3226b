// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/home_page_state.h"

#include "listen/listen_module.h"
#include "platform/platform_services.h"
#include "shell/practice_log_notice.h"

#include <QPointer>
#include <QTimer>

namespace taktora {

namespace {

std::function<HomeServices()> &servicesFactory()
{
    static std::function<HomeServices()> factory = makeDefaultHomeServices;
    return factory;
}

} // namespace

HomePageState::HomePageState(QObject *parent) : HomePageState(servicesFactory()(), parent) {}

HomePageState::HomePageState(HomeServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    auto &time = *m_services.time;
    _saveTimer = time.createTimer([this] { saveNow(); });
    // The transport and the trainer reach each other through the hooks, filled in once both
    // exist.
    Transport::Hooks transportHooks;
    transportHooks.trainerRunning = [this] {
        return m_trainer->running();
    };
    transportHooks.trainerPhase = [this] {
        return m_trainer->phase();
    };
    transportHooks.startPractice = [this] {
        m_trainer->start();
    };
    transportHooks.stopPractice = [this] {
        m_trainer->stop();
    };
    transportHooks.trainerTick = [this] {
        m_trainer->tick();
    };
    transportHooks.currentTab = [this] {
        return m_currentTab;
    };
    transportHooks.touchClock = [this] {
        m_tracker->touch();
    };
    m_transport = new Transport(_settingsAccess(), m_services, std::move(transportHooks), this);
    connect(this, &HomePageState::settingsChanged, m_transport, &Transport::settingsChanged);
    // A run's tempo shows in the trainer tab and the compact window; the metronome keeps the
    // tempo the user set.
    const auto showTempo = [this](int) {
        if (m_compact)
            emit m_compact->miniTempoChanged();
    };
    // The coach is made below; the trainer asks for it only during a run or a redraw.
    TrainerController::Coach trainerCoach;
    trainerCoach.figures = [this]() -> std::optional<CoachFigures> {
        if (!m_coach || !m_coach->listening())
            return std::nullopt;
        return CoachFigures{std::size_t(m_coach->hits()), m_coach->meanMs(), m_coach->spreadMs()};
    };
    trainerCoach.ready = [this] {
        return m_coach && m_coach->enabled() && !m_coach->noInput();
    };
    m_trainer = new TrainerController(_settingsAccess(), m_services, *m_transport, showTempo,
                                      std::move(trainerCoach), this);
    connect(this, &HomePageState::settingsChanged, trainer(), &TrainerView::refresh);
    const auto trainerRunning = [this] {
        return m_trainer->running();
    };
    m_meter = new Meter(_settingsAccess(), trainerRunning, this);
    connect(this, &HomePageState::settingsChanged, m_meter, &Meter::changed);
    PracticeTracker::Hooks trackerHooks;
    trackerHooks.sounding = [this] {
        return m_transport->lit();
    };
    trackerHooks.scheduleSave = [this] {
        _scheduleSave();
    };
    trackerHooks.readElsewhere = [this](std::vector<int> years) {
        QPointer<PracticeTracker> tracker(m_tracker);
        m_services.practiceLog->readElsewhere(std::move(years), [tracker](PracticeSecondsMap map) {
            if (tracker)
                tracker->setElsewhere(std::move(map));
        });
    };
    m_tracker =
        new PracticeTracker(m_services.time, m_services.player, std::move(trackerHooks), this);
    SoundFileLibrary::Hooks soundFiles;
    soundFiles.dataDirectory = m_services.dataDirectory;
    soundFiles.read = m_services.readSoundFile;
    if (!soundFiles.read) {
        // libsndfile and its codecs are mapped only once a sound file is read.
        soundFiles.read = [](const std::string &path) {
            const ListenModule *module = listenModule();
            return module ? module->loadSoundFile(path)
                          : SoundFileResult{nullptr, SoundFileError::unreadable};
        };
    }
    m_sound = new SoundOptions(_settingsAccess(), m_services.player, std::move(soundFiles), this);
    connect(this, &HomePageState::settingsChanged, m_sound, &SoundOptions::changed);
    m_tools = new PracticeTools(_settingsAccess(), this);
    connect(this, &HomePageState::settingsChanged, m_tools, &PracticeTools::changed);
    m_presets =
        new PresetSlots(_settingsAccess(), trainerRunning, m_services.preferences, time, this);
    connect(m_trainer, &TrainerController::runningChanged, m_presets, &PresetSlots::lockedChanged);
    CompactWindow::Transport compactTransport;
    compactTransport.togglePlay = [this] {
        m_transport->togglePlay();
    };
    compactTransport.setBpm = [this](int bpm) {
        m_transport->setBpm(bpm);
    };
    m_compact = new CompactWindow(_settingsAccess(), m_trainer->run(), std::move(compactTransport),
                                  m_services.window, this);
    // Every value the compact body shows of the trainer and the transport moves with these.
    connect(m_trainer, &TrainerController::runningChanged, m_compact,
            &CompactWindow::miniTrainerChanged);
    for (auto signal : {&Transport::playingChanged, &Transport::elapsedSecondsChanged})
        connect(m_transport, signal, m_compact, &CompactWindow::miniTrainerChanged);
    connect(this, &HomePageState::settingsChanged, m_compact, &CompactWindow::settingsChanged);
    m_glow = new DialGlow(this);
    DrawerState::Hooks drawerHooks;
    drawerHooks.trainerRunning = trainerRunning;
    drawerHooks.reset = [this] {
        resetToDefaults();
    };
    m_drawer = new DrawerState(_settingsAccess(), std::move(drawerHooks), this);
    connect(this, &HomePageState::settingsChanged, m_drawer, &DrawerState::settingsChanged);
    connect(m_trainer, &TrainerController::runningChanged, m_drawer,
            &DrawerState::trainerRunningChanged);
    m_devices =
        new SoundDevicesView(_settingsAccess(), m_services.listDevices, m_services.player, this);
    connect(this, &HomePageState::settingsChanged, m_devices, &SoundDevicesView::settingsChanged);
    connect(m_transport, &Transport::soundOutputChanged, m_devices,
            &SoundDevicesView::outputChanged);
    CoachPart::Hooks coachHooks;
    coachHooks.heardClicks = [this] {
        const Transport::HeardLoop loop = m_transport->heardLoop();
        return CoachPart::HeardClicks{loop.bpm, loop.clicksPerBeat, loop.loopFrames,
                                      loop.heardMicros};
    };
    coachHooks.playing = [this] {
        return m_transport->lit();
    };
    coachHooks.logDirectory = m_services.dataDirectory;
    DataFolder::Hooks folderHooks;
    folderHooks.preferences = m_services.preferences;
    folderHooks.standardFolder = m_services.standardDataDirectory;
    folderHooks.currentFolder = m_services.dataDirectory;
    folderHooks.log = m_services.practiceLog;
    folderHooks.moved = [this](const QString &from, const QString &to) {
        m_sound->soundFiles().carry(from, to);
    };
    m_dataFolder = new DataFolder(std::move(folderHooks), this);
    coachHooks.logDevice = m_services.deviceId;
    // The calibration's clicks go straight to the player: the metronome and the trainer stop.
    coachHooks.playClicks = [this](SoundRequest clicks,
                                   std::function<void(std::optional<std::int64_t>)> started) {
        m_transport->stopAll();
        std::shared_ptr<MetronomePlayer> player = m_services.player;
        player->play(
            std::move(clicks), [player, started = std::move(started)](PlayOutcome outcome) {
                started(outcome == PlayOutcome::played ? std::optional(player->microsUntilHeard())
                                                       : std::nullopt);
            });
    };
    coachHooks.stopClicks = [this] {
        m_services.player->stop();
    };
    coachHooks.clicksHeardMicros = [this] {
        return m_services.player->heardMicros();
    };
    m_coach = new CoachPart(_settingsAccess(), m_services.time, m_services.capture,
                            std::move(coachHooks), this);
    // The timing log's troubles reach the user as the practice log's do.
    connect(m_coach, &CoachPart::logCannotSave, PracticeLogNotice::instance(),
            &PracticeLogNotice::reportTimingCannotSave);
    connect(m_coach, &CoachPart::logFileSetAside, PracticeLogNotice::instance(),
            &PracticeLogNotice::reportTimingSetAside);
    connect(this, &HomePageState::settingsChanged, m_coach, &CoachPart::settingsChanged);
    connect(m_transport, &Transport::playingChanged, m_coach, &CoachPart::follow);
    connect(m_transport, &Transport::heardLoopChanged, m_coach, &CoachPart::heardClicksChanged);
    for (auto signal : {&CoachPart::settingsChanged, &CoachPart::listeningChanged})
        connect(m_coach, signal, trainer(), &TrainerView::refresh);
}

HomePageState::~HomePageState()
{
    _tearDown();
}

void HomePageState::setServicesFactory(std::function<HomeServices()> factory)
{
    servicesFactory() = factory ? std::move(factory) : makeDefaultHomeServices;
}

void HomePageState::setUp()
{
    if (m_setUp)
        return;
    m_setUp = true;
    // Nothing here waits for another step. The stored output is the first one opened.
    m_services.player->setOutputDevice(readMainSettings(m_services.preferences()).outputDevice);
    m_services.player->init();
    m_transport->updateFrameNeeded();
    _loadSettings();
    m_glow->load();
    // The close request comes to this screen, which saves before the window goes.
    if (WindowController *window = m_services.window()) {
        window->setPreventClose(true);
        m_windowConnection = window;
        connect(window, &WindowController::closeRequested, this, &HomePageState::onWindowClose);
    }
}

void HomePageState::_tearDown()
{
    if (!m_setUp)
        return;
    m_setUp = false;
    m_coach->tearDown();
    m_transport->tearDown();
    if (m_windowConnection)
        disconnect(m_windowConnection, nullptr, this, nullptr);
    // A save still pending is dropped: the close path has saved already.
    _saveTimer->cancel();
    m_tracker->stop();
    m_services.player->stop();
}

void HomePageState::setCurrentTab(int index)
{
    if (index == m_currentTab)
        return;
    m_currentTab = index;
    _markShown(index);
    emit currentTabChanged();
    // Changing the tab stops the metronome or the trainer.
    m_transport->stopAll();
}

void HomePageState::swipeBegan()
{
    _markShown(m_currentTab - 1);
    _markShown(m_currentTab + 1);
}

void HomePageState::_markShown(int index)
{
    if (index < 0 || index >= 31 || (m_shownTabs & (1 << index)) != 0)
        return;
    m_shownTabs |= 1 << index;
    emit shownTabsChanged();
}

void HomePageState::onWindowClose()
{
    // Closing while asked whether anyone is there counts as away: the idle hour is not practice.
    if (m_tracker->askingStillThere())
        m_tracker->answerStillThere(false);
    _saveTimer->cancel();
    // The window closes even when writing fails.
    try {
        saveNow(true);
    } catch (...) {
    }
    if (WindowController *window = m_services.window()) {
        window->setPreventClose(false);
        // Queued: a close asked for while the window is still handling the request that brought
        // us here would be swallowed.
        QTimer::singleShot(0, window, [window] { window->close(); });
    }
}

} // namespace taktora
