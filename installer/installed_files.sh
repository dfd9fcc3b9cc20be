#!/bin/sh
# Writes the uninstaller's removal lines for the folders the installer
# copies whole (Wallpapers, ScrSsc, Lang): a Delete for every file of the
# payload, then an RMDir for every folder, deepest first, which removes a
# folder only when nothing else is left in it.
#
#   installed_files.sh <payload folder> <output .nsh>
set -eu
payload=$1
out=$2
cd "$payload"
{
    find Wallpapers ScrSsc Lang -type f | LC_ALL=C sort |
        sed -e 's/\$/$$/g' -e 's|/|\\|g' -e 's|.*|  Delete "$INSTDIR\\&"|'
    find Wallpapers ScrSsc Lang -depth -type d |
        sed -e 's/\$/$$/g' -e 's|/|\\|g' -e 's|.*|  RMDir "$INSTDIR\\&"|'
} >"$out"
