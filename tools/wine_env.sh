# Sourced by the run, test and benchmark scripts: a private Wine prefix on
# an X display, with a persistent wineserver. Everything started here is
# recorded by process id and ended by wine_env_stop, also on failure.
#
#   wine_env_start DIR [--fresh]   prefix in DIR/wineprefix
#   wine_env_stop
#   $WINE64, $WINESERVER           the 64-bit loader and server

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=${WINEDEBUG:--all}
# Neither Mono nor Gecko is wanted, and asking for them stalls prefix
# creation; the menu builder would write launchers into the Linux home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

_wine_env_pids=()
_wine_env_xvfb_pid=""
_wine_env_xvfb_log=/dev/null

wine_env_stop() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" -k >/dev/null 2>&1 || true
    fi
    local pid
    for pid in "${_wine_env_pids[@]}"; do
        kill "$pid" >/dev/null 2>&1 || true
    done
    for pid in "${_wine_env_pids[@]}"; do
        wait "$pid" >/dev/null 2>&1 || true
    done
    _wine_env_pids=()
}

# What a failed run leaves to go on: whether the X server it started still
# runs (and what it said), and the room left on disk and in memory.
wine_env_report() {
    if [ -n "$_wine_env_xvfb_pid" ]; then
        if kill -0 "$_wine_env_xvfb_pid" 2>/dev/null; then
            echo "X server $DISPLAY (process $_wine_env_xvfb_pid) still runs"
        else
            echo "X server $DISPLAY (process $_wine_env_xvfb_pid) ENDED during the run; its last words ($_wine_env_xvfb_log):"
            tail -n 20 "$_wine_env_xvfb_log" 2>/dev/null || true
        fi
    fi
    df -h "${WINEPREFIX:-.}" | tail -n 1 | awk '{print "disk: " $4 " free of " $2}'
    free -m | awk '/^Mem:/ {print "memory: " $7 " MB available of " $2 " MB"}'
}

_wine_env_start_xvfb() {
    local n pid owner i
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            # No reset when the last client leaves: a program that connects
            # while the server resets is refused, and Wine then has no
            # display for that program's whole life.
            Xvfb ":$n" -screen 0 "${SKYVANE_SCREEN:-1280x720x24}" -nolisten tcp -noreset \
                >"$_wine_env_xvfb_log" 2>&1 &
            pid=$!
            for i in $(seq 1 50); do
                [ -e "/tmp/.X11-unix/X$n" ] && [ -e "/tmp/.X$n-lock" ] && break
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            # Another run may have taken the same number a moment earlier:
            # the display is ours only when the lock names our server.
            owner=$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null || true)
            if [ "$owner" = "$pid" ] && kill -0 "$pid" 2>/dev/null; then
                _wine_env_pids+=("$pid")
                _wine_env_xvfb_pid=$pid
                export DISPLAY=":$n"
                return 0
            fi
            kill "$pid" >/dev/null 2>&1 || true
            wait "$pid" >/dev/null 2>&1 || true
        fi
    done
    echo "no free X display number" >&2
    return 1
}

_wine_reg() {
    "$WINE64" reg add "$@" /f >/dev/null 2>&1
}

wine_env_start() {
    local dir=$1 fresh=${2:-}
    mkdir -p "$dir"
    export WINEPREFIX
    WINEPREFIX=$(cd "$dir" && pwd)/wineprefix
    # Mesa keeps compiled shaders in the home's cache unless told otherwise.
    export MESA_SHADER_CACHE_DIR
    MESA_SHADER_CACHE_DIR=$(cd "$dir" && pwd)/mesa-shader-cache
    if [ "$fresh" = "--fresh" ]; then
        rm -rf "$WINEPREFIX"
    fi
    if [ -z "${DISPLAY:-}" ] || [ "${SKYVANE_HEADLESS:-}" = 1 ]; then
        _wine_env_xvfb_log=$(cd "$dir" && pwd)/xvfb.log
        _wine_env_start_xvfb || return 1
    fi
    mkdir -p "$WINEPREFIX"
    "$WINESERVER" -p
    "$WINE64" wineboot -i >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/.skyvane-prefix" ]; then
        # Wine's Direct3D spins its command-stream thread unless told not to.
        _wine_reg 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0
        if [ "${SKYVANE_DESKTOP:-}" = none ]; then
            # Several monitors: no virtual desktop (it is always one
            # monitor), and the monitors from Xinerama rather than XRandR,
            # where a stand-in library on LD_LIBRARY_PATH names the heads.
            _wine_reg 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N
        else
            # Every program runs inside one virtual desktop with a taskbar, so
            # tray icons have somewhere to go.
            _wine_reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
            _wine_reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "${SKYVANE_DESKTOP:-1280x720}"
        fi
        touch "$WINEPREFIX/.skyvane-prefix"
        # The first boot started its explorer before these values existed:
        # start the prefix again so the desktop comes up as set.
        "$WINESERVER" -k >/dev/null 2>&1 || true
        "$WINESERVER" -w >/dev/null 2>&1 || true
        "$WINESERVER" -p
        "$WINE64" wineboot >/dev/null 2>&1
    fi
    _wine_env_own_folders
    _wine_env_fonts
}

# The dialog font ("Microsoft Sans Serif") is not in the prefix, and the
# Unix font Wine would take for it has no Chinese, Japanese or Devanagari
# letters. Hindi needs its letters in the font itself (Wine shapes them with
# the one font, without links), so Lohit Devanagari, which has Latin too,
# stands in for it; Noto Sans (Cyrillic) and Noto Sans CJK are linked behind
# it for the other languages, as Windows links its own Asian fonts. The
# fonts come from tools/install-deps.sh.
_wine_env_fonts() {
    [ -f "$WINEPREFIX/.skyvane-fonts" ] && return 0
    local links='NotoSans-Regular.ttf,Noto Sans\0NotoSansCJK-Regular.ttc,Noto Sans CJK SC'
    local face font
    # Links name a font by its file in the Windows fonts folder.
    for font in /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf \
        /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc; do
        [ -f "$font" ] && ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    _wine_reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'Microsoft Sans Serif' \
        /t REG_SZ /d 'Lohit Devanagari'
    for face in 'Microsoft Sans Serif' 'Lohit Devanagari'; do
        _wine_reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
            /t REG_MULTI_SZ /d "$links"
    done
    touch "$WINEPREFIX/.skyvane-fonts"
}

# Wine links the user's Documents, Desktop and friends to the Linux home; the
# program writes its snapshot and screenshots into Documents. Real folders
# inside the prefix keep every run to itself and the home untouched.
_wine_env_own_folders() {
    local user folder
    for user in "$WINEPREFIX"/drive_c/users/*; do
        [ "$(basename "$user")" = Public ] && continue
        for folder in Desktop Documents Downloads Music Pictures Videos Templates; do
            if [ -L "$user/$folder" ]; then
                rm -f "$user/$folder"
                mkdir -p "$user/$folder"
            fi
        done
    done
}

# Z:\... path of a Unix path, as Wine sees it.
wine_path() {
    local p
    p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    echo "Z:${p//\//\\}"
}
