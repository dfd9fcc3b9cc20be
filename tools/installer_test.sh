#!/usr/bin/env bash
# Runs the installer tests (the 64-bit installer under Wine) in a fresh Wine
# prefix and on an X display of their own, so an installation never meets
# the other tests' prefix.
#
#   tools/installer_test.sh <installer_tests.exe> [gtest options]
set -euo pipefail
tests_exe=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/wine_env.sh"
trap wine_env_stop EXIT
export SKYVANE_HEADLESS=1
wine_env_start "$root/build/installer-test" --fresh
status=0
"$WINE64" "$tests_exe" --gtest_color=no "$@" || status=$?
[ "$status" -eq 0 ] || wine_env_report
exit "$status"
