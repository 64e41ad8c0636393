#!/bin/sh
# Builds the C libraries the game links for the browser from Debian's own
# source packages with emscripten, into a cache keyed by the source versions,
# the compiler's version and this script. A missing cache is built from nothing.
#   build-libs.sh          prints the prefix (building it when missing)
# POMPLET_WEB_CACHE sets the cache folder (default ~/.cache/pomplet-web).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${POMPLET_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pomplet-web}
jobs=${POMPLET_JOBS:-$(nproc)}
. "$here/emsdk-env.sh"

PACKAGES="zlib libpng1.6 libjpeg-turbo libogg libvorbis freetype libsdl2 libsdl2-image libsdl2-ttf"

versions=""
for p in $PACKAGES; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  if [ -z "$v" ]; then
    echo "build-libs: no source package $p (is there a deb-src entry? run scripts/setup.sh web)" >&2
    exit 1
  fi
  versions="$versions $p=$v"
done
key=$( { echo "$versions"; emcc --version | head -1; cat "$0"; } | sha256sum | cut -c1-16)
prefix="$cache/libs-$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

echo "build-libs: building$versions into $prefix" >&2
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
# apt-get source wants a folder it can write; as root its sandbox user cannot.
(cd "$work/src" && for p in $PACKAGES; do
  apt-get source -qq "$(echo "$versions" | tr ' ' '\n' | grep "^$p=")" >"$work/source-$p.log" 2>&1 ||
    { cat "$work/source-$p.log" >&2; exit 1; }
done)

srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

export CFLAGS="-O2" CXXFLAGS="-O2"
# Configure checks that run a test program (type sizes) run it under node,
# which finds the .wasm beside it only when it is inside the .js.
export LDFLAGS="-sSINGLE_FILE=1"
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
cm() {
  name=$1
  shift
  echo "build-libs: $name" >&2
  cmake -S "$(srcdir "$name")" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
}

# Debian's zlib source leaves out the files its CMake build names; its own configure builds it.
echo "build-libs: zlib" >&2
(cd "$(srcdir zlib)" && emconfigure ./configure --static --prefix="$prefix" &&
  emmake make -j"$jobs" install) >"$work/zlib.log" 2>&1 || { tail -30 "$work/zlib.log" >&2; exit 1; }
cm libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
cm libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
cm libogg -DINSTALL_DOCS=OFF
cm libvorbis
cm freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# The game's work runs on the browser's main thread, so SDL is built without threads.
cm libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
cm libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cm libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# Their CMake builds install no pkg-config files; the game's build finds
# every library through one.
pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 built for the browser
Version: $2
Requires: $3
Libs: -L\${prefix}/lib -l$1
Cflags: -I\${prefix}/include/SDL2
PC
}
ver() { echo "$versions" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
pc SDL2_image "$(ver libsdl2-image)" "sdl2 libpng16 libjpeg zlib"
pc SDL2_ttf "$(ver libsdl2-ttf)" "sdl2 freetype2 zlib"
echo "$versions" >"$prefix/.versions"
touch "$prefix/.done"
rm -rf "$work"
echo "$prefix"
