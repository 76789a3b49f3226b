#include "shell/app_main.h"

#include "platform/platform_services.h"
#include "shell/locale_controller.h"
#include "shell/localizer.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

namespace taktora {

namespace {

// The ready-to-show sequence: size, centre and title first, then the fixed-size flags,
// show and focus.
void prepareWindow(WindowController &window)
{
    window.setSize(QSize(640, 780));
    window.center();
    window.setTitle(QStringLiteral("Taktora"));
    window.setResizable(false);
    window.setMaximizable(false);
    window.show();
    window.focus();
}

} // namespace

void appMain(QQuickView &view)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // The pinned language must be in place before the first frame.
    LocaleController::instance()->loadLocaleOverride();
    Localizer::instance();

    view.setTitle(QStringLiteral("Taktora"));
    view.setColor(QColor(0x1B, 0x1F, 0x25));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));

    if (WindowController *window = PlatformServices::instance().windowController())
        QTimer::singleShot(0, window, [window] { prepareWindow(*window); });
    else
        QTimer::singleShot(0, &view, [&view] { view.show(); });

    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Taktora/shell/TaktoraApp.qml")));
}

} // namespace taktora
