#!/usr/bin/env bash
# Pictures of the options dialog and the tray menu (its wallpapers open) at
# the system scales of 150% and 200%, from the running program:
# EN-150.png, menu-150.png, EN-200.png, menu-200.png. Run after
# `make build-x64`; the README's come from
#   tools/scale_screenshots.sh docs/screenshots/options
#   tools/scale_screenshots.sh [OUTPUT_FOLDER]   (default build/scale-shots)
# SKYVANE_SCALES="100 150" picks other scales (in percent).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-$root/build/scale-shots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export SKYVANE_HEADLESS=1 SKYVANE_SCREEN=1920x1080x24 SKYVANE_DESKTOP=1920x1080
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$root/build/scale-shots-prefix"
install=$(wine_path dist/x64)
for scale in ${SKYVANE_SCALES:-150 200}; do
    # The system's scale is read by each program as it starts.
    "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f >/dev/null
    "$WINE64" reg delete 'HKCU\Software\Skyvane' /f >/dev/null 2>&1 || true
    "$WINE64" reg add 'HKCU\Software\Skyvane' /v Path /t REG_SZ /d "$install" /f >/dev/null
    "$WINE64" reg add 'HKCU\Software\Skyvane' /v Language /t REG_SZ /d EN /f >/dev/null
    "$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v FontCaptions /t REG_SZ /d 'DejaVu Sans' /f >/dev/null
    (cd dist/x64 && "$WINE64" Skyvane.exe -z) &
    program=$!
    (cd dist/x64 && "$WINE64" "$root/build/x64/dialog_shots.exe" "$(wine_path "$out")" --scale $scale) | tr -d '\r' |
        while read -r bmp; do
            unix=$out/$(basename "${bmp//\\//}")
            convert "$unix" "${unix%.bmp}.png" && rm -f "$unix"
            echo "${unix%.bmp}.png"
        done
    "$WINE64" taskkill /im Skyvane.exe >/dev/null 2>&1 || true
    wait "$program" 2>/dev/null || true
done
"$WINE64" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
