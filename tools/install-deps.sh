#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need,
# skipping what is already there. Runs apt-get as root (or through sudo).
set -euo pipefail

packages=(
    mingw-w64          # both cross compilers, binutils, Win32 / Direct3D 9 / D3DX 9 / DirectInput headers and libraries
    wine wine64        # 64-bit Wine only: this kind of machine cannot run 32-bit Linux binaries
    xvfb xauth         # a display when there is none
    libgl1-mesa-dri    # software OpenGL under Wine's Direct3D
    imagemagick        # screenshots of the X screen
    xdotool            # moving the X pointer from tests
    cmake make
    googletest         # built from source with the cross compiler
    python3            # the picture and wallpaper generators
    assimp-testmodels  # .x meshes nobody here wrote, broken ones too: seeds of the fuzz driver
)

missing=()
for p in "${packages[@]}"; do
    [ "$p" = "#" ] && continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
# No recommends: they would pull in the 32-bit Wine, which cannot run here.
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
