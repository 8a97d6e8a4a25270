#!/usr/bin/env bash
# The service listens only after SECONDS (default 4; the field case is 30).
# Until then every frame tries to connect and the display keeps running;
# once the service listens the display connects within a second, sends its
# screen and version, shows the values and takes keys.
#   late_listen.sh SERVICE DISPLAY WORKDIR [SECONDS]
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3 late=${4:-4}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

# A free port: let the service pick one, then stop it.
e2e_service probe 0 --scenario /dev/null
e2e_kill_service

cat >late.txt <<END
late_start $((late * 1000))
send @pos,51.1234567,-1.9876543,123.456,LATE-OK,0.012,0.020,14
expect @appversion 2000
wait 300
key r
expect @current_screen,3 3000
exit
END
e2e_display --port "$PORT" --text-log texts.jsonl
started=$(date +%s%N)
E2E_LISTEN_SECONDS=$((late + 10)) e2e_service late "$PORT" --scenario late.txt --log commands.log
listening=$(date +%s%N)
e2e_wait_for 3 commands.log '^@appversion' || e2e_fail "no connection within 3 s of listening"
connected=$(date +%s%N)
e2e_display_alive

waited_ms=$(((listening - started) / 1000000))
connect_ms=$(((connected - listening) / 1000000))
((waited_ms >= late * 1000 - 200)) || e2e_fail "service listened after $waited_ms ms, not $late s"
((connect_ms < 1000)) || e2e_fail "display connected $connect_ms ms after the service listened"
# One attempt per frame: the frame loop ran on while nobody listened (60 a
# second on an idle machine; far fewer are enough to show it ran).  The
# journal gets the first failure as it is and the count of the others, given
# when the link comes up.
# (Up to the end of the scenario, when the service goes away again.)
sed '/^Status link lost/,$d' display.out >before-listening.out
firsts=$(grep -c '^Connection Failed $' before-listening.out || true)
repeats=$(sed -n 's/^"Connection Failed" repeated \([0-9]*\) more times\{0,1\} in .*/\1/p' before-listening.out |
    awk '{ n += $1 } END { print n + 0 }')
attempts=$((firsts + repeats))
((attempts >= late * 5)) || e2e_fail "only $attempts connection attempts in $late s"
# No flood: under 10 s the failures print once, and each message ends its line.
failure_lines=$(grep -c 'Connection Failed\|start_net_code' before-listening.out || true)
((firsts == 1 && failure_lines <= 4)) || e2e_fail "$failure_lines failure lines in $late s"
grep -qx 'start_net_code failed!' before-listening.out || e2e_fail "start_net_code failed! not on a line of its own"
grep -q '^"start_net_code failed!" repeated [0-9]* more time' before-listening.out ||
    e2e_fail "no count of the failed attempts once connected"

status=0
wait "$SERVICE_PID" || status=$?
[[ $status -eq 0 ]] || e2e_fail "service status $status: $(grep 'no command' service-late.err)"
[[ $(sed -n 1p commands.log) =~ ^@current_screen,[0-9]+$ ]] || e2e_fail "first command $(sed -n 1p commands.log)"
grep -q '"text": "LATE-OK"' texts.jsonl || e2e_fail "the service's values were never shown"
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
echo "PASS: waited $waited_ms ms, $attempts attempts in $failure_lines lines, connected $connect_ms ms after listening"
