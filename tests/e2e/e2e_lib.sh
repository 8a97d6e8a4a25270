# Shared steps of the end-to-end fault tests: start the stand-in service and
# the display controller on the chip model, wait for what they write, fail
# with the tails of their outputs.  Source it after setting SERVICE, DISPLAY
# and changing into the work folder.

E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*"
    local f
    for f in display.out service*.err; do
        [[ -f $f ]] || continue
        echo "--- $f (last lines)"
        tail -n 15 "$f" | cut -c1-300
    done
    exit 1
}

# e2e_service NAME PORT ARGS...: starts the service as NAME (service-NAME.err
# holds its messages) on PORT (0: a free one) and sets SERVICE_PID and PORT.
# It must listen within E2E_LISTEN_SECONDS (default 10).
e2e_service() {
    local name=$1 port=$2
    shift 2
    rm -f "$name.port"
    "$SERVICE" --port "$port" --port-file "$name.port" "$@" 2>"service-$name.err" &
    SERVICE_PID=$!
    E2E_PIDS+=("$SERVICE_PID")
    local i
    for i in $(seq $((${E2E_LISTEN_SECONDS:-10} * 20))); do
        [[ -s $name.port ]] && break
        kill -0 "$SERVICE_PID" 2>/dev/null || e2e_fail "service $name did not start"
        sleep 0.05
    done
    [[ -s $name.port ]] || e2e_fail "service $name never listened"
    PORT=$(cat "$name.port")
}

# e2e_kill_service: kills the service started last, without a job report.
e2e_kill_service() {
    kill -KILL "$SERVICE_PID" 2>/dev/null || true
    wait "$SERVICE_PID" 2>/dev/null || true
}

# e2e_display ARGS...: starts the display controller in the background
# (output in display.out) and sets DISPLAY_PID.
e2e_display() {
    "$DISPLAY" "$@" >display.out 2>&1 &
    DISPLAY_PID=$!
    E2E_PIDS+=("$DISPLAY_PID")
}

# e2e_wait_for SECONDS FILE PATTERN [COUNT]: waits until FILE has at least
# COUNT lines matching the extended PATTERN; false on timeout.
e2e_wait_for() {
    local seconds=$1 file=$2 pattern=$3 count=${4:-1} i
    for i in $(seq $((seconds * 20))); do
        if [[ -f $file ]] && (($(grep -cE -- "$pattern" "$file" 2>/dev/null) >= count)); then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# e2e_display_ends SECONDS: the display must end with status 0 within SECONDS.
e2e_display_ends() {
    local seconds=$1 i status=0
    for i in $(seq $((seconds * 20))); do
        kill -0 "$DISPLAY_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$DISPLAY_PID" 2>/dev/null && e2e_fail "display still running after $seconds s"
    wait "$DISPLAY_PID" || status=$?
    [[ $status -eq 0 ]] || e2e_fail "display ended with status $status"
}

# e2e_display_alive: the display is still running (no crash, no exit).
e2e_display_alive() {
    kill -0 "$DISPLAY_PID" 2>/dev/null || e2e_fail "display is no longer running"
}

