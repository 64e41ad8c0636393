#!/bin/sh
# Builds the Debian package from the build tree and checks what apt would
# see: the libraries the binary needs among its dependencies, the font it
# reads, and the files in their places under /usr.
# usage: package_test.sh CPACK BUILD_DIR WORK_DIR
set -eu
CPACK=$1 BUILD=$2 WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
fail() {
  echo "package test: $*" >&2
  exit 1
}
"$CPACK" --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK" >"$WORK/cpack.txt" 2>&1 || {
  cat "$WORK/cpack.txt" >&2
  fail "cpack failed"
}
set -- "$WORK"/pomplet_*_*.deb
[ -f "$1" ] || fail "no pomplet_VERSION_ARCH.deb"
DEB=$1
[ "$(dpkg-deb -f "$DEB" Package)" = pomplet ] || fail "the package is not called pomplet"
depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libjpeg62-turbo libvorbisfile3 libcurl4 libstdc++6 \
  fonts-quicksand; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$lib\( \|$\)" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -c "$DEB" | awk '{print $NF}' >"$WORK/files.txt"
for f in ./usr/bin/pomplet ./usr/share/pomplet/scenes/build_list.txt ./usr/share/applications/com.pomplet.dressup.desktop \
  ./usr/share/metainfo/com.pomplet.dressup.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/com.pomplet.dressup.png; do
  grep -qx "$f" "$WORK/files.txt" || fail "$f is not in the package"
done
if grep -q "pomplet-source-tree" "$WORK/files.txt"; then fail "the build tree's note is in the package"; fi
echo "package test: $(basename "$DEB") depends on $depends"
