#!/bin/sh
# Installs the Debian packages for one job:
#   setup.sh play   what building and playing the game needs
#   setup.sh test   that and what the tests, benchmarks, fuzzing and art tools need (the default)
# Skips apt entirely when every package is already present.
set -eu

PLAY="build-essential cmake ninja-build pkg-config \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
libjpeg62-turbo-dev libpng-dev nlohmann-json3-dev libvorbis-dev libcurl4-openssl-dev \
fonts-quicksand xdg-utils xclip wl-clipboard"

TEST="libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libjpeg-turbo-progs \
clang-14 libclang-rt-14-dev \
xvfb xauth x11-apps x11-utils xdotool \
vorbis-tools espeak-ng sox librsvg2-bin python3 \
appstream desktop-file-utils time file"

case "${1:-test}" in
  play) PACKAGES="$PLAY" ;;
  test) PACKAGES="$PLAY $TEST" ;;
  *)
    echo "usage: setup.sh [play|test]" >&2
    exit 2
    ;;
esac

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
