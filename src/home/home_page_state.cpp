#include "home/home_page_state.h"

#include "platform/platform_services.h"
#include "shell/localizer.h"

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
    _saveTimer = time.createTimer([this] { _saveNow(); });
    Transport::Hooks transportHooks;
    transportHooks.trainerRunning = [this] {
        return trainerRunning();
    };
    transportHooks.trainerPhase = [this] {
        return _practicePhase;
    };
    transportHooks.startPractice = [this] {
        _startPractice();
    };
    transportHooks.stopPractice = [this] {
        _stopPractice();
    };
    transportHooks.trainerTick = [this] {
        m_trainer->_onTick();
    };
    transportHooks.currentTab = [this] {
        return _lastTabIndex;
    };
    transportHooks.touchClock = [this] {
        m_tracker->touch();
    };
    m_transport = new Transport(_settingsAccess(), m_services, std::move(transportHooks), this);
    connect(this, &HomePageState::settingsChanged, m_transport, &Transport::settingsChanged);
    PracticeTracker::Hooks trackerHooks;
    trackerHooks.sounding = [this] {
        return m_transport->lit();
    };
    trackerHooks.scheduleSave = [this] {
        _scheduleSave();
    };
    m_tracker =
        new PracticeTracker(m_services.time, m_services.player, std::move(trackerHooks), this);
    m_sound = new SoundOptions(_settingsAccess(), m_services.player, this);
    connect(this, &HomePageState::settingsChanged, m_sound, &SoundOptions::changed);
    m_presets = new PresetSlots(
        _settingsAccess(), [this] { return trainerRunning(); }, m_services.preferences, this);
    connect(this, &HomePageState::trainerChanged, m_presets, &PresetSlots::lockedChanged);
    _setUpTrainer();
    // Menu texts follow the interface language.
    connect(Localizer::instance(), &Localizer::changed, this, &HomePageState::textsChanged);
    CompactWindow::Transport compactTransport;
    compactTransport.togglePlay = [this] {
        m_transport->togglePlay();
    };
    compactTransport.setBpm = [this](int bpm) {
        m_transport->setBpm(bpm);
    };
    m_compact = new CompactWindow(_settingsAccess(), *m_trainer, std::move(compactTransport),
                                  m_services.window, this);
    // Every value the compact body shows of the trainer and the transport moves with these.
    connect(this, &HomePageState::trainerChanged, m_compact, &CompactWindow::miniTrainerChanged);
    for (auto signal : {&Transport::playingChanged, &Transport::elapsedSecondsChanged})
        connect(m_transport, signal, m_compact, &CompactWindow::miniTrainerChanged);
    connect(this, &HomePageState::settingsChanged, m_compact, &CompactWindow::settingsChanged);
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
    m_coach = new CoachPart(_settingsAccess(), m_services.time, m_services.capture,
                            std::move(coachHooks), this);
    connect(this, &HomePageState::settingsChanged, m_coach, &CoachPart::settingsChanged);
    connect(m_transport, &Transport::playingChanged, m_coach, &CoachPart::follow);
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
    // Nothing here waits for another step.
    m_services.player->init();
    m_transport->updateFrameNeeded();
    _loadSettings();
    _loadGlowShader();
    // The close request comes to this screen, which saves before the window goes.
    if (WindowController *window = m_services.window()) {
        window->setPreventClose(true);
        m_windowConnection = window;
        connect(window, &WindowController::closeRequested, this, &HomePageState::onWindowClose);
    }
}

void HomePageState::_loadGlowShader()
{
    // Without the program the dial draws its stroked glow; nothing is reported.
    LedGlowShader::load(this, [this](bool ok) {
        if (!ok || !m_setUp)
            return;
        _knobGlowShader = new LedGlowShader(this);
        _beatGlowShader = new LedGlowShader(this);
        emit glowShadersChanged();
    });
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

void HomePageState::onWindowClose()
{
    // Closing while asked whether anyone is there counts as away: the idle hour is not practice.
    if (m_tracker->askingStillThere())
        m_tracker->answerStillThere(false);
    _saveTimer->cancel();
    // The window closes even when writing fails.
    try {
        _saveNow(true);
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
