#!/usr/bin/env bash
# scripts/check-tidy.sh [build-dir]
# Runs clang-tidy (.clang-tidy) over our own sources in the build's
# compile_commands.json; fails on any finding.  Needs a configured build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/host}
root=$(pwd)
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
entries = json.load(open(sys.argv[1]))
root = sys.argv[2] + "/"
ours = ("bus/", "display/", "convert/", "demo/", "sim/", "tools/")
seen = set()
for e in entries:
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    rel = f[len(root):] if f.startswith(root) else None
    if rel and rel.startswith(ours) and rel not in seen:
        seen.add(rel)
        print(rel)
PY
)
log=$(mktemp)
# The converter's GCC link-time optimisation flags mean nothing to clang.
if run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-ignored-optimization-argument \
    "${files[@]/#/$root/}" >"$log" 2>&1 &&
    ! grep -q -E "(warning|error): .*\[[a-z-]+" "$log"; then
  echo "tidy: ${#files[@]} files clean"
  rm -f "$log"
else
  grep -E "(warning|error): .*\[[a-z-]+" "$log" | sort -u
  echo "tidy: findings above (fix them, or justify with NOLINT(check) and a reason)" >&2
  rm -f "$log"
  exit 1
fi
