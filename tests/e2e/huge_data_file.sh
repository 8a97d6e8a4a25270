#!/usr/bin/env bash
# A data file of one 256 MiB line (sparse: no disk used) named by the service
# right after a change.  Frames must keep coming while the display reads it,
# the file counts as read with its first bytes, and the data files and status
# lines after it still load.
#   huge_data_file.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/files" && cd "$work"
source "$here/e2e_lib.sh"

files=$work/files
huge=$files/huge.txt
printf 'HUGE-LINE-MOUNT-POINT' >"$huge"
truncate -s 256M "$huge"
trap 'rm -f "$huge"; e2e_cleanup' EXIT
printf 'P:ALPHA,x,9600\nP:BRAVO FEC,y,19200\n' >"$files/compat.txt"
printf 'CH-1 438.1250\nCH-2 438.2500\n' >"$files/channels.txt"

pos() { echo "@pos,51.1234567,-1.9876543,123.456,$1,0.012,0.020,14"; }
cat >files.txt <<END
send $(pos BEFORE)
wait 800
raw @refresh,\n@mount_points,$huge\n@uhf_compatibilities,$files/compat.txt\n@uhf_channels,$files/channels.txt\n
send @uhfconfig,Rx,438.1250,1
send $(pos AFTER)
send @rtkmode,1
send @uhfpresent,1
wait 300
key r
wait 150
key r
wait 150
key r
wait 150
key r
wait 1000
exit
END

e2e_service files 0 --scenario files.txt
e2e_display --port "$PORT" --text-log texts.jsonl --stats stats.jsonl
status=0
wait "$SERVICE_PID" || status=$?
[[ $status -eq 0 ]] || e2e_fail "service ended with status $status"
e2e_display_alive
sleep 0.3

grep -q '"text": "AFTER"' texts.jsonl || e2e_fail "the status lines after the huge file were never shown"
grep -q '^Mount points file cut after 262144 bytes$' display.out ||
    e2e_fail "no line says that the mount points file was cut"
# The compatibility file after it was loaded: the UHF status page (four keys
# to the right) shows its entry 1.
grep -q '"text": "P:BRAVO FEC,y,19200"' texts.jsonl ||
    e2e_fail "the compatibility file after it did not load"
# Frames went on: the slowest frame of every second.  Reading the whole line
# stopped them for seconds.  E2E_MAX_FRAME_MS (default 100) is raised for
# the sanitizer builds, whose frames are several times slower.
slowest=$(sed -n 's/.*"slowest_frame_us": \([0-9]*\).*/\1/p' stats.jsonl | sort -n | tail -1)
[[ -n $slowest ]] || e2e_fail "no frame figures"
max_ms=${E2E_MAX_FRAME_MS:-100}
((slowest < max_ms * 1000)) || e2e_fail "a frame took $slowest us while the file was read (bound $max_ms ms)"
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
echo "PASS: 256 MiB line cut at 262144 bytes; slowest frame $slowest us; later files loaded"
