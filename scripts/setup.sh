#!/bin/sh
# Installs the Debian packages for one job:
#   setup.sh play   what building and playing the game needs
#   setup.sh test   that and what the tests, benchmarks, fuzzing and art tools need (the default)
#   setup.sh web    what building the browser version and testing it in headless Chromium
#                   need, and a deb-src entry for this release (its libraries are built
#                   from Debian's source packages)
# Skips apt entirely when every package is already present.
set -eu

PLAY="build-essential cmake ninja-build pkg-config \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
libjpeg62-turbo-dev libpng-dev nlohmann-json3-dev libvorbis-dev libcurl4-openssl-dev \
fonts-quicksand xdg-utils xclip wl-clipboard help2man"

TEST="libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libjpeg-turbo-progs \
clang-14 libclang-rt-14-dev \
xvfb xauth x11-apps x11-utils xdotool \
vorbis-tools espeak-ng sox librsvg2-bin python3 \
appstream desktop-file-utils time file"

WEB="emscripten node-acorn chromium python3-websocket python3-pil dpkg-dev fonts-quicksand nlohmann-json3-dev \
cmake ninja-build pkg-config python3"

case "${1:-test}" in
  play) PACKAGES="$PLAY" ;;
  test) PACKAGES="$PLAY $TEST" ;;
  web) PACKAGES="$WEB" ;;
  *)
    echo "usage: setup.sh [play|test|web]" >&2
    exit 2
    ;;
esac

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

# The browser's libraries are built from this release's own source packages.
sources=""
if [ "${1:-test}" = web ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  sources=yes
fi

if [ -z "$missing" ] && [ -z "$sources" ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: need root or sudo to install:$missing${sources:+ (and a deb-src entry)}" >&2
  exit 1
fi

if [ -n "$sources" ]; then
  . /etc/os-release
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  echo "setup: adding deb-src for $VERSION_CODENAME (${mirror:-http://deb.debian.org/debian})"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "${mirror:-http://deb.debian.org/debian}" "$VERSION_CODENAME" "$VERSION_CODENAME" |
    $SUDO tee /etc/apt/sources.list.d/pomplet-deb-src.sources >/dev/null
  $SUDO apt-get update -qq
  [ -n "$missing" ] || exit 0
fi

echo "setup: installing$missing"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
