#!/usr/bin/env bash
# The whole unit on this PC in one command: status-service-sim playing its
# built-in demo on port 9088 (in the foreground: type u d l r o b h and Enter
# to press the unit's keys) and MarluneDisplayController-sim in the
# background, writing out/live/latest.png.  Ctrl-C ends both.
#   scripts/display-sim.sh [MarluneDisplayController-sim options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/host
service=$build/tools/status-service-sim/status-service-sim
display=$build/display/sim/MarluneDisplayController-sim
[[ -x $service && -x $display ]] || scripts/build.sh host
mkdir -p out/live
"$display" --out out/live "$@" > out/live/display.log 2>&1 &
display_pid=$!
trap 'kill "$display_pid" 2>/dev/null || true; wait "$display_pid" 2>/dev/null || true' EXIT
echo "display: out/live/latest.png (log: out/live/display.log); keys: type u d l r o b h, then Enter"
"$service"
