#!/usr/bin/env bash
# The README's before-and-after pictures of an import: one model of Debian's
# assimp-testmodels written into a wallpaper as it is (before) and through
# SkyvaneImport (after), each drawn by the program's own loader and frame
# from Skyvane's default camera (distance 8, azimuth 0, elevation 0.34).
#
#   tools/import_pictures/make_pictures.sh [MODEL]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
model=${1:-/usr/share/assimp/models/OBJ/spider.obj}
work=$root/build/import-pictures
out=$root/docs/screenshots
rm -rf "$work/before" "$work/after"
mkdir -p "$work" "$out"
cmake --build build/x64 --target SkyvaneImport model_as_is wallpaper_check -j 2 >/dev/null
export SKYVANE_SCREEN=1920x1080x24 SKYVANE_DESKTOP=1920x1080
. tools/wine_env.sh
trap wine_env_stop EXIT
wine_env_start "$work" </dev/null >/dev/null
"$WINE64" build/x64/model_as_is.exe "$(wine_path "$model")" "$(wine_path "$work/before")" </dev/null
"$WINE64" build/x64/SkyvaneImport.exe "$(wine_path "$model")" --name Model --into "$(wine_path "$work/after")" \
    </dev/null >"$work/import.log" 2>&1
tr -d '\r' <"$work/import.log"
for state in before after; do
    "$WINE64" build/x64/wallpaper_check.exe "$(wine_path "$work/$state/Model.skvw")" "$(wine_path "$work/$state")" \
        --eye 7.543 2.667 0 </dev/null >/dev/null
    convert "$work/${state}_eye0.bmp" -resize 640x360 -strip "$out/import-$state.png"
    echo "$out/import-$state.png"
done
