#!/usr/bin/env bash
# The longest message lists a port can report come back whole: the service
# reports a serial and a network port with nine pairs each, every message and
# rate as long as the editors have them; the keys open each port's
# configuration screen and commit it without an edit, and the command line
# sent back must carry the same pairs.
#   port_message_lists.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

nmea="GGA-  1;GLL-  2;GRS-  5;GSA- 10;GST- 20;GSV- 50;HDT-100;RMC- 10;ZDA-100;"
ins="HVE-NEW;PVA-  1;PRH-  2;TSS-  5;PVA- 10;PRH- 20;TSS- 50;PVA-100;PRH-200;"

# Every menu entry available (rover, UHF, INS and heading reported), so that
# eight steps right reach the serial ports and nine the network ports.  Each
# key waits for the screen report it causes.  INS OUT on a network port needs
# an inertial sensor on a serial port.
{
    cat <<END
send @rtkmode,1
send @uhfpresent,1
send @span,0,0,0,0,0,0,0,0,0,0,0,0,1
send @headingoffset,0,1
send @max_output_rate,100
send @serialcom,1,NMEA OUT ,RS232,115200,8,N,1,0,Y,$nmea
send @serialcom,2, ISA100C ,RS232,115200,8,N,1,0,Y,
send @ethcom,1, INS OUT,UDP,010.000.000.001:05000,$ins
expect @appversion 10000
wait 300
END
    for entry in 1 2 3 4 5 6 7 8; do printf 'key r\nexpect @current_screen,%d 5000\n' "$entry"; done
    # open, edit mode, commit; back to the menu
    printf 'key o\nexpect @current_screen,8 5000\n%.0s' 1 2
    printf 'key o\nexpect @serialcom, 5000\nkey b\nexpect @current_screen,8 5000\n'
    printf 'key r\nexpect @current_screen,9 5000\n'
    printf 'key o\nexpect @current_screen,9 5000\n%.0s' 1 2
    printf 'key o\nexpect @ethcom, 5000\nwait 500\nexit\n'
} >ports.txt

e2e_service ports 0 --scenario ports.txt --log commands.log
e2e_display --port "$PORT" --text-log texts.jsonl --page-log pages.jsonl
# The service ends by itself; status 1 means an expected command never came.
status=0
wait "$SERVICE_PID" || status=$?
[[ $status -eq 0 ]] || e2e_fail "a key had no effect or a commit was not sent (service status $status)"
e2e_display_alive
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5

grep -q '"SerialConfigPage"' pages.jsonl || e2e_fail "serial port configuration never shown"
grep -q '"NetPortConfigPage"' pages.jsonl || e2e_fail "network port configuration never shown"
serial=$(grep '^@serialcom,' commands.log) || e2e_fail "no serial port commit"
network=$(grep '^@ethcom,' commands.log) || e2e_fail "no network port commit"
wrong=()
[[ $serial == "@serialcom,1,NMEA OUT ,RS232,115200,8,N,1,,Y,$nmea" ]] || wrong+=("serial port commit: $serial")
[[ $network == "@ethcom,1, INS OUT,UDP,010.000.000.001:05000,$ins" ]] || wrong+=("network port commit: $network")
((${#wrong[@]} == 0)) || e2e_fail "$(printf '%s\n' "${wrong[@]}")"
echo "PASS: both ports committed unedited with their nine pairs; $(wc -l <commands.log) commands"
