#!/usr/bin/env bash
# The chip misbehaves: co-processor faults at random frames, REG_ID reading 0
# for a while after power-up, read bits flipped on MISO.  In each run (the
# faults and flips in both loop modes) the display must come up, show the
# service's values, take keys, and end cleanly on SIGTERM.
#   chip_faults.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

cat >keys.txt <<'END'
send @pos,51.1234567,-1.9876543,123.456,CHIP-OK,0.012,0.020,14
expect @appversion 10000
wait 1500
key r
expect @current_screen,3 3000
key l
expect @current_screen,0 3000
wait 300
exit
END

# run NAME PATTERN COUNT OPTIONS...: one display run against the key
# scenario; it ends once display.out holds COUNT lines matching PATTERN.
run() {
    local name=$1 pattern=$2 count=$3
    shift 3
    mkdir -p "$name" && cd "$name"
    e2e_service "$name" 0 --scenario ../keys.txt
    e2e_display --port "$PORT" --text-log texts.jsonl "$@"
    local status=0
    wait "$SERVICE_PID" || status=$?
    [[ $status -eq 0 ]] || e2e_fail "$name: keys not taken: $(grep 'no command' "service-$name.err")"
    grep -q '"text": "CHIP-OK"' texts.jsonl || e2e_fail "$name: values never shown"
    e2e_wait_for 30 display.out "$pattern" "$count" || e2e_fail "$name: fewer than $count \"$pattern\""
    e2e_display_alive
    kill -TERM "$DISPLAY_PID"
    e2e_display_ends 5
    grep -q 'Caught signal 15$' display.out || e2e_fail "$name: no caught-signal line"
}

# The every-frame loop sends a frame every turn: 5 % of them fault.  The
# economy loop sends only changed frames: every one faults, and the next
# changed frame finds the fault and resets it.
for mode in every-frame economy; do
    if [[ $mode == every-frame ]]; then
        run coprocessor '^sim: co-processor fault injected' 3 --coproc-faults 5 --fault-seed 11 \
            --every-frame
    else
        run coprocessor-economy '^sim: co-processor fault injected' 3 --coproc-faults 100
    fi
    injected=$(grep -c '^sim: co-processor fault injected' display.out || true)
    resets=$(grep -c '^Co-processor fault, resetting the co-processor$' display.out || true)
    ((injected >= 3)) || e2e_fail "coprocessor $mode: only $injected faults injected"
    # One reset per fault; the last one may have come just before the signal.
    ((resets <= injected && resets >= injected - 1)) ||
        e2e_fail "coprocessor $mode: $injected faults injected, $resets resets"
    cd ..
done

run regid '^REG_ID=0x0000007c' 1 --regid-delay 40
late=$(grep -c '^REG_ID=0x00000000, expecting 0x0000007C$' display.out || true)
((late == 40)) || e2e_fail "regid: $late REG_ID lines before the identity, expected 40"
grep -q '^REG_ID=0x0000007c, expecting 0x0000007C$' display.out || e2e_fail "regid: identity never read"
cd ..

# Flips are reported every 60 frames: the every-frame loop gets there.
run garbage '^sim: .* read bits flipped' 1 --garbage-reads 20 --fault-seed 5 --every-frame
flipped=$(grep '^sim: .* read bits flipped' display.out | tail -n 1 | awk '{ print $2 }')
((${flipped:-0} > 0)) || e2e_fail "garbage: no read bit was flipped"
cd ..
# The economy loop reads less, but what it reads may be wrong just the same.
run garbage-economy '^EVE register ID after wake up 7c$' 1 --garbage-reads 20 --fault-seed 5
cd ..

# The same faults switched on while the display runs (--control, as the
# live view's fault buttons do): one co-processor fault, then garbage reads.
# Standard output and error share display.out and a line may start
# mid-line, so these patterns are not anchored at the start. The loop sends
# every frame: flips are reported every 60 frames, and the economy loop reads
# the bus only for changed frames.
mkdir -p control && cd control
rm -f control.fifo && mkfifo control.fifo
exec {control}<>control.fifo # held open both ways: neither side waits for the other
e2e_service control 0 --scenario ../keys.txt
e2e_display --port "$PORT" --text-log texts.jsonl --control control.fifo --every-frame
e2e_wait_for 20 texts.jsonl '"text": "CHIP-OK"' || e2e_fail "control: values never shown"
grep -q 'sim: co-processor fault injected' display.out && e2e_fail "control: a fault before it was asked for"
echo coproc-fault >&"$control"
e2e_wait_for 10 display.out 'sim: co-processor fault injected .*\(asked\)$' || e2e_fail "control: no fault injected"
e2e_wait_for 10 display.out 'Co-processor fault, resetting the co-processor$' || e2e_fail "control: no reset"
echo garbage-reads 20 >&"$control"
e2e_wait_for 10 display.out 'sim: .* read bits flipped' || e2e_fail "control: no read bit flipped"
echo garbage-reads 0 >&"$control"
echo 'no such request' >&"$control"
e2e_wait_for 10 display.out 'sim: control: unknown request: no such request$' || e2e_fail "control: bad line not reported"
e2e_display_alive
wait "$SERVICE_PID" || e2e_fail "control: keys not taken"
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
exec {control}>&-
cd ..

echo "PASS: $injected co-processor faults reset, REG_ID late by $late reads, $flipped read bits flipped; the same asked for at run time"
