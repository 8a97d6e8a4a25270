#!/usr/bin/env bash
# Records a status session for the replay corpus (tests/captures): plays a
# scenario of the stand-in service to the display controller on the chip
# model and keeps the service's traffic recording, every line each way with
# its time.  The scenario's own "key" lines are the key presses.
#   record-session.sh BUILD_DIR SCENARIO OUT.traffic [SECONDS]
# SECONDS (default 20) bounds the display's run; end the scenario with
# "exit" so that the recording stops when the scenario does.
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: record-session.sh BUILD_DIR SCENARIO OUT.traffic [SECONDS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) scenario=$(realpath "$2") out=$3 seconds=${4:-20}
service=$build/tools/status-service-sim/status-service-sim
display=$build/display/sim/MarluneDisplayController-sim
for program in "$service" "$display"; do
  [[ -x $program ]] || { echo "record-session.sh: build $program first" >&2; exit 2; }
done

work=$(mktemp -d /tmp/record-session.XXXXXX)
trap 'rm -rf "$work"' EXIT
: > "$work/no-keys.txt"
"$service" --port 0 --port-file "$work/port.txt" --scenario "$scenario" --keys "$work/no-keys.txt" \
  --traffic "$work/traffic.txt" --data-dir "$work/data" 2> "$work/service.err" &
service_pid=$!
for _ in $(seq 100); do [[ -s $work/port.txt ]] && break; sleep 0.05; done
[[ -s $work/port.txt ]] || { echo "record-session.sh: the service did not start" >&2; cat "$work/service.err" >&2; exit 1; }
"$display" --port "$(cat "$work/port.txt")" --seconds "$seconds" > "$work/display.out" 2>&1 || true
service_status=0
wait "$service_pid" || service_status=$?
if [[ $service_status -ne 0 ]]; then
  echo "record-session.sh: the service ended with status $service_status" >&2
  cat "$work/service.err" >&2
  exit 1
fi

{
  echo "# Recorded with tools/capture-recorder/record-session.sh from $(basename "$scenario")."
  echo "# sent: service to display; command: display to service; times in ms."
  cat "$work/traffic.txt"
} > "$out"
echo "record-session.sh: $(grep -c '^sent ' "$out") lines sent, $(grep -c '^command ' "$out") commands -> $out"
