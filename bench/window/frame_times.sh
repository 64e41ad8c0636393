#!/bin/bash
# The scripted full game (tests/scripts/full_game.txt, its screenshots left
# out: a player takes none) played in a window under Xvfb at the pace of the
# clock (--real-time, when the build has it) with --frame-log:
# the median, 99th percentile and longest frame's work, the frames over
# 16.7 ms and over 33 ms, the first frame, the pictures rasterised on the
# main thread again after their first use, and the peak resident memory.
#
#   bench/window/frame_times.sh [-n REPS] BIN [BIN ...]
#
# Each BIN is a pomplet binary that finds its scenes and assets (or set
# POMPLET_ROOT). The builds take turns, REPS times each (1 by default). Uses
# $DISPLAY when set, else starts an Xvfb of its own. POMPLET_WINDOW_DRAWING
# passes through. KEEP=DIR keeps each run's frame log there.
set -eu
reps=1
if [ "${1:-}" = -n ]; then reps=$2; shift 2; fi
[ $# -ge 1 ] || { sed -n 2,14p "$0"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
script_src="$here/../../tests/scripts/full_game.txt"
# shellcheck source=own_display.sh
. "$here/own_display.sh"
grep -v '^screenshot' "$script_src" >"$work/full_game.txt"

# figures LOG KB: one line from a frame log (columns: frame game_s wall_s
# work_ms main_rasters again) and the peak memory.
figures() {
  local sorted
  sorted=$(grep -v '^#' "$1" | awk '{print $4}' | sort -n)
  awk -v kb="$2" -v median="$(echo "$sorted" | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}')" \
      -v p99="$(echo "$sorted" | awk '{v[NR]=$1} END{i=int(NR*0.99+0.5); if(i<1)i=1; print v[i]}')" '
    /^#/ { next }
    { n++; if (n == 1) first = $4; if ($4 > 16.7) over16++; if ($4 > 33) over33++
      if ($4 > max) { max = $4; maxAt = $2 }
      main += $5; again += $6 }
    END {
      printf "frames %d  median %.2f ms  p99 %.2f ms  max %.2f ms (at %.2f s)  >16.7ms %d  >33ms %d  first %.2f ms  main-thread rasters %d, again after first use %d  peak %.1f MB\n",
        n, median, p99, max, maxAt, over16, over33, first, main, again, kb / 1024
    }' "$1"
}

i=0
while [ $i -lt "$reps" ]; do
  n=0
  for bin in "$@"; do
    data="$work/data$n.$i"
    mkdir -p "$data"
    # No app-open ad wait: the script closes the ad it expects.
    pace=""
    "$bin" --help | grep -q -- --real-time && pace=--real-time
    /usr/bin/time -f "%M" -o "$work/kb" "$bin" --script "$work/full_game.txt" --seed 1 --data-dir "$data" $pace \
      --frame-log "$work/frames$n.$i.txt" >"$work/out" 2>&1 || { echo "build$n failed:"; tail -5 "$work/out"; exit 1; }
    [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$work/frames$n.$i.txt" "$KEEP/frames$n.$i.txt"
    echo "build$n $(figures "$work/frames$n.$i.txt" "$(tail -1 "$work/kb")")"
    n=$((n + 1))
  done
  i=$((i + 1))
done
