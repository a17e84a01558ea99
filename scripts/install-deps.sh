#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zodivex need.
# Only missing packages are installed; nothing happens when everything is present.
#   scripts/install-deps.sh          build and run
#   scripts/install-deps.sh --test   also everything the test suite and benchmarks need
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libpng-dev
  tzdata
  libgif-dev libwebp-dev nlohmann-json3-dev
  libswe-dev swe-basic-data
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xdotool imagemagick x11-utils
    swetest
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
