#!/usr/bin/env bash
# Page bitmaps that are missing (System_OK, the position page's status icon),
# cut short (Battery100pc, splash_03) or whose zlib stream is corrupt
# (splash_02).  The chip model faults on the bad streams as the chip would;
# the display resets the co-processor, goes on drawing, shows the good splash
# and the other pages and takes keys.
#   page_bitmaps.sh SERVICE DISPLAY WORKDIR PAGE_BITMAP_DIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3 pages=${4:?page bitmap folder}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/assets" && cd "$work"
source "$here/e2e_lib.sh"

cp "$pages"/*.bin assets/
rm assets/System_OK.bin
head -c 50 "$pages/Battery100pc.bin" >assets/Battery100pc.bin
size=$(stat -c %s "$pages/splash_02.bin")
head -c 6000 /dev/urandom | dd of=assets/splash_02.bin bs=1 seek=100 conv=notrunc status=none
head -c $((size / 2)) "$pages/splash_03.bin" >assets/splash_03.bin

pos() { echo "@pos,51.1234567,-1.9876543,123.456,$1,0.012,0.020,14"; }
# @screen_splash shows with the next status line.
cat >bitmaps.txt <<END
send @screen_splash,2
send $(pos SPLASH-2)
wait 800
send @screen_splash,3
send $(pos SPLASH-3)
wait 800
send @screen_splash,1
send $(pos SPLASH-1)
wait 800
send @screen_splash,0
send @posicon,1
send @battery,100,0
send $(pos AFTER-BITMAPS)
wait 1000
key r
expect @current_screen,3 3000
wait 500
exit
END

e2e_service bitmaps 0 --scenario bitmaps.txt
e2e_display --port "$PORT" --assets assets --text-log texts.jsonl --page-log pages.jsonl
status=0
wait "$SERVICE_PID" || status=$?
[[ $status -eq 0 ]] || e2e_fail "service status $status: $(grep 'no command' service-bitmaps.err)"
e2e_display_alive

grep -q 'Failed to load bitmap from file' display.out || e2e_fail "missing bitmap not reported"
faults=$(grep -c 'Co-processor fault, resetting the co-processor' display.out || true)
((faults >= 1)) || e2e_fail "no co-processor fault on the corrupt streams"
# The good splash after the two bad ones (splash 1 also shows at start-up).
awk '/"splash": 3/ { bad = 1 } bad && /"splash": 1/ { found = 1 } END { exit !found }' pages.jsonl ||
    e2e_fail "the good splash was not shown after the bad ones"
grep -q '"text": "AFTER-BITMAPS"' texts.jsonl || e2e_fail "values after the faults never shown"
last_pages=$(tail -n 1 pages.jsonl)
[[ $last_pages != *PositionStatusPage* ]] || e2e_fail "the key did not change the page: $last_pages"
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
echo "PASS: $faults co-processor fault(s) reset, missing bitmap reported; now showing $(sed 's/.*"pages": //; s/, "edit.*//' <<<"$last_pages")"
