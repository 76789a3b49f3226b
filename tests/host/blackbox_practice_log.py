#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Black-box tests of the practice log in the real program, under a display with a window manager
(scripts/headless) and xdotool.

  single-instance PROGRAM: a second start hands over to the first and ends at once; SIGTERM to the
      first saves the seconds counted up to the signal.
  read-only PROGRAM: with the data folder read-only the program runs, says once that practice
      cannot be saved, and keeps the legacy preference.
  planted-lock PROGRAM: with no runtime folder and the lock's usual folder planted by someone
      else, holding a link to a file of the user's, the program leaves the file alone, says so,
      keeps its lock in another private folder and still hands a second start over.
  bus-name-taken PROGRAM: another program owns the bus name; the program still starts (and says
      so), and a second start, finding the lock held, hands over to it and ends.
  shared-folder PROGRAM: two computers (two settings folders) share one data folder: each counts
      practice into files of its own, --export-log sums them, and a sync tool's conflict copies
      beside them count nothing twice and lose nothing.
"""
import glob
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICK = 15


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def xdo(*args, check=True):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and result.returncode != 0:
        fail("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
    return result.stdout.strip()


def find_window(pid, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        out = xdo("search", "--onlyvisible", "--pid", str(pid), "--name", "^Taktora$", check=False)
        if out:
            return out.splitlines()[0]
        time.sleep(0.2)
    fail("no Taktora window of process %d" % pid)


def is_hidden(window):
    state = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], capture_output=True,
                           text=True).stdout
    return "_NET_WM_STATE_HIDDEN" in state


def private_session(work):
    """Folders and a session bus of this test's own, so nothing else answers on the bus."""
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ)
    env.update({"XDG_CONFIG_HOME": os.path.join(work, "config"),
                "XDG_DATA_HOME": os.path.join(work, "data"),
                "XDG_RUNTIME_DIR": runtime, "ALSOFT_DRIVERS": "null",
                "ASAN_OPTIONS": "detect_leaks=0"})
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=env)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    return env, bus


def end_session(bus, work, *programs):
    """Kills what still runs of `programs`, stops the test's bus and removes its folder."""
    for program in programs:
        if program is not None and program.poll() is None:
            program.kill()
    bus.terminate()
    bus.wait()
    shutil.rmtree(work, ignore_errors=True)


def wait_until(condition, what, timeout=20.0):
    end = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def logged_seconds(data_dir):
    total = 0
    for path in glob.glob(os.path.join(data_dir, "practice_log_*.json")):
        with open(path) as f:
            total += sum(json.load(f).values())
    return total


def minimize(window):
    # A freshly mapped window may not be managed yet, and a busy window manager takes its time:
    # ask again until it shows as hidden.
    end = time.monotonic() + 10
    while not is_hidden(window):
        if time.monotonic() > end:
            fail("the window manager did not minimize the first window")
        xdo("windowminimize", window, check=False)
        time.sleep(0.3)


def second_hands_over(program, env, first, window):
    """A second start brings the minimized first window to the front and ends at once."""
    minimize(window)
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.monotonic()
    second = subprocess.run([program], env=env, timeout=10, capture_output=True)
    took = time.monotonic() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - usage.ru_utime) + (after.ru_stime - usage.ru_stime)
    print("second start ended with status %d after %.2f s (%.2f s of CPU, load %.1f)" %
          (second.returncode, took, cpu, os.getloadavg()[0]))
    if second.returncode != 0:
        fail("second start: status %d, %s" % (second.returncode, second.stderr))
    # A start that went on to open its window would use seconds of CPU; the wall clock is
    # printed but not held to anything, since on a shared machine it mostly measures the
    # wait for a core.
    if cpu > 1.0:
        fail("second start used %.2f s of CPU" % cpu)
    if first.poll() is not None:
        fail("the first instance ended")
    # A busy machine may take a while to run the first program's event loop.
    end = time.monotonic() + 15
    while is_hidden(window) and time.monotonic() < end:
        time.sleep(0.1)
    if is_hidden(window):
        fail("the first window stayed minimized (the second start said %r)" % second.stderr)
    active = xdo("getactivewindow", check=False)
    if active != window:
        fail("the first window is not the active one (%s, expected %s)" % (active, window))


def single_instance(program):
    work = tempfile.mkdtemp(prefix="taktora-single-")
    env, bus = private_session(work)
    data_dir = os.path.join(work, "data", "Taktora", "Taktora")
    first = subprocess.Popen([program], env=env)
    try:
        started = time.monotonic()
        window = find_window(first.pid)
        shown = time.monotonic()
        # The second start hands over and ends at once, having written nothing.
        before = sorted(os.listdir(work))
        second_hands_over(program, env, first, window)
        if os.path.exists(data_dir) and os.listdir(data_dir):
            fail("something was written already: %s" % os.listdir(data_dir))
        if sorted(os.listdir(work)) != before:
            fail("the second start wrote: %s" % (set(os.listdir(work)) ^ set(before)))

        # Practice: the clock counts while the program is open. The periodic save comes after
        # four ticks, so a file written before a minute has passed comes from the signal.
        time.sleep(max(0.0, started + 2 * TICK + 7 - time.monotonic()))
        if os.path.exists(data_dir) and glob.glob(os.path.join(data_dir, "practice_log_*.json")):
            fail("the log was saved before the signal")
        signalled = time.monotonic()
        first.send_signal(signal.SIGTERM)
        status = first.wait(timeout=20)
        ended = time.monotonic()
        if status != 0:
            fail("the first instance ended with status %d after SIGTERM" % status)
        seconds = logged_seconds(data_dir)
        # Counted in whole ticks from the moment the clock started: somewhere between the start
        # and the window showing, which a busy machine can take a long while to reach. So at
        # most the time the program ran, and at least the time its window was open less a tick.
        least, most = signalled - shown - TICK - 3, ended - started
        print("the year file holds %d s (between %.1f and %.1f expected)" %
              (seconds, least, most))
        if not (least <= seconds <= most):
            fail("expected the seconds up to the signal within one tick, found %d" % seconds)
        if not os.path.exists(os.path.join(work, "config", "Taktora", "Taktora.conf")):
            fail("the settings were not saved")
    finally:
        end_session(bus, work, first)
    print("ok")


def window_crop(window, height=None):
    geometry = dict(line.split("=") for line in
                    xdo("getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return "%sx%s+%s+%s" % (geometry["WIDTH"], height or geometry["HEIGHT"], geometry["X"],
                            geometry["Y"])


def band_luminance(window):
    """Mean luminance of the window's top band: the app bar, which a modal dialog darkens."""
    out = subprocess.run(["import", "-window", "root", "-crop", window_crop(window, 60),
                          "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True).stdout
    return float(out or "0")


def wait_for_first_frame(window, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if band_luminance(window) > 0.01:
            return
        time.sleep(0.5)
    fail("the window shows nothing")


LEGACY = '{"2025-01-01":600,"2025-01-02":300}'


def start_with_legacy(program, work, read_only):
    env, bus = private_session(work)
    config = os.path.join(work, "config", "Taktora")
    os.makedirs(config)
    with open(os.path.join(config, "Taktora.conf"), "w") as f:
        f.write('[General]\npracticeLog="%s"\n' % LEGACY.replace('"', '\\"'))
    data_dir = os.path.join(work, "data", "Taktora", "Taktora")
    os.makedirs(data_dir)
    command = [program]
    if read_only:
        if os.geteuid() == 0:
            # Root writes through file modes: make the folder a read-only mount instead.
            command = ["unshare", "-m", "sh", "-c",
                       'mount --bind -o ro "$0" "$0" && exec "$@"', data_dir, program]
        else:
            os.chmod(data_dir, 0o555)
    return subprocess.Popen(command, env=env), bus, data_dir, config


def stored_bpm(config):
    with open(os.path.join(config, "Taktora.conf")) as f:
        return next((line.split("=", 1)[1].strip() for line in f if line.startswith("bpm=")),
                    None)


def legacy_kept(config):
    with open(os.path.join(config, "Taktora.conf")) as f:
        return "practiceLog" in f.read()


def read_only(program):
    # The control: with a writable folder the legacy log is taken over and removed, so the
    # preference written below is one the program really reads.
    work = tempfile.mkdtemp(prefix="taktora-writable-")
    app, bus, data_dir, config = start_with_legacy(program, work, read_only=False)
    try:
        find_window(app.pid)
        wait_until(lambda: logged_seconds(data_dir) >= 900 and not legacy_kept(config),
                   "the legacy log to be taken over")
        app.send_signal(signal.SIGTERM)
        app.wait(timeout=20)
        if logged_seconds(data_dir) != 900 or legacy_kept(config):
            fail("the legacy log was not taken over in a writable folder")
    finally:
        end_session(bus, work, app)

    work = tempfile.mkdtemp(prefix="taktora-readonly-")
    app, bus, data_dir, config = start_with_legacy(program, work, read_only=True)
    try:
        window = find_window(app.pid)
        xdo("windowactivate", "--sync", window, check=False)
        wait_for_first_frame(window)
        time.sleep(1.5)
        if app.poll() is not None:
            fail("the program ended with status %d" % app.returncode)
        said = band_luminance(window)
        # Kept for a look when asked for.
        if os.environ.get("NOTICE_SHOT"):
            subprocess.run(["import", "-window", "root", "-crop", window_crop(window),
                            os.environ["NOTICE_SHOT"]])
        xdo("key", "Escape")
        wait_until(lambda: band_luminance(window) > said + 0.02, "the notice to close")
        clear = band_luminance(window)
        print("top band luminance: %.3f with the notice, %.3f after Escape" % (said, clear))
        if not said < clear - 0.02:
            fail("no notice that practice cannot be saved")
        # More failed saves: a setting change saves the log with it, 400 ms later.
        before = stored_bpm(config)
        xdo("key", "Up")
        wait_until(lambda: stored_bpm(config) not in (None, before), "the tempo to be saved")
        raised = stored_bpm(config)
        xdo("key", "Down")
        wait_until(lambda: stored_bpm(config) != raised, "the tempo to be saved again")
        again = band_luminance(window)
        print("top band luminance after two more failed saves: %.3f" % again)
        if again < clear - 0.02:
            fail("the notice came again")
        if os.listdir(data_dir):
            fail("files appeared in the read-only folder: %s" % os.listdir(data_dir))
        app.send_signal(signal.SIGTERM)
        status = app.wait(timeout=20)
        if status != 0:
            fail("ended with status %d" % status)
        if not legacy_kept(config):
            fail("the legacy preference is gone although nothing could be written")
    finally:
        end_session(bus, work, app)
    print("ok")


def planted_lock(program):
    """The lock's usual folder (taktora-<uid> in the temporary folder) made beforehand by someone
    else, with the lock file in it a link to a file of the user's."""
    work = tempfile.mkdtemp(prefix="taktora-planted-")
    env, bus = private_session(work)
    del env["XDG_RUNTIME_DIR"]
    tmp = os.path.join(work, "tmp")
    cache = os.path.join(work, "cache")
    env.update({"TMPDIR": tmp, "XDG_CACHE_HOME": cache})
    notes = os.path.join(work, "notes.txt")
    with open(notes, "w") as f:
        f.write("the user's notes\n")
    planted = os.path.join(tmp, "taktora-%d" % os.getuid())
    os.makedirs(planted)
    os.chmod(planted, 0o777)
    os.symlink(notes, os.path.join(planted, "taktora.lock"))
    if os.geteuid() == 0:
        os.lchown(planted, 65534, 65534)  # another user's, as it would be
    log = open(os.path.join(work, "stderr.txt"), "w+")
    first = subprocess.Popen([program], env=env, stderr=log)
    try:
        window = find_window(first.pid)
        with open(notes) as f:
            if f.read() != "the user's notes\n":
                fail("the user's file was written through the planted link")
        lock = os.path.join(cache, "taktora", "taktora.lock")
        if not os.path.isfile(lock) or os.path.islink(lock):
            fail("no lock file in the private folder %s" % os.path.dirname(lock))
        if os.stat(os.path.dirname(lock)).st_mode & 0o777 != 0o700:
            fail("the lock's folder is not private")
        with open(lock) as f:
            if f.read().strip() != str(first.pid):
                fail("the lock file does not name the running program")
        log.seek(0)
        said = log.read()
        print("said: %s" % said.strip())
        if planted not in said or "not a private folder" not in said:
            fail("nothing said about the planted folder")
        # The lock in its other place still keeps a second start from running.
        second_hands_over(program, env, first, window)
        first.send_signal(signal.SIGTERM)
        if first.wait(timeout=20) != 0:
            fail("ended with status %d" % first.returncode)
        with open(notes) as f:
            if f.read() != "the user's notes\n":
                fail("the user's file was written through the planted link")
    finally:
        end_session(bus, work, first)
    print("ok")


# Owns the bus name as another program might, until its input closes.
NAME_OWNER = """
import sys, dbus
bus = dbus.SessionBus()
if bus.request_name("org.taktora.Taktora", dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != 1:
    sys.exit(1)
print("owned", flush=True)
sys.stdin.read()
"""


def bus_name_taken(program):
    work = tempfile.mkdtemp(prefix="taktora-busname-")
    env, bus = private_session(work)
    # Debian's own Python has the D-Bus bindings; another one first on PATH may not.
    owner = subprocess.Popen(["/usr/bin/python3", "-c", NAME_OWNER], env=env,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    first = None
    try:
        if owner.stdout.readline().strip() != "owned":
            fail("the stand-in could not own the bus name")
        log = open(os.path.join(work, "stderr.txt"), "w+")
        first = subprocess.Popen([program], env=env, stderr=log)
        end = time.monotonic() + 20
        while first.poll() is None and time.monotonic() < end:
            if xdo("search", "--onlyvisible", "--pid", str(first.pid), "--name", "^Taktora$",
                   check=False):
                break
            time.sleep(0.2)
        if first.poll() is not None:
            log.seek(0)
            fail("the program ended with status %d and no window; it said: %r" %
                 (first.returncode, log.read()))
        window = find_window(first.pid)
        log.seek(0)
        said = log.read()
        print("said: %s" % said.strip())
        if "org.taktora.Taktora" not in said:
            fail("nothing said about the taken bus name")
        # The lock decides: a second start hands over to the program, not to the name's owner.
        second_hands_over(program, env, first, window)
        first.send_signal(signal.SIGTERM)
        if first.wait(timeout=20) != 0:
            fail("ended with status %d" % first.returncode)
    finally:
        owner.stdin.close()
        owner.wait(timeout=10)
        end_session(bus, work, first)
    print("ok")


def device_of(config_home):
    with open(os.path.join(config_home, "Taktora", "Taktora.conf")) as f:
        for line in f:
            if line.startswith("deviceId="):
                return line.split("=", 1)[1].strip()
    fail("no deviceId in %s" % config_home)


def read_days(path):
    with open(path) as f:
        return json.load(f)


def practise_once(program, env, seconds):
    """One run of the program as the player would: open, practise, close (SIGTERM saves)."""
    app = subprocess.Popen([program], env=env)
    try:
        find_window(app.pid, timeout=60)
        time.sleep(seconds)
        app.send_signal(signal.SIGTERM)
        if app.wait(timeout=30) != 0:
            fail("ended with status %d" % app.returncode)
    finally:
        if app.poll() is None:
            app.kill()


def exported_seconds(program, env, target="-"):
    """Total seconds of `taktora --export-log`, which must run without a window."""
    # Bytes: text mode would turn the CSV's CRLF line ends into LF.
    result = subprocess.run([program, "--export-log", target], env=env, capture_output=True,
                            timeout=60)
    if result.returncode != 0:
        fail("--export-log %s: status %d, %s" % (target, result.returncode, result.stderr))
    text = result.stdout.decode()
    if target != "-":
        with open(target, newline="") as f:
            text = f.read()
    lines = text.split("\r\n")
    if lines[0] != "date,seconds,minutes" or lines[-1] != "":
        fail("not the statistics page's CSV: %r" % text[:200])
    return sum(int(line.split(",")[1]) for line in lines[1:-1])


def shared_folder(program):
    work = tempfile.mkdtemp(prefix="taktora-shared-")
    env, bus = private_session(work)
    data_dir = os.path.join(work, "data", "Taktora", "Taktora")
    computers = []
    for name in ("laptop", "desktop"):
        computer = dict(env)
        computer["XDG_CONFIG_HOME"] = os.path.join(work, name)
        computers.append(computer)
    try:
        # Each computer practises once; at least one tick of 15 s is counted by each.
        for computer in computers:
            practise_once(program, computer, TICK + 8)
        ids = [device_of(c["XDG_CONFIG_HOME"]) for c in computers]
        if ids[0] == ids[1] or not all(len(i) == 8 for i in ids):
            fail("the computers' ids: %s" % ids)
        names = sorted(os.listdir(data_dir))
        print("files: %s" % names)
        year = names[0].split("_")[2].split(".")[0]
        mine = [os.path.join(data_dir, "practice_log_%s.%s.json" % (year, i)) for i in ids]
        if names != sorted(os.path.basename(m) for m in mine):
            fail("expected one file per computer, found %s" % names)
        counted = [sum(read_days(m).values()) for m in mine]
        if min(counted) < TICK:
            fail("a computer counted nothing: %s" % counted)
        total = exported_seconds(program, env)
        csv_file = os.path.join(work, "history.csv")
        print("counted %s, exported %d" % (counted, total))
        if total != sum(counted) or exported_seconds(program, env, csv_file) != total:
            fail("--export-log does not give the sum over the computers")

        # A sync tool's conflict copies: of the laptop's file, holding a day the file lacks and
        # a larger value for one it has; of the desktop's file, the same as it.
        laptop_days = read_days(mine[0])
        copy_days = dict(laptop_days)
        copy_days["%s-01-01" % year] = copy_days.get("%s-01-01" % year, 0) + 600
        laptop_copy = mine[0][:-5] + ".sync-conflict-20260101-101010-ABCDEFG.json"
        desktop_copy = mine[1][:-5] + " (conflicted copy 2026-01-01).json"
        with open(laptop_copy, "w") as f:
            json.dump(copy_days, f)
        shutil.copy(mine[1], desktop_copy)
        before = exported_seconds(program, env)
        if before != total:
            fail("conflict copies counted before they were merged: %d, expected %d" %
                 (before, total))
        practise_once(program, computers[0], 5)
        after = read_days(mine[0])
        gained = sum(after.values()) - sum(laptop_days.values())
        print("the laptop's file gained %d s with its conflict copy merged" % gained)
        if not 600 <= gained <= 600 + 2 * TICK:
            fail("the copy's 600 s were not merged once: %d" % gained)
        if os.path.exists(laptop_copy) or not glob.glob(laptop_copy + ".merged-*"):
            fail("the laptop's conflict copy was not set aside")
        if not os.path.exists(desktop_copy):
            fail("the desktop's conflict copy was taken by the laptop")
        if read_days(mine[1]) != read_days(desktop_copy):
            fail("the laptop wrote the desktop's file")
        final = exported_seconds(program, env)
        if final != sum(after.values()) + counted[1]:
            fail("after the merge %d s are exported, expected %d" %
                 (final, sum(after.values()) + counted[1]))
    finally:
        bus.terminate()
        bus.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    {"single-instance": single_instance, "read-only": read_only, "planted-lock": planted_lock,
     "bus-name-taken": bus_name_taken, "shared-folder": shared_folder}[sys.argv[1]](sys.argv[2])
