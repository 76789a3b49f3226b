// SPDX-License-Identifier: GPL-3.0-or-later
// A gallery of the dial's states and a confetti burst, grabbed under a real scene graph.
// With $TAKTORA_SHOTS set, every picture is saved there for a visual check.
#include "quick_test_util.h"
#include "widgets/confetti_burst.h"
#include "widgets/led_dial.h"
#include "widgets/led_glow_shader.h"

#include <QQuickItem>
#include <QTest>

using namespace taktora;

namespace {

// In a window 1280 wide the dials start at x = 150 and 790, so their centres are at 320 and 960,
// one in each half.
const QByteArray kDialScene = R"(
import QtQuick
import Taktora
Rectangle {
    id: root
    color: Theme.surface
    component GalleryDial: LedDial {
        size: 340
        value: 120
        Column {
            Text { text: "120"; color: Theme.textOnSurface; font.pixelSize: 56; anchors.horizontalCenter: parent.horizontalCenter }
            Text { text: "BPM"; color: Theme.outline; font.pixelSize: 14; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
    GalleryDial { objectName: "dial0"; x: root.width / 4 - 170; anchors.verticalCenter: parent.verticalCenter }
    GalleryDial { objectName: "dial1"; x: 3 * root.width / 4 - 170; anchors.verticalCenter: parent.verticalCenter }
}
)";

// The burst comes after the dial and so is drawn over it.
const QByteArray kConfettiScene = R"(
import QtQuick
import Taktora
Rectangle {
    color: Theme.surface
    LedDial { anchors.centerIn: parent; size: 340; value: 120; exposure: 1 }
    ConfettiBurst { objectName: "confetti"; anchors.fill: parent }
}
)";

// A small seeded generator, so the saved burst looks the same every run.
class SeededSource : public confetti::UniformSource
{
public:
    // A linear congruential step that wraps at 64 bits. The upper 53 bits, as many as a double
    // holds exactly, are scaled by 2 to the power -53, so the result is at least 0 and always
    // below 1.
    double nextReal() override
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return double(m_state >> 11) * 0x1.0p-53;
    }
    // Rounds down, so a positive bound is never returned: with 4, a draw of 0.75 gives 3 and 0.99
    // gives 3 too.
    int nextInt(int bound) override { return int(nextReal() * bound); }

private:
    // Each new source starts from this same value and so repeats the same sequence.
    unsigned long long m_state = 12345;
};

// One picture of the gallery. The defaults describe an idle dial, so a row names just what
// differs. Designated initialisers must follow the order of the fields, which matters when one is
// added or moved.
struct State
{
    double exposure = 0.0;
    int currentBeat = -1;
    double boost = 0.0;
    bool warning = false;
    QVariant progress = {};
    int beats = 4;
    QList<int> accents = {};
    bool enabled = true;
    bool interactive = true;
};

// Sets every field, defaults included, so both dials end up in the same state. The shader time is
// fixed at 1.3, which keeps the glow from depending on when the picture is taken.
void apply(LedDial *dial, const State &s)
{
    dial->setExposure(s.exposure);
    dial->setCurrentBeat(s.currentBeat);
    dial->setBoost(s.boost);
    dial->setWarning(s.warning);
    dial->setProgress(s.progress);
    dial->setBeats(s.beats);
    dial->setSecondaryAccents(s.accents);
    dial->setEnabled(s.enabled);
    dial->setInteractive(s.interactive);
    dial->setShaderTime(1.3);
}

} // namespace

// Produces pictures to be looked at. The checks prove that a grab came back and, for the dials,
// which glow was in use; they do not judge the look.
class TestWidgetShots : public QObject
{
    Q_OBJECT

private slots:
    // Left: the glow program; right: the stroked fallback glow.
    void dialStates_data()
    {
        QTest::addColumn<State>("state");
        QTest::newRow("idle") << State{};
        QTest::newRow("playing_beat0_boost1")
            << State{.exposure = 1.0, .currentBeat = 0, .boost = 1.0};
        QTest::newRow("weak_beat_boost06")
            << State{.exposure = 1.0, .currentBeat = 2, .boost = 0.6};
        QTest::newRow("playing_between_beats") << State{.exposure = 1.0, .currentBeat = 1};
        QTest::newRow("warning") << State{.exposure = 1.0, .currentBeat = 1, .warning = true};
        QTest::newRow("trainer_progress04") << State{.exposure = 1.0,
                                                     .currentBeat = 1,
                                                     .boost = 0.3,
                                                     .progress = QVariant(0.4),
                                                     .interactive = false};
        QTest::newRow("twelve_eight_accents") << State{
            .exposure = 1.0, .currentBeat = 4, .boost = 0.6, .beats = 12, .accents = {3, 6, 9}};
        QTest::newRow("disabled") << State{.enabled = false};
    }
    void dialStates()
    {
        QFETCH(State, state);
        auto view = test::loadView(kDialScene, QSize(1280, 640));
        QVERIFY(view);
        auto *shaded = view->rootObject()->findChild<LedDial *>(QStringLiteral("dial0"));
        auto *fallback = view->rootObject()->findChild<LedDial *>(QStringLiteral("dial1"));
        QVERIFY(shaded && fallback);
        // Only the left dial gets shaders; the right one stays on the strokes for comparison.
        shaded->setKnobShader(new LedGlowShader(view.get()));
        shaded->setBeatShader(new LedGlowShader(view.get()));
        // Waits for the program before grabbing; otherwise both halves might show the fallback.
        QTRY_VERIFY(shaded->shaderGlowActive());
        apply(shaded, state);
        apply(fallback, state);
        // The row's name becomes part of the picture's name, so each state has its own.
        const QImage shot =
            test::grabAndMaybeSave(*view, QStringLiteral("dial_") + QTest::currentDataTag());
        QVERIFY(!shot.isNull());
        QVERIFY(!fallback->shaderGlowActive());
    }

    void confettiAtHalfASecond()
    {
        auto view = test::loadView(kConfettiScene);
        QVERIFY(view);
        auto *confetti = view->rootObject()->findChild<ConfettiBurst *>(QStringLiteral("confetti"));
        // The burst reads this variable through the clock set below, so the test moves time by
        // assigning to it.
        qint64 now = 0;
        confetti->setClock([&now] { return now; });
        confetti->setRandomFactory([] { return std::make_unique<SeededSource>(); });
        // Clock and random source come first: the burst has to begin at time 0 and with the fixed
        // sequence.
        confetti->setTrigger(1);
        // Jumps straight to 500 ms without waiting; update() then asks for a frame at the new
        // time.
        now = 500;
        confetti->update();
        const QImage shot = test::grabAndMaybeSave(*view, QStringLiteral("confetti_0_5s"));
        QVERIFY(!shot.isNull());
        // The clock refers to the local variable now, which is destroyed before the view. Clearing
        // it keeps the item from reading it while the window closes.
        confetti->setClock({});
    }
};

// The data columns store their values through Qt's meta-type system, to which State is declared
// here.
Q_DECLARE_METATYPE(State)

QTEST_MAIN(TestWidgetShots)
#include "test_widget_shots.moc"
