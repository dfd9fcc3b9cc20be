#!/bin/bash
# Builds wallpaper_check.exe (the program's own loader and frame) and renders every wallpaper under Wallpapers/ (or
# the .skvw files given) from each of its camera stops with the real D3DX 9
# under 64-bit Wine, converting the frames to PNG in $OUT (default
# build/wallpaper-check/out), on a Wine prefix of its own in the build folder.
#
#   tools/wallpaper_check/build_and_run.sh [--previews] [--orbit N] [--keep] [MESH.skvw ...]
#
#   --previews  also write stop 0 of each wallpaper, 960x540, to
#               tools/wallpaper_check/previews/<name>.png
#   --orbit N   also render N views around each scene (see wallpaper_check.cpp)
#   --keep      leave the prefix's Xvfb and wineserver running
#
# Exit status is non-zero if anything failed to build, load or render.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WORK=${WPCHECK_DIR:-$ROOT/build/wallpaper-check}
OUT=${OUT:-$WORK/out}
# Frames at the size the README's pictures have.
export SKYVANE_SCREEN=${SKYVANE_SCREEN:-1920x1080x24} SKYVANE_DESKTOP=${SKYVANE_DESKTOP:-1920x1080}
. "$ROOT/tools/wine_env.sh"

previews=0 orbit=0 keep=0
meshes=()
while [ $# -gt 0 ]; do
    case "$1" in
        --previews) previews=1 ;;
        --orbit) orbit=$2; shift ;;
        --keep) keep=1 ;;
        *) meshes+=("$(realpath "$1")") ;;
    esac
    shift
done
if [ ${#meshes[@]} -eq 0 ]; then
    while IFS= read -r f; do meshes+=("$f"); done < <(find "$ROOT/Wallpapers" -type f -name '*.skvw*' | sort)
fi
if [ ${#meshes[@]} -eq 0 ]; then
    echo "no wallpapers found under $ROOT/Wallpapers" >&2
    exit 1
fi

mkdir -p "$WORK" "$OUT"
# Built with the program, from its own code.
BUILD=$ROOT/build/x64
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    >/dev/null 2>&1 || exit 1
cmake --build "$BUILD" --target wallpaper_check -j "$(nproc)" >/dev/null || exit 1
EXE=$BUILD/wallpaper_check.exe

wine_env_start "$WORK" </dev/null >/dev/null
[ "$keep" = 1 ] || trap wine_env_stop EXIT

status=0
for mesh in "${meshes[@]}"; do
    name=$(basename "$mesh")
    name=${name%%.skvw*}
    rel=${mesh#"$ROOT"/}
    echo "=== $rel"
    rm -f "$OUT/${name}"_*.bmp
    args=()
    [ "$orbit" -gt 0 ] && args+=(--orbit "$orbit")
    "$WINE64" "$EXE" "$(wine_path "$mesh")" "$(wine_path "$OUT/$name")" "${args[@]}" </dev/null >"$OUT/$name.log" 2>&1
    rc=$?
    tr -d '\r' <"$OUT/$name.log"
    [ "$rc" -ne 0 ] && { echo "wallpaper_check exited with $rc"; status=1; }
    for bmp in "$OUT/${name}"_*.bmp; do
        [ -f "$bmp" ] || continue
        /usr/bin/convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
    done
    if [ "$previews" = 1 ]; then
        mkdir -p "$HERE/previews"
        if [ -f "$OUT/${name}_stop0.png" ]; then
            /usr/bin/convert "$OUT/${name}_stop0.png" -resize 960x540 -strip "$HERE/previews/$name.png"
        else
            echo "no stop 0 frame for $name"; status=1
        fi
    fi
done

echo "frames in $OUT"
exit $status
