#!/usr/bin/env python3
"""Checks a soak run of the display controller against the stand-in service.

usage: check_soak.py TRAFFIC STATS WARMUP_SECONDS HEAP_SLACK_BYTES

TRAFFIC is status-service-sim's --traffic file: "sent MS TEXT" for every line
the service sent (keys are "@input,K"), "command MS TEXT" for every command
line it received, "link MS up|down".  STATS is the -sim program's --stats
file (one JSON line a second).

The key check replays the navigation rules on the keys the service forwarded
and asks, for every key, for the command lines it must cause, in order:

  any key but during the screen saver     (keys come far inside its delay)
  "h"                       "@current_screen,0"; menu entry 0
  menu  "l" / "r"           "@current_screen,N", N below / above the entry,
                            unless the entry is already the first / last one
  menu  "o"                 "@current_screen,E" when entry E has a screen
  screen "o" / "b"          "@current_screen,E" (edit mode on / screen closed)
  edit  "o"                 the screen's commit lines, then "@current_screen,E"
  edit  "b"                 "@current_screen,E"
  arrows on a screen, keys handed to an editor: a line or none (a refused
  move or a changed value sends nothing), so nothing is asked for them.

Every asked-for line must appear after the key before it was sent, before
the eighth key after it was sent, and after the lines asked for the keys
before.  Keys sent in the last three seconds of the connection are left out
(the display may stop before it handles them).  Lines nobody asked for (focus moves,
the information page, start-up) are allowed.  The menu entry reached by
"l"/"r" depends on which entries are available; it is read from the line
that answers the key, after checking its direction.
"""
import json
import re
import sys

# Keywords each configuration screen's commit must send, in order (optional
# follow-up lines, such as "@lbandmanual" or the static addresses, are not
# asked for).  Screen 10 sends "@freset"/"@deletelogs" only when chosen.
COMMIT_LINES = {
    0: ["@correction,", "@ntrip_ip,"],
    1: ["@headingoffset,"],
    2: ["@span,"],
    3: ["@ppsconfig,", "@trackstat,"],
    4: ["@lbandmode,"],
    5: ["@mskconfig,"],
    6: ["@uhfconfig,"],
    7: ["@serialcom,"],
    8: ["@ethcom,"],
    9: ["@dhcp,"],
    10: ["@wifistat,", "@gsmstat,", "@antenna,", "@brightness,", "@logstat,", "@rtkmode,"],
    11: ["@rtkbase,"],
}
# Configuration screens each menu entry opens; entry 0 opens the position
# screen on a rover and the base station screen on a base.
OPENS = {0: (0, 11), 1: (1,), 2: (2,), 3: (3,), 4: (4,), 5: (5,), 6: (6,), 8: (7,),
         9: (8,), 10: (9,), 11: (10,)}
LAST_ENTRY = 12
# A key's lines must arrive before this many more keys were sent (two
# seconds or more): the display handles one key per frame, and a display
# that far behind would have lost keys anyway.
ANSWER_WINDOW_KEYS = 8
# Keys sent this close to the end of the connection are not checked.
LAST_KEYS_MS = 3000
SCREEN_RE = re.compile(r"^@current_screen,(\d+)$")


def unescape(text):
    return re.sub(r"\\x([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def read_traffic(path):
    events = []  # (kind, ms, text)
    with open(path, errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 2)
            if len(parts) < 3:
                continue
            events.append((parts[0], int(parts[1]), unescape(parts[2])))
    return events


class Replay:
    def __init__(self, events):
        self.commands = []  # (event index, text)
        self.keys = []  # (event index, ms, key)
        # Keys sent just before the display stopped may find it gone.
        down = next((ms for kind, ms, text in events if kind == "link" and text == "down"), None)
        self.unchecked = 0
        for i, (kind, ms, text) in enumerate(events):
            if kind == "command":
                self.commands.append((i, text))
            elif kind == "sent" and text.startswith("@input,"):
                if down is not None and ms > down - LAST_KEYS_MS:
                    self.unchecked += 1
                else:
                    self.keys.append((i, ms, text[7:8] or "\0"))
        self.cursor = 0  # next command that may answer a key
        self.asked = 0
        self.commits = {}
        self.failures = []

    def find(self, after_event, before_event, accept):
        """The first command from the cursor, received between the two
        events, that `accept` takes; None when there is none."""
        i = self.cursor
        while i < len(self.commands) and self.commands[i][0] < after_event:
            i += 1
        while i < len(self.commands) and self.commands[i][0] < before_event:
            if accept(self.commands[i][1]):
                self.cursor = i + 1
                self.asked += 1
                return self.commands[i][1]
            i += 1
        return None

    def run(self):
        mode, entry = "menu", 0  # start-up: menu mode, entry 0
        previous_key_event = -1
        for n, (event, ms, key) in enumerate(self.keys):
            lower = previous_key_event
            previous_key_event = event
            later = n + ANSWER_WINDOW_KEYS
            upper = self.keys[later][0] if later < len(self.keys) else float("inf")

            def need(what, accept):
                line = self.find(lower, upper, accept)
                if line is None:
                    self.failures.append("key %d (%r at %d ms, %s mode, entry %d): no %s"
                                         % (n + 1, key, ms, mode, entry, what))
                return line

            def screen_line(value):
                return need("@current_screen,%d" % value,
                            lambda t: t == "@current_screen,%d" % value)

            if key == "h":
                screen_line(0)
                mode, entry = "menu", 0
            elif mode == "menu":
                if key in "lr" and not (key == "l" and entry == 0) and \
                        not (key == "r" and entry == LAST_ENTRY):
                    below = key == "l"
                    old = entry

                    def moved(t):
                        m = SCREEN_RE.match(t)
                        return bool(m) and (int(m.group(1)) < old if below
                                            else old < int(m.group(1)) <= LAST_ENTRY)
                    line = need("@current_screen below %d" % old if below
                                else "@current_screen above %d" % old, moved)
                    if line is None:
                        mode = "unknown"  # until the next "h"
                    else:
                        entry = int(SCREEN_RE.match(line).group(1))
                elif key == "o" and entry in OPENS:
                    screen_line(entry)
                    mode = "screen"
            elif mode == "screen":
                if key == "o":
                    screen_line(entry)
                    mode = "edit"
                elif key == "b":
                    screen_line(entry)
                    mode = "menu"
            elif mode == "edit":
                if key == "o":
                    screens = OPENS[entry]
                    first = tuple(COMMIT_LINES[s][0] for s in screens)
                    line = need("commit line " + "/".join(first), lambda t: t.startswith(first))
                    if line is not None:
                        screen = next(s for s in screens if line.startswith(COMMIT_LINES[s][0]))
                        for prefix in COMMIT_LINES[screen][1:]:
                            need("commit line " + prefix, lambda t, p=prefix: t.startswith(p))
                        self.commits[screen] = self.commits.get(screen, 0) + 1
                    screen_line(entry)
                    mode = "screen"
                elif key == "b":
                    screen_line(entry)
                    mode = "screen"


def read_stats(path):
    rows = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line:
                rows.append(json.loads(line))
    return rows


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    traffic, stats_path, warmup, slack = sys.argv[1], sys.argv[2], float(sys.argv[3]), \
        int(sys.argv[4])
    ok = True
    events = read_traffic(traffic)
    replay = Replay(events)
    replay.run()
    ups = sum(1 for k, _, t in events if k == "link" and t == "up")
    print("keys forwarded:      %d checked, %d in the last %d ms not checked" %
          (len(replay.keys), replay.unchecked, LAST_KEYS_MS))
    print("commands received:   %d" % len(replay.commands))
    print("lines the keys ask:  %d found in order" % replay.asked)
    print("commits by screen:   %s" % (", ".join("%d: %d" % kv for kv in
                                                sorted(replay.commits.items())) or "none"))
    if replay.failures:
        ok = False
        print("MISSING COMMANDS (%d):" % len(replay.failures))
        for f in replay.failures[:20]:
            print("  " + f)
    if ups != 1:
        ok = False
        print("LINK: %d connections, expected one for the whole run" % ups)

    rows = read_stats(stats_path)
    if not rows:
        print("STATS: no statistics lines")
        return 1
    steady = [r for r in rows if r["ms"] >= warmup * 1000]
    if len(steady) < 2:
        print("STATS: run shorter than the warm-up")
        return 1
    first, last = steady[0], steady[-1]
    print("frames:              %d (%.1f per second)" %
          (last["frames"], last["frames"] * 1000.0 / max(1, last["ms"])))
    print("heap in use:         %d bytes at %d s, %d bytes at %d s (warm-up %g s)" %
          (first["heap"], first["ms"] // 1000, last["heap"], last["ms"] // 1000, warmup))
    print("heap range after warm-up: %d .. %d" %
          (min(r["heap"] for r in steady), max(r["heap"] for r in steady)))
    print("file descriptors:    %d -> %d" % (first["fds"], last["fds"]))
    print("threads:             %d -> %d" % (first["threads"], last["threads"]))
    slowest = max(rows[1:] or rows, key=lambda r: r["slowest_frame_us"])
    slowest_steady = max(steady, key=lambda r: r["slowest_frame_us"])
    print("slowest frame:       %.1f ms (second %d); after warm-up %.1f ms (second %d)" %
          (slowest["slowest_frame_us"] / 1000.0, slowest["ms"] // 1000,
           slowest_steady["slowest_frame_us"] / 1000.0, slowest_steady["ms"] // 1000))
    if last["heap"] > first["heap"] + slack:
        ok = False
        print("HEAP GREW by %d bytes (allowed %d)" % (last["heap"] - first["heap"], slack))
    if last["fds"] > first["fds"]:
        ok = False
        print("FILE DESCRIPTORS GREW")
    if last["threads"] > first["threads"]:
        ok = False
        print("THREADS GREW")
    print("soak check: %s" % ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
