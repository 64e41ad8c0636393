#!/bin/sh
# Builds the Debian package from the build tree and checks what apt would
# see: the libraries the binary needs among its dependencies, the font it
# reads, and the files in their places under /usr: the copyright file in
# the machine-readable format, a manual page with every option of --help,
# and software-centre metadata with a homepage and screenshots kept in the
# source tree.
# usage: package_test.sh CPACK BUILD_DIR WORK_DIR SOURCE_DIR
set -eu
CPACK=$1 BUILD=$2 WORK=$3 SOURCE=$4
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
  ./usr/share/metainfo/com.pomplet.dressup.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/com.pomplet.dressup.png \
  ./usr/share/icons/hicolor/16x16/apps/com.pomplet.dressup.png ./usr/share/doc/pomplet/copyright \
  ./usr/share/man/man6/pomplet.6.gz; do
  grep -qx "$f" "$WORK/files.txt" || fail "$f is not in the package"
done
if grep -q "pomplet-source-tree" "$WORK/files.txt"; then fail "the build tree's note is in the package"; fi
mkdir "$WORK/root"
dpkg-deb -x "$DEB" "$WORK/root"

# The copyright file: the format's first line, a paragraph for every file
# with its copyright and licence, and the text of every licence it names.
copyright="$WORK/root/usr/share/doc/pomplet/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file does not start with the format's line"
awk -v RS= '/(^|\n)Files: \*(\n|$)/ && /\nCopyright: [^\n]+/ && /\nLicense: [^\n]+/ { found = 1 } END { exit !found }' \
  "$copyright" || fail "the copyright file has no Files: * paragraph with its copyright and licence"
awk -v RS= '
  { n = split($0, lines, "\n")
    for (i = 1; i <= n; i++) if (lines[i] ~ /^License: /) {
      name = substr(lines[i], 10); named[name] = 1
      if (i < n && lines[i + 1] ~ /^ /) text[name] = 1
    } }
  END { for (name in named) if (!(name in text)) { print name; bad = 1 } exit bad }' "$copyright" >"$WORK/untold.txt" ||
  fail "the copyright file names licences without their text: $(cat "$WORK/untold.txt")"

# The manual page: section 6, made from --help, so every option is in it.
man="$WORK/root/usr/share/man/man6/pomplet.6.gz"
zcat "$man" >"$WORK/pomplet.6" || fail "the manual page is not gzipped"
grep -q '^\.TH POMPLET "6"' "$WORK/pomplet.6" || fail "the manual page is not in section 6"
"$BUILD/pomplet" --help | grep -o -- '--[a-z][a-z-]*' | sort -u >"$WORK/options.txt"
[ -s "$WORK/options.txt" ] || fail "pomplet --help names no option"
while read -r option; do
  grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')" "$WORK/pomplet.6" || fail "the manual page lacks $option"
done <"$WORK/options.txt"

# The metadata: a homepage, and screenshots that the source tree keeps.
meta="$WORK/root/usr/share/metainfo/com.pomplet.dressup.metainfo.xml"
homepage=$(dpkg-deb -f "$DEB" Homepage)
case "$homepage" in https://*) ;; *) fail "the package names no homepage" ;; esac
grep -q "<url type=\"homepage\">$homepage</url>" "$meta" || fail "the metadata's homepage is not the package's, $homepage"
grep -o '<image>[^<]*</image>' "$meta" | sed 's/<[^>]*>//g' >"$WORK/shots.txt"
[ "$(wc -l <"$WORK/shots.txt")" -ge 3 ] || fail "the metadata shows fewer than three screenshots"
while read -r address; do
  shot="$SOURCE/packaging/screenshots/$(basename "$address")"
  [ -f "$shot" ] || fail "the screenshot $address is not kept in packaging/screenshots"
  file -b "$shot" | grep -q "^PNG image data, 720 x 1280" || fail "$shot is not a 720x1280 PNG"
done <"$WORK/shots.txt"
echo "package test: $(basename "$DEB") depends on $depends"
