#!/usr/bin/env bash
# Checks an installer by what it carries, for the one that cannot run here
# (the 32-bit installer): its own machine type, and, unpacked with 7-Zip,
# the very install folder the build assembled, with programs of that machine
# type and the screen saver for the system folder. The portable archive
# beside it (Skyvane-<version>-<arch>.zip) must carry the same programs.
#
#   tools/installer_contents.sh <installer.exe> <install folder> <i386|x86-64>
set -euo pipefail
installer=$1
payload=$2
machine=$3
root=$(cd "$(dirname "$0")/.." && pwd)
objdump=x86_64-w64-mingw32-objdump

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$installer" ] || fail "$installer is missing: build both architectures (make build)"
[ -d "$payload" ] || fail "$payload is missing"
format_of() { "$objdump" -f "$1" | sed -n 's/.*file format \(pei-[a-z0-9-]*\).*/\1/p'; }

[ "$(format_of "$installer")" = "pei-$machine" ] || fail "$installer is $(format_of "$installer"), not pei-$machine"

out=$root/build/installer-contents/$(basename "$installer" .exe)
rm -rf "$out"
mkdir -p "$out"
7z x -y -o"$out" "$installer" >/dev/null || fail "7z cannot unpack $installer"

for program in Skyvane.exe Skyvane.com Driftglass.scr; do
    cmp -s "$payload/$program" "$out/$program" || fail "$program differs from $payload/$program"
    [ "$(format_of "$out/$program")" = "pei-$machine" ] || fail "$program is $(format_of "$out/$program")"
done
cmp -s "$payload/Driftglass.scr" "$out/\$SYSDIR/Driftglass.scr" || fail "no Driftglass.scr for the system folder"
[ -f "$out/Uninstall.exe" ] || fail "no uninstaller"
for folder in Wallpapers ScrSsc; do
    diff -r "$payload/$folder" "$out/$folder" >&2 || fail "$folder differs from the install folder"
done
if [ -n "$(ls -A "$payload/Lang" 2>/dev/null)" ]; then
    diff -r "$payload/Lang" "$out/Lang" >&2 || fail "Lang differs from the install folder"
fi
archive=${installer%-setup.exe}.zip
[ -f "$archive" ] || fail "$archive is missing: make builds it beside the installer"
unpacked=$out/portable
7z x -y -o"$unpacked" "$archive" >/dev/null || fail "7z cannot unpack $archive"
for program in Skyvane.exe Skyvane.com SkyvaneImport.exe Driftglass.scr; do
    cmp -s "$payload/$program" "$unpacked/Skyvane/$program" || fail "$(basename "$archive") has no $program as built"
done
echo "$(basename "$installer"): pei-$machine, carries $payload; so does $(basename "$archive")"
