#!/bin/sh
# Installs the Debian packages the game needs to build, play and test.
# Skips apt entirely when every package is already present.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev nlohmann-json3-dev libvorbis-dev \
libcurl4-openssl-dev libcpp-httplib-dev \
libgtest-dev libgmock-dev libbenchmark-dev \
fonts-quicksand time xvfb xauth x11-apps xdotool x11-utils vorbis-tools espeak-ng sox librsvg2-bin python3 xdg-utils \
appstream desktop-file-utils file clang-14 libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: need root or sudo to install:$missing" >&2
  exit 1
fi

echo "setup: installing$missing"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
