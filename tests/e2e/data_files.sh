#!/usr/bin/env bash
# The three data files named by paths that are missing, empty, 1 MiB long
# (one line, or many), binary, a directory, a FIFO, or replaced and rewritten
# in place while the display reads them.  The display must not crash or hang:
# the status line sent after each path is applied, and frames go on.
#   data_files.sh SERVICE DISPLAY WORKDIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/files" && cd "$work"
source "$here/e2e_lib.sh"

files=$work/files
head -c 1048576 /dev/zero | tr '\0' 'm' >"$files/one-line.txt"
awk 'BEGIN { for (i = 0; i < 40000; ++i) printf "MOUNT-%06d,STREAM,BAND\n", i }' |
    head -c 1048576 >"$files/many-lines.txt"
head -c 65536 /dev/urandom >"$files/binary.txt"
: >"$files/empty.txt"
mkdir "$files/directory"
mkfifo "$files/fifo"
cp "$files/many-lines.txt" "$files/swapped.txt"

pos() { echo "@pos,51.1234567,-1.9876543,123.456,$1,0.012,0.020,14"; }
{
    for kind in missing empty one-line many-lines binary directory fifo; do
        path=$files/$kind.txt
        [[ $kind == directory || $kind == fifo ]] && path=$files/$kind
        echo "send @mount_points,$path"
        echo "send @uhf_compatibilities,$path"
        echo "send @uhf_channels,$path"
        echo "send $(pos "AFTER-$kind")"
        echo "wait 100"
    done
    for turn in $(seq 150); do
        echo "send @mount_points,$files/swapped.txt"
        echo "send @uhf_channels,$files/swapped.txt"
        echo "wait 10"
    done
    echo "send $(pos AFTER-SWAPPING)"
    echo "datafiles"
    echo "wait 300"
    echo "send $(pos END)"
    echo "wait 1000"
    echo "exit"
} >files.txt

# Rewrites the swapped file while the display reads it: renamed into place,
# or truncated and written again in place.
swapper() {
    while :; do
        cp "$files/one-line.txt" "$files/swap.tmp" && mv "$files/swap.tmp" "$files/swapped.txt"
        cat "$files/binary.txt" >"$files/swapped.txt"
        cat "$files/many-lines.txt" >"$files/swapped.txt"
        : >"$files/swapped.txt"
    done
}
swapper &
E2E_PIDS+=($!)

e2e_service files 0 --scenario files.txt --data-dir "$files"
e2e_display --port "$PORT" --text-log texts.jsonl --line-log lines.log
status=0
wait "$SERVICE_PID" || status=$?
[[ $status -eq 0 ]] || e2e_fail "service ended with status $status"
e2e_display_alive

for kind in missing empty one-line many-lines binary directory fifo SWAPPING; do
    grep -aq "^$(pos "AFTER-$kind")\$" lines.log ||
        e2e_fail "the status line after the $kind data file never arrived"
done
grep -q '"text": "END"' texts.jsonl || e2e_fail "the last status line was never shown"
# Missing, directory and FIFO: each list reports it, three lists each.
for message in "Mount points file not found" "UHF compatibilities file not found" \
    "UHF channels file not found"; do
    count=$(grep -c "^$message\$" display.out || true)
    ((count == 3)) || e2e_fail "\"$message\" $count times, expected 3 (missing, directory, FIFO)"
done
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
echo "PASS: every kind of data file read or refused; display kept going"
