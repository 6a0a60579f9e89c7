#!/usr/bin/env bash
# Installs the Debian packages Fourteen builds and runs with, when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core python3
  libcpp-httplib-dev libssl-dev libpq-dev openssl postgresql   # the online service's server and client
  clang libclang-rt-14-dev                  # the fuzz targets (tools/fuzz.sh)
  xvfb x11-apps xdotool wmctrl openbox)     # the real-window test (tests/window)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else
  echo "Missing packages (${missing[*]}) and no root or sudo to install them." >&2; exit 1; fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q || true
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
