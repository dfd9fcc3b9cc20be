#!/usr/bin/env bash
# The frame-pacing benchmark under Wine, on a private prefix and display.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$root/build/bench"
"$WINE64" build/x64/tests/frame_pacing_bench.exe "${SKYVANE_BENCH_SECONDS:-10}"
