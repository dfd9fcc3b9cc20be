#!/usr/bin/env bash
# ctest's emulator for the Windows test programs. Under tools/test.sh (or any
# script that started a Wine environment) the prefix is set and the program
# runs in it. Run on its own (ctest -R NAME), the program gets a prefix and a
# display of its own under build/ctest-run/NAME, so that nothing reaches the
# default prefix, whose Documents is the Linux home.
#
#   tools/wine_run.sh PROGRAM.exe [arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/wine_env.sh"
if [ -n "${WINEPREFIX:-}" ]; then
    exec "$WINE64" "$@"
fi
trap wine_env_stop EXIT
wine_env_start "$root/build/ctest-run/$(basename "$1" .exe)" >/dev/null
"$WINE64" "$@"
