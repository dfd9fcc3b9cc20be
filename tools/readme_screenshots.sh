#!/usr/bin/env bash
# Takes the README's screenshots from the running program: one per shipped
# wallpaper, and one with a caption and the frame-rate overlay on.
# Each run starts from a fresh registry on a private 1920x1080 Wine desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/docs/screenshots"
mkdir -p "$out"
export SKYVANE_HEADLESS=1 SKYVANE_SCREEN=1920x1080x24 SKYVANE_DESKTOP=1920x1080
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$root/build/screenshots" --fresh
install=$(wine_path dist/x64)

shoot() {  # name seconds [reg add arguments...]
    local name=$1 seconds=$2
    shift 2
    "$WINE64" reg delete 'HKCU\Software\Skyvane' /f >/dev/null 2>&1 || true
    "$WINE64" reg add 'HKCU\Software\Skyvane' /v Path /t REG_SZ /d "$install" /f >/dev/null
    while [ $# -gt 0 ]; do
        "$WINE64" reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null
        shift 3
    done
    (cd dist/x64 && "$WINE64" Skyvane.exe) &
    local program=$!
    sleep "$seconds"
    import -window root -resize 960x540 "$out/$name.png"
    "$WINE64" taskkill /im Skyvane.exe >/dev/null 2>&1 || true
    wait "$program" 2>/dev/null || true
    echo "$out/$name.png"
}

options='HKCU\Software\Skyvane\Options'
for wallpaper in Nature/FloatingIsle Coast/Lighthouse Space/RingStation Temple; do
    shoot "$(basename "$wallpaper")" 10 'HKCU\Software\Skyvane' PathToLastWp "$install\\Wallpapers\\${wallpaper//\//\\}.skvw"
done
# The quick first-start tour arrives at its first stop after 8 s and shows
# that stop's caption for 7 s.
shoot Captions 11 'HKCU\Software\Skyvane' PathToLastWp "$install\\Wallpapers\\Coast\\Lighthouse.skvw" \
    "$options" ShowFPS 1 "$options" ChangeCamPos 2 "$options" FirstStart 1
