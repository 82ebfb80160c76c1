#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config git clang clang-format libclang-rt-14-dev libfuzzer-14-dev
  # libraries
  libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev
  # header-only tween library, used only by a benchmark that compares our tween core with it
  libtweeny-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfribidi-dev libharfbuzz-dev libcurl4-openssl-dev libpng-dev
  # fonts used by the text renderer (Andika draws Cyrillic in print-like letters for beginning readers)
  fonts-comfortaa fonts-sil-andika fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  # the scene checker's event-wiring pictures (quenfold-check --graph)
  graphviz
  # sound generation, screenshots and end-to-end tests of the real window
  sox libsox-fmt-all vorbis-tools xvfb xauth xdotool imagemagick
  # packaging: the .deb's runtime dependencies, the desktop entry and AppStream checks, the icons
  dpkg-dev file desktop-file-utils appstream librsvg2-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=(sudo); else
    echo "deps: not root and no sudo; install as root: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
