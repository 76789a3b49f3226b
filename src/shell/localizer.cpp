#include "localizer.h"

#include <QJSEngine>

namespace taktora {

Localizer *Localizer::instance()
{
    static Localizer *localizer = new Localizer;
    return localizer;
}

Localizer *Localizer::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

Localizer::Localizer()
{
    m_texts = {
        {"tabMetronome", "Fixed Tempo"}, {"tabPractice", "Tempo Trainer"}, {"tabHelp", "Guide"}};
}

} // namespace taktora
