// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_pulse.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace taktora::test {

// Runs a PulseAudio daemon that belongs to the test and points this process's environment at it.
// start() sets the variables, launches the daemon and chooses the default devices; kill() ends it
// again, from the destructor at the latest. Both go through run(), which bounds each tool to 15 s.
// m_started records that a daemon was launched and so has to be ended.
PrivatePulse::~PrivatePulse()
{
    kill();
}

QString PrivatePulse::missingTool(const QStringList &tools)
{
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    }
    return {};
}

bool PrivatePulse::run(const QString &program, const QStringList &arguments, QByteArray *out)
{
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program could not be started, so a missing tool fails here. The
    // second wait lets the killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    if (process.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivatePulse::start(const QStringList &sinks, const QStringList &descriptions)
{
    if (!m_runtime.isValid() || sinks.isEmpty())
        return false;
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These must be set before the daemon starts: child processes inherit them, so the server and
    // its clients agree on the socket path.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + m_runtime.filePath(u"pulse/native"_s)).toLocal8Bit());
    qputenv("ALSOFT_DRIVERS", "pulse");
    QStringList arguments{u"--daemonize=yes"_s, u"--exit-idle-time=-1"_s, u"-n"_s,
                          u"--load=module-native-protocol-unix"_s};
    for (qsizetype i = 0; i < sinks.size(); ++i) {
        QString load = u"--load=module-null-sink sink_name="_s + sinks[i];
        if (i < descriptions.size())
            load += u" sink_properties=device.description="_s + descriptions[i];
        arguments << load;
    }
    if (!run(u"pulseaudio"_s, arguments))
        return false;
    // Set before the pactl calls, so that kill() still ends the daemon when choosing a default
    // device fails.
    m_started = true;
    return run(u"pactl"_s, {u"set-default-sink"_s, sinks.first()}) &&
           run(u"pactl"_s, {u"set-default-source"_s, sinks.first() + u".monitor"_s});
}

bool PrivatePulse::kill()
{
    if (!m_started)
        return false;
    // Cleared first, so a second call, such as the destructor's after an explicit kill(), does
    // nothing and returns false.
    m_started = false;
    const bool ended = run(u"pulseaudio"_s, {u"--kill"_s});
    // Make sure: the daemon's pid file names it.
    QFile pidFile(m_runtime.filePath(u"pulse/pid"_s));
    if (pidFile.open(QIODevice::ReadOnly)) {
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        // Signal 0 sends nothing and tests that the process exists. An unreadable number parses as
        // 0, which kill() would take as the whole process group, hence pid > 0.
        if (pid > 0 && ::kill(pid, 0) == 0)
            ::kill(pid, SIGTERM);
    }
    return ended;
}

} // namespace taktora::test
