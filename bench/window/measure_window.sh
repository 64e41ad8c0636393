#!/bin/bash
# The dressing room in a window under Xvfb, for two builds in the same run:
# CPU per second and frames shown per second while it sits idle, and while a
# player taps through a category (xdotool clicks the dress category, then its
# dresses one after the other).
#
#   bench/window/measure_window.sh OLD_BIN OLD_ROOT NEW_BIN NEW_ROOT [REPS]
#
# ROOT is the folder with scenes/ and assets/ (POMPLET_ROOT). The builds take
# turns, REPS times each (3 by default). Uses $DISPLAY when set, else starts
# an Xvfb of its own. Needs gcc, xdotool, xwininfo and the SDL headers.
# POMPLET_WINDOW_DRAWING passes through, so a path can be forced.
set -eu
if [ $# -lt 4 ]; then
  sed -n 2,14p "$0"
  exit 2
fi
old_bin=$1 old_root=$2 new_bin=$3 new_root=$4 reps=${5:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=own_display.sh
. "$here/own_display.sh"
gcc -O2 -shared -fPIC $(pkg-config --cflags sdl2) "$here/present_count.c" -o "$work/present_count.so" -ldl
ticks_per_s=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
presents() { grep PRESENTS "$1" | tail -1 | awk '{print $2, $4}'; }

# Clicks the window at design pixels (720x1280, y down).
click() {
  local geo x0 y0 w h
  geo=$(xwininfo -name "Pomplet Dress-Up" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  read -r x0 y0 w h <<<"$geo"
  xdotool mousemove $((x0 + $1 * w / 720)) $((y0 + $2 * h / 1280)) click 1
}

# measure LABEL BIN ROOT MODE: one run, one line of figures.
measure() {
  local label=$1 bin=$2 root=$3 mode=$4 data err pid c0 c1 t0 t1 p0 p1
  data=$(mktemp -d "$work/data.XXXX")
  err="$data/stderr.txt"
  echo '{"appOpen": {"fill": false}}' >"$data/ad_network.json"
  LD_PRELOAD="$work/present_count.so" POMPLET_ROOT=$root "$bin" --scene 2.0.Gameplay --seconds 60 \
    --data-dir "$data" >/dev/null 2>"$err" &
  pid=$!
  # Loading, the start-up ad's place and the panels' entrance.
  sleep 10
  [ "$mode" = tap ] && click 415 720 && sleep 0.5
  kill -USR1 "$pid"
  c0=$(cpu_ticks "$pid") t0=$(date +%s.%N)
  sleep 0.2
  p0=$(presents "$err")
  if [ "$mode" = tap ]; then
    # A dress every 1.2 s: each one jumps onto Rozo.
    for xy in "90 960" "225 960" "360 960" "495 960" "225 1095" "360 1095" "495 1095" "90 960"; do
      # shellcheck disable=SC2086
      click $xy
      sleep 1.2
    done
  else
    sleep 10
  fi
  c1=$(cpu_ticks "$pid") t1=$(date +%s.%N)
  kill -USR1 "$pid"
  sleep 0.2
  p1=$(presents "$err")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v m="$mode" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_s" \
    -v p0="$p0" -v p1="$p1" 'BEGIN {
      split(p0, a, " "); split(p1, b, " "); s = t1 - t0; n = b[1] - a[1];
      printf "%-8s %-4s cpu/s %.3f  presents/s %.1f  pixels/present %.0f\n", l, m, (c1 - c0) / hz / s, n / s,
        (n > 0 ? (b[2] - a[2]) / n : 0) }'
}

for mode in idle tap; do
  for rep in $(seq "$reps"); do
    measure old "$old_bin" "$old_root" "$mode"
    measure new "$new_bin" "$new_root" "$mode"
  done
done
