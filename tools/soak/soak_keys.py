#!/usr/bin/env python3
"""Writes a random key script for status-service-sim.

usage: soak_keys.py SEED SECONDS FILE

Keys come 400 to 1500 ms apart (well inside the screen saver's delay, and
slow enough that the display handles each one before the next arrives even
with frames of 300 ms on a loaded machine: it keeps one pending key) and
stop SECONDS after the first one.  The same SEED gives the same script.
"""
import random
import sys

# Weights of the unit's keys, plus one key the display only counts as
# activity; "r" outweighs "l" so that the walk reaches the later pages.
KEYS = [("u", 12), ("d", 12), ("l", 9), ("r", 19), ("o", 26), ("b", 10), ("h", 5), ("x", 4)]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    seed, seconds, path = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    rng = random.Random(seed)
    names = [k for k, _ in KEYS]
    weights = [w for _, w in KEYS]
    total_ms = 0
    lines = ["# soak key script, seed %d" % seed]
    # The first key waits for the splash picture to go.
    delay = 4000
    while total_ms + delay <= seconds * 1000:
        key = rng.choices(names, weights)[0]
        lines.append("%s %d" % (key, delay))
        total_ms += delay
        delay = rng.randint(400, 1500)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    print(len(lines) - 1)


if __name__ == "__main__":
    main()
