#!/usr/bin/env bash
# One picture per demo from PanelDemo-sim:
#   demo/sim/gallery.sh BUILD_DIR OUT_DIR
# runs every demo for a few frames on the chip model and keeps the last
# frame each one showed as OUT_DIR/demo-NN.png (demo 12 shows none: it
# waits for its host link).
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
sim="$build/demo/sim/PanelDemo-sim"
mkdir -p "$out"
lines=$(mktemp)
printf 'Lines from a file\nsecond line\nthird line\n' > "$lines"
run() { # name, arguments...
    local name=$1; shift
    local dir="$out/$name.frames"
    rm -rf "$dir"; mkdir -p "$dir"
    "$sim" --out "$dir" --frames 3 "$@" > "$out/$name.txt" 2>&1 || true
    local last
    last=$(ls "$dir" | sort | tail -n 1)
    if [[ -n "$last" ]]; then cp "$dir/$last" "$out/$name.png"; fi
    echo "$name: $(ls "$dir" | wc -l) frame(s)${last:+, kept $last}"
}
for i in $(seq 1 14); do run "$(printf 'demo-%02d' "$i")" "$i"; done
run demo-41 41 "Hello from PanelDemo" "second argument" third
run demo-42 42 "$lines"
rm -f "$lines"
