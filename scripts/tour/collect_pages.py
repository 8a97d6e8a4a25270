#!/usr/bin/env python3
"""Keeps one picture per page from tour runs of MarluneDisplayController-sim.

For each run directory (holding frames/frame-NNNNNN.png and pages.jsonl, the
page log), every stretch of frames with the same pages shown gets a name (the
full page shown; "Splash<N>" while a splash picture covers it; "-edit" in
edit mode), and the last picture of that stretch is copied to OUT/<name>.png; the first run
that shows a page wins.  OUT/index.html and OUT/contact-sheet.png show them all.
"""
import html
import json
import os
import re
import shutil
import sys

import pngsheet


def stretch_name(entry):
    pages = [p for p in entry["pages"] if p != "StatusBarPage"]
    if entry.get("splash"):
        return "Splash%d" % entry["splash"]
    if not pages:
        return "StatusBarOnly"
    name = pages[0]
    if entry.get("edit") and name.endswith("ConfigPage"):
        name += "-edit"
    return name


def collect(run_dir, chosen):
    frames_dir = os.path.join(run_dir, "frames")
    numbers = sorted(int(m.group(1)) for f in os.listdir(frames_dir)
                     if (m := re.match(r"frame-(\d+)\.png$", f)))
    with open(os.path.join(run_dir, "pages.jsonl")) as log:
        entries = [json.loads(line) for line in log if line.strip()]
    for i, entry in enumerate(entries):
        start = entry["frame"]
        end = entries[i + 1]["frame"] if i + 1 < len(entries) else float("inf")
        # A stretch of only a frame or two is a passing state, not a page shown.
        if end - start < 3:
            continue
        before = [n for n in numbers if n < end]
        if not before:
            continue
        # The first time a page is shown wins: the demo run comes first.
        chosen.setdefault(stretch_name(entry), os.path.join(frames_dir, "frame-%06d.png" % before[-1]))


def main():
    out = sys.argv[1]
    chosen = {}
    for run_dir in sys.argv[2:]:
        collect(run_dir, chosen)
    os.makedirs(out, exist_ok=True)
    for name, path in sorted(chosen.items()):
        shutil.copyfile(path, os.path.join(out, name + ".png"))
    cells = "\n".join(
        '<figure><img src="%s.png" alt="%s"><figcaption>%s</figcaption></figure>'
        % (html.escape(n), html.escape(n), html.escape(n)) for n in sorted(chosen))
    with open(os.path.join(out, "index.html"), "w") as page:
        page.write("""<!doctype html>
<html><head><meta charset="utf-8"><title>Display pages</title>
<style>
body { background: #222; color: #ddd; font-family: sans-serif; }
main { display: flex; flex-wrap: wrap; gap: 16px; }
figure { margin: 0; }
img { width: 640px; height: 480px; image-rendering: pixelated; }
figcaption { text-align: center; }
</style></head><body><h1>Display pages</h1><main>
%s
</main></body></html>
""" % cells)
    names = sorted(chosen)
    width, height, rows = pngsheet.sheet([os.path.join(out, n + ".png") for n in names], 6)
    pngsheet.write_png(os.path.join(out, "contact-sheet.png"), width, height, rows)
    print("%d pages -> %s" % (len(chosen), out))


if __name__ == "__main__":
    main()
