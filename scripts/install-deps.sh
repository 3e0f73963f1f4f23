#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vorlex need.
# Idempotent: packages already present are left alone.
set -euo pipefail
packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev
  libicu-dev gettext libcli11-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev llvm-14 clang-format
  xvfb xauth xdotool imagemagick x11-apps
  desktop-file-utils appstream shared-mime-info icoutils binutils-mingw-w64-x86-64
  fonts-dejavu-core
  dpkg-dev file lintian man-db bash-completion
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
