#include "tuner_page_state.h"

namespace taktora {

std::unique_ptr<TonePlayer> makeEngineTonePlayer(QObject *)
{
    return nullptr;
}

ToneImage renderPluck(const PluckVoice &, double)
{
    return {};
}

} // namespace taktora
