#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader meets over AT-SPI, as one would meet it.

Run inside a private session bus and X display (dbus-run-session under
xvfb-run). Starts the accessibility bus, turns accessibility on as a screen
reader does (org.a11y.Status IsEnabled), listens for focus and state changes
from before the game starts, then plays the program with xdotool: the dials
from the keyboard, START, Tab on the game screen, VÉGE. Fails with the list of
what a reader would have got wrong.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

TITLE = "Quorvel - Tamblik!"
COLOURS = ["piros", "zöld", "kék"]
ROLE = Atspi.Role
STATE = Atspi.StateType

problems = []


def check(ok, what):
    if not ok:
        problems.append(what)
        print("FAIL:", what, flush=True)
    return ok


def pump(seconds):
    """Serves the bus for a while, so that events come in."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if condition():
            return True
    return False


def session_call(dest, path, iface, method, args):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(dest, path, iface, method, args, None, Gio.DBusCallFlags.NONE, 5000,
                         None).unpack()


def start_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def owned():
        return session_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "NameHasOwner",
                            GLib.Variant("(s)", ("org.a11y.Bus",)))[0]

    if not wait_for(owned):
        sys.exit("the accessibility bus did not start")
    # What a screen reader sets when it starts.
    session_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                 GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))))
    return launcher


class Events:
    """Every focus and showing change, in order."""

    def __init__(self):
        self.all = []
        self.listener = Atspi.EventListener.new(self.heard)
        for kind in ("focus:", "object:state-changed:showing", "object:state-changed:focused",
                     "object:property-change:accessible-value", "object:text-changed:insert"):
            self.listener.register(kind)

    def heard(self, event):
        self.all.append((event.type, event.source, event.detail1, event.any_data))

    def mark(self):
        return len(self.all)

    def since(self, mark, kind):
        return [e for e in self.all[mark:] if e[0] == kind]


def name(node):
    return node.get_name() or ""


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def states(node):
    return node.get_state_set()


def showing(node):
    return states(node).contains(STATE.SHOWING)


def nodes(frame):
    found = []
    for i in range(frame.get_child_count()):
        child = frame.get_child_at_index(i)
        # Gone since the count (the turn's content is freed as it ends).
        if child is None:
            continue
        found.append(child)
        found.extend(nodes(child))
    return found


def find(frame, role, label):
    for node in nodes(frame):
        if node.get_role() == role and name(node) == label:
            return node
    return None


def key(keys):
    subprocess.run(["xdotool", "key"] + keys.split(), check=True)


def focus_moves(events, keys):
    """Presses a key; gives the names of what took the focus on the way."""
    mark = events.mark()
    key(keys)
    pump(0.6)
    return [name(e[1]) for e in events.since(mark, "focus:")]


def check_labels(frame, where):
    for node in nodes(frame):
        if node.get_role() != ROLE.LABEL or not showing(node):
            continue
        label = "%s label %r" % (where, name(node))
        check(not states(node).contains(STATE.FOCUSABLE), label + " is offered as a focus stop")
        check(text_of(node) == name(node),
              "%s reads %r from its text" % (label, text_of(node)))
        check("Action" not in node.get_interfaces() or Atspi.Action.get_n_actions(node) == 0,
              label + " offers actions")
        # A review of the screen finds each letter where the label is.
        box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
        for offset in (0, len(name(node)) - 1):
            c = Atspi.Text.get_character_extents(node, offset, Atspi.CoordType.SCREEN)
            check(c.width > 0 and c.height > 0 and box.x <= c.x and c.x + c.width <= box.x + box.width
                  and box.y <= c.y + c.height / 2 <= box.y + box.height,
                  "%s letter %d lies at %s, outside %s" % (label, offset, (c.x, c.y, c.width, c.height),
                                                          (box.x, box.y, box.width, box.height)))


def check_dial(events, frame, dial, keys, expected):
    """Presses a key on the focused dial: the text it says after it."""
    node = find(frame, ROLE.SPIN_BUTTON, dial)
    mark = events.mark()
    before = text_of(node)
    key(keys)
    pump(0.6)
    now = text_of(node)
    check(now == expected, "%s after %s says %r, not %r" % (dial, keys, now, expected))
    changes = [e for e in events.since(mark, "object:property-change:accessible-value")
               if e[1] == node]
    if now != before:
        check(len(changes) == 1, "%s after %s: %d value changes" % (dial, keys, len(changes)))
        inserted = [e[3] for e in events.since(mark, "object:text-changed:insert") if e[1] == node]
        check(inserted == [expected], "%s after %s: text changes %r" % (dial, keys, inserted))
    else:
        check(not changes, "%s after %s changed though at its end" % (dial, keys))


def check_screen_change(events, mark, frame, shown, gone, where):
    ups = {id(e[1]): e[1] for e in events.since(mark, "object:state-changed:showing") if e[2] == 1}
    downs = {id(e[1]) for e in events.since(mark, "object:state-changed:showing") if e[2] == 0}
    for node in shown:
        check(states(node).contains(STATE.VISIBLE), "%s: %r not visible" % (where, name(node)))
        check(id(node) in ups, "%s: %s %r was not told to show" % (where, node.get_role_name(),
                                                                   name(node)))
    for node in gone:
        check(id(node) in downs, "%s: %s %r was not told to hide" % (where, node.get_role_name(),
                                                                     name(node)))
        check(not showing(node), "%s: %r still showing" % (where, name(node)))


def main():
    program = sys.argv[1]
    launcher = start_bus()
    Atspi.init()
    events = Events()

    env = dict(os.environ)
    for forcing in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
        env.pop(forcing, None)
    game = subprocess.Popen([program], env=env)
    try:
        desktop = Atspi.get_desktop(0)

        def window():
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                for j in range(app.get_child_count() if app else 0):
                    if name(app.get_child_at_index(j)) == TITLE:
                        return app.get_child_at_index(j)
            return None

        if not wait_for(lambda: window() is not None, 30):
            sys.exit("the window never reached the accessibility bus")
        frame = window()
        wait_for(lambda: find(frame, ROLE.PUSH_BUTTON, "START") is not None
                 and showing(find(frame, ROLE.PUSH_BUTTON, "START")))
        pump(1)
        menu = nodes(frame)
        check(len(menu) == 6 and all(showing(n) for n in menu),
              "the menu shows %r" % [name(n) for n in menu if showing(n)])

        # The menu.
        check_labels(frame, "menu")
        for dial, first in (("Nehézség", "Könnyű"), ("Játékidő", "1 perc")):
            node = find(frame, ROLE.SPIN_BUTTON, dial)
            if check(node is not None, "no dial " + dial):
                check(text_of(node) == first, "%s says %r" % (dial, text_of(node)))
        subprocess.run(["xdotool", "search", "--sync", "--name", TITLE, "windowfocus", "--sync"],
                       check=True)
        pump(0.5)
        check(focus_moves(events, "Tab") == ["Nehézség"], "Tab does not focus Nehézség")
        check(text_of(find(frame, ROLE.SPIN_BUTTON, "Nehézség")) == "Könnyű",
              "Nehézség says no level on the focus")
        for keys, expected in (("Up", "Normál"), ("Right", "Kicsit nehéz"),
                               ("End", "Nagyon nehéz"), ("Up", "Nagyon nehéz"),
                               ("Page_Down", "Kicsit nehéz"), ("Home", "Könnyű"),
                               ("Down", "Könnyű")):
            check_dial(events, frame, "Nehézség", keys, expected)
        check(focus_moves(events, "Tab") == ["Játékidő"], "Tab does not focus Játékidő")
        check_dial(events, frame, "Játékidő", "Page_Up", "2 perc")
        check_dial(events, frame, "Játékidő", "Left", "1 perc")
        check(focus_moves(events, "Tab") == ["START"], "Tab does not focus START")

        # START: the game screen shows, the menu goes.
        mark = events.mark()
        key("Return")
        pump(3)
        # The boxes that have faded out are not showing.
        game_nodes = [n for n in nodes(frame) if showing(n)]
        names = [name(n) for n in game_nodes]
        check(all(t in names for t in ("Ennyi idő van hátra:", "Ennyit ronthatsz még:", "5",
                                       "VÉGE")) and len(game_nodes) >= 8,
              "the game shows %r" % names)
        check_screen_change(events, mark, frame, game_nodes, menu, "START")
        check_labels(frame, "game")
        for colour in COLOURS:
            box = find(frame, ROLE.TEXT, colour)
            if check(box is not None, "no box " + colour):
                check(box.get_description() == "ide a %s szót írd" % colour,
                      "box %s describes itself as %r" % (colour, box.get_description()))
        words = [n for n in nodes(frame) if n.get_role() == ROLE.LABEL
                 and n.get_description().endswith(" szó")]
        check(sorted(w.get_description() for w in words) == sorted(c + " szó" for c in COLOURS),
              "target words say %r" % [w.get_description() for w in words])
        for word in words:
            check(name(word).isalpha() and name(word).islower(),
                  "target word %r" % name(word))
        vege = find(frame, ROLE.PUSH_BUTTON, "VÉGE")
        check(vege is not None and states(vege).contains(STATE.FOCUSED), "VÉGE has no focus")
        for keys in ("Tab", "Tab", "shift+Tab"):
            moves = focus_moves(events, keys)
            check(len(moves) <= 1 and all(m == "VÉGE" for m in moves),
                  "%s on the game screen moves the focus %r" % (keys, moves))
        check(states(vege).contains(STATE.FOCUSED), "VÉGE lost the focus to Tab")

        # VÉGE: back to the menu.
        mark = events.mark()
        key("Return")
        pump(3)
        check_screen_change(events, mark, frame, nodes(frame), game_nodes, "VÉGE")
        check(all(showing(n) for n in menu), "the menu is not all showing again")
    finally:
        game.terminate()
        game.wait(10)
        launcher.terminate()
        launcher.wait(10)
    if problems:
        print("%d problems" % len(problems))
        return 1
    print("a reader meets both screens as they are")
    return 0


if __name__ == "__main__":
    sys.exit(main())
