#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the real program with OpenAL Soft's wave writer, plays the metronome through the
keyboard, changes the tempo, closes the window, and checks the written sound and the stored
tempo. Then plays with count-in for about eight bars and compares what was written, sample for
sample, with the render tool's count-in and measures. Needs a display with a window manager
(scripts/headless) and xdotool."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

RATE = 44100


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def read_wav(path, growing=False):
    """The samples of a finished file, or with `growing` all written so far by a writer that
    fills in the sizes only when it closes the file."""
    with open(path, "rb") as f:
        data = f.read()
    if growing and len(data) < 12:
        return ()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        fail("not a WAV file")
    pos = 12
    channels = bits = None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            channels, rate, _, _, bits = struct.unpack("<HIIHH", body[2:16])
            if rate != RATE:
                fail("wave writer rate %d" % rate)
        elif cid == b"data":
            if growing:
                body = data[pos + 8:]
            if channels != 1 or bits != 16:
                fail("expected mono 16-bit output, got %s channels %s bits" % (channels, bits))
            count = len(body) // 2
            return struct.unpack("<%dh" % count, body[:count * 2])
        pos += 8 + size + (size & 1)
    if growing:
        return ()
    fail("no data chunk")


def wait_until(condition, what, timeout=60.0):
    """Polls `condition` until it holds; the writer runs in real time, so on a busy machine
    this waits as long as the sound takes to be written."""
    end = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.05)


def wait_for_sound(out, seconds):
    """Waits until `seconds` of sound have been written since the first non-silent sample."""
    def written():
        samples = read_wav(out, growing=True)
        first = next((i for i, v in enumerate(samples) if v != 0), None)
        return first is not None and len(samples) - first >= seconds * RATE
    wait_until(written, "%.1f s of sound" % seconds, timeout=60 + 3 * seconds)


def wait_for_silence(out, seconds=0.6):
    """Waits until the last `seconds` written are silent: longer than the gap between two
    clicks, so a stop has been heard."""
    def silent():
        samples = read_wav(out, growing=True)
        tail = samples[-int(seconds * RATE):]
        return len(samples) >= seconds * RATE and not any(tail)
    wait_until(silent, "silence")


def onsets(samples, quiet=1000):
    """Index of each click's first sample: the zero before the first non-zero sample after
    at least `quiet` silent samples."""
    found = []
    silent = quiet
    for i, s in enumerate(samples):
        if s == 0:
            silent += 1
            continue
        if silent >= quiet:
            found.append(i - 1)
        silent = 0
    return found


def frequency(samples, start, length=1500):
    seg = samples[start + 1:start + 1 + length]
    crossings = sum(1 for a, b in zip(seg, seg[1:]) if (a < 0) != (b < 0))
    return crossings / 2 / (len(seg) / RATE)


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def start_under_wave_writer(program, work, out):
    """Starts the program with its settings and data in `work` and OpenAL Soft's wave writer
    writing mono 16-bit 44100 Hz to `out`."""
    conf = os.path.join(work, "alsoft.ini")
    with open(conf, "w") as f:
        f.write("[general]\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
                "output-limiter = false\ndither = false\n[wave]\nfile = %s\n" % out)
    env = dict(os.environ)
    env.update({"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": conf,
                "XDG_CONFIG_HOME": os.path.join(work, "config"),
                "XDG_DATA_HOME": os.path.join(work, "data"),
                "QT_QPA_PLATFORM": "xcb"})
    return subprocess.Popen([program], env=env)


def focused_window():
    """Waits for the program's window, then activates and focuses it."""
    # Asked again until found: xdotool's own wait (--sync) gives up with an error when a window
    # it reads goes away meanwhile, as windows do while a program starts or ends.
    window = None
    deadline = time.monotonic() + 60
    while window is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Taktora$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            window = found[0]
        elif time.monotonic() > deadline:
            fail("no Taktora window appeared")
        else:
            time.sleep(0.2)
    xdo("windowactivate", "--sync", window)
    xdo("windowfocus", "--sync", window)
    return window


def play_then_close(program, work, out, play):
    """Starts the program under the wave writer, hands its focused window to `play`, closes
    it with Alt+F4 and returns the samples written."""
    proc = start_under_wave_writer(program, work, out)
    try:
        window = focused_window()
        play(window)
        xdo("windowactivate", "--sync", window)
        xdo("key", "alt+F4")
        status = proc.wait(timeout=20)
    except Exception:
        proc.kill()
        raise
    if status != 0:
        fail("program exited with %d" % status)
    return read_wav(out)


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="taktora-blackbox-")
    out = os.path.join(work, "out.wav")

    def play(window):
        xdo("key", "space")
        wait_for_sound(out, 4.5)  # the count-in measure, then the loop at 120 BPM
        xdo("windowfocus", "--sync", window)
        xdo("key", "--delay", "15", "Up", "Up", "Up", "Up", "Up")  # within 100 ms
        wait_for_sound(out, 8.0)  # the loop at 125 BPM
        xdo("key", "space")
        wait_for_silence(out)

    samples = play_then_close(program, work, out, play)
    marks = onsets(samples)
    if len(marks) < 10:
        fail("only %d clicks written" % len(marks))
    freqs = [frequency(samples, m) for m in marks]
    gaps = [b - a for a, b in zip(marks, marks[1:])]
    print("clicks:", len(marks), "gaps:", gaps)
    print("frequencies:", [round(f) for f in freqs])

    # The count-in: four plain 660 Hz beeps one beat apart.
    for f in freqs[:4]:
        if abs(f - 660) > 660 * 0.05:
            fail("count-in beep at %.0f Hz" % f)
    if gaps[:3] != [22050] * 3:
        fail("count-in beeps %s apart" % gaps[:3])
    # The loop is queued behind the count-in: its downbeat lands one beat after the last beep,
    # on the sample, whatever the interface thread was doing.
    if gaps[3] != 22050:
        fail("the loop starts %d samples after the last count-in beep" % gaps[3])
    # Then the loop: a high downbeat and no more 660 Hz.
    if abs(freqs[4] - 1760) > 1760 * 0.05:
        fail("first loop click at %.0f Hz" % freqs[4])
    loop = gaps[4:]
    fast = round(60 / 125 * RATE)
    slow_run = 0
    while slow_run < len(loop) and loop[slow_run] == 22050:
        slow_run += 1
    if slow_run < 3:
        fail("120 BPM clicks not 22050 samples apart: %s" % loop[:6])
    rest = loop[slow_run + 1:]  # one gap spans the restart
    if len(rest) < 3 or any(g != fast for g in rest):
        fail("125 BPM clicks not %d samples apart: %s" % (fast, rest))

    folder = os.path.join(work, "config", "Taktora")
    files = os.listdir(folder) if os.path.isdir(folder) else []
    if not files:
        fail("no preference file written")
    with open(os.path.join(folder, files[0])) as f:
        text = f.read()
    if "bpm=125" not in text.split():
        fail("stored settings lack bpm=125:\n" + text)
    shutil.rmtree(work, ignore_errors=True)
    print("PASS")


def render(tool, *args):
    out = subprocess.run([tool, *args, "-o", "-"], check=True, capture_output=True).stdout
    path = tempfile.mktemp(suffix=".wav")
    with open(path, "wb") as f:
        f.write(out)
    try:
        return read_wav(path)
    finally:
        os.remove(path)


def identical_until_silence(samples, expected, what):
    """Aligns the first sound of both; returns how many samples from there are identical, and
    fails when anything but silence follows the first difference."""
    first = next((i for i, v in enumerate(samples) if v != 0), None)
    if first is None:
        fail("%s: nothing written" % what)
    lead = next(i for i, v in enumerate(expected) if v != 0)
    played = samples[first - lead:]
    same = 0
    limit = min(len(played), len(expected))
    while same < limit and played[same] == expected[same]:
        same += 1
    if any(v != 0 for v in played[same:]):
        fail("%s differs from the render at sample %d, and sound follows" % (what, same))
    return same


def trainer_run(program, tool):
    """The trainer tab, 60 -> 61 BPM in one minute, smoothness 0, count-in on: Space, and the
    run left to finish. What was written is the render tool's track, sample for sample."""
    work = tempfile.mkdtemp(prefix="taktora-blackbox-")
    folder = os.path.join(work, "config", "Taktora")
    os.makedirs(folder)
    with open(os.path.join(folder, "Taktora.conf"), "w") as f:
        f.write("[General]\npracticeStartBpm=60\npracticeEndBpm=61\npracticeMinutes=1\n"
                "smoothness=0\ncountInEnabled=true\nmasterVolume=1\n")
    out = os.path.join(work, "out.wav")
    expected = render(tool, "trainer", "--start", "60", "--end", "61", "--minutes", "1",
                      "--smoothness", "0")

    def play(window):
        # The second of the three tabs left of the window buttons.
        width = int(xdo("getwindowgeometry", "--shell", window).split("WIDTH=")[1].split()[0])
        xdo("mousemove", "--window", window, str((width - 144) * 3 // 6), "24", "click", "1")
        xdo("windowfocus", "--sync", window)
        xdo("key", "space")
        # The run ends on its own: its whole length, then silence.
        wait_for_sound(out, len(expected) / RATE)
        wait_for_silence(out, 1.5)

    samples = play_then_close(program, work, out, play)
    same = identical_until_silence(samples, expected, "the trainer run")
    if same < len(expected):
        fail("the trainer run is identical to the render only for %d of %d samples"
             % (same, len(expected)))
    print("trainer run: all %d samples identical to the render" % len(expected))
    shutil.rmtree(work, ignore_errors=True)


def count_in_then_eight_bars(program, tool):
    """Count-in on, 120 BPM, 4/4: Space, about eight bars, Space. Up to the stop, the sound is
    the count-in followed by the measures rendered in one buffer."""
    work = tempfile.mkdtemp(prefix="taktora-blackbox-")
    out = os.path.join(work, "out.wav")

    def play(window):
        xdo("key", "space")
        wait_for_sound(out, 2.0 + 8 * 2.0 + 0.3)  # the count-in measure, then eight bars
        xdo("windowfocus", "--sync", window)
        xdo("key", "space")
        wait_for_silence(out)

    samples = play_then_close(program, work, out, play)
    expected = render(tool, "count-in", "--bpm", "120") + \
        render(tool, "measure", "--bpm", "120", "--measures", "12")
    # The stop cuts the sound: from there on only silence, and not before eight bars.
    same = identical_until_silence(samples, expected, "the metronome")
    if same < 2 * RATE + 8 * 2 * RATE:
        fail("identical to the render only for %d samples" % same)
    print("count-in and %.2f bars identical to the render" % ((same - 2 * RATE) / (2 * RATE)))
    shutil.rmtree(work, ignore_errors=True)


def tempo_change_during_gap_training(program):
    """7/8 at 150 BPM as 2+2+3, gaps of 2 bars on and 1 off, no count-in: Space, Up five times
    in the fourth bar, Space after several more bars. Every click falls on the one grid (old
    beats, then new ones from the change on, no bar cut short) and the cycle goes on: between
    two silenced bars sound exactly two bars of seven clicks."""
    work = tempfile.mkdtemp(prefix="taktora-blackbox-")
    folder = os.path.join(work, "config", "Taktora")
    os.makedirs(folder)
    with open(os.path.join(folder, "Taktora.conf"), "w") as f:
        f.write("[General]\nbpm=150\ntimeSignature=sevenEight\nbeatLevels=ANANANN\n"
                "gapOnBars=2\ngapOffBars=1\ncountInEnabled=false\nmasterVolume=1\n")
    out = os.path.join(work, "out.wav")
    bar = 7 * 60 / 150

    def play(window):
        xdo("key", "space")
        wait_for_sound(out, 3.5 * bar)
        xdo("windowfocus", "--sync", window)
        xdo("key", "--delay", "15", "Up", "Up", "Up", "Up", "Up")
        wait_for_sound(out, 10.5 * bar)
        xdo("windowfocus", "--sync", window)
        xdo("key", "space")
        wait_for_silence(out)

    marks = onsets(play_then_close(program, work, out, play))
    gaps = [b - a for a, b in zip(marks, marks[1:])]
    print("gap training clicks:", len(marks), "gaps:", gaps)
    slow, fast = round(60 / 150 * RATE), round(60 / 155 * RATE)
    # One interval spans the change: part old beat, part new; all others are whole beats, or
    # whole beats and a silenced bar.
    odd = [g for g in gaps if g % slow and g % fast]
    if len(odd) > 1 or min(gaps) < fast:
        fail("clicks off the grid: %s" % gaps)
    runs, run = [], 1
    for g in gaps:
        if g > 7 * fast:  # a silenced bar
            runs.append(run)
            run = 1
        else:
            run += 1
    if len(runs) < 3 or any(r != 14 for r in runs):
        fail("sounding stretches between silenced bars of %s clicks, not 14 each" % runs)
    print("gap training: one grid, the cycle went on:", runs)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    tempo_change_during_gap_training(sys.argv[1])
    if len(sys.argv) > 2:
        count_in_then_eight_bars(sys.argv[1], sys.argv[2])
        trainer_run(sys.argv[1], sys.argv[2])
        print("PASS")
