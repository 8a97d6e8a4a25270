#!/usr/bin/env bash
# The product programs themselves, while another process holds the bus lock
# (/run/lock/marlune-display-bus.lock): each says so in one line and ends
# with status 3 before it touches any line.  Skipped (status 77) where the
# lock file cannot be taken here.
#   bus_lock_programs.sh DISPLAY_CONTROLLER PANEL_DEMO
set -uo pipefail
display=$1 demo=$2
lock=/run/lock/marlune-display-bus.lock
work=$(mktemp -d)
holder=
trap '[[ -n $holder ]] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

[[ -d /run/lock && -w /run/lock ]] || { echo "SKIP: /run/lock is not writable here"; exit 77; }
flock -n "$lock" true 2>/dev/null || { echo "SKIP: $lock is held or cannot be taken here"; exit 77; }
# An id left by an earlier holder would be named; this holder writes none.
: >"$lock"
# The holder: a process of its own that keeps the lock until it is killed,
# as a running display would; it waits out the check below, which holds the
# lock for a moment while it looks.
(exec 9>>"$lock" && flock 9 && exec sleep 60) >/dev/null 2>&1 &
holder=$!
for _ in $(seq 400); do
    flock -n "$lock" true || break
    sleep 0.05
done
flock -n "$lock" true && { echo "FAIL: the holder never took $lock"; exit 1; }

failures=0
check() {   # check NAME COMMAND...
    local name=$1 status=0
    shift
    (cd "$work" && timeout 30 "$@") >"$work/$name.out" 2>&1 || status=$?
    local want="$name: the display bus is in use by another program (lock $lock); not starting"
    if [[ $status -eq 3 && $(cat "$work/$name.out") == "$want" ]]; then
        echo "PASS: $name refused, status 3"
    else
        echo "FAIL: $name: status $status, output:"
        head -5 "$work/$name.out"
        failures=$((failures + 1))
    fi
}
check MarluneDisplayController "$display"
check PanelDemo "$demo" 1
check PanelDemo "$demo"
exit $((failures > 0))
