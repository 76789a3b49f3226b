#include "home_page_state.h"

#include "platform/platform_services.h"
#include "shell/localizer.h"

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
    _restartTimer = time.createTimer([this] { _restart(); });
    _countInTimer = time.createTimer([this] { _countInEnded(); });
    _changeTimer = time.createTimer([this] { _changeHeard(); });
    _saveTimer = time.createTimer([this] { _saveNow(); });
    _setUpTrainer();
    m_services.player->watchOutput([self = QPointer<HomePageState>(this)] {
        if (self)
            emit self->soundOutputChanged();
    });
    // Menu texts follow the interface language.
    connect(Localizer::instance(), &Localizer::changed, this, &HomePageState::textsChanged);
    _initControls();
    connect(Localizer::instance(), &Localizer::changed, this, &HomePageState::statsRowsChanged);
    _setUpMini();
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
    _updateFrameNeeded();
    _loadSettings();
    _loadGlowShader();
    // The close request comes to this screen, which saves before the window goes.
    if (WindowController *window = PlatformServices::instance().windowController()) {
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
    PlatformServices::instance().sleepInhibitor().disable();
    if (m_windowConnection)
        disconnect(m_windowConnection, nullptr, this, nullptr);
    // A save still pending is dropped: the close path has saved already.
    for (auto *timer : {_restartTimer.get(), _countInTimer.get(), _changeTimer.get(),
                        _saveTimer.get(), _clockTimer.get()})
        if (timer)
            timer->cancel();
    m_services.player->stop();
}

bool HomePageState::frameNeeded() const
{
    return m_frameNeeded;
}

void HomePageState::_updateFrameNeeded()
{
    const bool needed =
        _isPlaying || _practicePlan.has_value() || _currentBeat != -1 || _flashLevel != 0.0;
    if (needed == m_frameNeeded)
        return;
    m_frameNeeded = needed;
    emit frameNeededChanged();
}

} // namespace taktora
