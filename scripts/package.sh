#!/usr/bin/env bash
# scripts/package.sh [amd64|armhf|all]   (default: all)
# Builds the Debian packages of the three programs into build/<dir>/packages/:
#   amd64  from the host build in build/pkg-host (PKG_HOST_DIR)
#   armhf  from the cross build in build/pkg-arm (PKG_ARM_DIR); its page
#          bitmaps are drawn by the host build's generator (the cross build
#          runs no host tools) and handed over with MARLUNE_PAGE_BITMAPS_DIR.
# Each package build configures with the tests, benchmarks and stand-ins off
# and builds only what the packages hold.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# Two builds of one commit give the same packages: every date in them
# (changelog, archive members) is the last commit's, unless given.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
fi
export SOURCE_DATE_EPOCH

what=${1:-all}
host_dir=${PKG_HOST_DIR:-build/pkg-host}
arm_dir=${PKG_ARM_DIR:-build/pkg-arm}

configure() {   # configure <dir> [cmake args...]
  local dir=$1; shift
  cmake -G Ninja -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMARLUNE_TESTS=OFF -DMARLUNE_BENCH=OFF "$@" >/dev/null
}

pack() {        # pack <dir> [environment...]
  local dir=$1; shift
  rm -f "$dir"/packages/*.deb
  (cd "$dir" && env "$@" cpack --config CPackConfig.cmake >/dev/null)
  ls "$dir"/packages/*.deb
}

host_build() {
  configure "$host_dir" -DMARLUNE_SIM=ON
  # touch-patch: the stand-in, not packaged; the package check makes sure of it.
  cmake --build "$host_dir" -j2 --target MarluneDisplayController QuillonConvert PanelDemo \
        page-bitmaps touch-patch package-files
}

if [[ $what == amd64 || $what == all ]]; then
  host_build
  pack "$host_dir"
fi

if [[ $what == armhf || $what == all ]]; then
  [[ $what == armhf ]] && host_build
  configure "$arm_dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/Toolchain-arm-linux-gnueabihf.cmake" \
            -DMARLUNE_PAGE_BITMAPS_DIR="$(realpath -m "$host_dir")/assets/pages"
  cmake --build "$arm_dir" -j2 --target MarluneDisplayController QuillonConvert PanelDemo package-files
  pack "$arm_dir"
fi
