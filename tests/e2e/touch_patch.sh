#!/usr/bin/env bash
# The touch patch comes from the working folder.  With the build's stand-in
# the display loads it silently; without a file, or with one of the wrong
# size or the wrong commands, it says so in one line, skips the step and
# shows the service's values all the same.
#   touch_patch.sh SERVICE DISPLAY WORKDIR PAGE_BITMAP_DIR
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3 pages=${4:?page bitmap folder}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

[[ -f $pages/touch_patch.bin ]] || e2e_fail "the build wrote no stand-in touch patch in $pages"

# run_case NAME EXPECTED-LINE (empty: no line at all); assets/ is prepared.
run_case() {
    local name=$1 expected=$2
    cat >"$name.txt" <<END
send @pos,51.1234567,-1.9876543,123.456,TOUCH-$name,0.012,0.020,14
wait 1500
exit
END
    e2e_service "$name" 0 --scenario "$name.txt"
    e2e_display --port "$PORT" --assets assets --text-log "texts-$name.jsonl"
    e2e_wait_for 20 "texts-$name.jsonl" "\"text\": \"TOUCH-$name\"" ||
        e2e_fail "$name: the service's values were never shown"
    local skipped
    skipped=$(grep -c '^Touch patch skipped' display.out || true)
    if [[ -z $expected ]]; then
        ((skipped == 0)) || e2e_fail "$name: $(grep '^Touch patch' display.out)"
    else
        ((skipped == 1)) || e2e_fail "$name: $skipped skip lines"
        grep -qxF "$expected" display.out || e2e_fail "$name: $(grep '^Touch patch' display.out)"
    fi
    grep -q '^EVE register ID after wake up 7c$' display.out || e2e_fail "$name: bring-up did not end"
    kill -TERM "$DISPLAY_PID"
    e2e_display_ends 5
    e2e_kill_service
    mv display.out "display-$name.out"
}

mkdir assets
cp "$pages"/*.bin assets/
run_case standin ""

rm assets/touch_patch.bin
run_case missing "Touch patch skipped: cannot open touch_patch.bin: No such file or directory"

head -c 1000 "$pages/touch_patch.bin" >assets/touch_patch.bin
run_case short "Touch patch skipped: touch_patch.bin holds 1000 bytes, not 1172"

# A page bitmap in its place: the right size is not enough.
head -c 1172 "$pages/splash_01.bin" >assets/touch_patch.bin
run_case foreign "Touch patch skipped: touch_patch.bin is not a touch patch (wrong header)"
echo "PASS: stand-in loaded; missing, short and foreign files skipped with one line"
