#!/usr/bin/env bash
# scripts/fuzz.sh [seconds]
# Runs every libFuzzer target built in build/fuzz for a bounded time, each
# from its seed corpus (fuzz/corpus/<target>/) copied to a scratch folder.
# This is the quick pass CI makes; the seed corpora are not changed.
#
# Targets (fuzz/app, fuzz/convert; built by `scripts/build.sh fuzz`):
#   fuzz_status_dispatch   inbound lines into the state record
#   fuzz_line_split        the receive loop's line splitting, any chunking
#   fuzz_display_inbound   bytes in chunks -> splitter -> dispatcher ->
#                          snapshot -> page refresh, one view drawn per input
#   fuzz_display_keys      any state record, then any keys through
#                          navigation, editors and commits
#   fuzz_framers, fuzz_block_reading, fuzz_ascii_to_binary,
#   fuzz_binary_to_ascii, fuzz_convert_run   the converter
# The two display targets run the whole program on the chip model; set
# MARLUNE_PAGE_BITMAPS=build/host/assets/pages to let the pages draw their
# bitmaps (they then run in that folder: give them absolute paths), and
# MARLUNE_FUZZ_RENDER=1 (inbound) to rasterise every frame too.
#
# A long campaign by hand (2 cores shared: be nice), for one target T:
#   t=fuzz_display_keys; mkdir -p /tmp/$t && cp fuzz/corpus/$t/* /tmp/$t/
#   nice -n 19 build/fuzz/fuzz/$t -max_total_time=3600 -print_final_stats=1 \
#       -artifact_prefix=/tmp/$t- /tmp/$t
# Several processes on one corpus: add -jobs=N -workers=N (each job writes
# fuzz-N.log; the corpus folder is shared).  A crash leaves /tmp/$t-crash-*;
# replay it with `build/fuzz/fuzz/$t /tmp/$t-crash-...`.
#
# Merging the grown corpus back into the repository: only the inputs that
# bring features the corpus lacks are added (the named seeds stay):
#   build/fuzz/fuzz/$t -merge=1 fuzz/corpus/$t /tmp/$t
# Minimising the corpus as a whole (the smallest set keeping every feature
# of both folders replaces it; the named seeds get hash names):
#   mkdir /tmp/$t-min && build/fuzz/fuzz/$t -merge=1 /tmp/$t-min fuzz/corpus/$t /tmp/$t
#   rm -rf fuzz/corpus/$t && mv /tmp/$t-min fuzz/corpus/$t
# (`-merge=1` ends with "MERGE-OUTER: N new files with F new features".)
# Record each long campaign in fuzz/CAMPAIGNS.md (executions add up across
# campaigns; the aim is 10 million per target).
# Speeds here under ASan+UBSan, one core: converter targets 2 000 to 12 000
# inputs a second, fuzz_display_inbound 1 100 to 1 400, fuzz_display_keys 500
# to 750 (each key runs the application logic and refreshes the pages).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
# Targets run two at a time (one per core); each block is printed when its
# target ends, in the order they were started.
parallel=${FUZZ_PARALLEL:-2}
status=0
shopt -s nullglob
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

run_target() {   # run_target <binary> <result file>; exit status 1 on a failure
  local target=$1 result=$2 name work
  name=$(basename "$target")
  work=$(mktemp -d)
  [[ -d "fuzz/corpus/$name" ]] && cp -r "fuzz/corpus/$name/." "$work/"
  {
    echo "--- $name"
    if "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" >"$work.log" 2>&1; then
      grep -E "stat::number_of_executed_units|Done" "$work.log" | tail -2 || true
      rc=0
    else
      echo "$name FAILED"; tail -60 "$work.log"; rc=1
    fi
  } >"$result"
  rm -rf "$work" "$work.log"
  return $rc
}

pids=()
outs=()
flush_oldest() {
  if ! wait "${pids[0]}"; then status=1; fi
  cat "${outs[0]}"
  pids=("${pids[@]:1}")
  outs=("${outs[@]:1}")
}
index=0
for target in build/fuzz/fuzz/fuzz_*; do
  [[ -x "$target" && -f "$target" ]] || continue
  [[ ${#pids[@]} -ge $parallel ]] && flush_oldest
  out="$results/$index"; index=$((index + 1))
  run_target "$target" "$out" &
  pids+=($!)
  outs+=("$out")
done
while [[ ${#pids[@]} -gt 0 ]]; do flush_oldest; done
exit $status
