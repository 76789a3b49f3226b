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

} // namespace taktora::test
