#!/usr/bin/env bash
# Checks that the program's folders depend in one direction only, lowest
# first: settings, input, render, packages, commands, desktop, app. A file may include
# headers of its own folder, of lower folders and of resources/; a state
# header (*_state.h, but the program's record app/skyvane_state.h) includes
# nothing from other folders. Only app/ names the program's record, g_app.
#
#   tools/check_layers.sh [ROOT]   ROOT defaults to the repository
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=(settings input render packages commands desktop app)

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

failures=0
for folder in "${layers[@]}"; do
    [ -d "$root/$folder" ] || continue
    own=$(rank "$folder")
    while IFS= read -r file; do
        relative=${file#"$root"/}
        base=$(basename "$file")
        while IFS= read -r included; do
            target=${included%%/*}
            [ "$target" = "$included" ] && continue   # no folder: a system or local header
            [ "$target" = "$folder" ] && continue
            [ "$target" = resources ] && continue
            if [[ "$base" == *_state.h && "$relative" != app/skyvane_state.h ]]; then
                echo "$relative: a state header includes $included from another folder"
                failures=$((failures + 1))
                continue
            fi
            other=$(rank "$target")
            [ "$other" -lt 0 ] && continue
            if [ "$other" -gt "$own" ]; then
                echo "$relative: $folder/ includes $included of the higher folder $target/"
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done

# The program's record is app/'s alone: the folders below are handed the
# parts they work on.
for folder in "${layers[@]}"; do
    [ "$folder" = app ] && continue
    [ -d "$root/$folder" ] || continue
    while IFS= read -r hit; do
        echo "${hit#"$root"/}: names the program's record, which only app/ may"
        failures=$((failures + 1))
    done < <(grep -rnwE 'g_app' --include='*.h' --include='*.cpp' "$root/$folder" | sort)
done

# importer/ is a program of its own beside the layers: it may use settings/
# and resources/ (the registry, the window class, the exit command), and no
# folder of either program includes it.
if [ -d "$root/importer" ]; then
    while IFS= read -r file; do
        relative=${file#"$root"/}
        while IFS= read -r included; do
            target=${included%%/*}
            [ "$target" = "$included" ] && continue
            case "$target" in
                importer | settings | resources) ;;
                *) if [ "$(rank "$target")" -ge 0 ]; then
                       echo "$relative: importer/ includes $included; it may use settings/ and resources/ only"
                       failures=$((failures + 1))
                   fi ;;
            esac
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done < <(find "$root/importer" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi
while IFS= read -r file; do
    echo "${file#"$root"/}: includes importer/, which nothing of the programs may"
    failures=$((failures + 1))
done < <(for folder in "${layers[@]}" screensaver; do
             [ -d "$root/$folder" ] && grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"importer/' "$root/$folder"
         done | sort)

if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) against the direction settings < input < render < packages < commands < desktop < app (importer beside them)"
    exit 1
fi
echo "folders depend in one direction: ${layers[*]}"
