// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the detectors' library at run time: the loaded detectors hear a tone and a note start
// through the module's table, and a missing or foreign library gives a reason instead of a crash.

#include "listen/listen_module.h"

#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

using namespace taktora;

class TestListenModule : public QObject
{
    Q_OBJECT

private slots:
    void loadedDetectorsHear();
    void unusableLibraryGivesReason_data();
    void unusableLibraryGivesReason();
};

void TestListenModule::loadedDetectorsHear()
{
    std::string error;
    const ListenModule *module = loadListenModule(TAKTORA_LISTEN_FILE, error);
    QVERIFY2(module, error.c_str());
    QCOMPARE(module->version, kListenModuleVersion);
    // The sound-file reader comes with it.
    QCOMPARE(module->loadSoundFile("/no/such/click.wav").error, SoundFileError::unreadable);

    // Half a second of silence, then a 220 Hz sine at half scale.
    constexpr int kRate = PitchDetector::kSampleRate;
    std::vector<float> audio(kRate, 0.0F);
    for (std::size_t i = kRate / 2; i < audio.size(); ++i)
        audio[i] = float(0.5 * std::sin(2 * std::numbers::pi * 220 * double(i) / kRate));

    const std::unique_ptr<PitchDetector> pitch = module->makePitchDetector();
    double last = 0;
    pitch->feed(audio, [&](const PitchFrame &frame) { last = frame.frequency; });
    QVERIFY2(std::abs(last - 220) < 1, qPrintable(QString::number(last)));

    const std::unique_ptr<OnsetDetector> onsets = module->makeOnsetDetector();
    std::vector<Onset> heard;
    onsets->feed(audio, [&](const Onset &onset) { heard.push_back(onset); });
    QCOMPARE(onsets->position(), std::int64_t(audio.size()));
    QVERIFY(!heard.empty());
    QVERIFY2(std::abs(heard.front().sample - kRate / 2) < 200,
             qPrintable(QString::number(heard.front().sample)));
}

void TestListenModule::unusableLibraryGivesReason_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/libtaktora_listen.so");
    QTest::newRow("a library without the entry") << QStringLiteral("libm.so.6");
}

void TestListenModule::unusableLibraryGivesReason()
{
    QFETCH(QString, path);
    std::string error;
    QCOMPARE(loadListenModule(path.toStdString(), error), nullptr);
    QVERIFY2(QString::fromStdString(error).contains(path), error.c_str());
}

QTEST_GUILESS_MAIN(TestListenModule)
#include "test_listen_module.moc"
