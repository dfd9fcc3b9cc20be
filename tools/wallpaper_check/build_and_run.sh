#!/bin/bash
# Builds wallpaper_check.exe (the program's own loader and frame) and renders every wallpaper under Wallpapers/ (or
# the .skvw files given) from each of its camera stops with the real D3DX 9
# under 64-bit Wine, converting the frames to PNG in $OUT (default
# /tmp/wpcheck/out).
#
#   tools/wallpaper_check/build_and_run.sh [--previews] [--orbit N] [--keep] [MESH.skvw ...]
#
#   --previews  also write stop 0 of each wallpaper, 960x540, to
#               tools/wallpaper_check/previews/<name>.png
#   --orbit N   also render N views around each scene (see wallpaper_check.cpp)
#   --keep      leave Xvfb and wineserver running for the next call
#
# Exit status is non-zero if anything failed to build, load or render.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WORK=${WPCHECK_DIR:-/tmp/wpcheck}
OUT=${OUT:-$WORK/out}
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$WORK/prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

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

xvfb_pid=
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    export DISPLAY=:77
    if ! xdpyinfo >/dev/null 2>&1 && [ ! -e /tmp/.X11-unix/X77 ]; then
        Xvfb :77 -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do [ -e /tmp/.X11-unix/X77 ] && break; sleep 0.1; done
    fi
fi

# Wine's background processes (wineserver, services.exe) inherit whatever
# stdout they are started with; keep them off any pipe so callers that pipe
# this script's output do not wait on them forever.
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p </dev/null >/dev/null 2>&1
if [ ! -f "$WINEPREFIX/.wpcheck_ready" ]; then
    "$WINE64" reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 &&
        touch "$WINEPREFIX/.wpcheck_ready"
fi

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

status=0
for mesh in "${meshes[@]}"; do
    name=$(basename "$mesh")
    name=${name%%.skvw*}
    rel=${mesh#"$ROOT"/}
    echo "=== $rel"
    rm -f "$OUT/${name}"_*.bmp
    args=()
    [ "$orbit" -gt 0 ] && args+=(--orbit "$orbit")
    "$WINE64" "$EXE" "$(winpath "$mesh")" "$(winpath "$OUT/$name")" "${args[@]}" </dev/null >"$OUT/$name.log" 2>&1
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

if [ "$keep" = 0 ]; then
    "$WINESERVER" -k </dev/null >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
fi
echo "frames in $OUT"
exit $status
