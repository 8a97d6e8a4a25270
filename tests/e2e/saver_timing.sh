#!/usr/bin/env bash
# The screen saver of a -sim run keeps time from the first frame on: a key
# right after connecting reloads a 3 s countdown, so the saver starts 2 to 3 s
# later (the countdown steps once a second), then steps every 2 s.  Both times
# come from the display's page log; a clock left ahead of real time by the
# bring-up's waits stood the timers still for the first seconds.
#   saver_timing.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

cat >saver.txt <<'END'
send @rtkmode,1
send @screen_splash,0
send @screen_saver,1,3,2,20
wait 100
key r
wait 30000
exit
END
e2e_service saver 0 --scenario saver.txt
e2e_display --port "$PORT" --page-log pages.jsonl
e2e_wait_for 15 pages.jsonl '"ScreenSaverPageHigh"' || e2e_fail "the saver never reached its second phase"
e2e_display_alive
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5

# ms of the first page-log line that shows PAGE
shown_at() {
    local line
    line=$(grep -m1 -F "\"$1\"" pages.jsonl) || e2e_fail "$1 never shown"
    [[ $line =~ \"ms\":\ ([0-9]+) ]] || e2e_fail "no time in: $line"
    echo "${BASH_REMATCH[1]}"
}
key=$(shown_at GnssStatusPage) # the key moved the menu to the next entry
saver=$(shown_at ScreenSaverPageMiddle)
step=$(shown_at ScreenSaverPageHigh)
# A loaded machine stalls single frames by some hundred ms, and a stalled
# frame logs its page late: 0.5 s of slack below, 1.2 s above.
((saver - key >= 1500 && saver - key <= 4200)) ||
    e2e_fail "saver started $((saver - key)) ms after the key (key at $key ms), not 2000 to 3000"
((step - saver >= 1500 && step - saver <= 3200)) ||
    e2e_fail "saver stepped $((step - saver)) ms after it started, not 2000"
echo "PASS: key at $key ms, saver $((saver - key)) ms later, next phase $((step - saver)) ms after that"
