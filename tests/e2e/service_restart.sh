#!/usr/bin/env bash
# The service is killed twice while it forwards keys and started again on the
# same port.  Each time the display must notice, connect again, send its
# current screen and version first, show the new service's values, and take
# keys from the new service.
#   service_restart.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

# Keys keep coming until the service is killed: home (the position page,
# which shows the values) and the next menu entry (3 with this status).
for run in A B; do
    cat >"run-$run.txt" <<END
send @pos,51.1234567,-1.9876543,123.456,RUN-$run,0.012,0.020,14
mark
key h
wait 150
key r
wait 150
loop
END
done
# The last service checks that keys work: a move reports the new screen.
cat >run-C.txt <<'END'
send @pos,51.1234567,-1.9876543,123.456,RUN-C,0.012,0.020,14
expect @appversion 5000
wait 500
key h
wait 300
key r
expect @current_screen,3 3000
wait 300
key l
expect @current_screen,0 3000
wait 300
exit
END

e2e_service A 0 --scenario run-A.txt --log commands-A.log
e2e_display --port "$PORT" --text-log texts.jsonl --page-log pages.jsonl

for run in A B; do
    # The connection's own report and at least two answers to keys.
    e2e_wait_for 10 commands-$run.log '^@current_screen,' 3 ||
        e2e_fail "service $run: keys had no effect"
    sleep 0.4
    e2e_kill_service
    lost=$([[ $run == A ]] && echo 1 || echo 2)
    e2e_wait_for 5 display.out 'Status link lost, connecting again$' "$lost" ||
        e2e_fail "display did not notice that service $run went away"
    sleep 0.5 # nobody listens for a while
    next=$([[ $run == A ]] && echo B || echo C)
    e2e_service "$next" "$PORT" --scenario "run-$next.txt" --log "commands-$next.log"
done
# The third service ends by itself; status 1 means an expected command never came.
status=0
wait "$SERVICE_PID" || status=$?
[[ $status -eq 0 ]] || e2e_fail "keys from the third service had no effect (service status $status)"
e2e_display_alive

# Every new connection starts with the current screen and the version.
for run in B C; do
    first=$(sed -n 1p "commands-$run.log")
    second=$(sed -n 2p "commands-$run.log")
    [[ $first =~ ^@current_screen,[0-9]+$ ]] || e2e_fail "service $run: first command $first"
    [[ $second == "@appversion,v0.00#u" ]] || e2e_fail "service $run: second command $second"
done
for run in A B C; do
    grep -q "\"text\": \"RUN-$run\"" texts.jsonl || e2e_fail "values of service $run never shown"
done
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
echo "PASS: 2 restarts; commands A/B/C: $(wc -l <commands-A.log)/$(wc -l <commands-B.log)/$(wc -l <commands-C.log)"
