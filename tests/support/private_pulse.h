// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace taktora::test {

// A PulseAudio of the test's own, in a private runtime folder, with null sinks and no sound
// card: the first sink is the default output and its monitor the default input. After start()
// this process and every tool it starts (paplay, parec, pactl) talk to it only, and OpenAL Soft
// goes through it.
class PrivatePulse
{
public:
    ~PrivatePulse();

    // The first of the tools these tests need that is not installed; empty when all are.
    static QString missingTool(const QStringList &tools);
    // Runs a program to its end; false when it fails or takes longer than 15 s.
    static bool run(const QString &program, const QStringList &arguments,
                    QByteArray *out = nullptr);

    // `descriptions`, when given, are the names the sinks show to programs (one word each).
    bool start(const QStringList &sinks, const QStringList &descriptions = {});
    // Ends the server (also to show the program a lost device); the destructor does it too.
    bool kill();
    // A file in the private runtime folder, for the test's own sounds.
    QString filePath(const QString &name) const { return m_runtime.filePath(name); }

private:
    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/taktora-pulse-XXXXXX")};
    bool m_started = false;
};

} // namespace taktora::test
