#!/usr/bin/env bash
# Starts Skyvane from dist/x64 with the shipped wallpapers. With a display
# it runs in a Wine desktop window with the Wine taskbar and its tray icon,
# and this terminal reaches it through Skyvane.com (under Wine the scene is
# drawn over every window of that desktop while it runs, the taskbar too);
# without a display it runs on a private X server for a while, leaves a
# screenshot and is ended through its own exit path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tools/wine_env.sh
trap wine_env_stop EXIT
run_dir="$root/build/run"
seconds=${SKYVANE_RUN_SECONDS:-12}

# The Wine desktop shows its taskbar, where the tray icon sits, only when
# told to; the desktop comes up with it once the prefix starts again.
show_wine_taskbar() {
    local key='HKCU\Software\Wine\Explorer\Desktops\Default'
    "$WINE64" reg query "$key" /v EnableShell >/dev/null 2>&1 && return 0
    "$WINE64" reg add "$key" /v EnableShell /t REG_DWORD /d 1 /f >/dev/null 2>&1
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    "$WINESERVER" -p
    "$WINE64" wineboot >/dev/null 2>&1
}

skyvane() {
    (cd dist/x64 && "$WINE64" Skyvane.com "$@") || true
}

# Keys of this terminal as commands to the running Skyvane, until it ends.
drive_from_terminal() {
    local program=$1 key
    while kill -0 "$program" 2>/dev/null; do
        read -rsn1 -t 1 key || continue
        case "$key" in
            m) skyvane --menu ;;
            o) # A running scene would cover the dialog: it opens switched off.
               skyvane --status | grep -q '^state=off' || skyvane --off
               skyvane --options ;;
            t) skyvane --toggle; skyvane --status ;;
            n) skyvane --next; skyvane --status ;;
            s) skyvane --status ;;
            q) skyvane --exit ;;
            *) ;;
        esac
    done
}

if [ -n "${DISPLAY:-}" ] && [ "${SKYVANE_HEADLESS:-}" != 1 ]; then
    wine_env_start "$run_dir"
    show_wine_taskbar
    (cd dist/x64 && "$WINE64" Skyvane.exe) &
    program=$!
    command_line="WINEDEBUG=-all WINEPREFIX=$WINEPREFIX $WINE64 $root/dist/x64/Skyvane.com"
    echo "Skyvane is running in a Wine desktop window. Its tray icon is on that desktop's"
    echo "taskbar, but under Wine the scene is drawn over every window of the desktop while"
    echo "it runs, the taskbar too. Reach Skyvane from here:"
    echo "  m  the tray menu, at the mouse pointer   (skyvane --menu)"
    echo "  o  the options, switched off first       (skyvane --options)"
    echo "  t  switch off, or on again               (skyvane --toggle)"
    echo "  n  the next wallpaper                    (skyvane --next)"
    echo "  s  the status line                       (skyvane --status)"
    echo "  q  exit                                  (skyvane --exit)"
    echo "or from another terminal:"
    for verb in --menu --options --exit --help; do
        echo "  $command_line $verb"
    done
    if [ -t 0 ]; then
        drive_from_terminal "$program"
    fi
    wait "$program" || true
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
