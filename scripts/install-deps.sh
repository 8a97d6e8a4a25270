#!/usr/bin/env bash
# Installs every Debian package the build, the stand-ins, the tests, the cross
# build and the benchmarks need.  Safe to run again.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core
  g++-arm-linux-gnueabihf qemu-user
  lintian systemd man-db dpkg-dev file strace
  libcpp-httplib-dev chromium python3
)

# The browser test's npm packages need Node.js and npm; a preinstalled npm
# (for example a newer one from nodejs.org) is kept.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [[ ${#missing[@]} -gt 0 || "${CI:-}" == "true" ]]; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${PACKAGES[@]}"
fi

# The browser test drives Debian's chromium with playwright-core from npm.
cd "$(dirname "$0")/.."
if [[ ! -d tests/unit-web/node_modules/playwright-core ]]; then
  npm ci --prefix tests/unit-web --no-audit --no-fund
fi
