#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGABRT at random moments: during bring-up (REG_ID held
# back so that it lasts), while frames run, and while the display connects
# again after the service went away.  Every time the display must print the
# caught-signal line, end with status 0, and have released every GPIO line
# it opened (the wire log of the -sim program: "open N" / "release N").
#   signals.sh SERVICE DISPLAY WORKDIR [SEED]
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3 seed=${4:-$$}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"
RANDOM=$seed
echo "seed $seed (signals.sh ... $seed repeats this run)"

cat >values.txt <<'END'
send @pos,51.1234567,-1.9876543,123.456,SIGNALS,0.012,0.020,14
mark
key r
wait 100
key l
wait 100
loop
END

# pause_ms LOW HIGH: sleeps a random time between LOW and HIGH milliseconds.
pause_ms() {
    local ms=$(($1 + RANDOM % ($2 - $1 + 1)))
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    echo "$ms"
}

# check NAME SIGNAL: the display ended on SIGNAL with every line released.
check() {
    local name=$1 signal=$2 number status=0
    number=$(kill -l "$signal")
    for _ in $(seq 100); do
        kill -0 "$DISPLAY_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$DISPLAY_PID" 2>/dev/null && e2e_fail "$name: still running 5 s after SIG$signal"
    wait "$DISPLAY_PID" || status=$?
    [[ $status -eq 0 ]] || e2e_fail "$name: SIG$signal ended the display with status $status"
    grep -q "Caught signal $number\$" display.out || e2e_fail "$name: no \"Caught signal $number\" line"
    # Per line: as many releases as opens, and the last word is a release.
    local unreleased
    unreleased=$(awk '{ n[$2] += ($1 == "open") ? 1 : -1; last[$2] = $1 }
        END { for (g in n) if (n[g] != 0 || last[g] != "release") printf "%s ", g }' wire.log)
    [[ -s wire.log ]] || e2e_fail "$name: no line was opened"
    [[ -z $unreleased ]] || e2e_fail "$name: lines not released after SIG$signal: $unreleased"
}

runs=0
for signal in TERM INT ABRT; do
    # During bring-up: REG_ID never arrives, the identity wait goes on.
    mkdir -p "bringup-$signal" && cd "bringup-$signal"
    e2e_display --port 1 --regid-delay -1 --wire-log wire.log
    e2e_wait_for 5 display.out '^REG_ID=0x00000000' || e2e_fail "bringup: never reached the identity wait"
    ms=$(pause_ms 0 300)
    kill "-$signal" "$DISPLAY_PID"
    check "bring-up+${ms}ms" "$signal"
    cd .. && runs=$((runs + 1))

    # While frames run and keys arrive.
    mkdir -p "frames-$signal" && cd "frames-$signal"
    e2e_service frames 0 --scenario ../values.txt
    e2e_display --port "$PORT" --wire-log wire.log
    e2e_wait_for 5 display.out 'Use handle 0, font 27' || e2e_fail "frames: start-up never ended"
    ms=$(pause_ms 0 1200)
    kill "-$signal" "$DISPLAY_PID"
    check "frames+${ms}ms" "$signal"
    e2e_kill_service
    cd .. && runs=$((runs + 1))

    # While connecting again: the service is gone, every frame tries.
    mkdir -p "reconnect-$signal" && cd "reconnect-$signal"
    e2e_service reconnect 0 --scenario ../values.txt
    e2e_display --port "$PORT" --wire-log wire.log
    e2e_wait_for 5 service-reconnect.err 'command @appversion' || e2e_fail "reconnect: never connected"
    e2e_kill_service
    e2e_wait_for 5 display.out 'Status link lost' || e2e_fail "reconnect: loss not noticed"
    ms=$(pause_ms 0 400)
    kill "-$signal" "$DISPLAY_PID"
    check "reconnect+${ms}ms" "$signal"
    cd .. && runs=$((runs + 1))
done
echo "PASS: $runs signals, every GPIO line released each time"
