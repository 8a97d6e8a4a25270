#!/usr/bin/env bash
# The whole unit in a browser: builds unit-web (with the stand-in service and
# MarluneDisplayController-sim it starts), then serves the page on
# 127.0.0.1 (default port 8080) until Ctrl-C or SIGTERM, which end every
# program it started.
#   scripts/unit.sh [--http-port N] [--host LOOPBACK_ADDR] [--scenario FILE]
# UNIT_BUILD_DIR picks another configured build folder (default build/host).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${UNIT_BUILD_DIR:-build/host}
if [[ $build == build/host ]]; then
  scripts/build.sh host --target unit-web >/dev/null
else
  cmake --build "$build" -j2 --target unit-web >/dev/null
fi
exec "$build/tools/unit-web/unit-web" "$@"
