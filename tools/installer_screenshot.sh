#!/usr/bin/env bash
# Takes the README's picture of the installer's options page: the 64-bit
# installer started on a private Wine desktop, moved on from its welcome
# page with the keyboard, and the page cut out of the screen.
#
#   tools/installer_screenshot.sh   (after make installer)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
installer=$(ls dist/Skyvane-*-x64-setup.exe | head -n 1)
out="$root/docs/screenshots/installer_options.png"
mkdir -p "$(dirname "$out")"
export SKYVANE_HEADLESS=1
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$root/build/installer-screenshot" --fresh

"$WINE64" "$installer" &
setup=$!
# A picture, not a test: the installer's pages are given time to come up.
sleep 10
xdotool key Return
sleep 4
import -window root "$root/build/installer-screenshot/screen.png"
# The page is the only thing on the plain desktop: cut away the background.
convert "$root/build/installer-screenshot/screen.png" -fuzz 3% -trim +repage "$out"
"$WINE64" taskkill /f /im "$(basename "$installer")" >/dev/null 2>&1 || true
wait "$setup" 2>/dev/null || true
echo "$out"
