#!/usr/bin/env bash
# settings_before_gpio.sh CONTROLLER
# The controller with a bad setting, from a file or an option, ends with
# status 2 and a message naming the file and line or the option; under
# strace (when there is one) it opens nothing under /sys, not the bus lock,
# makes no socket and starts no thread.
set -uo pipefail
controller=$1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
have_strace=0
strace -f -qq -o /dev/null true 2>/dev/null && have_strace=1

conf=$scratch/display.conf
# Arguments (| between them) ~ the text the message must hold ~ the file's
# lines; CONF stands for the file.
cases=(
  "--config|CONF~CONF:3: unknown key 'gpio_int'~# bench\n\ngpio_int = 30"
  "--config|CONF~CONF:1: service port '70000'~service_port = 70000"
  "--config|CONF|--gpio-sck|7~GPIO line 7 is both SCK (--gpio-sck) and MISO (CONF:2)~gpio_sck = 1\ngpio_miso = 7"
  "--service-port|0~--service-port: service port '0'~"
  "--gpio-pd-n|x29~--gpio-pd-n: PD_N line 'x29'~"
  "--gpio-mosi=10000~--gpio-mosi: MOSI line '10000'~"
  "--frame-mode|turbo~--frame-mode: frame mode 'turbo'~"
  "--bitmaps|$scratch/none~--bitmaps: cannot use bitmap folder '$scratch/none'~"
  "--service-address|localhost~--service-address: service address 'localhost'~"
  "--config|$scratch/none.conf~cannot open $scratch/none.conf: No such file or directory~"
)
for entry in "${cases[@]}"; do
  IFS='~' read -r argtext want content <<<"$entry"
  printf '%b\n' "$content" >"$conf"
  IFS='|' read -r -a args <<<"${argtext//CONF/$conf}"
  want=${want//CONF/$conf}
  if [[ $have_strace == 1 ]]; then
    strace -f -qq -e trace=openat,open,socket,clone,clone3 -o "$scratch/trace" \
      "$controller" "${args[@]}" >"$scratch/out" 2>&1
    rc=$?
    if grep -E '"/sys/|marlune-display-bus\.lock|socket\(|clone3?\(' "$scratch/trace" >"$scratch/touched"; then
      fail "${args[*]}: touches the system before refusing: $(head -1 "$scratch/touched")"
    fi
  else
    "$controller" "${args[@]}" >"$scratch/out" 2>&1
    rc=$?
  fi
  first=$(head -1 "$scratch/out")
  [[ $rc -eq 2 ]] || fail "${args[*]}: status $rc (want 2), '$first'"
  [[ $first == "MarluneDisplayController: "*"$want"* ]] || fail "${args[*]}: '$first' (want '$want')"
done

echo "settings before GPIO: ${#cases[@]} cases, $failures failed$([[ $have_strace == 1 ]] || echo ', no strace: not traced')"
[[ $failures -eq 0 ]]
