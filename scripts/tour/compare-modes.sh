#!/usr/bin/env bash
# The tour of scripts/tour/run.sh in both frame-loop modes, with the clock
# text fixed so that two runs can agree: the economy loop (default) and
# --every-frame must show the same sequence of distinct pictures (every
# page, the splash, edit mode, the saver phases and the information page).
# Compares the SHA-256 of each new picture in order; prints the sequences'
# lengths and exits 1 at the first difference.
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
  if ! diff "$economy/digests" "$every/digests" > "$work/$part.diff"; then
    echo "$part: the picture sequences differ (see $work/$part.diff)"
    status=1
  fi
done
exit $status
