#!/usr/bin/env bash
# Feeds mutated inputs to the program's own loaders under Wine, on a prefix
# and a small display of its own, and reports every crash with its input.
#   SKYVANE_FUZZ_ITERATIONS  inputs per kind (default 300)
#   SKYVANE_FUZZ_SEED        which inputs (default 1); the same seed gives the same inputs
#   SKYVANE_FUZZ_KINDS       e.g. "mesh,image" (default: all five kinds)
# Crashing inputs are kept in build/fuzz/crashes; replay one with
#   fuzz_driver.exe --out DIR --replay KIND FILE
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tools/wine_env.sh
trap wine_env_stop EXIT
# A small screen: every input draws frames, and the software rasteriser's
# cost grows with the back buffer.
export SKYVANE_SCREEN=${SKYVANE_SCREEN:-640x480x24} SKYVANE_DESKTOP=${SKYVANE_DESKTOP:-640x480}
export SKYVANE_HEADLESS=1 LC_ALL=C.UTF-8
wine_env_start "$root/build/fuzz" --fresh
out=$root/build/fuzz/out
rm -rf "$out"
mkdir -p "$out"
"$WINE64" "$root/build/x64/tests/fuzz/fuzz_driver.exe" --source "$(wine_path "$root")" --out "$(wine_path "$out")" \
    --iterations "${SKYVANE_FUZZ_ITERATIONS:-300}" --seed "${SKYVANE_FUZZ_SEED:-1}" \
    --kinds "${SKYVANE_FUZZ_KINDS:-descriptor,language,mesh,image,settings}" | sed -u 's/\r$//'
