#!/usr/bin/env bash
# The whole unit on this PC: the stand-in service with a scenario and a key
# script, and the display controller on the chip model.  The keys walk the
# menu, open the heading configuration, edit a digit and commit; the
# service's log must hold the exact command line, and the display's text log
# the screens it showed.
#   menu_edit_commit.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
service=$1 display=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"

cat > scenario.txt <<'END'
send @rtkmode,1
send @uhfpresent,1
send @headingoffset,75.5,1
expect @headingoffset, 20000
wait 1500
exit
END
# After the status is in: entry 1, open, focus the tens digit, edit, up, commit.
cat > keys.txt <<'END'
r 1500
o 500
r 500
r 500
o 500
u 500
o 500
END

"$service" --port 0 --port-file port.txt --scenario scenario.txt --keys keys.txt --log commands.log \
  2> service.err &
service_pid=$!
for _ in $(seq 100); do [[ -s port.txt ]] && break; sleep 0.05; done
port=$(cat port.txt)

status=0
"$display" --port "$port" --text-log texts.jsonl --seconds 12 > display.out 2>&1 || status=$?
wait "$service_pid" || { echo "service ended with $?"; cat service.err; exit 1; }

fail() { echo "FAIL: $*"; echo "--- display"; tail -20 display.out; echo "--- service"; tail -20 service.err; exit 1; }
[[ $status -eq 0 ]] || fail "display exit status $status"
grep -q "Caught signal 15$" display.out || fail "no caught-signal line"
grep -qx "@headingoffset,+085.50" commands.log || fail "commit line missing: $(cat commands.log)"
grep -qx "@appversion,v0.00#u" commands.log || fail "no version line"
grep -qx "@current_screen,1" commands.log || fail "menu move not reported"
grep -q '"text": "HEADING CFG"' texts.jsonl || fail "heading configuration never shown"
grep -q '"text": " EDIT MODE < > "' texts.jsonl || fail "edit mode never shown"
# The service reports the committed value back: the page shows 8 in the tens.
grep -q '"text": "HEADING STATUS"' texts.jsonl || fail "status page never shown"
echo "PASS: $(wc -l < commands.log) commands, $(wc -l < texts.jsonl) text log lines"
