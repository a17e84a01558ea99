#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zodivex need.
# Only missing packages are installed; nothing happens when everything is present.
#   scripts/install-deps.sh                 build and run (./run.sh, installing)
#   scripts/install-deps.sh --test          also what the tests, benchmarks and fuzzing need (./test.sh)
#   scripts/install-deps.sh [--test] --list print the packages, one a line, and install nothing
set -euo pipefail

# Building and running the two programs.
run_packages=(
  g++ make cmake ninja-build pkg-config                              # compiler and build
  qt6-base-dev qt6-qpa-plugins                                       # the window
  qt6-l10n-tools qt6-translations-l10n                               # its words in other languages
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core  # text and fonts
  libpng-dev libgif-dev libwebp-dev libcairo2-dev                    # pictures and animations
  tzdata libcctz-dev libgeonames-dev                                 # time zones and the atlas
  nlohmann-json3-dev                                                 # chart files
  libswe-dev swe-basic-data                                          # precise positions
)

# What the tests, benchmarks and fuzz targets add.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev                         # test and benchmark frameworks
  clang libclang-rt-14-dev                                           # fuzz targets (libFuzzer)
  clang-format                                                       # the sources' format
  xvfb xdotool imagemagick x11-utils                                 # the window in a real X server
  # (the X protocol library the tests use to close a window comes with qt6-base-dev)
  swetest                                                            # reference positions
  appstream desktop-file-utils                                       # desktop data and file types
  # (update-mime-database and gio come with Qt's libraries: shared-mime-info, libglib2.0-bin)
  groff-base bash-completion zsh                                     # manual pages, completion
  dpkg-dev file lintian                                              # the Debian package
  librsvg2-bin poppler-utils                                         # SVG and PDF read back
  parallel                                                           # batches over many machines
)

test=0 list=0
for arg in "$@"; do
  case "$arg" in
    --test) test=1 ;;
    --list) list=1 ;;
    *) echo "usage: scripts/install-deps.sh [--test] [--list]" >&2; exit 2 ;;
  esac
done

packages=("${run_packages[@]}")
if (( test )); then packages+=("${test_packages[@]}"); fi
if (( list )); then
  printf '%s\n' "${packages[@]}"
  exit 0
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
# sudo clears the environment, so the no-questions setting goes through env.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
