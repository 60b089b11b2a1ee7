#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any are missing.
set -euo pipefail

PAKETE=(
  g++
  cmake
  make
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  qt6-base-dev
  qt6-translations-l10n
  # The Wayland platform, for Wayland sessions
  qt6-wayland
  libcanberra-dev
  # Sound through the desktop's sound system; a display, a window manager
  # and xprop for scripts/xvfb-*.sh and the desktop tests
  libcanberra-pulse
  sound-theme-freedesktop
  xvfb
  xauth
  x11-utils
  openbox
  xdotool
  wmctrl
  # A headless Wayland compositor and its keyboard for the Wayland desktop
  # test
  sway
  wtype
  jq
  imagemagick
  # The sans-serif faces of Debian's desktops, in which the window tests
  # check that every text fits
  fonts-noto-core
  fonts-dejavu-core
  fonts-cantarell
  # Holds back a real program's fsync in the settings file's test
  strace
  # Checks of the installed desktop files
  desktop-file-utils
  appstream
)

fehlend=()
for paket in "${PAKETE[@]}"; do
  # A removed package can leave its configuration behind, and dpkg -s still
  # knows it then; only "install ok installed" counts.
  if ! dpkg -s "$paket" 2>/dev/null | grep -qx 'Status: install ok installed'; then
    fehlend+=("$paket")
  fi
done

if [ ${#fehlend[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${fehlend[*]}. Install them with:" >&2
  echo "sudo apt-get install -y ${fehlend[*]}" >&2
  exit 1
fi

apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y "${fehlend[@]}"
