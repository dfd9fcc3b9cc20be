#!/usr/bin/env bash
# Runs every test program under Wine: a fresh prefix for the run, its own
# X server when there is no display, and everything ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$root/build/test-run" --fresh
echo "Wine prefix $WINEPREFIX on display $DISPLAY"
status=0
ctest --test-dir build/x64 --output-on-failure --timeout 900 -j 2 || status=$?
if [ "$status" -ne 0 ]; then
    wine_env_report
fi
exit "$status"
