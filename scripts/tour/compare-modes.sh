#!/usr/bin/env bash
# The tour of scripts/tour/run.sh in both frame-loop modes, with the clock
# text fixed so that two runs can agree: the economy loop (default) and
# --every-frame must show the same sequence of distinct pictures (every
# page, the splash, edit mode, the saver phases and the information page).
# Compares the SHA-256 of each new picture in order; prints the sequences'
# lengths and the pictures only one run has, and exits 1 unless each of
# those lies alone between two pictures both runs show in a row.
#   scripts/tour/compare-modes.sh BUILD_DIR [WORK] [quick]
# "quick" runs the saver and information part only (about 40 s in all).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
work=${2:-out/compare-modes}
quick=${3:-}
service=$build/tools/status-service-sim/status-service-sim
display=$build/display/sim/MarluneDisplayController-sim
rm -rf "$work"
mkdir -p "$work"
clock="12:34:56 25/05/2030"
sed "s#{clock}#$clock#g" scripts/tour/saver-info.txt > "$work/saver.txt"
"$service" --print-demo | sed "s#{clock}#$clock#g" > "$work/demo.txt"

run_unit() {  # run_unit DIR SECONDS MODE-FLAG SERVICE-ARGS...
  local dir=$1 seconds=$2 flag=$3; shift 3
  mkdir -p "$dir/frames"
  "$service" --port 0 --port-file "$dir/port" --log "$dir/commands.log" "$@" \
    < /dev/null 2> "$dir/service.log" &
  local service_pid=$!
  for _ in $(seq 100); do [[ -s $dir/port ]] && break; sleep 0.05; done
  # shellcheck disable=SC2086
  "$display" --port "$(cat "$dir/port")" --out "$dir/frames" --seconds "$seconds" \
    --stats "$dir/stats.jsonl" $flag > "$dir/display.log" 2>&1
  kill "$service_pid" 2> /dev/null || true
  wait "$service_pid" 2> /dev/null || true
  (cd "$dir/frames" && ls frame-*.png | sort | xargs sha256sum | awk '{print $1}') > "$dir/digests"
}

parts=(saver)
[[ $quick == quick ]] || parts=(demo saver)
status=0
for part in "${parts[@]}"; do
  if [[ $part == demo ]]; then
    args=(--scenario "$work/demo.txt" --keys scripts/tour/demo-keys.txt); seconds=75
  else
    args=(--scenario "$work/saver.txt"); seconds=30
  fi
  run_unit "$work/$part-economy" "$seconds" "" "${args[@]}" &
  run_unit "$work/$part-every" "$seconds" --every-frame "${args[@]}" &
  wait
  economy=$work/$part-economy every=$work/$part-every
  echo "$part: $(wc -l < "$economy/digests") pictures economy, $(wc -l < "$every/digests") every-frame;" \
    "frames sent: $(tail -1 "$economy/stats.jsonl" | sed 's/.*"frames_sent": \([0-9]*\).*/\1/')" \
    "economy, $(tail -1 "$every/stats.jsonl" | sed 's/.*"frames_sent": \([0-9]*\).*/\1/') every-frame"
  # Two status lines that arrive together may be drawn in one frame or in two:
  # a picture of one run missing from the other between the same two
  # neighbours is such an in-between state.  Any other difference fails.
  python3 - "$economy" "$every" > "$work/$part.diff" <<'PY' || status=1
import difflib, os, sys
runs = []
for d in sys.argv[1:3]:
    names = sorted(f for f in os.listdir(d + "/frames") if f.startswith("frame-"))
    runs.append((names, open(d + "/digests").read().split()))
(na, a), (nb, b) = runs
failed = False
for op, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
    if op == "equal":
        continue
    extra = [("economy", na[i]) for i in range(i1, i2)] + [("every-frame", nb[j]) for j in range(j1, j2)]
    if op in ("insert", "delete") and len(extra) == 1:
        print("in between, only in %s: %s" % extra[0])
    else:
        failed = True
        print("DIFFERENT: %s" % ", ".join("%s %s" % e for e in extra))
sys.exit(1 if failed else 0)
PY
  if [[ -s $work/$part.diff ]]; then sed "s/^/  $part: /" "$work/$part.diff"; fi
done
exit $status
