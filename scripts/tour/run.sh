#!/usr/bin/env bash
# The whole unit on this PC, twice: the stand-in service playing its built-in
# demo while a key script visits every status and configuration page, then a
# short scenario for the screen saver and the information page.  Keeps one
# picture per page under OUT (default out/pages) with a contact sheet.
#   scripts/tour/run.sh BUILD_DIR [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
out=${2:-out/pages}
service=$build/tools/status-service-sim/status-service-sim
display=$build/display/sim/MarluneDisplayController-sim
work=out/tour
rm -rf "$work" "$out"
mkdir -p "$work"

run_unit() {  # run_unit NAME SECONDS SERVICE-ARGS...
  local name=$1 seconds=$2; shift 2
  local dir=$work/$name
  mkdir -p "$dir/frames"
  "$service" --port 0 --port-file "$dir/port" --log "$dir/commands.log" "$@" \
    < /dev/null 2> "$dir/service.log" &
  local service_pid=$!
  for _ in $(seq 100); do [[ -s $dir/port ]] && break; sleep 0.05; done
  "$display" --port "$(cat "$dir/port")" --out "$dir/frames" --page-log "$dir/pages.jsonl" \
    --text-log "$dir/texts.jsonl" --seconds "$seconds" > "$dir/display.log" 2>&1
  kill "$service_pid" 2> /dev/null || true
  wait "$service_pid" 2> /dev/null || true
  echo "  $name: $(ls "$dir/frames" | wc -l) pictures, $(wc -l < "$dir/commands.log") commands sent"
}

echo "=== the unit: built-in demo and a key tour of every page"
run_unit demo 75 --keys scripts/tour/demo-keys.txt
echo "=== the unit: screen saver and information page"
run_unit saver 30 --scenario scripts/tour/saver-info.txt
python3 scripts/tour/collect_pages.py "$out" "$work/demo" "$work/saver"
