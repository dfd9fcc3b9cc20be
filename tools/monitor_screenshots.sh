#!/usr/bin/env bash
# Takes the README's pictures of the monitor layouts: two monitors side by
# side (1280x720 and 1024x768, given to Wine as in tools/monitors_test.sh),
# the program behind a stand-in shell's icons with each MonitorLayout, its
# frame saved through `Skyvane.com --screenshot` (a child window of another
# process shows nothing on this X screen, so the frame is read back). What
# is on neither monitor (below the shorter primary) is drawn dark; in
# "primary" the second monitor shows what the shell shows there.
#
#   tools/monitor_screenshots.sh     (after make build-x64)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/docs/screenshots/monitors"
run="$root/build/monitor-screenshots"
mkdir -p "$out" "$run/lib"
gcc -shared -fPIC -Wall -Wextra -Werror -o "$run/lib/libXinerama.so.1" tests/monitors/xinerama_standin.c
export LD_LIBRARY_PATH="$run/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SKYVANE_HEADLESS=1 SKYVANE_SCREEN=2304x768x24 SKYVANE_DESKTOP=none
export SKYVANE_HEADS="0,0,1280,720;1280,0,1024,768"
. tools/wine_env.sh
started=()
stop_all() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" >/dev/null 2>&1 || true; done
    wine_env_stop
}
trap stop_all EXIT
wine_env_start "$run" --fresh
install=$(wine_path dist/x64)
helper=build/x64/tests/bench_helper.exe

"$WINE64" build/x64/tests/standin_shell.exe --tree win10 &
started+=($!)
"$WINE64" "$helper" wait-shell 20000

for layout in per span primary; do
    "$WINE64" reg delete 'HKCU\Software\Skyvane' /f >/dev/null 2>&1 || true
    "$WINE64" reg add 'HKCU\Software\Skyvane' /v Path /t REG_SZ /d "$install" /f >/dev/null
    "$WINE64" reg add 'HKCU\Software\Skyvane' /v PathToLastWp /t REG_SZ \
        /d "$install\\Wallpapers\\Coast\\Lighthouse.skvw" /f >/dev/null
    "$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v MonitorLayout /t REG_SZ /d "$layout" /f >/dev/null
    "$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v ChangeCamPos /t REG_SZ /d n /f >/dev/null
    "$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v DesktopLayer /t REG_SZ /d behind-icons /f >/dev/null
    "$WINE64" "$helper" park-cursor
    (cd dist/x64 && exec "$WINE64" Skyvane.exe) &
    program=$!
    "$WINE64" "$helper" wait-host 20000
    sleep 6   # past the fade from the old wallpaper
    frame="$run/$layout.bmp"
    rm -f "$frame"
    "$WINE64" dist/x64/Skyvane.com --screenshot "$(wine_path "$frame")" >/dev/null
    # The whole desktop as the shell shows it, the frame laid over it where
    # the program's window is (its top-left at the desktop's, its size the frame's).
    import -window root "$run/screen.png"
    convert "$run/screen.png" "$frame" -geometry +0+0 -composite \
        -fill '#181818' -draw 'rectangle 0,720 1279,767' \
        -fill white -draw 'rectangle 1279,0 1280,767' \
        -resize 1152x384 "$out/$layout.png"
    "$WINE64" dist/x64/Skyvane.com --exit >/dev/null 2>&1 || true
    wait "$program" 2>/dev/null || true
    echo "$out/$layout.png"
done
