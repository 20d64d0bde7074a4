#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config python3 time libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libsdl2-image-dev libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0 libglm-dev libbullet-dev
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libfmt-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei fonts-dejavu-core xvfb xauth xdotool
  librsvg2-bin libdbus-1-dev dbus-daemon)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
