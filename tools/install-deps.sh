#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that ktsuite needs, and only those that are missing.
#   tools/install-deps.sh run    what building and running the three programs needs
#   tools/install-deps.sh package  that, and what `make package` needs
#   tools/install-deps.sh test   all of it, and what the tests, benchmarks and fuzzers need (default)
set -euo pipefail
what=${1:-test}

# Building and running the programs.
run_packages=(
  cmake
  g++
  make
  pkg-config
  libsdl2-dev
  libpng-dev
  zlib1g-dev
)

# Building the .deb package.
package_packages=(
  dpkg-dev
)

# Tests, benchmarks, fuzzers and the window sessions. One per line.
test_packages=(
  libgtest-dev
  libsndfile1-dev
  libbenchmark-dev
  libstb-dev
  xvfb
  xdotool
  x11-apps
  imagemagick
  evilwm
  desktop-file-utils
  x11-xserver-utils
  clang
  clang-format
  libclang-rt-dev
  shared-mime-info
  libxml2-utils
  lintian
  pulseaudio
  pulseaudio-utils
  emscripten
  binaryen
  esbuild
  chromium-headless-shell
  python3-websocket
  sox
  hyperfine
  python3-numpy
  strace
  python3-mido
)

case "$what" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
