#!/usr/bin/env bash
# standard_options.sh SOURCE_DIR VERSION NAME=PATH=KIND=VALUE_OPTION ...
# Every program answers --help and --version with status 0, names an unknown
# option in its error, and tells a known option's missing value apart from an
# unknown option.  KIND "hardware" marks the programs that drive GPIO lines:
# under strace (when there is one) their answers open nothing under /sys,
# make no socket and start no thread.
set -uo pipefail
source_dir=$1 version=$2
shift 2

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The revision the build must name: the checked-out commit, or "unknown"
# outside git.
if head=$(git -C "$source_dir" rev-parse --short=7 HEAD 2>/dev/null); then
  revision_pattern="([A-Za-z0-9._+-]*-g)?$head[0-9a-f]*(-dirty)?"
else
  revision_pattern=unknown
fi
have_strace=0
strace -f -qq -o /dev/null true 2>/dev/null && have_strace=1

for entry in "$@"; do
  IFS='=' read -r name path kind value_option <<<"$entry"

  "$path" --help >"$scratch/out" 2>"$scratch/err"; rc=$?
  [[ $rc -eq 0 && -s $scratch/out && ! -s $scratch/err ]] ||
    fail "$name --help: status $rc, $(wc -l <"$scratch/out") lines out, stderr '$(head -1 "$scratch/err")'"
  grep -q -- "$name" "$scratch/out" || fail "$name --help does not name the program"

  "$path" --version >"$scratch/out" 2>"$scratch/err"; rc=$?
  first=$(head -1 "$scratch/out")
  [[ $rc -eq 0 && ! -s $scratch/err ]] || fail "$name --version: status $rc"
  [[ $first =~ ^"$name $version (source "$revision_pattern")"$ ]] ||
    fail "$name --version: '$first' (want '$name $version (source $revision_pattern)')"

  for args in "--bogus" "--bogus 1"; do
    # shellcheck disable=SC2086
    "$path" $args >"$scratch/out" 2>&1; rc=$?
    if [[ $rc -eq 0 ]] || ! grep -qE -- "(unknown option |Unknown switch: ')--bogus" "$scratch/out" ||
       grep -q "missing value" "$scratch/out"; then
      fail "$name $args: status $rc, '$(head -1 "$scratch/out")'"
    fi
  done

  if [[ -n $value_option ]]; then
    "$path" "$value_option" >"$scratch/out" 2>&1; rc=$?
    if [[ $rc -eq 0 ]] || ! grep -qE -- "(missing value after |Argument missing: ')$value_option" "$scratch/out"; then
      fail "$name $value_option without its value: status $rc, '$(head -1 "$scratch/out")'"
    fi
  fi

  if [[ $kind == hardware && $have_strace == 1 ]]; then
    for arg in --help --version --bogus; do
      strace -f -qq -e trace=openat,open,socket,clone,clone3 -o "$scratch/trace" "$path" "$arg" >/dev/null 2>&1
      if grep -E '"/sys/|socket\(|clone3?\(' "$scratch/trace" >"$scratch/touched"; then
        fail "$name $arg touches the system: $(head -1 "$scratch/touched")"
      fi
    done
  fi
done

echo "standard options: $# programs, $failures failed"
[[ $failures -eq 0 ]]
