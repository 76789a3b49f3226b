#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the real program under a virtual display (run through scripts/headless): time from
start to the window showing, resident memory, and CPU use while idle and while the metronome
plays (OpenAL Soft's silent null device). Usage: measure_window.py path/to/taktora"""
import os
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024


def cpu_share(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def main():
    work = tempfile.mkdtemp(prefix="taktora-measure-")
    env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_CONFIG_HOME=work + "/config",
               XDG_DATA_HOME=work + "/data", QT_QPA_PLATFORM="xcb")
    started = time.monotonic()
    proc = subprocess.Popen([sys.argv[1]], env=env)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Taktora$"],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    shown = time.monotonic() - started
    time.sleep(3)
    print("start to visible window: %.0f ms" % (shown * 1000))
    print("resident memory after start: %.0f MiB" % rss_mib(proc.pid))
    print("CPU idle: %.1f %% of one core" % cpu_share(proc.pid, 10))
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", "space"], check=True)
    time.sleep(3)
    print("CPU playing: %.1f %% of one core" % cpu_share(proc.pid, 10))
    print("resident memory while playing: %.0f MiB" % rss_mib(proc.pid))
    proc.terminate()
    proc.wait(timeout=10)


if __name__ == "__main__":
    main()
