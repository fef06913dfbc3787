#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that ktsuite needs, and only those that are missing.
#   tools/install-deps.sh run    what building and running the three programs needs
#   tools/install-deps.sh package  that, and what `make package` needs
#   tools/install-deps.sh test   all of it, and what the tests, benchmarks, fuzzers and
#                                make lint need (default), ESLint from npm too (tools/lint/)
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
  x11-utils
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
  shellcheck
  python3-pyflakes
  poppler-utils
)

case "$what" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
updated=no
apt_install() {
  [ "$updated" = yes ] || $sudo apt-get update -qq
  updated=yes
  $sudo apt-get install -y -qq --no-install-recommends "$@" >&2
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}" >&2
  apt_install "${missing[@]}"
fi

# ESLint for make lint, at the versions tools/lint/package-lock.json pins, from
# the npm registry; installed again only when that file changes, and run
# offline from then on. npm comes with some builds of Node.js and is Debian's
# own package with others: asked for only when there is none.
if [ "$what" = test ]; then
  lint=$(cd "$(dirname "$0")" && pwd)/lint
  if ! cmp -s "$lint/package-lock.json" "$lint/node_modules/.installed-lock"; then
    command -v npm >/dev/null || apt_install npm
    echo "Installing ESLint into $lint/node_modules" >&2
    (cd "$lint" && npm ci --no-audit --no-fund --loglevel=error >&2)
    cp "$lint/package-lock.json" "$lint/node_modules/.installed-lock"
  fi
fi
