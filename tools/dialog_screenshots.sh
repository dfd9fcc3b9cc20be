#!/usr/bin/env bash
# Pictures of the options dialog from the running program, one per shipped
# language (EN.png, FR.png, ...), with the caption font lists shown. Run
# after `make build-x64`; the README's come from
#   tools/dialog_screenshots.sh docs/screenshots/options
#   tools/dialog_screenshots.sh [OUTPUT_FOLDER [LIST]]   (default build/dialog-shots)
# With a list's id (1025, 1026, 1027) that list is shown open in each picture.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-$root/build/dialog-shots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export SKYVANE_HEADLESS=1
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$root/build/dialog-shots-prefix"
install=$(wine_path dist/x64)
"$WINE64" reg delete 'HKCU\Software\Skyvane' /f >/dev/null 2>&1 || true
"$WINE64" reg add 'HKCU\Software\Skyvane' /v Path /t REG_SZ /d "$install" /f >/dev/null
"$WINE64" reg add 'HKCU\Software\Skyvane' /v Language /t REG_SZ /d EN /f >/dev/null
# A face the prefix has, so the font list shows a name (there is no Arial).
"$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v FontCaptions /t REG_SZ /d 'DejaVu Sans' /f >/dev/null
(cd dist/x64 && "$WINE64" Skyvane.exe -z) &
program=$!
(cd dist/x64 && "$WINE64" "$root/build/x64/dialog_shots.exe" "$(wine_path "$out")" ${2:-}) | tr -d '\r' | while read -r bmp; do
    unix=$out/$(basename "${bmp//\\//}")
    convert "$unix" "${unix%.bmp}.png" && rm -f "$unix"
    echo "${unix%.bmp}.png"
done
"$WINE64" taskkill /im Skyvane.exe >/dev/null 2>&1 || true
wait "$program" 2>/dev/null || true
