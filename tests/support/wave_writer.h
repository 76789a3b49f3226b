// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OpenAL Soft's wave writer as the output device, so a test can compare what was played with
// what was rendered, sample for sample.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace taktora::test {

// Points OpenAL Soft at a mono 16-bit 44100 Hz wave writer in `dir` (no dither, no limiter,
// so samples come out as mixed). Call before the first device is opened; false if the
// configuration cannot be written.
inline bool useWaveWriter(const QTemporaryDir &dir)
{
    QFile conf(dir.filePath("alsoft.ini"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write(QStringLiteral("[general]\nchannels = mono\nsample-type = int16\n"
                              "frequency = 44100\ndither = false\noutput-limiter = false\n"
                              "[wave]\nfile = %1\n")
                   .arg(dir.filePath("out.wav"))
                   .toUtf8());
    conf.close();
    qputenv("ALSOFT_CONF", dir.filePath("alsoft.ini").toLocal8Bit());
    qputenv("ALSOFT_DRIVERS", "wave");
    return true;
}

// The samples of a 16-bit mono WAV file of any header layout (the writer uses the extensible
// format tag).
inline std::vector<std::int16_t> readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        quint32 size = 0;
        std::memcpy(&size, bytes.constData() + at + 4, 4);
        if (id == "data") {
            const qsizetype available = std::min<qsizetype>(size, bytes.size() - at - 8);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(available / 2));
            std::memcpy(samples.data(), bytes.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// The index of the first sample from `from` on that is not silence, or -1.
inline std::int64_t firstNonZero(const std::vector<std::int16_t> &s, std::int64_t from = 0)
{
    for (auto i = std::max<std::int64_t>(from, 0); i < static_cast<std::int64_t>(s.size()); ++i)
        if (s[static_cast<std::size_t>(i)] != 0)
            return i;
    return -1;
}

// What was heard from sample `first` on, against `tracks` (the sounds in the order they were
// asked for): each change is found where the sound first differs from the track heard before
// it, and a later track must hold from that bar line on. `heard` is the last track heard;
// `offAt`, when set, is the first sample that is off every track.
struct TrackWalk
{
    std::size_t heard = 0;
    std::int64_t offAt = -1;
};
inline TrackWalk walkTracks(const std::vector<std::int16_t> &track, std::int64_t first,
                            const std::vector<std::vector<std::int16_t>> &tracks, std::int64_t bar)
{
    const auto heardAt = [&](std::int64_t k) {
        return track[static_cast<std::size_t>(first + k)];
    };
    const auto length = static_cast<std::int64_t>(tracks[0].size());
    TrackWalk walk;
    for (std::int64_t k = 0; k < length; ++k) {
        if (heardAt(k) == tracks[walk.heard][static_cast<std::size_t>(k)])
            continue;
        const std::int64_t barLine = k / bar * bar;
        const std::size_t before = walk.heard;
        for (std::size_t next = walk.heard + 1; next < tracks.size() && walk.heard == before;
             ++next) {
            bool holds = true;
            for (std::int64_t j = barLine; j <= k && holds; ++j)
                holds = heardAt(j) == tracks[next][static_cast<std::size_t>(j)];
            if (holds)
                walk.heard = next;
        }
        if (walk.heard == before) {
            walk.offAt = k;
            return walk;
        }
    }
    return walk;
}

} // namespace taktora::test
