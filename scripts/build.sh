#!/usr/bin/env bash
# scripts/build.sh <config> [-DVAR=VALUE ...] [--target NAME ...]
# Configures and builds one configuration under build/<config>:
#   host  normal host build (products, stand-ins, tests, benchmarks)
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer
#   tsan  ThreadSanitizer
#   arm   cross build for arm-linux-gnueabihf (tests run under qemu-arm)
#   fuzz  clang libFuzzer targets
set -euo pipefail
cd "$(dirname "$0")/.."

config=$1; shift
args=(-G Ninja -S . -B "build/$config")
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
case "$config" in
  host) ;;
  asan) args+=(-DMARLUNE_SANITIZE=address,undefined -DMARLUNE_BENCH=OFF) ;;
  tsan) args+=(-DMARLUNE_SANITIZE=thread -DMARLUNE_BENCH=OFF) ;;
  arm)  args+=(-DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-arm-linux-gnueabihf.cmake) ;;
  fuzz) args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARLUNE_FUZZ=ON
               -DMARLUNE_TESTS=OFF -DMARLUNE_BENCH=OFF -DMARLUNE_SIM=OFF) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

cmake "${args[@]}" >/dev/null
cmake --build "build/$config" -j2 "${targets[@]}"
