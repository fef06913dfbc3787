#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that ktsuite needs, and only those that are missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libsndfile1-dev libgtest-dev libbenchmark-dev
          xvfb xdotool x11-apps imagemagick evilwm desktop-file-utils x11-xserver-utils clang libclang-rt-dev
          emscripten binaryen chromium-headless-shell python3-websocket)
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
