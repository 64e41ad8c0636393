#!/bin/bash
# The peer scenes with one walking sprite in a window under Xvfb, through
# the game's own frame loop, for two builds in the same run: CPU per frame
# (the GL driver's threads included) on each drawing path, at 60, 240 and
# 960 sprites.
#
#   bench/peer/window_frames.sh OLD_BIN NEW_BIN [SECONDS] [REPS]
#
# Each run plays SECONDS of game time (5 by default) at the loop's 60 frames
# a second; the builds take turns, REPS times each (3 by default), and the
# medians are printed. Uses $DISPLAY when set, else starts an Xvfb of its own.
set -eu
if [ $# -lt 2 ]; then
  sed -n 2,12p "$0"
  exit 2
fi
old_bin=$1 new_bin=$2 seconds=${3:-5} reps=${4:-3}
peer=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../window/own_display.sh
. "$peer/../window/own_display.sh"
frames=$(awk -v s="$seconds" 'BEGIN { print int(s * 60 + 0.5) }')

# One run: "LABEL PATH SCENE MS_PER_FRAME" (user and system time of the whole process).
run() {
  local label=$1 bin=$2 path=$3 scene=$4
  rm -rf "$work/data" && mkdir "$work/data"
  POMPLET_WINDOW_DRAWING=$path POMPLET_ROOT=$peer /usr/bin/time -f "%U %S" -o "$work/t" \
    "$bin" --scene "$scene" --seconds "$seconds" --data-dir "$work/data" >/dev/null 2>&1
  awk -v l="$label" -v p="$path" -v s="$scene" -v f="$frames" '{ printf "%s %s %s %.2f\n", l, p, s, ($1 + $2) * 1000 / f }' \
    "$work/t" | tee -a "$work/all"
}

for scene in PeerWalk Peer240Walk Peer960Walk; do
  for path in accelerated software; do
    for _ in $(seq "$reps"); do
      run old "$old_bin" "$path" "$scene"
      run new "$new_bin" "$path" "$scene"
    done
  done
done
echo "median CPU ms per frame (old / new):"
for scene in PeerWalk Peer240Walk Peer960Walk; do
  for path in accelerated software; do
    m() { grep "^$1 $path $scene " "$work/all" | awk '{print $4}' | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
    o=$(m old) n=$(m new)
    echo "$scene $path: $o / $n ($(awk -v o="$o" -v n="$n" 'BEGIN { printf "%.2fx", n / o }'))"
  done
done
