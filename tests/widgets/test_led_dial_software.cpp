// SPDX-License-Identifier: GPL-3.0-or-later
// Runs with the software scene graph, where the glow program cannot run.
#include "quick_test_util.h"
#include "widgets/led_dial.h"
#include "widgets/led_glow_shader.h"

#include <QQuickItem>
#include <QTest>

using namespace taktora;

namespace {

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_messages;

// Debug and info messages may come; warnings and worse are kept.
void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages << message;
}

} // namespace

class TestLedDialSoftware : public QObject
{
    Q_OBJECT

private slots:
    void fallsBackToStrokedGlowQuietly()
    {
        auto view = test::loadView(R"(
import QtQuick
import Taktora
Rectangle {
    color: "black"
    LedDial { objectName: "dial"; anchors.centerIn: parent; size: 340; exposure: 1; currentBeat: 0; boost: 1 }
}
)");
        QVERIFY(view);
        auto *dial = view->rootObject()->findChild<LedDial *>(QStringLiteral("dial"));
        // Cleared and hooked up after the scene has loaded, so the list holds what setting the
        // shaders and drawing cause.
        g_messages.clear();
        const auto previous = qInstallMessageHandler(recordMessage);
        dial->setKnobShader(new LedGlowShader(view.get()));
        dial->setBeatShader(new LedGlowShader(view.get()));
        const QImage shot = test::grabAndMaybeSave(*view, QStringLiteral("software_fallback"));
        // Gives messages that arrive after the grab time to come in.
        QTest::qWait(50);
        // Restored before the checks: a failing QVERIFY returns at once and would leave the
        // handler installed.
        qInstallMessageHandler(previous);

        QVERIFY(!dial->shaderGlowActive());
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('\n')));
        // The knob ring is stroked by the fallback glow.
        const QPointF centre = dial->mapToScene(QPointF(170, 170));
        // 102 px is 0.6 of the radius 170, the knob ring at 3 o'clock.
        const QColor ring = shot.pixelColor((centre + QPointF(102, 0)).toPoint());
        QVERIFY2(ring.green() > 150, qPrintable(QString::number(ring.green())));
    }
};

QTEST_MAIN(TestLedDialSoftware)
#include "test_led_dial_software.moc"
