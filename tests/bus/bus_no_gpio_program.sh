#!/usr/bin/env bash
# The product MarluneDisplayController where no GPIO line can be opened: it
# retries PD_N ten times a second, but prints the failure once, with the
# export file and the system's error, and nothing more in the next seconds.
# Runs only where there is no sysfs GPIO tree at all (never on a board) and
# the bus lock is free; skipped (status 77) otherwise.
#   bus_no_gpio_program.sh DISPLAY_CONTROLLER
set -uo pipefail
display=$1
lock=/run/lock/marlune-display-bus.lock
[[ ! -e /sys/class/gpio ]] || { echo "SKIP: this machine has sysfs GPIO lines"; exit 77; }
[[ -d /run/lock && -w /run/lock ]] || { echo "SKIP: /run/lock is not writable here"; exit 77; }
flock -n "$lock" true 2>/dev/null || { echo "SKIP: $lock is held or cannot be taken here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work" && timeout -s TERM 3 "$display" >display.out 2>&1
status=$?
want="Failed to open PD_N, error -1000, 2 (/sys/class/gpio/export: No such file or directory)"
lines=$(grep -c 'PD_N' display.out || true)
if [[ $status -ne 124 || $lines -ne 1 ]] || ! grep -qxF "$want" display.out; then
    echo "FAIL: status $status, $lines PD_N lines:"
    head -8 display.out
    exit 1
fi
echo "PASS: about 30 attempts in 3 s, one line: $want"

# Lines from a settings file and an option: the banner first, as always,
# then the lines given (after a form feed) and the same retries.
printf 'gpio_pd_n = 77\ngpio_sck = 5\n' >display.conf
timeout -s TERM 1 "$display" --config display.conf --gpio-sck 78 >display.out 2>&1
status=$?
banner="MarluneDisplayController:May 25 2022 14:18:29:v1.11"
pins="Using pins: SCK 78, MISO 140, MOSI 139, CS 113, PD 77, INT 30"
if [[ $status -eq 124 && $(head -1 display.out) == "$banner" ]] && grep -qF "$pins" display.out &&
   grep -qxF "$want" display.out; then
    echo "PASS: lines from the settings: $pins"
    exit 0
fi
echo "FAIL: settings run: status $status:"
head -8 display.out
exit 1
