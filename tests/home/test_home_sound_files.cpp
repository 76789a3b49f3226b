// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files chosen for the click voices: read off the interface thread, copied into the data
// folder's sounds folder, stored by the copy's name; bad and vanished files, with fakes for
// time, sound and the store.
#include "home_harness.h"
#include "shell/localizer.h"
#include "sound_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

namespace {

// Worked out from the application's data folder on each call. Tests and harnesses in this process
// share the folder, so files left by one would be seen by the next.
QString soundsFolder()
{
    return QDir(PlatformServices::instance().appData().path()).filePath("sounds");
}

// Indexed by the same voice number as `allSoundVoices`: 0 is the accent, 1 the normal beat, 2 the
// subdivision, 3 the polyrhythm. Reordering one means reordering the other.
const char *const kKeys[] = {"soundAccent", "soundNormal", "soundSub", "soundPoly"};

// The index is not checked, so callers must pass 0 to 3.
SoundVoice voiceAt(int voice)
{
    return allSoundVoices[static_cast<std::size_t>(voice)];
}

// `sampleOf` gives a pointer to the voice's member, which `.*` reads from this measure. The result
// can be null, so check it before use.
std::shared_ptr<const SoundSample> sampleIn(const MeasureSound &m, int voice)
{
    return m.voices.*sampleOf(voiceAt(voice));
}

} // namespace

// The originals live in `m_dir`, apart from the sounds folder, so a test can remove an original
// and see whether the copy is enough.
class TestHomeSoundFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a 16-bit stereo WAV file and returns its path. A folder within the name must already
    // exist.
    QString fixture(const QString &name, int rate = 48000, int length = 4000)
    {
        const QString path = m_dir.filePath(name);
        std::vector<float> frames;
        // Stereo frames are interleaved: each tone value goes left at full level and right at
        // half, so two floats make one frame.
        for (const float x : struckTone(100, length, rate)) {
            frames.push_back(x);
            frames.push_back(x / 2);
        }
        // QVERIFY returns without a value and cannot be used in a function that returns a path, so
        // a failure ends the run here.
        if (!writeSoundFile(path.toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2, frames))
            qFatal("cannot write the fixture");
        return path;
    }

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
        QVERIFY(m_dir.isValid());
    }
    // Runs before each test and each data row. Old copies would change the names given to new ones
    // and the folder listing; a folder that does not exist yet also counts as removed.
    void init() { QVERIFY(QDir(soundsFolder()).removeRecursively()); }

    void chosenFilePlaysAndIsKept_data()
    {
        QTest::addColumn<int>("voice");
        QTest::addColumn<bool>("playing");
        QTest::newRow("downbeat, stopped: previewed") << 0 << false;
        QTest::newRow("beats, playing: heard in the loop") << 1 << true;
        QTest::newRow("subdivision, stopped") << 2 << false;
        QTest::newRow("polyrhythm, playing") << 3 << true;
    }
    // The copy carries the file's name; the setting names it; the voice's list shows it as
    // its item; the loop (or the preview) plays it.
    void chosenFilePlaysAndIsKept()
    {
        QFETCH(int, voice);
        QFETCH(bool, playing);
        // Polyrhythm and eighths are switched on so that the loop has clicks for voices 2 and 3 as
        // well.
        HomeHarness h({{"polyrhythm", 3}, {"subdivision", "eighth"}});
        if (playing)
            h.play();
        SoundOptions *sound = h.state->sound();
        const QString original = fixture("My Kick.wav");
        sound->useSoundFile(voice, QUrl::fromLocalFile(original));
        const SoundVoice v = voiceAt(voice);
        // The file is handled in the background, so this runs the event loop until the name
        // appears. The checks after it rely on that.
        QTRY_COMPARE(h.state->sound()->soundFile(v), QString("My Kick.wav"));
        QVERIFY(QFile::exists(QDir(soundsFolder()).filePath("My Kick.wav")));
        QCOMPARE(sound->soundFileMessage(), QString());
        // The list has seven items: five before the file, the file at 5, and the entry for
        // choosing a file at 6.
        QCOMPARE(sound->soundIndex(v), 5);
        QCOMPARE(sound->choices(v).size(), 7);
        QCOMPARE(sound->choices(v).at(5), QString("My Kick.wav"));
        QCOMPARE(sound->choices(v).at(6), QString("Sound file…"));
        h.state->flushSave();
        // The "file:" prefix tells a file from the name of a synthesized sound, such as "tick",
        // under the same key.
        QCOMPARE(h.store->getString(kKeys[voice]).value_or(""), QString("file:My Kick.wav"));
        if (playing) {
            // Gives the delayed change request time to go out to the player.
            h.time->advance(1000);
            QVERIFY(h.player->last(Kind::change));
            const auto sample = sampleIn(h.player->last(Kind::change)->measure, voice);
            QVERIFY(sample);
            QVERIFY(!sample->samples.empty());
            // While the loop plays, the new sound is heard there, so no separate preview may be
            // sent.
            QCOMPARE(h.player->count(Kind::once), 0);
        } else {
            QCOMPARE(h.player->count(Kind::once), 1);
        }
        // The original may go: the copy plays on.
        QVERIFY(QFile::remove(original));
        // A second harness stands for the next start. It knows only the stored setting, and with
        // the original removed the sample can come only from the copy.
        HomeHarness again(std::map<QString, QVariant>{{kKeys[voice], "file:My Kick.wav"}});
        QTRY_VERIFY(again.state->sound()->soundFileSample(v));
        QCOMPARE(again.state->sound()->soundFileMessage(), QString());

        // A synthesized sound chosen again leaves the file.
        again.state->sound()->setTimbre(voice, 3);
        QVERIFY(again.state->sound()->soundFile(v).isEmpty());
        QVERIFY(!again.state->sound()->soundFileSample(v));
    }

    void badFileKeepsTheSound_data()
    {
        // The bytes "-" mean that no file is created. An empty array still creates one, with zero
        // length, so "empty" and "missing" are different cases.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("not audio") << QByteArray("setlist: 1. intro 2. verse\n") << "setlist.wav"
                                   << "“setlist.wav” is not a sound file";
        QTest::newRow("empty") << QByteArray() << "empty.flac"
                               << "“empty.flac” holds no sound";
        QTest::newRow("missing") << QByteArray("-") << "gone.ogg"
                                 << "“gone.ogg” cannot be read";
    }
    void badFileKeepsTheSound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(name);
        if (bytes != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The stored "tick" gives the voice a known sound that must survive the failed choice.
        HomeHarness h(std::map<QString, QVariant>{{"soundAccent", "tick"}});
        h.state->sound()->useSoundFile(0, QUrl::fromLocalFile(path));
        // The message is the sign that the background work has ended; checked earlier, the
        // conditions below would hold without proving anything.
        QTRY_VERIFY(!h.state->sound()->soundFileMessage().isEmpty());
        QVERIFY2(h.state->sound()->soundFileMessage().contains(says),
                 qPrintable(h.state->sound()->soundFileMessage()));
        QCOMPARE(h.state->sound()->soundAccent(), ClickTimbre::tick);
        QVERIFY(h.state->sound()->soundFile(SoundVoice::accent).isEmpty());
        // A rejected file must leave no copy behind, and no preview may be played.
        QVERIFY(!QFileInfo::exists(QDir(soundsFolder()).filePath(name)));
        QCOMPARE(h.player->count(Kind::once), 0);
    }

    // A stored file that has gone: the voice's default sound, said once and stored so.
    void vanishedFileFallsBackOnce()
    {
        {
            // `init()` has emptied the folder, so snare.wav cannot be there. The "wood" accent
            // shows that the other voice is left alone.
            HomeHarness h({{"soundNormal", "file:snare.wav"}, {"soundAccent", "wood"}});
            QTRY_VERIFY(!h.state->sound()->soundFileMessage().isEmpty());
            QVERIFY(h.state->sound()->soundFileMessage().contains("“snare.wav” is gone"));
            QCOMPARE(h.state->sound()->soundNormal(), ClickTimbre::beepMid);
            QCOMPARE(h.state->sound()->soundAccent(), ClickTimbre::wood);
            QVERIFY(h.state->sound()->soundFile(SoundVoice::normal).isEmpty());
            h.state->flushSave();
            // The default's name replaces the "file:" value in the store, which is why the next
            // start has nothing to report.
            QCOMPARE(h.store->getString("soundNormal").value_or(""), QString("beepMid"));
        }
        HomeHarness next(std::map<QString, QVariant>{{"soundNormal", "beepMid"}});
        // An absent message cannot be waited for, so pending events are handled once before the
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(next.state->sound()->soundFileMessage(), QString());
    }

    void oddStoredValues_data()
    {
        QTest::addColumn<QString>("stored");
        // In each row the part after "file:" is not a plain file name within the sounds folder: it
        // climbs out, names a subfolder, is empty, or is "..".
        QTest::newRow("a path out of the folder") << "file:../../.config/Taktora/Taktora.conf";
        QTest::newRow("a folder in the name") << "file:sub/kick.wav";
        QTest::newRow("no name") << "file:";
        QTest::newRow("the folder itself") << "file:..";
    }
    // Never read: the voice plays its default sound and nothing is said.
    void oddStoredValues()
    {
        QFETCH(QString, stored);
        HomeHarness h({{"soundSub", stored}});
        QCoreApplication::processEvents();
        // Unlike a vanished file, which is reported, such a value falls back to the default
        // without a message.
        QCOMPARE(h.state->sound()->soundSub(), ClickTimbre::beepLow);
        QVERIFY(h.state->sound()->soundFile(SoundVoice::sub).isEmpty());
        QCOMPARE(h.state->sound()->soundFileMessage(), QString());
    }

    // A new data folder gets the sound files too: the voices keep playing them from there.
    void soundsFollowTheDataFolder()
    {
        HomeHarness h;
        h.state->sound()->useSoundFile(1, QUrl::fromLocalFile(fixture("rim.wav")));
        QTRY_COMPARE(h.state->sound()->soundFile(SoundVoice::normal), QString("rim.wav"));
        const QString synced = m_dir.filePath("synced");
        h.state->dataFolder()->moveTo(synced);
        // The log must hold exactly one move, to the chosen folder.
        QCOMPARE(h.log->moves, std::vector<QString>{synced});
        QTRY_VERIFY(QFile::exists(synced + "/sounds/rim.wav"));
        // The sound is copied, not moved, so the old folder keeps its file.
        QVERIFY(QFile::exists(QDir(soundsFolder()).filePath("rim.wav")));
    }

    // Two different files of one name are both kept; the same file chosen again is one copy.
    void copiesNeverReplaceEachOther()
    {
        // The two folders allow two originals named click.wav, and `fixture()` does not create
        // folders itself.
        QDir(m_dir.path()).mkdir("a");
        QDir(m_dir.path()).mkdir("b");
        const QString first = fixture("a/click.wav", 44100, 3000);
        // Another sample rate gives this file different content, so it must not be taken for the
        // first one.
        const QString second = fixture("b/click.wav", 22050, 3000);
        HomeHarness h;
        SoundOptions *sound = h.state->sound();
        sound->useSoundFile(0, QUrl::fromLocalFile(first));
        // Waiting here settles which file gets the plain name before the second is chosen.
        QTRY_COMPARE(h.state->sound()->soundFile(SoundVoice::accent), QString("click.wav"));
        sound->useSoundFile(1, QUrl::fromLocalFile(second));
        QTRY_COMPARE(h.state->sound()->soundFile(SoundVoice::normal), QString("click (2).wav"));
        // The content is already in the folder, so voice 2 shares the copy that voice 0 uses and
        // no "click (3).wav" appears.
        sound->useSoundFile(2, QUrl::fromLocalFile(first));
        QTRY_COMPARE(h.state->sound()->soundFile(SoundVoice::sub), QString("click.wav"));
        // `entryList` sorts by name, and a space comes before a dot, so "click (2).wav" is first.
        QCOMPARE(QDir(soundsFolder()).entryList(QDir::Files),
                 (QStringList{"click (2).wav", "click.wav"}));
        QFile copy(QDir(soundsFolder()).filePath("click.wav"));
        QFile source(first);
        QVERIFY(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        // The copy must equal the original byte for byte, so it cannot be a decoded and rewritten
        // version.
        QCOMPARE(copy.readAll(), source.readAll());
    }
};

QTEST_GUILESS_MAIN(TestHomeSoundFiles)
#include "test_home_sound_files.moc"
