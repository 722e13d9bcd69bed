#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the placeholder assets need.
# Idempotent and non-interactive; installs nothing when everything is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
  libplist-dev libplist++-dev libsimdjson-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  espeak-ng sox lame xvfb xauth
  clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
