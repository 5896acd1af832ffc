#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian packages this project builds, runs and tests with, on
# Debian 12 (bookworm) and Debian 13 (trixie) alike: the names below are the
# same on both.
# Only what is missing is installed; sudo is used when not root.
set -euo pipefail

packages=(
  # The build.
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev libgl-dev libegl-dev libxcb1-dev libx11-dev
  # The look at a Wayland compositor's globals before Qt starts.
  libwayland-dev
  # What the program loads at run time: the X11 platform plugin, OpenGL
  # without a GPU, the QML modules its layout imports, its fonts.
  qt6-qpa-plugins libgl1-mesa-dri
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-window
  fonts-comic-neue fonts-dejavu-core
  # The tests: private X and Wayland servers and what drives them, the install
  # and package checks, the static checks and valgrind, and a screen reader's
  # AT-SPI bus and client, and the screen reader itself.
  xvfb xauth xdotool imagemagick x11-utils openbox python3 perl
  # xset, to turn the X server's key repeat on for the held-key check.
  x11-xserver-utils
  weston xwayland qt6-wayland
  # KDE's compositor for the KWin check, with its Breeze frame, and getcap,
  # to see whether its binary needs a plain copy.
  kwin-wayland breeze libcap2-bin
  # GNOME's compositor, nested, for the mutter check; gsettings for its keys,
  # and gdbus for KWin's scripts and shortcuts.
  mutter libglib2.0-bin
  desktop-file-utils appstream dpkg-dev file lintian reuse man-db groff-base git
  clang-tidy clazy valgrind
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 orca
  # The Debian 13 stage: its root, a compiler cache kept in it between runs,
  # and ip, to bring up the loopback of the network namespace its tests run in.
  debootstrap ccache iproute2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
