// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/stage_sound.h"

#include <QtTest>

using namespace taktora;

// Exercises BackgroundStageRenderer against renderStageSound(), whose directly computed image is
// the reference. Results arrive through a callback that needs this thread's event loop, so the
// tests spin it with QTRY macros or processEvents() before they judge. They cover delivery with
// and without prepare(), several requests in flight, and a renderer destroyed before its result
// arrives.
class TestStageRenderer : public QObject
{
    Q_OBJECT

private slots:
    void deliversTheSameImageLaterOnThisThread_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<bool>("countIn");
        QTest::newRow("prepared stage") << true << false;
        QTest::newRow("unprepared stage") << false << false;
        QTest::newRow("prepared count-in") << true << true;
    }

    void deliversTheSameImageLaterOnThisThread()
    {
        QFETCH(bool, prepared);
        QFETCH(bool, countIn);
        StageSound sound;
        sound.countIn = countIn;
        sound.bpm = 200;
        sound.clicks = 8;
        sound.measures = 3;
        sound.voices.normalVolume = 0.5;

        BackgroundStageRenderer renderer;
        if (prepared) {
            renderer.prepare(sound);
            // Pool work has to end before its queued events are handled; in the other order
            // render() could still meet an unfinished preparation.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
        std::optional<WavImage> got;
        QThread *deliveredOn = nullptr;
        renderer.render(sound, [&](WavImage wav) {
            got = std::move(wav);
            deliveredOn = QThread::currentThread();
        });
        QVERIFY(!got); // never inside the call
        QTRY_VERIFY(got.has_value());
        QCOMPARE(deliveredOn, QThread::currentThread());
        QVERIFY(*got == renderStageSound(sound));
    }

    void eachRequestGetsItsOwnImage()
    {
        StageSound a;
        a.bpm = 120;
        StageSound b = a;
        b.bpm = 121;
        BackgroundStageRenderer renderer;
        renderer.prepare(a);
        std::vector<WavImage> got;
        renderer.render(b, [&](WavImage wav) { got.push_back(std::move(wav)); });
        renderer.render(a, [&](WavImage wav) { got.push_back(std::move(wav)); });
        renderer.render(a, [&](WavImage wav) { got.push_back(std::move(wav)); });
        QTRY_COMPARE(got.size(), 3u);
        // Images are counted, not compared by position, so the three deliveries may come in any
        // order. 120 and 121 BPM must differ in their images, or each count would be 3.
        const auto count = [&](const WavImage &wav) {
            return std::count(got.begin(), got.end(), wav);
        };
        QCOMPARE(count(renderStageSound(a)), 2);
        QCOMPARE(count(renderStageSound(b)), 1);
    }

    void droppedRendererDeliversNothing()
    {
        bool called = false;
        {
            BackgroundStageRenderer renderer;
            StageSound sound;
            renderer.render(sound, [&](WavImage) { called = true; });
        }
        // Gives a late delivery every chance to happen; without both calls the check below would
        // pass merely because no event had run yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestStageRenderer)
#include "test_stage_renderer.moc"
