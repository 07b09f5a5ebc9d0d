#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Kivanor need.
# Skips apt entirely when everything is already present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  libgl-dev
  rapidjson-dev libcli11-dev
  libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool x11-utils xclip openbox imagemagick fonts-dejavu-core fonts-liberation
  hyperfine time bc bsdutils
  poppler-utils qt6-translations-l10n
  python3 python3-numpy
  help2man dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
  g++-mingw-w64-x86-64-posix wine64 wine nsis googletest
  fonts-wine librsvg2-bin locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
