#!/usr/bin/env bash
# The whole test suite: host tests, sanitizer tests, ThreadSanitizer link
# tests, the ARM cross build with the converter suite under qemu-arm, and
# bounded fuzzing runs.  Installs its own packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

FUZZ_SECONDS=${FUZZ_SECONDS:-20}
total_passed=0
total_failed=0
# What failed, repeated at the end so that the tail of a long log names it.
failures=""

run_ctest() {   # run_ctest <config> [ctest args...]
  local config=$1; shift
  local log
  log=$(mktemp)
  echo "=== ctest ($config) $*"
  set +e
  ctest --test-dir "build/$config" --output-on-failure -j2 "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local line
  line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$log" | tail -1 || true)
  if [[ -n "$line" ]]; then
    local failed out_of
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    out_of=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    total_passed=$((total_passed + out_of - failed))
    total_failed=$((total_failed + failed))
  elif [[ $rc -ne 0 ]]; then
    total_failed=$((total_failed + 1))
    failures+="  ctest ($config) ended without a summary"$'\n'
  fi
  local name
  while read -r name; do
    failures+="  $name ($config)"$'\n'
  done < <(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true)
  rm -f "$log"
  return $rc
}

status=0

# Each stage's time, printed as it ends and together at the end, shows where
# the suite's budget goes.
stage_name=""
stage_start=$SECONDS
stage_times=""
stage() {      # stage <title>: ends the stage before it and starts one
  if [[ -n $stage_name ]]; then
    local line
    line=$(printf '%5d s  %s' $((SECONDS - stage_start)) "$stage_name")
    echo "--- $line"
    stage_times+="$line"$'\n'
  fi
  stage_name=$1
  stage_start=$SECONDS
  [[ -n $stage_name ]] && echo "=== $stage_name"
  return 0
}

stage_failed() {   # counts and names a failed stage that is not a ctest run
  total_failed=$((total_failed + 1))
  failures+="  $stage_name"$'\n'
}

stage "style"
if scripts/check-format.sh; then
  total_passed=$((total_passed + 1))
else
  stage_failed
  status=1
fi

stage "include cycles"
if scripts/include-cycles.sh; then
  total_passed=$((total_passed + 1))
else
  stage_failed
  status=1
fi

stage "build and tests (host)"
scripts/build.sh host
run_ctest host || status=1

stage "clang-tidy"
if scripts/check-tidy.sh build/host; then
  total_passed=$((total_passed + 1))
else
  stage_failed
  status=1
fi

stage "build and tests (asan)"
scripts/build.sh asan
# The browser test drives the host build's unit; it runs there only.
# The fault scenarios' frame-rate floor is lower and their slowest-frame
# bound higher under the sanitizers.
export E2E_MIN_FPS=10 E2E_MAX_FRAME_MS=400
run_ctest asan -LE browser || status=1
unset E2E_MIN_FPS E2E_MAX_FRAME_MS

stage "soak (5 minutes, asan)"
if scripts/soak.sh 0.0833 build/asan; then
  total_passed=$((total_passed + 1))
else
  stage_failed
  status=1
fi

stage "build and tests (tsan)"
# Only the suites labelled tsan (threads, sockets, signals) run here, and
# the converter's threaded runs, in process and through the program.
scripts/build.sh tsan --target app_link_tests --target bus_tick_test --target controller_tests \
  --target convert_cli_tests
run_ctest tsan -L tsan || status=1
run_ctest tsan -R '^(ConvertThreads|ConvertProgram)\.' || status=1

stage "build and tests (arm)"
scripts/build.sh arm
# Every suite that needs no host stand-in, the converter's among them, runs
# on the 32-bit target under qemu-arm.
run_ctest arm || status=1

stage "packages (amd64 and armhf) and their checks"
if scripts/package.sh all && bash tests/packaging/check-packages.sh build/pkg-host/packages build/pkg-arm/packages; then
  total_passed=$((total_passed + 1))
else
  stage_failed
  status=1
fi

stage "fuzz (${FUZZ_SECONDS}s per target)"
scripts/build.sh fuzz
if ! scripts/fuzz.sh "$FUZZ_SECONDS"; then
  status=1
  stage_failed
fi

stage ""
echo
printf 'stage times:\n%s%5d s  in all\n' "$stage_times" "$SECONDS"
[[ -n $failures ]] && printf 'failed:\n%s' "$failures"
echo "suite: ${total_passed} passed, ${total_failed} failed"
exit $status
