#!/usr/bin/env bash
# The main job: installs packages, builds, then runs what works end to end on
# this machine.  Output goes under out/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh host
mkdir -p out

# Log converter: the shipped sample log (binary frames, ASCII lines, NMEA
# sentences and noise mixed) to ASCII and to binary; the statistics go to
# standard error and are shown here.
convert=build/host/convert/QuillonConvert
sample=samples/mixed.log
echo "=== QuillonConvert: $sample -> out/mixed.txt (ASCII)"
"$convert" "$sample" out/mixed.txt
echo "=== QuillonConvert: $sample -> out/mixed.bin (binary)"
"$convert" -b "$sample" out/mixed.bin
echo "=== QuillonConvert: first and last message time"
# Date mode copies NMEA sentences through as well; the report is at the end.
"$convert" -d "$sample" out/mixed-dates.txt 2>/dev/null
tail -n 6 out/mixed-dates.txt

# PanelDemo on the stand-ins: the real program code over the virtual GPIO
# wire and the simulated FT81x; every demo's last frame is kept as a PNG.
echo "=== PanelDemo-sim: one picture per demo -> out/gallery/"
bash demo/sim/gallery.sh build/host out/gallery

# Every widget kind of the framework on three screens of the chip model.
echo "=== widget-gallery: every widget kind -> out/widgets/"
build/host/tools/widget-gallery/widget-gallery out/widgets

# The display controller on the stand-ins: status-service-sim and
# MarluneDisplayController-sim together, one picture per page.
echo "=== MarluneDisplayController-sim with status-service-sim: one picture per page -> out/pages/"
bash scripts/tour/run.sh build/host out/pages
