#!/bin/sh
# Start, first drawn frame and exit of the gameplay scene, headless: wall time
# and peak resident memory of each run, for builds side by side, their runs
# interleaved so that all see the same machine.
#
#   bench/startup/first_frame.sh [-n REPS] [-w] NEW [OLD[:OLD_ROOT] ...]   (5 reps by default)
#
# NEW and each OLD are pomplet binaries. An OLD without --frames (an older
# build) is given --seconds 0.0166, one fixed step, instead. OLD_ROOT is its
# scenes and assets (POMPLET_ROOT) when the binary does not find its own.
# With -w each build also starts in a window (its first frame shown, then it
# exits): drawn as the game chooses, on a first start and on the next one
# (with the record the first left), and drawn in software and accelerated
# by hand. Uses $DISPLAY when set, else an Xvfb of its own.
# Prints one line per run and the medians.
set -eu
reps=5 windows=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) reps=$2; shift 2 ;;
    -w) windows=1; shift ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [-n REPS] [-w] NEW [OLD[:OLD_ROOT] ...]" >&2; exit 2; }
if [ -n "$windows" ]; then
  # shellcheck source=../window/own_display.sh
  . "$(cd "$(dirname "$0")" && pwd)/../window/own_display.sh"
  data=$work
  ways="headless chosen chosen-again software accelerated"
else
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  ways=headless
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# One run: "LABEL MILLISECONDS KILOBYTES" (wall time from the clock around it,
# peak resident memory from time(1)). A fresh data folder each time, as a
# first start.
run() {
  label=$1 bin=$2 root=$3 way=$4
  if "$bin" --help | grep -q -- --frames; then steps="--frames 1"; else steps="--seconds 0.0166"; fi
  # The next start keeps the folder (and the window's record) of a first one.
  # shellcheck disable=SC2086
  if [ "$way" = chosen-again ]; then
    env ${root:+POMPLET_ROOT=$root} "$bin" --scene 2.0.Gameplay $steps --data-dir "$data/d" >/dev/null 2>&1
  else
    rm -rf "$data/d" && mkdir "$data/d"
  fi
  case "$way" in
    headless) how="--headless" drawing="" ;;
    chosen | chosen-again) how="" drawing="" ;;
    *) how="" drawing=$way ;;
  esac
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  env ${root:+POMPLET_ROOT=$root} ${drawing:+POMPLET_WINDOW_DRAWING=$drawing} /usr/bin/time -f "%e %M" -o "$data/t" \
    "$bin" $how --scene 2.0.Gameplay $steps --data-dir "$data/d" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$label $way $(( (end - start) / 1000000 )) $(cut -d' ' -f2 "$data/t")" | tee -a "$data/all"
}

median() {  # label way column
  grep "^$1 $2 " "$data/all" | awk "{print \$$3}" | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'
}

i=0
while [ $i -lt "$reps" ]; do
  n=0
  for build in "$@"; do
    bin=${build%%:*} root=
    case "$build" in *:*) root=${build#*:} ;; esac
    for way in $ways; do run "build$n" "$bin" "$root" "$way"; done
    n=$((n + 1))
  done
  i=$((i + 1))
done
n=0
for build in "$@"; do
  for way in $ways; do
    echo "median build$n $way ($build): $(median "build$n" "$way" 3) ms, $(median "build$n" "$way" 4) kB"
  done
  n=$((n + 1))
done
