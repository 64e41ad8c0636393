#!/bin/sh
# Builds the browser version into build-web/: index.html, pomplet.js,
# pomplet.wasm and pomplet.data (scenes, art, sounds, the font). The C
# libraries come from Debian's source packages (scripts/web/build-libs.sh,
# cached outside the tree). Installs what it needs through scripts/setup.sh.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh web
out=$(pwd)/build-web
. scripts/web/emsdk-env.sh
prefix=$(scripts/web/build-libs.sh)
# The web prefix's .pc files, and nothing of the desktop's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
export PKG_CONFIG_PATH=
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DPOMPLET_WEB_OUT="$out" -DPKG_CONFIG_ARGN=--static >"$out.configure.log" 2>&1 ||
  { cat "$out.configure.log" >&2; exit 1; }
rm -f "$out.configure.log"
cmake --build "$out/cmake" -j"${POMPLET_JOBS:-$(nproc)}" --target pomplet
cp packaging/web/index.html "$out/index.html"
echo "build-web: $out/index.html"
