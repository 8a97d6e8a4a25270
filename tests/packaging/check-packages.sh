#!/usr/bin/env bash
# tests/packaging/check-packages.sh HOST_PACKAGES_DIR ARM_PACKAGES_DIR
# Checks the .deb files that scripts/package.sh made: lintian, the manual
# pages, the service unit, and the programs run from an unpacked root.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
host_debs=$1
arm_debs=$2

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

unit_rel=usr/lib/systemd/system/marlune-display-controller.service

for arch_dir in "$host_debs" "$arm_debs"; do
  n=$(ls "$arch_dir"/*.deb 2>/dev/null | wc -l)
  [[ $n -eq 3 ]] && pass "three packages in $arch_dir" || fail "$n packages in $arch_dir (want 3)"
done

# --- lintian: no error on any package ---------------------------------------
if lintian --fail-on error --tag-display-limit 0 "$host_debs"/*.deb "$arm_debs"/*.deb >"$scratch/lintian" 2>&1; then
  pass "lintian: no error"
else
  fail "lintian"; cat "$scratch/lintian"
fi

# Every tag down to the pedantic and experimental ones: none about hardening
# (stack protector, fortify, relro, bindnow, PIE) or large-file support.
lintian -EvIL +pedantic --tag-display-limit 0 "$host_debs"/*.deb "$arm_debs"/*.deb >"$scratch/lintian-all" 2>&1
lintian_rc=$?
if grep -E '^[EWIPX]: ' "$scratch/lintian-all" | grep -E 'hardening|LFS|lfs' >"$scratch/lintian-hardening"; then
  fail "lintian -EvIL +pedantic: hardening or LFS tags"; cat "$scratch/lintian-hardening"
elif [[ $lintian_rc -ne 0 ]]; then
  fail "lintian -EvIL +pedantic: status $lintian_rc"; tail -5 "$scratch/lintian-all"
else
  pass "lintian -EvIL +pedantic: no hardening or LFS tag ($(grep -cE '^[EWIPX]: ' "$scratch/lintian-all") other tags)"
  grep -E '^[EWIPX]: ' "$scratch/lintian-all" | sort | uniq -c | sed 's/^/    /'
fi

# --- amd64: unpack into a scratch root ------------------------------------------
amd=$scratch/amd64
mkdir -p "$amd"
for deb in "$host_debs"/*.deb; do dpkg -x "$deb" "$amd"; done

for page in man1/QuillonConvert.1 man1/PanelDemo.1 man8/MarluneDisplayController.8; do
  gz=$amd/usr/share/man/$page.gz
  if [[ -f $gz ]] && out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$gz" 2>&1 >"$scratch/${page#*/}.txt") \
     && [[ -z $out ]] && grep -q "EXIT STATUS" "$scratch/${page#*/}.txt"; then
    pass "man -l $page: rendered, no warning"
  else
    fail "man -l $page: ${out:-missing or incomplete}"
  fi
done

unit=$amd/$unit_rel
workdir=$(sed -n 's/^WorkingDirectory=//p' "$unit")
exec_path=$(sed -n 's/^ExecStart=//p' "$unit" | cut -d' ' -f1)
if [[ -n $workdir && -x $amd$exec_path ]]; then
  pass "unit's ExecStart $exec_path is in the package"
else
  fail "unit: ExecStart '$exec_path' not in the package"
fi

# The unit points at the controller's manual page, which the package holds.
doc=$(sed -n 's/^Documentation=//p' "$unit")
if [[ $doc == "man:MarluneDisplayController(8)" && -f $amd/usr/share/man/man8/MarluneDisplayController.8.gz ]]; then
  pass "unit's Documentation=$doc is in the package"
else
  fail "unit: Documentation='$doc'"
fi

# The unpacked controller answers --help and --version, starting nothing.
ctl=$amd$exec_path
version=$(dpkg-deb -f "$(ls "$host_debs"/marlune-display-controller_*.deb)" Version)
"$ctl" --help >"$scratch/ctl-help" 2>&1; rc1=$?
"$ctl" --version >"$scratch/ctl-version" 2>&1; rc2=$?
if [[ $rc1 -eq 0 ]] && grep -q "usage: MarluneDisplayController" "$scratch/ctl-help"; then
  pass "unpacked controller --help"
else
  fail "unpacked controller --help: status $rc1, '$(head -1 "$scratch/ctl-help")'"
fi
if [[ $rc2 -eq 0 ]] && grep -qE "^MarluneDisplayController $version \(source [A-Za-z0-9._+-]+\)$" "$scratch/ctl-version"; then
  pass "unpacked controller --version: $(cat "$scratch/ctl-version")"
else
  fail "unpacked controller --version: status $rc2, '$(head -1 "$scratch/ctl-version")' (package $version)"
fi

# The settings file is a conffile: listed in the control archive, shipped
# under /etc, and read by the unpacked controller without complaint (the
# bad option after it is what stops the program, before any GPIO line).
ctl_deb=$(ls "$host_debs"/marlune-display-controller_*.deb)
conffiles=$(dpkg-deb --ctrl-tarfile "$ctl_deb" | tar -xO ./conffiles 2>/dev/null)
"$ctl" --config "$amd/etc/marlune/display.conf" --gpio-sck x >"$scratch/ctl-conf" 2>&1; rc=$?
if [[ $conffiles == /etc/marlune/display.conf && -f $amd/etc/marlune/display.conf && $rc -eq 2 ]] &&
   grep -q "^MarluneDisplayController: --gpio-sck: " "$scratch/ctl-conf"; then
  pass "conffile /etc/marlune/display.conf listed, shipped and read"
else
  fail "conffile: conffiles '$conffiles', status $rc, '$(head -1 "$scratch/ctl-conf")'"
fi

# The unit as installed, with its paths moved into the scratch root, so that
# the host's systemd-analyze can check the program is there.
mkdir -p "$scratch/unit"
sed -e "s#^ExecStart=#ExecStart=$amd#" -e "s#^WorkingDirectory=#WorkingDirectory=$amd#" \
    "$unit" >"$scratch/unit/marlune-display-controller.service"
# MANPATH: its Documentation= page is looked up in the scratch root too.
if out=$(MANPATH=$amd/usr/share/man systemd-analyze verify "$scratch/unit/marlune-display-controller.service" 2>&1) \
   && [[ -z $out ]]; then
  pass "systemd-analyze verify: unit accepted"
else
  fail "systemd-analyze verify: $out"
fi

# Files check of the controller without the stand-ins: every bitmap of its
# table is in the unit's working folder and inflates to the table's size.
files_check() {   # files_check <unpacked root> <label>
  python3 - "$root/display/screens/ScreenBitmapFiles.h" "$1$workdir" <<'PY' >"$scratch/files" 2>&1
import re, sys, zlib, os
rows = re.findall(r'\{"([A-Za-z0-9_]+\.bin)",\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}', open(sys.argv[1]).read())
bad = []
for name, w, h, stride, size in rows:
    path = os.path.join(sys.argv[2], name)
    try:
        data = zlib.decompress(open(path, 'rb').read())
    except (OSError, zlib.error) as e:
        bad.append(f'{name}: {e}'); continue
    if len(data) != int(size) or int(stride) * int(h) != int(size):
        bad.append(f'{name}: inflates to {len(data)} bytes, table says {size}')
print(f'{len(rows)} bitmaps in the table')
for b in bad: print(b)
sys.exit(1 if bad or len(rows) == 0 else 0)
PY
  if [[ $? -eq 0 ]]; then pass "$2 files check: $(head -1 "$scratch/files"), all in $workdir"; else fail "$2 files check"; cat "$scratch/files"; fi
}
files_check "$amd" amd64

# No package ships a touch patch: a board gets the panel maker's file.  No
# file of any package holds a run of the build's stand-in either.
standin=$host_debs/../assets/pages/touch_patch.bin
standin_check() {   # standin_check <unpacked root> <label>
  local shipped
  shipped=$(find "$1" -name touch_patch.bin | sed "s#^$1##")
  if [[ -n $shipped ]]; then fail "$2: ships a touch patch: $shipped"; return; fi
  if [[ ! -f $standin ]]; then fail "$2: no stand-in touch patch at $standin to compare with"; return; fi
  if python3 - "$standin" "$1" <<'PY'
import os, sys
patch = open(sys.argv[1], 'rb').read()
runs = [patch[o:o + 32] for o in range(24, 24 + 1116 - 32, 32)]
found = []
for folder, _, names in os.walk(sys.argv[2]):
    for name in names:
        path = os.path.join(folder, name)
        if os.path.islink(path) or not os.path.isfile(path):
            continue
        data = open(path, 'rb').read()
        if any(run in data for run in runs):
            found.append(path)
for path in found:
    print(path)
sys.exit(1 if found else 0)
PY
  then pass "$2: no touch patch shipped, no file holds the stand-in's bytes"
  else fail "$2: files hold the stand-in touch patch"
  fi
}
standin_check "$amd" amd64

conv=$amd/usr/bin/QuillonConvert
"$conv" -t >"$scratch/selftest" 2>&1
rc=$?
if [[ $rc -eq 0 ]] && grep -q "Found ASCII" "$scratch/selftest" && ! grep -q '\*\*\*' "$scratch/selftest"; then
  pass "QuillonConvert -t from the unpacked root"
else
  fail "QuillonConvert -t (status $rc)"; grep '\*\*\*' "$scratch/selftest" | head -5
fi

# One conversion each way: ASCII -> binary -> ASCII gives the same text.
"$conv" samples/mixed.log "$scratch/a.txt" 2>"$scratch/a.err"; rc1=$?
"$conv" -b "$scratch/a.txt" "$scratch/b.bin" 2>/dev/null; rc2=$?
"$conv" "$scratch/b.bin" "$scratch/c.txt" 2>/dev/null; rc3=$?
count=$(sed -n 's/^Total message count = //p' "$scratch/a.err")
if [[ $rc1$rc2$rc3 == 000 && ${count:-0} -gt 0 ]] && cmp -s "$scratch/a.txt" "$scratch/c.txt"; then
  pass "conversion from the unpacked root: $count messages, round trip identical"
else
  fail "conversion: statuses $rc1 $rc2 $rc3, count '${count:-}'"
fi

# --- armhf: hard-float ARM binaries, converter under qemu-arm ---------------------
arm=$scratch/armhf
mkdir -p "$arm"
for deb in "$arm_debs"/*.deb; do dpkg -x "$deb" "$arm"; done
for bin in usr/bin/QuillonConvert usr/bin/PanelDemo usr/libexec/marlune/MarluneDisplayController; do
  desc=$(file -b "$arm/$bin" 2>&1)
  abi=$(readelf -A "$arm/$bin" 2>/dev/null | grep "Tag_ABI_VFP_args")
  if [[ $desc == *"ELF 32-bit LSB"*"ARM, EABI5"* && $abi == *"VFP registers"* ]]; then
    pass "$bin: ARM hard-float"
  else
    fail "$bin: '$desc' '$abi'"
  fi
done
files_check "$arm" armhf
standin_check "$arm" armhf
if qemu-arm -L /usr/arm-linux-gnueabihf "$arm/usr/bin/QuillonConvert" -t >"$scratch/armtest" 2>&1 \
   && grep -q "Found ASCII" "$scratch/armtest" && ! grep -q '\*\*\*' "$scratch/armtest"; then
  pass "armhf QuillonConvert -t under qemu-arm"
else
  fail "armhf QuillonConvert -t under qemu-arm"
fi

# Large files on the 32-bit board: a sparse file of 2200 MiB of zeros with
# the sample log at its end.  The armhf converter opens it, finds its size,
# and seeks past 2 GiB twice: from the end (-seek -SIZE) and to the frames'
# own offset; both give the sample's own conversion.  The zeros are skipped
# because the framer would read them as noise, byte by byte, for minutes
# under qemu-arm.
big=$scratch/large.log
zeros=$((2200 * 1024 * 1024))
sample_size=$(stat -c %s samples/mixed.log)
armconv=(qemu-arm -L /usr/arm-linux-gnueabihf "$arm/usr/bin/QuillonConvert")
truncate -s "$zeros" "$big" && cat samples/mixed.log >>"$big"
"${armconv[@]}" samples/mixed.log "$scratch/small.txt" 2>/dev/null
started=$SECONDS
"${armconv[@]}" -seek "-$sample_size" "$big" "$scratch/big-end.txt" 2>"$scratch/big.err"; rc1=$?
"${armconv[@]}" -seek "$zeros" "$big" "$scratch/big-at.txt" 2>>"$scratch/big.err"; rc2=$?
took=$((SECONDS - started))
rm -f "$big"
if [[ $rc1$rc2 == 00 && -s $scratch/small.txt ]] && cmp -s "$scratch/small.txt" "$scratch/big-end.txt" \
   && cmp -s "$scratch/small.txt" "$scratch/big-at.txt" && ! grep -qE "^(ftell|fseek)" "$scratch/big.err"; then
  pass "armhf QuillonConvert: a $(( (zeros + sample_size) >> 20 )) MiB file opened and converted past 2 GiB (${took} s)"
else
  fail "armhf QuillonConvert on a file over 2 GiB: statuses $rc1 $rc2"; head -5 "$scratch/big.err"
fi

# --- two builds give the same packages ------------------------------------------
# The second build reuses each build tree's object files (compiling again
# would cost most of the package build; no source may use __DATE__ or
# __TIME__, -Wdate-time makes that an error) but links the programs again,
# with the converter's link-time code generation, makes the compressed manual
# pages and changelogs again, and lets cpack install and pack everything
# again, with SOURCE_DATE_EPOCH as scripts/package.sh sets it.  Equal
# checksums show that the links, the package files and the archives (member
# times and order, gzip headers, changelog date) depend on nothing of the
# run or its time.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
rebuild() {   # rebuild <packages dir> <label>
  local build out=$scratch/rebuild-$2 deb again
  build=$(dirname "$1")
  if [[ ! -f $build/CPackConfig.cmake ]]; then fail "$2 second build: no build tree at $build"; return; fi
  rm -f "$build"/display/controller/MarluneDisplayController "$build"/convert/QuillonConvert \
        "$build"/demo/PanelDemo "$build"/packaging/*.gz "$build"/packaging/*/changelog.gz
  if ! cmake --build "$build" --target MarluneDisplayController QuillonConvert PanelDemo package-files \
       >"$scratch/rebuild-$2.log" 2>&1 ||
     ! (cd "$build" && cpack --config CPackConfig.cmake -B "$out" >>"$scratch/rebuild-$2.log" 2>&1); then
    fail "$2 second build"; tail -20 "$scratch/rebuild-$2.log"; return
  fi
  for deb in "$1"/*.deb; do
    again=$out/$(basename "$deb")
    if cmp -s "$deb" "$again"; then
      pass "$2 $(basename "$deb"): second build identical ($(sha256sum <"$deb" | cut -c1-16))"
    else
      fail "$2 $(basename "$deb"): second build differs"
      diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again" 2>&1) | head -10
    fi
  done
}
rebuild "$host_debs" amd64
rebuild "$arm_debs" armhf

echo "packages: $failures failed"
[[ $failures -eq 0 ]]
