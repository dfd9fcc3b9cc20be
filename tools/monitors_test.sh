#!/usr/bin/env bash
# Runs the two-monitor tests: no Wine virtual desktop (it is always one
# monitor), one Xvfb screen as large as the layout, XRandR off and a
# stand-in Xinerama library that names the heads, all in a prefix and on a
# display of their own (one per test program). A test may name other heads
# in the file SKYVANE_HEADS_FILE names (see xinerama_standin.c).
#
#   tools/monitors_test.sh <monitor_tests.exe> [gtest options]
set -euo pipefail
tests_exe=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
run="$root/build/monitors-test/$(basename "$tests_exe" .exe)"
mkdir -p "$run/lib"
gcc -shared -fPIC -Wall -Wextra -Werror -o "$run/lib/libXinerama.so.1" "$root/tests/monitors/xinerama_standin.c"
. "$root/tools/wine_env.sh"
trap wine_env_stop EXIT
export LD_LIBRARY_PATH="$run/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SKYVANE_HEADLESS=1 SKYVANE_SCREEN=2304x768x24 SKYVANE_DESKTOP=none
export SKYVANE_HEADS="0,0,1280,720;1280,0,1024,768"
export SKYVANE_HEADS_FILE="$run/heads.txt"
rm -f "$SKYVANE_HEADS_FILE"
wine_env_start "$run" --fresh
"$WINE64" "$tests_exe" --gtest_color=no "$@"
