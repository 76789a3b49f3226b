#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the real program with accessibility on, reads its tree the way a screen reader does
(AT-SPI) and fails on any control without a role or a name. Sets the tempo through the dial's
Value interface and checks the program took it, then opens every pop-up and page through the
press action (volume, time signature, presets, practice time and statistics, tuner, options) and
checks each the same way; in the options drawer it unfolds every section through its header and
asks the reset's question. Needs a display and a session bus (scripts/headless) and python3-pyatspi."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# The roles a user acts on: each needs a name a screen reader can say.
INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_DIAL,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST_ITEM,
}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, probe, timeout=20.0):
    end = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception as error:  # a node closed while the tree was read: read it again
            found, last_error = None, error
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what + (" (%s)" % last_error if last_error else ""))


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, depth=0, seen=None):
    """Every node below `node`, depth first."""
    seen = set() if seen is None else seen
    if node is None or depth > 80:
        return
    key = (node.path if hasattr(node, "path") else id(node))
    if key in seen:
        return
    seen.add(key)
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, seen)


def role_of(node):
    """The node's role, or None once it is gone: a page that closes takes its nodes with it while
    the tree is being read, as a screen reader sees too."""
    try:
        return node.getRole()
    except Exception:
        return None


def describe(node):
    try:
        return "%s %r" % (node.getRoleName(), node.name)
    except Exception:
        return "?"


def acts(node):
    """True for a node a user can focus or act on."""
    try:
        if node.getState().contains(pyatspi.STATE_FOCUSABLE):
            return True
        return node.queryAction().nActions > 0
    except NotImplementedError:
        return False


def check_names(app, where):
    """Fails on interactive nodes without a name and on nodes without a role; returns the nodes."""
    nodes = list(walk(app))
    unnamed = []
    for node in nodes:
        try:
            role = node.getRole()
            name = node.name or ""
        except Exception:
            continue
        if role in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
            # Indicators (a scroll position) have no role of their own; a control must.
            if acts(node):
                unnamed.append("no role: " + describe(node))
        elif role in INTERACTIVE and not name.strip():
            unnamed.append("no name: " + describe(node))
    print("%s: %d nodes, %d interactive" % (where, len(nodes),
          sum(1 for n in nodes if role_of(n) in INTERACTIVE)))
    if unnamed:
        fail("%s:\n  %s" % (where, "\n  ".join(unnamed)))
    return nodes


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def main():
    program = sys.argv[1]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("no session bus (run under scripts/headless)")
    work = tempfile.mkdtemp(prefix="taktora-a11y-")
    launcher = None
    proc = None
    try:
        # The accessibility bus: started here unless the desktop already has one.
        probe = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True)
        if probe.returncode != 0:
            launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for("the accessibility bus", lambda: subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)
        env = dict(os.environ)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "ALSOFT_DRIVERS": "null",
                    "XDG_CONFIG_HOME": os.path.join(work, "config"),
                    "XDG_DATA_HOME": os.path.join(work, "data"),
                    "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8", "LANGUAGE": "en"})
        proc = subprocess.Popen([program], env=env)
        app = wait_for("the program on the accessibility bus", lambda: find_app(proc.pid), 30)

        def dial():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_DIAL:
                    return node
            return None

        knob = wait_for("the tempo dial", dial)
        nodes = check_names(app, "main screen")
        roles = {role_of(n) for n in nodes}
        for wanted in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PUSH_BUTTON):
            if wanted not in roles:
                fail("no %s on the main screen" % wanted)

        # The dial: "Tempo, 120 BPM", and a tempo set through the Value interface is taken: the
        # dial shows the program's tempo, so its value and name change only when the program did.
        value = knob.queryValue()
        print("dial:", repr(knob.name), value.currentValue, value.minimumValue, value.maximumValue)
        if "120" not in knob.name or value.currentValue != 120:
            fail("dial reads %r / %s, expected the 120 BPM default" % (knob.name, value.currentValue))
        if (value.minimumValue, value.maximumValue) != (20, 400):
            fail("dial range %s-%s" % (value.minimumValue, value.maximumValue))
        value.currentValue = 150
        wait_for("the tempo to become 150",
                 lambda: knob.queryValue().currentValue == 150 and "150" in knob.name, 10)
        value.currentValue = 1000  # beyond the range: clamped, never taken as is
        wait_for("the tempo to stop at 400", lambda: knob.queryValue().currentValue == 400, 10)

        # Every pop-up and page, opened the way a screen reader user would (the press action),
        # each checked like the main screen, then closed again the same way.
        def find(role, name):
            """The nodes on screen (the other tabs have their own copies of the bar)."""
            return [n for n in walk(app) if n.getRole() == role and n.name == name
                    and n.getState().contains(pyatspi.STATE_SHOWING)]

        def open_and_check(button, role, name, where):
            matches = wait_for("the %r button" % button,
                               lambda: find(pyatspi.ROLE_PUSH_BUTTON, button)
                               or find(pyatspi.ROLE_PAGE_TAB, button))
            press(matches[0])
            wait_for(where, lambda: find(role, name))
            check_names(app, where)

        # The trainer tab is made when first shown: its sliders join the tree then.
        open_and_check("Tempo Trainer", pyatspi.ROLE_SLIDER, "Duration", "trainer tab")
        open_and_check("Fixed Tempo", pyatspi.ROLE_DIAL, knob.name, "metronome tab again")
        open_and_check("Volume", pyatspi.ROLE_SLIDER, "Master", "volume panel")
        press(find(pyatspi.ROLE_PUSH_BUTTON, "Volume")[0])
        meter = wait_for("the time signature button",
                         lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Time signature"))
        press(meter[0])
        wait_for("the time signature menu", lambda: any(
            n.getRole() in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LIST_ITEM)
            and n.name.startswith("4/4")
            and n.getState().contains(pyatspi.STATE_SHOWING) for n in walk(app)))
        check_names(app, "time signature menu")
        press(meter[0])
        open_and_check("Presets", pyatspi.ROLE_PUSH_BUTTON, "Empty", "presets panel")
        press(find(pyatspi.ROLE_PUSH_BUTTON, "Presets")[0])
        open_and_check("Practice time", pyatspi.ROLE_PUSH_BUTTON, "Details", "practice time panel")
        open_and_check("Details", pyatspi.ROLE_PUSH_BUTTON, "Previous year", "statistics page")
        open_and_check("Back", pyatspi.ROLE_PUSH_BUTTON, "Tuner", "main screen again")
        open_and_check("Tuner", pyatspi.ROLE_COMBO_BOX, "Tuning", "tuner page")
        open_and_check("Back", pyatspi.ROLE_PUSH_BUTTON, "Options", "main screen again")
        # The drawer opens with the sounds and the practice tools unfolded.
        open_and_check("Options", pyatspi.ROLE_COMBO_BOX, "Downbeat", "options drawer")

        # Each section header is a button that says whether it is expanded; its press action
        # unfolds a folded one, whose controls then join the tree. The drawer scrolls, so
        # these are looked for whether or not they are on screen.
        def anywhere(role, name):
            return [n for n in walk(app) if role_of(n) == role and n.name == name]

        def header(title):
            found = [n for n in anywhere(pyatspi.ROLE_PUSH_BUTTON, title)
                     if n.description in ("expanded", "collapsed")]
            return found[0] if found else None

        first = {"Sounds": "expanded", "Rhythm": "collapsed", "Practice tools": "expanded",
                 "Timing coach": "collapsed", "Display": "collapsed", "Language": "collapsed"}
        for title, state in first.items():
            node = wait_for("the %r section header" % title, lambda: header(title))
            if node.description != state:
                fail("%r reads %r, expected %r" % (title, node.description, state))
        for title, state in first.items():
            if state == "collapsed":
                press(header(title))
                wait_for("the %r section to unfold" % title,
                         lambda: header(title).description == "expanded")
        for role, name in ((pyatspi.ROLE_SLIDER, "Light offset"),
                           (pyatspi.ROLE_COMBO_BOX, "Language"),
                           (pyatspi.ROLE_PUSH_BUTTON, "Lower latency")):
            wait_for("%r in an unfolded section" % name, lambda: anywhere(role, name))
        check_names(app, "options drawer, every section open")

        # The reset asks first; Cancel keeps everything.
        press(anywhere(pyatspi.ROLE_PUSH_BUTTON, "Reset to defaults")[0])
        cancel = wait_for("the reset question", lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Cancel"))
        check_names(app, "reset question")
        press(cancel[0])
        wait_for("the reset question to close",
                 lambda: not find(pyatspi.ROLE_PUSH_BUTTON, "Cancel"))
        if header("Display").description != "expanded":
            fail("the reset question's Cancel changed the drawer")
        print("PASS")
    finally:
        if proc is not None:
            proc.terminate()
            try:
                proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                proc.kill()
        if launcher is not None:
            launcher.terminate()
            launcher.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
