#!/usr/bin/env bash
# Starts Skyvane from dist/x64 with the shipped wallpapers. With a display
# it runs in a Wine desktop window until it is ended from its tray menu;
# without one it runs on a private X server for a while, leaves a
# screenshot and is ended through its own exit path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tools/wine_env.sh
trap wine_env_stop EXIT
run_dir="$root/build/run"
seconds=${SKYVANE_RUN_SECONDS:-12}

if [ -n "${DISPLAY:-}" ] && [ "${SKYVANE_HEADLESS:-}" != 1 ]; then
    wine_env_start "$run_dir"
    echo "Skyvane is running in a Wine desktop window; end it with Exit in its tray menu."
    (cd dist/x64 && "$WINE64" Skyvane.exe)
    exit 0
fi

export SKYVANE_HEADLESS=1
wine_env_start "$run_dir"
(cd dist/x64 && "$WINE64" Skyvane.exe) &
program=$!
sleep "$seconds"
shot="$run_dir/skyvane-screenshot.png"
import -window root "$shot"
# Closing its windows runs the program's own shutdown sequence.
"$WINE64" taskkill /im Skyvane.exe >/dev/null 2>&1 || true
for _ in $(seq 1 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
wait "$program" 2>/dev/null || true
echo "Screenshot after ${seconds} s: $shot"
