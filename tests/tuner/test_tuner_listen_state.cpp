// SPDX-License-Identifier: GPL-3.0-or-later
// The tuner page's listening mode with a scripted input instead of a microphone: what it shows,
// the lines for a missing or lost input, the reference pitch, and that nothing runs when it does
// not listen.

#include "audio/sound_capture.h"
#include "fake_timers.h"
#include "platform/preference_store.h"
#include "shell/localizer.h"
#include "tuner/tuner_page_state.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

using namespace taktora;
using test::FakeTimerSource;

namespace {

// What the scripted input does; shared with the test, read by the worker.
struct Script
{
    bool opens = true;
    double frequency = 110.0; // a sine, 0.4 of full scale
    // Compared with the reads one ScriptedCapture has already served: with 30 the thirty-first
    // read fails, with 0 the very first one would.
    int readsBeforeLoss = -1; // −1: never lost
    // Atomic because the test thread reads the counters while the worker may be running. The plain
    // fields above are set before toggle() instead.
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
};

// The factory in Page makes a new object at each call, so the read count and the phase begin at
// zero again, while the counters in the shared Script add up over all openings.
class ScriptedCapture : public SoundCapture
{
public:
    explicit ScriptedCapture(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    // The argument is ignored: read() computes its sine for 44100 samples a second whatever is
    // asked for here.
    bool start(int) override
    {
        if (!m_script->opens)
            return false;
        ++m_script->opened;
        return true;
    }
    bool read(std::vector<float> &out) override
    {
        if (m_script->readsBeforeLoss >= 0 && m_reads >= m_script->readsBeforeLoss)
            return false;
        ++m_reads;
        // 10 ms of audio a read, somewhat faster than a device delivers it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // 441 samples at 44100 a second make the 10 ms. At 110 Hz that is 1.1 periods, so
        // m_position has to run on across reads; restarting it would put a jump into the sine at
        // each block.
        for (int i = 0; i < 441; ++i, ++m_position)
            out.push_back(static_cast<float>(
                0.4 * std::sin(2 * std::numbers::pi * m_script->frequency * m_position / 44100)));
        return true;
    }
    // Counts each call whether or not start() succeeded, so an expected 1 also rules out a second
    // stop.
    void stop() override { ++m_script->closed; }

private:
    std::shared_ptr<Script> m_script;
    int m_reads = 0;
    long long m_position = 0;
};

// Stores the raw bytes of the frequency in place of a sound, so RecordingPlayer can read back the
// exact value that was asked for. The voice is not looked at.
ToneImage fakePluck(const PluckVoice &, double frequency)
{
    ToneImage image(sizeof frequency);
    std::memcpy(image.data(), &frequency, sizeof frequency);
    return image;
}

class RecordingPlayer : public TonePlayer
{
public:
    void playOnce(ToneImage wav) override
    {
        double frequency = 0;
        std::memcpy(&frequency, wav.data(), sizeof frequency);
        frequencies.push_back(frequency);
    }
    std::vector<double> frequencies;
};

struct Page
{
    Page()
    {
        state = std::make_unique<TunerPageState>(
            &store, &player, &fakePluck, std::make_unique<FakeTimerSource>(),
            [s = script] { return std::make_unique<ScriptedCapture>(s); });
    }
    MemoryPreferenceStore store;
    RecordingPlayer player;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    // Declared last, so it is destroyed first, while the store and the player it was given by
    // address still exist.
    std::unique_ptr<TunerPageState> state;
};

} // namespace

class TestTunerListenState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The messages below are compared as English text, so the language must not come from the
        // machine.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    void showsTheNoteAndTheString_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("octave");
        // Row index from the top: 0 is the high E, 5 the low E, −1 means no string is matched.
        QTest::addColumn<int>("string");
        QTest::addColumn<QString>("cents");
        QTest::addColumn<bool>("inTune");
        QTest::newRow("A2 in tune") << 110.0 << "A"
                                    << "2" << 4 << "0 \u00A2" << true;
        // 82.4069 × 2^(−20/1200) is about 81.46 Hz, shown as "81.5 Hz". The expected text uses the
        // real minus sign U+2212, not a hyphen.
        QTest::newRow("low E 20 cents flat") << 82.4069 * std::exp2(-20 / 1200.0) << "E"
                                             << "2" << 5 << "\u221220 \u00A2" << false;
        QTest::newRow("chromatic A4, far above every string") << 440.0 << "A"
                                                              << "4" << -1 << "0 \u00A2" << true;
        // Note and string are judged apart: F#3 is in tune as a note, yet the nearest string is G3
        // at 196.0 Hz, and 1200 × log2(184.997 / 196.0) gives −100 cents for the string.
        QTest::newRow("F#3 read as G3 a semitone flat") << 184.997 << "F#"
                                                        << "3" << 2 << "0 \u00A2" << true;
    }

    void showsTheNoteAndTheString()
    {
        QFETCH(double, frequency);
        QFETCH(QString, note);
        QFETCH(QString, octave);
        QFETCH(int, string);
        QFETCH(QString, cents);
        QFETCH(bool, inTune);
        Page page;
        page.script->frequency = frequency;
        TunerListenView *listen = page.state->listen();
        listen->toggle();
        QVERIFY(listen->listening());
        QTRY_VERIFY(listen->present());
        // The reading comes from the worker's blocks and may still be settling when it first
        // appears, so the cents are polled too; the remaining values are then compared at once.
        QTRY_COMPARE(listen->centsText(), cents);
        QCOMPARE(listen->note(), note);
        QCOMPARE(listen->octave(), octave);
        QCOMPARE(listen->heardString(), string);
        QCOMPARE(listen->inTune(), inTune);
        QCOMPARE(listen->frequencyText(), QString::number(frequency, 'f', 1) + " Hz");
        // The strip: the centre LED (and its neighbours when in tune) green, else the LED at the
        // deviation lit in the accent colour.
        const QVariantList leds = listen->leds();
        QCOMPARE(leds.size(), TunerListenView::kLedCount);
        const QColor green = QColor::fromRgba(TunerListenView::kGreen);
        QCOMPARE(leds[10].value<QColor>() == green, inTune);
        // The one row that is out of tune is 20 cents flat, which lights index 6, four places left
        // of the centre at 10.
        if (!inTune)
            QCOMPARE(leds[6].value<QColor>(), listen->accent());
        if (string == 2)
            QCOMPARE(listen->stringCentsText(), "\u2212100 \u00A2");
        else if (string >= 0)
            QCOMPARE(listen->stringCentsText(), cents);
        else
            QCOMPARE(listen->stringCentsText(), QString());
    }

    void noInputGivesOneLineAndTonesStillPlay()
    {
        Page page;
        page.script->opens = false;
        TunerListenView *listen = page.state->listen();
        QSignalSpy lines(listen, &TunerListenView::messageChanged);
        listen->toggle();
        QTRY_VERIFY(!listen->listening());
        QCOMPARE(listen->message(),
                 QStringLiteral("No microphone available — the reference tones still work."));
        QCOMPARE(lines.count(), 1);
        page.state->_selectString(5);
        // The fake clock is not advanced here, so no repetition adds a second tone.
        QCOMPARE(page.player.frequencies.size(), std::size_t(1));
        // Trying again clears the line until the input fails again.
        listen->toggle();
        QTRY_VERIFY(!listen->listening());
        // One change from the first failure, one when toggle() clears the line, one from the
        // second failure.
        QCOMPARE(lines.count(), 3);
    }

    void lostInputStopsListening()
    {
        Page page;
        // Thirty reads deliver 300 ms of audio before the loss.
        page.script->readsBeforeLoss = 30;
        TunerListenView *listen = page.state->listen();
        listen->toggle();
        QTRY_VERIFY(!listen->listening());
        QCOMPARE(
            listen->message(),
            QStringLiteral("The microphone was disconnected — the reference tones still work."));
        QVERIFY(!listen->present());
        // Compared without waiting: the input has to be stopped already when listening() turns
        // false.
        QCOMPARE(page.script->closed.load(), 1);
    }

    void nothingRunsWhenNotListening()
    {
        Page page;
        TunerListenView *listen = page.state->listen();
        // Asking for the listening view must not open the input by itself.
        QCOMPARE(page.script->opened.load(), 0);
        listen->toggle();
        QTRY_VERIFY(listen->present());
        listen->toggle();
        QCOMPARE(page.script->closed.load(), 1);
        QVERIFY(!listen->present());
        // Closing the page while listening closes the input too.
        listen->toggle();
        // Waits for the second opening to be counted; otherwise dispose() could run before there
        // is anything to close.
        QTRY_COMPARE(page.script->opened.load(), 2);
        page.state->dispose();
        QCOMPARE(page.script->closed.load(), 2);
        QVERIFY(!listen->listening());
    }

    void referencePitch_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("reference");
        // An invalid QVariant means the key is not written at all.
        QTest::newRow("missing") << QVariant() << 440;
        QTest::newRow("432") << QVariant(432) << 432;
        // A stored value out of range falls back to 440; it is not clamped to 450 as
        // _setReferencePitch() does with 455 below.
        QTest::newRow("out of range") << QVariant(500) << 440;
        QTest::newRow("not a number") << QVariant(QStringLiteral("loud")) << 440;
    }

    void referencePitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, reference);
        Page page;
        if (stored.isValid())
            page.store.setRaw(QStringLiteral("tunerReference"), stored);
        page.state->_loadSelection();
        QCOMPARE(page.state->referencePitch(), reference);
        // A2 lies two octaves below the reference A4, a quarter of its frequency: 110 Hz for 440,
        // 108 Hz for 432.
        const double a2 = reference * std::exp2(-2.0);
        QCOMPARE(page.state->strings()[4].toMap().value("frequency").toString(),
                 QString::number(a2, 'f', 1) + " Hz");
        page.state->_selectString(4);
        QCOMPARE(page.player.frequencies.back(), a2);

        // Clamped and remembered; the repeating tone follows at its next pluck.
        page.state->_setReferencePitch(455);
        QCOMPARE(page.state->referencePitch(), 450);
        QCOMPARE(page.store.getInt(QStringLiteral("tunerReference")), 450);
        page.state->_playActive();
        // String 4 is still active from the tap above, and 450 / 4 = 112.5. Measured against 440
        // the same tone would be about 39 cents sharp.
        QCOMPARE(page.player.frequencies.back(), 112.5);

        // The needle measures against it: 112.5 Hz is A2 in tune now.
        page.script->frequency = 112.5;
        page.state->listen()->toggle();
        QTRY_VERIFY(page.state->listen()->present());
        QCOMPARE(page.state->listen()->note(), QStringLiteral("A"));
        QTRY_VERIFY(page.state->listen()->inTune());
        QCOMPARE(page.state->listen()->heardString(), 4);
    }
};

QTEST_GUILESS_MAIN(TestTunerListenState)
#include "test_tuner_listen_state.moc"
