#!/usr/bin/env bash
# scripts/fuzz.sh [seconds]
# Runs every libFuzzer target built in build/fuzz for a bounded time, each
# from its seed corpus (fuzz/corpus/<target>/) copied to a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
status=0
shopt -s nullglob
for target in build/fuzz/fuzz/fuzz_*; do
  [[ -x "$target" && -f "$target" ]] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  [[ -d "fuzz/corpus/$name" ]] && cp -r "fuzz/corpus/$name/." "$work/"
  echo "--- $name"
  if "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" >"$work.log" 2>&1; then
    grep -E "stat::number_of_executed_units|Done" "$work.log" | tail -2
  else
    echo "$name FAILED"; tail -60 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
