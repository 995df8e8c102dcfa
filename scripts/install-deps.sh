#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Safe to run again.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libglm-dev nlohmann-json3-dev libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libstb-dev libimgui-dev fonts-dejavu-core fonts-wqy-microhei
  libgl1-mesa-dri libegl1
  python3-matplotlib
)
# --web adds the browser build (scripts/web.sh), the compressors of its served copies and the
# browser it is tested in.
if [ "${1:-}" = --web ]; then
  packages+=(emscripten brotli chromium)
fi
# python3-matplotlib draws the balance report's plots (tools/balance.py), which a test checks.
# Not for building: regenerating the sounds (scripts/make-sounds.sh) takes sox, libsox-fmt-base
# and espeak-ng; the browser build's cut fallback font (tools/web_fallback_font.py) takes
# python3-fonttools.

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all build packages are present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run this script as root (or: sudo apt-get install ${missing[*]})" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
