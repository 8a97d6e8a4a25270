#!/usr/bin/env bash
# The main job: installs packages, builds, then runs what works end to end on
# this machine.  Output goes under out/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh host
mkdir -p out
