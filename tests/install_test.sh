#!/bin/sh
# Installs the game into a staging folder, plays it headless from there, then
# moves the whole install and plays it again: the installed game must find
# its scenes and assets beside its own binary, never in the source tree.
# usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR WORK_DIR
set -eu
CMAKE=$1 BUILD=$2 SOURCE=$3 WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"

fail() {
  echo "install test: $*" >&2
  exit 1
}

DESTDIR="$WORK/stage" "$CMAKE" --install "$BUILD" --prefix /usr >install.txt 2>&1 || {
  cat install.txt >&2
  fail "cmake --install failed"
}
ROOT=$WORK/stage/usr
for f in bin/pomplet share/pomplet/scenes/build_list.txt share/pomplet/assets/sounds/bg_music.ogg; do
  [ -f "$ROOT/$f" ] || fail "$f was not installed"
done
[ ! -e "$ROOT/bin/pomplet-source-tree" ] || fail "the build tree's note was installed"

# The desktop's view of it: a menu entry that starts the installed binary,
# its icon in every size, the metadata naming the entry.
ID=com.pomplet.dressup
DESKTOP=$ROOT/share/applications/$ID.desktop
[ -f "$DESKTOP" ] || fail "no menu entry"
grep -qx "Exec=pomplet" "$DESKTOP" || fail "the menu entry does not start pomplet"
grep -qx "Icon=$ID" "$DESKTOP" || fail "the menu entry names another icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$ROOT/share/icons/hicolor/${size}x$size/apps/$ID.png
  [ -f "$png" ] || fail "no ${size}px icon"
  # PNG width and height sit at bytes 16..23 of the header.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "the ${size}px icon is not ${size}x$size ($dims)"
done
[ -f "$ROOT/share/icons/hicolor/scalable/apps/$ID.svg" ] || fail "no scalable icon"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$ROOT/share/metainfo/$ID.metainfo.xml" ||
  fail "the metadata does not name the menu entry"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate-tree --no-net "$ROOT" >validate.txt 2>&1 || {
    cat validate.txt >&2
    fail "appstreamcli refuses the installed tree"
  }
fi

# The game run as a player would: no root given, no display.
play() {
  bin=$1
  shift
  env -u POMPLET_ROOT -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
    "$bin" --headless --seed 3 --data-dir "$WORK/data" --log "$WORK/log.txt" "$@" 2>"$WORK/stderr.txt"
}
check_clean() {
  if grep '^E ' "$WORK/log.txt" >&2; then fail "$1: the log has error lines"; fi
}

version=$(env -u POMPLET_ROOT "$ROOT/bin/pomplet" --version) || fail "--version failed"
case $version in "pomplet "[0-9]*) ;; *) fail "--version printed '$version'" ;; esac

# Launch to the menu, then a dressing round to its screenshot.
play "$ROOT/bin/pomplet" --seconds 6 || fail "the staged game exited with $?: $(cat stderr.txt)"
check_clean "from the splash"
play "$ROOT/bin/pomplet" --scene 2.0.Gameplay --script "$SOURCE/tests/scripts/dress_rozo.txt" ||
  fail "the dressing round from the staged game exited with $?: $(cat stderr.txt)"
check_clean "the dressing round"
[ -s both_dressed.png ] || fail "the dressing round took no screenshot"

# A moved install still finds its own files.
mv "$WORK/stage" "$WORK/moved"
play "$WORK/moved/usr/bin/pomplet" --seconds 2 || fail "the moved game exited with $?: $(cat stderr.txt)"
check_clean "after the move"

# And it is its own files it finds: without them it stops, naming where it looked.
rm -r "$WORK/moved/usr/share/pomplet/scenes"
if play "$WORK/moved/usr/bin/pomplet" --seconds 1; then fail "the game ran without its installed scenes"; fi
grep -q "^E Cannot find the game's scenes and assets (looked in $WORK/moved/usr/share/pomplet)" log.txt ||
  fail "no clear line for the missing scenes: $(cat log.txt)"
echo "install test: the staged and the moved install both play"
