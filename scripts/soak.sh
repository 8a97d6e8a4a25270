#!/usr/bin/env bash
# scripts/soak.sh HOURS [BUILD_DIR]
#
# Runs the whole unit on the stand-ins for HOURS (fractions allowed: 0.0833
# is five minutes): status-service-sim playing its built-in demo, and
# MarluneDisplayController-sim driven by a random key script, both from the
# AddressSanitizer + UndefinedBehaviorSanitizer build (default build/asan;
# make it with `scripts/build.sh asan`).
#
#   SEED=N            the key script's seed (default: random; always printed)
#   SOAK_WARMUP=S     seconds before heap, descriptors and threads are first
#                     read (default: a tenth of the run, 20 to 300 s)
#   SOAK_HEAP_SLACK=B heap growth allowed from then to the end (default 65536)
#   SOAK_KEEP=DIR     keep the run's files (keys, traffic, statistics) in DIR
#
# At the end it prints frames, keys, commands, heap, descriptors, threads and
# the slowest frame, and exits 1 when a check fails: a command the keys must
# have caused did not arrive (tools/soak/check_soak.py says which), the link
# dropped, the heap, descriptors or threads grew, or a program failed or a
# sanitizer reported.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [[ $# -lt 1 || $# -gt 2 ]]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
hours=$1
build=${2:-build/asan}
seconds=$(awk -v h="$hours" 'BEGIN { s = h * 3600; if (s < 60) s = 60; printf "%d", s }')
seed=${SEED:-$(( (RANDOM << 15) | RANDOM ))}
warmup=${SOAK_WARMUP:-$(( seconds / 10 < 20 ? 20 : (seconds / 10 > 300 ? 300 : seconds / 10) ))}
slack=${SOAK_HEAP_SLACK:-65536}

display=$build/display/sim/MarluneDisplayController-sim
service=$build/tools/status-service-sim/status-service-sim
for program in "$display" "$service"; do
  if [[ ! -x $program ]]; then
    echo "soak: $program is missing; run scripts/build.sh asan first" >&2
    exit 2
  fi
done

work=$(mktemp -d /tmp/marlune-soak.XXXXXX)
service_pid=""
display_pid=""
finish() {
  [[ -n $display_pid ]] && kill "$display_pid" 2>/dev/null || true
  [[ -n $service_pid ]] && kill "$service_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [[ -n ${SOAK_KEEP:-} ]]; then
    mkdir -p "$SOAK_KEEP" && cp -a "$work/." "$SOAK_KEEP/"
  fi
  rm -rf "$work"
}
trap finish EXIT

echo "soak: $seconds s, seed $seed (SEED=$seed $0 $hours $build repeats the key script)"
# The keys stop half a minute before the end (the display starts slower than
# the service under load), so that their answers arrive.
key_count=$(python3 tools/soak/soak_keys.py "$seed" $(( seconds - 30 )) "$work/keys.txt")
echo "soak: $key_count keys"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

"$service" --port 0 --port-file "$work/port" --keys "$work/keys.txt" \
  --traffic "$work/traffic.log" --log "$work/commands.log" --data-dir "$work" \
  >"$work/service.out" 2>"$work/service.err" &
service_pid=$!
for _ in $(seq 100); do
  [[ -s $work/port ]] && break
  sleep 0.1
done
if [[ ! -s $work/port ]]; then
  echo "soak: status-service-sim did not start" >&2
  cat "$work/service.err" >&2
  exit 1
fi

display_status=0
"$display" --port "$(cat "$work/port")" --seconds "$seconds" --stats "$work/stats.jsonl" \
  >"$work/display.out" 2>"$work/display.err" &
display_pid=$!
wait "$display_pid" || display_status=$?
display_pid=""
kill "$service_pid" 2>/dev/null || true
wait "$service_pid" 2>/dev/null || true
service_pid=""

failed=0
if [[ $display_status -ne 0 ]]; then
  echo "soak: MarluneDisplayController-sim ended with status $display_status"
  failed=1
fi
for log in display.out display.err service.err; do
  if grep -qE "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$work/$log"; then
    echo "soak: sanitizer report in $log:"
    grep -A30 -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$work/$log" | head -60
    failed=1
  fi
done
if [[ ! -s $work/stats.jsonl ]]; then
  echo "soak: no statistics from the display"
  tail -20 "$work/display.out" "$work/display.err"
  exit 1
fi

python3 tools/soak/check_soak.py "$work/traffic.log" "$work/stats.jsonl" "$warmup" "$slack" ||
  failed=1
[[ $failed -eq 0 ]] && echo "soak: passed (seed $seed)" || echo "soak: FAILED (seed $seed)"
exit $failed
