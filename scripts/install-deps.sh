#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the screenshots need.
# Idempotent: apt-get runs only when a package is absent.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  qt6-multimedia-dev gstreamer1.0-plugins-good
  libssl-dev
  libical-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth imagemagick
  libx11-dev libxcb-keysyms1-dev
  desktop-file-utils appstream shared-mime-info librsvg2-bin groff-base dpkg-dev file
  # bench/compare.sh: the yardsticks beside the command-line tool, and peak memory
  openssl abook time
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

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
