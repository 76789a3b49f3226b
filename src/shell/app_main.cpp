// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_main.h"

#include "platform/platform_services.h"
#include "shell/locale_controller.h"
#include "shell/localizer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlFileSelector>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>
#include <fontconfig/fontconfig.h>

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

void useSymbolFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/TaktoraSymbols.ttf"));
    const QStringList symbols = QFontDatabase::applicationFontFamilies(id);
    if (symbols.isEmpty())
        return;
    // Fontconfig orders the fallbacks: the symbol font goes right after the interface font
    // (the family actually drawn, not an alias), before the system's fallbacks.
    const QString face = QFontInfo(QGuiApplication::font()).family().toHtmlEscaped();
    const QByteArray rule =
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
                       "<fontconfig><match target=\"pattern\"><test name=\"family\">"
                       "<string>%1</string></test><edit name=\"family\" mode=\"append\" "
                       "binding=\"strong\"><string>%2</string></edit></match></fontconfig>")
            .arg(face, symbols.first().toHtmlEscaped())
            .toUtf8();
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                   reinterpret_cast<const FcChar8 *>(rule.constData()), FcFalse);
}

void useControlsStyle(QQmlEngine &engine)
{
    const QString style = QStringLiteral("Material");
    if (QQuickStyle::name() != style)
        QQuickStyle::setStyle(style);
    // Qt's built-in dialogs pick their style's variant through the engine's file selector,
    // which nothing sets for an engine made before the style was chosen: without it the
    // fallback file dialog is drawn light in the dark program.
    (new QQmlFileSelector(&engine, &engine))->setExtraSelectors({style});
}

void appMain(QQuickView &view)
{
    useControlsStyle(*view.engine());
    useSymbolFont();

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
