// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/click_synth.h"
#include "audio/metronome_engine.h"
#include "tuner/tuner_page_state.h"

#include <QPointer>

namespace taktora {

namespace {

class EngineTonePlayer : public TonePlayer
{
public:
    explicit EngineTonePlayer(MetronomeEngine *engine) : m_engine(engine) {}
    void playOnce(ToneImage wav) override
    {
        // The engine reports how the request ended; a tone that could not sound is not shown.
        if (m_engine)
            m_engine->play(SoundRequest::once(std::move(wav)));
    }

private:
    QPointer<MetronomeEngine> m_engine;
};

} // namespace

std::unique_ptr<TonePlayer> makeEngineTonePlayer(QObject *engine)
{
    if (auto *metronome = qobject_cast<MetronomeEngine *>(engine))
        return std::make_unique<EngineTonePlayer>(metronome);
    return nullptr;
}

ToneImage renderPluck(const PluckVoice &voice, double frequency)
{
    return ClickSynth::buildPluckWav(voice.smoothing, voice.toneLength, voice.decayTime, frequency);
}

} // namespace taktora
