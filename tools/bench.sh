#!/usr/bin/env bash
# Every cost of the program side by side, under Wine on a private prefix and
# display, with the same mesh and settings throughout:
#   - frame pacing (the real RunFrame at the cap, the camera moving);
#   - CPU and resident memory running (the frame-rate overlay shown, so every
#     frame is drawn), against a bare Direct3D loop drawing the same mesh and
#     the same overlay text on the same device at the same cap;
#   - CPU with the camera moving (a tour without stops) and at rest (camera
#     and cursor still: nothing is drawn), against the bare loop;
#   - CPU covered (a window over the whole screen) as a share of the moving
#     camera's, and switched off;
#   - for each, how often the program's thread woke from its wait and the
#     frames and presents a second (counted by the program itself), and the
#     process's context switches a second;
#   - time to the first frame, and from a wallpaper pick to the new
#     wallpaper's first frame, against the bare loop's own start;
#   - what the process holds after 10, 100 and 1000 switches and 100
#     shutdown and resume cycles;
#   - on two monitors side by side (1280x720 and 1024x768, given to Wine as
#     in tools/monitors_test.sh), the program behind the icons drawing a
#     view per monitor against the bare loop drawing the same two views;
#   - last, each drawing row's cost a frame (the middle of three rounds,
#     the bare loop and the program measured in turn in each) and the first
#     frame (the middle of nine starts of each, taken in turn) as a ratio to
#     the bare loop's.
# SKYVANE_BENCH_SECONDS sets each measuring period (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${SKYVANE_BENCH_SECONDS:-10}
switches=${SKYVANE_BENCH_SWITCHES:-1000}
build=$root/build/x64
. tools/wine_env.sh
started=()
stop_all() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" >/dev/null 2>&1 || true; done
    wine_env_stop
}
trap stop_all EXIT
wine_env_start "$root/build/bench" --fresh
hz=$(getconf CLK_TCK)

# The install folder: the programs and two copies of the test cube.
install=$root/build/bench/install
rm -rf "$install"
mkdir -p "$install/Wallpapers/A" "$install/Wallpapers/B"
cp "$build/Skyvane.exe" "$install/"
cp -r Lang "$install/"
cp tests/fixtures/cube.skvw "$install/Wallpapers/A/Cube.skvw"
cp tests/fixtures/cube.skvw "$install/Wallpapers/B/Cube.skvw"
mesh=$(wine_path "$install/Wallpapers/A/Cube.skvw")
# Both draw the same picture: the program's camera stops lie on the bare
# loop's orbit (radius 8, 2.7 above the cube, sixteen of them, so that the
# straight moves between them stay within 2% of it). Without them the
# program toured its built-in stops, which show the cube three times as
# large, and a frame cost more only for the pixels it filled.
for folder in A B; do
    awk 'BEGIN {
        printf "[CAMERA]\r\n"
        for (i = 0; i < 16; ++i) {
            a = i * 3.14159265 / 8
            printf "POS%dX=%.4f\r\nPOS%dY=2.7\r\nPOS%dZ=%.4f\r\n", i, 8 * cos(a), i, i, 8 * sin(a)
        }
    }' >"$install/Wallpapers/$folder/wp_data.ini"
done

# The Linux process of the Windows program whose command line names $1,
# in this run's prefix (another Wine session may run the same program).
linux_pid() {
    local i pid
    for i in $(seq 1 100); do
        for pid in $(pgrep -f "$1" || true); do
            if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX"; then
                echo "$pid"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += $2} END {print n}'
}
resident_mb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# Measures process $1 over the period: "<cpu % of a core> <context switches a second>".
# Under Wine every call to its server is a switch, so they count far more
# than the times a thread wakes from its sleep.
measure() {
    local pid=$1 c0 w0 c1 w1
    c0=$(cpu_ticks "$pid"); w0=$(wakeups "$pid")
    sleep "$seconds"
    c1=$(cpu_ticks "$pid"); w1=$(wakeups "$pid")
    awk -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v s="$seconds" -v hz="$hz" \
        'BEGIN {printf "%.3f %.1f\n", 100 * c / hz / s, w / s}'
}

# Skyvane counts its own frames, presents and wakes from its wait into the
# mapping SKYVANE_FRAME_COUNTS names, which the helper holds.
export SKYVANE_FRAME_COUNTS=SkyvaneBenchCounts
"$WINE64" "$build/tests/bench_helper.exe" counts-hold &
started+=($!)
counts() { "$WINE64" "$build/tests/bench_helper.exe" counts | tr -d '\r'; }
# As measure, for Skyvane: "<cpu> <switches/s> <wakes/s> <frames/s> <presents/s>".
measure_counted() {
    local f0 p0 k0 f1 p1 k1 cpu switches
    read -r f0 p0 k0 < <(counts)
    read -r cpu switches < <(measure "$1")
    read -r f1 p1 k1 < <(counts)
    awk -v c="$cpu" -v w="$switches" -v k="$((k1 - k0))" -v f="$((f1 - f0))" -v p="$((p1 - p0))" -v s="$seconds" \
        'BEGIN {printf "%s %s %.1f %.1f %.1f\n", c, w, k / s, f / s, p / s}'
}

# measure_counted with the bench helper's window over the primary monitor,
# once the cover check has seen it.
measure_covered() {
    local cover
    "$WINE64" "$build/tests/bench_helper.exe" cover >/dev/null &
    cover=$!
    sleep 4   # the cover check runs every 51st frame
    measure_counted "$sky"
    kill "$cover" 2>/dev/null || true
}

# CPU per frame drawn against the bare loop's, so that a busy moment of the
# machine that slows one of them down does not count as cost. The bare
# loop's figures are the third and fourth arguments when not its plain run's.
ratio_number() {
    awk -v a="$1" -v fa="$2" -v b="${3:-$bare_cpu}" -v fb="${4:-$bare_fps}" \
        'BEGIN {printf "%.2f", (b > 0 && fa > 0 ? (a / fa) / (b / fb) : 0)}'
}
# The middle one of the numbers given.
middle() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

echo "== frame pacing (the program's RunFrame at the cap)"
"$WINE64" "$build/tests/frame_pacing_bench.exe" "$seconds" | tr -d '\r'

echo "== the bare loop"
# Runs the bare loop (its log in $1, its further arguments after) over the
# period; sets bare_cpu, bare_wake, bare_fps and bare_rss.
measure_bare_loop() {
    local log=$1 bare f0 f1
    shift
    "$WINE64" "$build/tests/bare_loop.exe" "$mesh" 0 "$@" >"$log" 2>&1 &
    started+=($!)
    bare=$(linux_pid bare_loop.exe)
    sleep 3
    f0=$(tr -d '\r' <"$log" | sed -n 's/^frames //p' | tail -1)
    read -r bare_cpu bare_wake < <(measure "$bare")
    f1=$(tr -d '\r' <"$log" | sed -n 's/^frames //p' | tail -1)
    bare_fps=$(awk -v f="$((f1 - f0))" -v s="$seconds" 'BEGIN {printf "%.1f", f / s}')
    bare_rss=$(resident_mb "$bare")
    kill "$bare"; wait "$bare" 2>/dev/null || true
}
# With the overlay: the running row draws it too.
measure_bare_overlay() {
    measure_bare_loop "$root/build/bench/bare-overlay.log" overlay
    read -r overlay_cpu overlay_fps <<<"$bare_cpu $bare_fps"
    echo "the bare loop with the overlay: cpu ${bare_cpu}% of a core, ${bare_fps} frames/s, ${bare_wake} context switches/s"
}
measure_bare_plain() {
    measure_bare_loop "$root/build/bench/bare.log"
    bare_first=$(tr -d '\r' <"$root/build/bench/bare.log" | sed -n 's/first frame after \([0-9]*\) ms/\1/p')
    echo "the bare loop: cpu ${bare_cpu}% of a core, ${bare_fps} frames/s, ${bare_wake} context switches/s, resident ${bare_rss} MB, first frame after ${bare_first} ms"
}

# Starts Skyvane from the install folder with the options given as
# NAME=VALUE, the cursor parked away from the screen's edges; sets $sky.
start_skyvane() {
    local option
    for option in "$@"; do
        "$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v "${option%%=*}" /d "${option#*=}" /f >/dev/null 2>&1
    done
    "$WINE64" "$build/tests/bench_helper.exe" park-cursor
    (cd "$install" && exec "$WINE64" Skyvane.exe) &
    started+=($!)
    "$WINE64" "$build/tests/bench_helper.exe" wait-host 20000
    sky=$(linux_pid Skyvane.exe)
    sleep 5   # past the fade from the old wallpaper
}
stop_skyvane() {
    "$WINE64" "$build/tests/bench_helper.exe" command exit
    wait "$sky" 2>/dev/null || true
    # The Linux process may outlive the window by a moment.
    while kill -0 "$sky" 2>/dev/null; do sleep 0.2; done
}

echo "== Skyvane, the same mesh"
# Each drawing row three times, the bare loop and the program in turn, so
# that a busy moment of the machine falls on both alike; the middle of the
# three ratios counts.
running_ratios=() moving_ratios=()
for round in 1 2 3; do
    measure_bare_overlay
    # Every frame drawn: the overlay's figures change each frame.
    start_skyvane ShowFPS=1 ChangeCamPos=n
    read -r run_cpu run_wake run_woke run_frames run_presents < <(measure_counted "$sky")
    run_rss=$(resident_mb "$sky")
    stop_skyvane
    running_ratios+=("$(ratio_number "$run_cpu" "$run_presents" "$overlay_cpu" "$overlay_fps")")

    measure_bare_plain
    # The camera never stops: a tour without a pause between its moves.
    start_skyvane ShowFPS=0 ChangeCamPos=0
    read -r move_cpu move_wake move_woke move_frames move_presents < <(measure_counted "$sky")
    if [ "$round" = 1 ]; then
        read -r cov_cpu cov_wake cov_woke cov_frames cov_presents < <(measure_covered)
        cov_against=$move_cpu
    fi
    stop_skyvane
    moving_ratios+=("$(ratio_number "$move_cpu" "$move_presents")")
    echo "round $round: running ${running_ratios[-1]}x, camera moving ${moving_ratios[-1]}x the bare loop a frame"
done

# Nothing moves: the defaults, the camera and the cursor still.
start_skyvane ShowFPS=0 ChangeCamPos=n
read -r rest_cpu rest_wake rest_woke rest_frames rest_presents < <(measure_counted "$sky")
"$WINE64" "$build/tests/bench_helper.exe" command shutdown
sleep 3
read -r off_cpu off_wake off_woke off_frames off_presents < <(measure_counted "$sky")
stop_skyvane

echo "                  cpu (a core)  against                          wakes/s  frames/s  presents/s  switches/s"
row() {  # name cpu against wakes frames presents switches
    printf "%-14s %9.3f%%  %-32s %8.1f %9.1f %11.1f %11.1f\n" "$@"
}
ratio() { echo "$(ratio_number "$@")x the bare loop a frame"; }
share() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN {printf "%.1f%% of %s", (b > 0 ? 100 * a / b : 0), n}'; }
row running "$run_cpu" "$(ratio "$run_cpu" "$run_presents" "$overlay_cpu" "$overlay_fps")" "$run_woke" "$run_frames" "$run_presents" "$run_wake"
row "camera moving" "$move_cpu" "$(ratio "$move_cpu" "$move_presents")" "$move_woke" "$move_frames" "$move_presents" "$move_wake"
row "at rest" "$rest_cpu" "$(share "$rest_cpu" "$bare_cpu" "the bare loop")" "$rest_woke" "$rest_frames" "$rest_presents" "$rest_wake"
row covered "$cov_cpu" "$(share "$cov_cpu" "$cov_against" "camera moving")" "$cov_woke" "$cov_frames" "$cov_presents" "$cov_wake"
row "switched off" "$off_cpu" "" "$off_woke" "$off_frames" "$off_presents" "$off_wake"
awk -v rr="$run_rss" -v br="$bare_rss" 'BEGIN {printf "resident       %4d MB (%.2fx the bare loop)\n", rr, (br > 0 ? rr / br : 0)}'

echo "== start, switches and shutdown cycles in process"
rm -rf "$root/build/bench/soak"
mkdir -p "$root/build/bench/soak"
cp -r "$install/Wallpapers" "$install/Lang" "$root/build/bench/soak/"
(cd "$root/build/bench/soak" && "$WINE64" "$build/tests/soak_bench.exe" "$switches" 100) | tr -d '\r'
echo "(the bare loop's first frame came after ${bare_first} ms)"
# One start each is at the mercy of whatever else the machine does (making
# the device alone takes from 260 to 390 ms here): nine more of each, taken
# in turn, and the middle one of each counts.
firsts_bare=() firsts_program=()
for i in 1 2 3 4 5 6 7 8 9; do
    firsts_bare+=("$("$WINE64" "$build/tests/bare_loop.exe" "$mesh" 0.2 | tr -d '\r' |
        sed -n 's/^first frame after \([0-9]*\) ms/\1/p')")
    firsts_program+=("$(cd "$root/build/bench/soak" && "$WINE64" "$build/tests/soak_bench.exe" 0 0 | tr -d '\r' |
        sed -n 's/^first frame after \([0-9]*\) ms.*/\1/p')")
done
bare_first=$(middle "${firsts_bare[@]}")
program_first=$(middle "${firsts_program[@]}")
echo "first frames, nine starts each in turn: the program ${firsts_program[*]} ms, the bare loop ${firsts_bare[*]} ms"

echo "== two monitors"
# A prefix and a display of their own: no virtual desktop (it is always one
# monitor), XRandR off and the stand-in Xinerama library naming the heads.
for pid in "${started[@]}"; do kill "$pid" >/dev/null 2>&1 || true; done
started=()
wine_env_stop
two=$root/build/bench-monitors
mkdir -p "$two/lib"
gcc -shared -fPIC -Wall -Wextra -Werror -o "$two/lib/libXinerama.so.1" tests/monitors/xinerama_standin.c
export LD_LIBRARY_PATH="$two/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SKYVANE_HEADLESS=1 SKYVANE_SCREEN=2304x768x24 SKYVANE_DESKTOP=none
export SKYVANE_HEADS="0,0,1280,720;1280,0,1024,768"
wine_env_start "$two" --fresh
"$WINE64" "$build/tests/bench_helper.exe" counts-hold &
started+=($!)

# Both draw into a child of a stand-in shell's desktop window, which spans
# both monitors: the program behind its icons.
"$WINE64" "$build/tests/standin_shell.exe" --tree win10 &
started+=($!)
"$WINE64" "$build/tests/bench_helper.exe" wait-shell 20000
"$WINE64" reg add 'HKCU\Software\Skyvane\Options' /v DesktopLayer /d "behind-icons" /f >/dev/null 2>&1
two_ratios=()
for round in 1 2 3; do
    measure_bare_loop "$two/bare.log" monitors overlay
    echo "bare loop: $(tr -d '\r' <"$two/bare.log" | head -1), cpu ${bare_cpu}% of a core, ${bare_fps} frames/s"
    # Every frame drawn (the overlay), a view per monitor.
    start_skyvane ShowFPS=1 ChangeCamPos=n MonitorLayout=per
    read -r two_cpu two_wake two_woke two_frames two_presents < <(measure_counted "$sky")
    stop_skyvane
    two_ratios+=("$(ratio_number "$two_cpu" "$two_presents")")
    echo "round $round: two monitors ${two_ratios[-1]}x the bare loop a frame"
done
echo "                  cpu (a core)  against                          wakes/s  frames/s  presents/s  switches/s"
row "two monitors" "$two_cpu" "$(ratio "$two_cpu" "$two_presents")" "$two_woke" "$two_frames" "$two_presents" "$two_wake"

echo "== against the bare loop"
awk -v r="$(middle "${running_ratios[@]}")" -v m="$(middle "${moving_ratios[@]}")" -v t="$(middle "${two_ratios[@]}")" \
    -v p="$program_first" -v b="$bare_first" \
    'BEGIN {printf "a frame: running %.2fx, camera moving %.2fx, two monitors %.2fx (each the middle of three rounds); first frame %s ms against %s ms (middle of nine), %.2fx\n",
            r, m, t, p, b, (b > 0 ? p / b : 0)}'
echo "the rounds: running ${running_ratios[*]}, camera moving ${moving_ratios[*]}, two monitors ${two_ratios[*]}"

# ---- response times (bench/response_bench.cpp) ----
# What the tests check only as counts or against wide margins, as figures:
# on two monitors, the presents a second with the primary covered (the
# second free); on one monitor, a mouse move to its frame, a message
# answered while switched off, and a display change handled onto a new
# device.
bench_response_times() {
    echo "== response times"
    start_skyvane ShowFPS=1 ChangeCamPos=n MonitorLayout=per
    # The cover window is as large as the primary monitor.
    read -r two_cpu two_wake two_woke two_frames two_presents < <(measure_covered)
    stop_skyvane
    echo "                  cpu (a core)  against                          wakes/s  frames/s  presents/s  switches/s"
    row "primary covered" "$two_cpu" "$(ratio "$two_cpu" "$two_presents")" "$two_woke" "$two_frames" "$two_presents" "$two_wake"

    for pid in "${started[@]}"; do kill "$pid" >/dev/null 2>&1 || true; done
    started=()
    wine_env_stop
    (
        trap stop_all EXIT
        # One monitor again: no stand-in heads.
        LD_LIBRARY_PATH=${LD_LIBRARY_PATH#"$two/lib"}
        LD_LIBRARY_PATH=${LD_LIBRARY_PATH#:}
        unset SKYVANE_SCREEN SKYVANE_DESKTOP SKYVANE_HEADS
        local one=$root/build/bench-responses
        wine_env_start "$one" --fresh
        "$WINE64" "$build/tests/bench_helper.exe" counts-hold &
        started+=($!)
        start_skyvane CursorRotate=1 ChangeCamPos=n ShowFPS=0
        "$WINE64" "$build/tests/response_bench.exe" move 21 | tr -d '\r'
        "$WINE64" "$build/tests/bench_helper.exe" command shutdown
        sleep 3
        "$WINE64" "$build/tests/response_bench.exe" answer 55 | tr -d '\r'
        stop_skyvane
        rm -rf "$one/install"
        mkdir -p "$one/install"
        cp -r "$install/Wallpapers" "$install/Lang" "$one/install/"
        (cd "$one/install" && "$WINE64" "$build/tests/response_bench.exe" reload 10) | tr -d '\r'
    )
}
bench_response_times
# ---- end of response times ----
