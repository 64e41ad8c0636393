#!/bin/sh
# Plays tests/scripts/dress_play.txt headless with a fixed seed and compares
# every screenshot and the log byte for byte with the reference: the sums in
# tests/reference/dress_play.sha256, or the files in a folder given as REF.
# A change that is meant to alter the picture renews the sums with --update.
#
#   tools/compare_play.sh [--update] [REF]
# POMPLET names the game binary (default build/pomplet), OUT the folder the
# play writes to (default a fresh temporary one, kept for a look).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sums="$root/tests/reference/dress_play.sha256"
update=no
ref=
for arg in "$@"; do
  case "$arg" in
    --update) update=yes ;;
    -*) echo "usage: $0 [--update] [REF]" >&2; exit 2 ;;
    *) ref=$(cd "$arg" && pwd) ;;
  esac
done
bin=${POMPLET:-$root/build/pomplet}
case "$bin" in /*) ;; *) bin="$(pwd)/$bin" ;; esac
out=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/pomplet-play.XXXXXX")}
mkdir -p "$out"
rm -rf "$out/data" "$out"/*.png "$out/log.txt"
mkdir "$out/data"

# The screenshots land in the folder the game runs in.
(cd "$out" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$bin" --headless --seed 7 --scene 2.0.Gameplay \
  --script "$root/tests/scripts/dress_play.txt" --log log.txt --data-dir data >stdout.txt 2>&1) || {
  echo "the play failed; see $out/stdout.txt" >&2
  exit 1
}

cd "$out"
if [ "$update" = yes ]; then
  sha256sum -- *.png log.txt >"$sums"
  echo "renewed $sums from the play in $out"
  exit 0
fi
if [ -n "$ref" ]; then
  status=0
  for f in "$ref"/*.png "$ref/log.txt"; do
    name=$(basename "$f")
    cmp -s "$f" "$name" || { echo "differs from $f: $out/$name"; status=1; }
  done
else
  sha256sum --quiet -c "$sums" && status=0 || status=1
fi
if [ "$status" = 0 ]; then
  echo "the play matches the reference"
else
  echo "the play differs from the reference; its files are in $out" >&2
fi
exit $status
