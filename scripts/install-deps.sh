#!/usr/bin/env bash
# Installs every Debian package that building, running and testing NUBO needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools libx11-dev
  qt6-documentation-tools libgl-dev
  qt6-translations-l10n libqt6sql6-sqlite
  libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcups2-dev cups cups-client cups-daemon
  libfreexl-dev libzip-dev libexpat1-dev zlib1g-dev
  libfreetype-dev libfontconfig-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  shared-mime-info desktop-file-utils appstream lintian man-db
  qt6-wayland
  python3 python3-openpyxl python3-xlrd python3-xlwt
  xauth xvfb dbus-x11 at-spi2-core
  dbus xdotool xclip python3-gi gir1.2-atspi-2.0
  libsm6 libice6
  weston qt6-wayland
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
