#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need,
# only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev locales
  clang libclang-rt-14-dev
  libmpfr-dev g++-aarch64-linux-gnu qemu-user
  fonts-monapo fonts-ipafont-gothic fontconfig
  xvfb xauth x11-utils xdotool xclip wmctrl openbox imagemagick desktop-file-utils
  dpkg-dev file lintian appstream python3-debian
  emscripten chromium python3 librsvg2-bin
  at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi
)
# Node.js and npm drive the browser tests; a machine may have them from
# elsewhere (whose nodejs then conflicts with Debian's npm): only when the
# commands are missing do they come from Debian.
if ! command -v node >/dev/null 2>&1; then packages+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

# The package check resolves the .deb's dependencies from the archive's
# package lists, which a machine that has everything installed may lack.
if ((${#missing[@]})) || ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  "${sudo[@]}" apt-get update -qq
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
