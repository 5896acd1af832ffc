#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says of a game, from Orca's own speech log.

Run inside a private session bus and X display (check-orca.sh). Starts the
accessibility bus as a reader's start does, then Orca with its debug log, then
the program; picks the hardest level and the shortest game from the keyboard
with xdotool, presses START and types nothing, so that every box is missed
until the sixth miss loses. Meanwhile it reads off the bus each box's word as
the box shows. Then Orca's log must hold, in order, each box's colour and word
as it faded in, each lost life with the lives left (4 down to 0), and the
result last.
Usage: orca_play.py PROGRAM WORK_DIR
"""

import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_reader as reader  # noqa: E402
from atspi_reader import Atspi, check, find, name, nodes, pump, wait_for  # noqa: E402

LOST = "Nem sikerült! :("


def spoken(log):
    """Orca's utterances, in the order it spoke them."""
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    return re.findall(r"SPEECH OUTPUT: '(.*?)'(?= voice=| ?\{| ?ACSS|$)", text, re.M)


def copy_terminal(log):
    """A terminal for Orca's debug file, copied into LOG as it is written.

    Orca writes its debug file through a buffer that a regular file fills
    only now and then; to a terminal it writes each line as it comes."""
    master, slave = pty.openpty()
    tty.setraw(slave)
    out = open(log, "wb", buffering=0)

    def copy():
        while True:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            out.write(data)

    threading.Thread(target=copy, daemon=True).start()
    return os.ttyname(slave), slave


def main():
    program, work = sys.argv[1], sys.argv[2]
    log = os.path.join(work, "orca.log")
    launcher = reader.start_bus()
    Atspi.init()
    terminal, slave = copy_terminal(log)
    # Speech on, as a reader's user has it, but no synthesiser: Speech
    # Dispatcher, which Orca starts when none answers, cannot start, so Orca's
    # speech goes to its log alone. With speech off, Orca 48 leaves out all it
    # presents as a message, and an application's announcements are messages.
    orca_env = dict(os.environ, SPEECHD_CMD="/bin/false")
    orca = subprocess.Popen(["orca", "--replace", "--disable", "braille", "--debug-file", terminal],
                            env=orca_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        def orca_ready():
            try:
                with open(log, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                # Orca 43 (Debian 12), then Orca 48 (Debian 13).
                return ("ORCA: Starting ATSPI registry." in text
                        or "ORCA: Starting Atspi main event loop" in text)
            except FileNotFoundError:
                return False

        if not wait_for(orca_ready, 60):
            sys.exit("Orca did not start")

        env = dict(os.environ)
        for forcing in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
            env.pop(forcing, None)
        game = subprocess.Popen([program], env=env)
        desktop = Atspi.get_desktop(0)

        def window():
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                for j in range(app.get_child_count() if app else 0):
                    if name(app.get_child_at_index(j)) == reader.TITLE:
                        return app.get_child_at_index(j)
            return None

        if not wait_for(lambda: window() is not None, 30):
            sys.exit("the window never reached the accessibility bus")
        frame = window()
        start = lambda: find(frame, reader.ROLE.PUSH_BUTTON, "START")  # noqa: E731
        wait_for(lambda: start() is not None and reader.showing(start()))
        subprocess.run(["xdotool", "search", "--sync", "--name", reader.TITLE, "windowfocus",
                        "--sync"], check=True)
        pump(0.5)
        # Nagyon nehéz, 1 perc, START.
        for keys in ("Tab", "End", "Tab", "Tab", "Return"):
            reader.key(keys)
            pump(0.3)

        # Each box's word as the box shows, in the order they show, and the
        # result. (Boxes show a second or so apart; the target words change
        # together, in no order the bus could tell.)
        seen = []
        words = {}
        shown = {}
        status = None
        end = time.monotonic() + 90
        while time.monotonic() < end and status is None:
            pump(0.05)
            now = {}
            for node in nodes(frame):
                word = name(node)
                if node.get_role() == reader.ROLE.LABEL:
                    described = node.get_description()
                    if described.endswith(" szó"):
                        words[described[:-len(" szó")]] = word
                    elif word in (LOST, "Sikerült! :)") and reader.showing(node):
                        status = word
                elif word in reader.COLOURS:
                    now[word] = reader.showing(node)
            for colour, showing in now.items():
                if showing and not shown.get(colour) and words.get(colour):
                    seen.append("%s: %s" % (colour, words[colour]))
            shown = now
        check(status == LOST, "the game ended with %r, not lost" % status)
        # Orca speaks what it is told in its own time: wait for the result.
        wait_for(lambda: any(LOST in line for line in spoken(log)), 20)
    finally:
        for process in (game, orca, launcher):
            if process:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    os.close(slave)
    lines = spoken(log)
    # What the game told, within what Orca made of it ("notification piros: kacsa.").
    told = re.compile(r"(?:piros|zöld|kék): [a-z]+|Hiba! Ennyit ronthatsz még: \d+|"
                      + re.escape(LOST) + "|" + re.escape("Sikerült! :)"))
    said = [m.group(0) for m in map(told.search, lines) if m]
    print("Orca said:", said)
    # End on the focused dial: the level it turned to, not the one it was focused with
    # (Orca keeps a read-only object's text for a while).
    focus = next((i for i, line in enumerate(lines) if line.startswith("Nehézség")), None)
    after = [line.strip() for line in lines[focus + 1:]] if focus is not None else []
    after = [line for line in after if line != "tab"]
    check(after[:1] == ["Nagyon nehéz"], "after End on Nehézség Orca said %r" % after[:1])
    words = [line for line in said if line.split(":")[0] in reader.COLOURS]
    # A word placed just before the end has not faded in: it goes unsaid.
    check(len(seen) >= 6 and words == seen[:len(words)] and len(seen) - len(words) <= 3,
          "box words: Orca said %r, the boxes asked for %r" % (words, seen))
    lives = [line for line in said if line.startswith("Hiba! ")]
    check(lives == ["Hiba! Ennyit ronthatsz még: %d" % n for n in range(4, -1, -1)],
          "lost lives said %r" % lives)
    check(said and said[-1] == LOST, "the result is not the last thing said: %r" % said[-3:])
    # Each loss comes after the word that was missed: the first after the first word.
    if lives and words:
        check(said.index(lives[0]) > said.index(words[0]), "a life was lost before any word")
    if reader.problems:
        print("%d problems" % len(reader.problems))
        return 1
    print("Orca says the words, the lost lives and the result as they come")
    return 0


if __name__ == "__main__":
    sys.exit(main())
