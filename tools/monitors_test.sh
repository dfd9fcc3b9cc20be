#!/usr/bin/env bash
# Runs the two-monitor tests: no Wine virtual desktop (it is always one
# monitor), one Xvfb screen as large as the layout, XRandR off and a
# stand-in Xinerama library that names the heads, all in a prefix and on a
# display of their own (one per test program). A test may name other heads
# in the file SKYVANE_HEADS_FILE names (see xinerama_standin.c).
#
#   tools/monitors_test.sh [--heads HEADS --screen WxHxD --name NAME] <monitor_tests.exe> [gtest options]
#
# HEADS are "x,y,width,height" in X screen pixels, separated by spaces or
# ";", the first the primary (Wine puts it at the origin, so a head left of
# it gets negative coordinates); the screen must hold them all. NAME keeps
# each layout's prefix apart. By default 1280x720 with 1024x768 to its right.
set -euo pipefail
heads="0,0,1280,720;1280,0,1024,768"
screen=2304x768x24
name=""
while [ $# -gt 0 ]; do
    case $1 in
    --heads) heads=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    *) break ;;
    esac
done
tests_exe=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
run="$root/build/monitors-test/$(basename "$tests_exe" .exe)${name:+-$name}"
mkdir -p "$run/lib"
gcc -shared -fPIC -Wall -Wextra -Werror -o "$run/lib/libXinerama.so.1" "$root/tests/monitors/xinerama_standin.c"
. "$root/tools/wine_env.sh"
trap wine_env_stop EXIT
export LD_LIBRARY_PATH="$run/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SKYVANE_HEADLESS=1 SKYVANE_SCREEN="$screen" SKYVANE_DESKTOP=none
export SKYVANE_HEADS="$heads"
export SKYVANE_HEADS_FILE="$run/heads.txt"
rm -f "$SKYVANE_HEADS_FILE"
wine_env_start "$run" --fresh
# GoogleTest passes a run whose filter selects nothing: such a run fails here.
log="$run/gtest.log"
status=0
"$WINE64" "$tests_exe" --gtest_color=no "$@" | tee "$log" || status=$?
if [ "$status" -eq 0 ] && ! tr -d '\r' <"$log" | grep -Eq '^\[==========\] [1-9][0-9]* tests? from .* ran\.'; then
    echo "monitors_test.sh: no test ran ($*)" >&2
    status=1
fi
[ "$status" -eq 0 ] || wine_env_report
exit "$status"
