#!/usr/bin/env bash
# The status stream at its worst: a line cut at every byte boundary, noise,
# over-long lines, lines with NUL bytes, 64 KiB of binary noise and a flood
# of RATE lines a second for SECONDS (default 10000 for 10 s).  Every complete
# valid line must reach the parser once, in order; no shown text may be longer
# than its field; the frame rate during the flood must stay at E2E_MIN_FPS
# (default 20; the display runs at 60).
#   line_stream.sh SERVICE DISPLAY WORKDIR [RATE SECONDS]
set -euo pipefail
SERVICE=$1 DISPLAY=$2 work=$3 rate=${4:-10000} seconds=${5:-10}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
source "$here/e2e_lib.sh"

pos() { echo "@pos,51.1234567,-1.9876543,123.456,$1,0.012,0.020,14"; }
wide=$(printf 'W%.0s' $(seq 80)) # longer than the 49 characters of the mode field
cat >stream.txt <<END
send $(pos BEGIN)
splitall $(pos 'S{k}')
garbage 3000
send $(pos AFTER-GARBAGE)
long 1000
send $(pos AFTER-LONG-1000)
long 1500
send $(pos AFTER-LONG-1500)
long 9000
send $(pos AFTER-LONG-9000)
send $(pos "$wide")
wait 50
raw $(pos 'NUL\x00IN-LINE')\n
wait 50
send $(pos AFTER-NUL-LINE)
wait 50
raw noise\x00noise\n$(pos SAME-CHUNK-AS-NUL)\n
wait 50
raw $(pos 'CARRIED\x00NUL')
wait 50
raw ,more\n$(pos AFTER-CARRIED-NUL)\n
wait 50
noise 65536
send $(pos AFTER-NOISE)
wait 500
flood $rate $seconds $(pos 'F{n}')
wait 500
send $(pos END)
END

# The lines that must arrive, in order (awk: a shell loop of 100 000 lines
# would take minutes here).
split_copies=$(($(pos S0000 | wc -c) - 1)) # one per boundary of the line and its "\n"
{
    pos BEGIN
    awk -v n="$split_copies" -v head="$(pos S)" 'BEGIN {
        sub(/,S,/, ",S%04d,", head); for (k = 1; k <= n; ++k) printf head "\n", k }'
    pos AFTER-GARBAGE
    pos AFTER-LONG-1000
    pos AFTER-LONG-1500
    pos AFTER-LONG-9000
    pos "$wide"
    pos AFTER-NUL-LINE
    pos SAME-CHUNK-AS-NUL
    pos AFTER-CARRIED-NUL
    pos AFTER-NOISE
    awk -v n="$((rate * seconds))" -v head="$(pos F)" 'BEGIN {
        sub(/,F,/, ",F%06d,", head); for (k = 1; k <= n; ++k) printf head "\n", k }'
    pos END
} >expected.txt

# The service keeps the connection open once the scenario is played, so the
# display can read what it still has in its socket (it may fall behind the
# flood on a busy machine; the service then waits for it).
e2e_service stream 0 --scenario stream.txt
e2e_display --port "$PORT" --text-log texts.jsonl --line-log lines.log
e2e_wait_for $((seconds + 90)) lines.log "^$(pos END)\$" || e2e_fail "the last line never arrived"
e2e_wait_for 5 texts.jsonl '"text": "END"' || e2e_fail "the last line was never shown"
e2e_display_alive
kill -TERM "$DISPLAY_PID"
e2e_display_ends 5
e2e_kill_service

grep -a '^@pos,51.1234567,' lines.log | tr -d '\r' >applied.txt || true
if ! cmp -s expected.txt applied.txt; then
    diff expected.txt applied.txt | head -n 8 | cut -c1-200
    e2e_fail "applied lines differ from the valid lines sent ($(wc -l <applied.txt) of $(wc -l <expected.txt))"
fi
# The 1000-character line fits the link: it reaches the parser whole.
grep -aqE '^@sysinfo,[a-z]{990}' lines.log || e2e_fail "the 1000-character line was not applied"

# The 80-character mode text is shown cut, never longer than its field (49)
# and never with bytes of its own beyond the cut.
shown=$(grep -o '"text": "WW*"' texts.jsonl | sed 's/"text": "//; s/"$//' | sort -u)
[[ -n $shown && $(wc -l <<<"$shown") -eq 1 ]] || e2e_fail "wide mode text shown as: $shown"
((${#shown} <= 49)) || e2e_fail "wide mode text shown with ${#shown} characters"

# Frame rate while the flood ran: frames between the first and last flood text.
read -r f1 t1 f2 t2 < <(grep '"text": "F[0-9]\{6\}"' texts.jsonl |
    sed -n '1{s/{"frame": \([0-9]*\), "ms": \([0-9]*\).*/\1 \2/;h};${s/{"frame": \([0-9]*\), "ms": \([0-9]*\).*/\1 \2/;H;x;s/\n/ /;p}')
fps=$(((f2 - f1) * 1000 / (t2 - t1 + 1)))
((fps >= ${E2E_MIN_FPS:-20})) || e2e_fail "frame rate during the flood $fps frames/s"
echo "PASS: $(wc -l <applied.txt) valid lines applied in order; flood of $((rate * seconds)) lines at $fps frames/s"
