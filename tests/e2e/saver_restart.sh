#!/usr/bin/env bash
# The screen saver runs on while the service is restarted and while the new
# service drops the link: a new connection is no key press.  Each connection
# gets "@current_screen" and the version once, the page log shows nothing but
# the saver from its start until a real key, and that key still wakes it.
#   saver_restart.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

# A key that moves nothing reloads the countdown with the 3 s delay; the
# saver then steps only every 300 s, so that every "@current_screen" before
# the real key comes from a connection.  The connection stays open until the
# script kills the service or drops the link.
for run in A B; do
    cat >"saver-$run.txt" <<END
send @rtkmode,1
send @screen_splash,0
send @screen_saver,1,3,300,20
send @pos,51.1234567,-1.9876543,123.456,RUN-$run,0.012,0.020,14
$([[ $run == A ]] && printf 'expect @appversion 10000\nkey x')
wait 600000
END
done

# Only saver pages since the saver started.
saver_still_on() {
    local awake
    awake=$(sed -n '/"ScreenSaverPage/,$p' pages.jsonl | grep -v '"ScreenSaverPage' || true)
    [[ -z $awake ]] || e2e_fail "the saver was woken without a key: $(head -n 2 <<<"$awake" | cut -c1-120)"
}

# N: the display is on its Nth connection to service B and has drawn the
# saver with a value sent on it (the saver shows the date of "@date_time"):
# the frame that took the connection's start values is behind.
connected_to_b() {
    local n=$1
    e2e_wait_for 15 commands-B.log '^@appversion,' "$n" || e2e_fail "display did not connect to service B ($n)"
    echo "send @date_time,00:00:00 LINK-$n" >&"$control"
    e2e_wait_for 15 texts.jsonl "\"text\": \"LINK-$n\"" ||
        { saver_still_on && e2e_fail "the saver did not show the value sent on connection $n"; }
}

e2e_service A 0 --scenario saver-A.txt --log commands-A.log
e2e_display --port "$PORT" --text-log texts.jsonl --page-log pages.jsonl
e2e_wait_for 20 pages.jsonl '"ScreenSaverPage' || e2e_fail "the saver never started"
# The saver's start is reported to the service as well.
e2e_wait_for 10 commands-A.log '^@current_screen,0$' 2 || e2e_fail "the saver's start was not reported"

# A restart: the service killed, nobody listening for a while, a new one on
# the same port.
e2e_kill_service
e2e_wait_for 10 display.out 'Status link lost, connecting again$' 1 ||
    e2e_fail "display did not notice that service A went away"
sleep 0.5
rm -f control.fifo && mkfifo control.fifo
exec {control}<>control.fifo # held open both ways: neither side waits for the other
e2e_service B "$PORT" --scenario saver-B.txt --log commands-B.log --control control.fifo
connected_to_b 1

# A dropped link: service B closes the connection, the display comes back.
echo close >&"$control"
e2e_wait_for 10 display.out 'Status link lost, connecting again$' 2 ||
    e2e_fail "display did not notice the dropped link"
connected_to_b 2
e2e_display_alive

saver_still_on
# One screen report and one version per connection, nothing more.
expected=$'@current_screen,0\n@appversion,v0.00#u'
[[ $(cat commands-A.log) == "$expected"$'\n@current_screen,0' ]] ||
    e2e_fail "service A got: $(tr '\n' ' ' <commands-A.log)"
[[ $(cat commands-B.log) == "$expected"$'\n'"$expected" ]] ||
    e2e_fail "service B got: $(tr '\n' ' ' <commands-B.log)"

# A real key wakes the saver: the position page and the screen report again.
shown=$(grep -c '"PositionStatusPage"' pages.jsonl || true)
echo "key r" >&"$control"
e2e_wait_for 10 commands-B.log '^@current_screen,0$' 3 || e2e_fail "the key sent no screen report"
e2e_wait_for 10 pages.jsonl '"PositionStatusPage"' $((shown + 1)) || e2e_fail "the key did not wake the saver"
e2e_wait_for 10 texts.jsonl '"text": "RUN-B"' || e2e_fail "values of service B never shown"
e2e_display_alive
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
echo "PASS: the saver ran through a restart and a dropped link, a key woke it"
