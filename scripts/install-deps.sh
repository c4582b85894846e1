#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the local run need.
# Idempotent: packages already present are left alone. Needs root (or sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang lld
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libfontconfig-dev
  libplist-dev libplist-utils qtkeychain-qt6-dev libsecret-1-dev
  zlib1g-dev libssl-dev libflac++-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-urw-base35
  qt6-webengine-dev
  python3 python3-cryptography
  xvfb xauth xdotool
  dbus gnome-keyring
  tinyproxy-bin
  qt6-multimedia-dev flac unicode-data
  qt6-positioning-dev libqt6positioning6-plugins geographiclib-tools
)

# One query for the whole list: each dpkg-query reads the package database
# again, a few seconds of CPU over the list.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "install ok installed" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
