#!/bin/sh
# Start, first drawn frame and exit of the gameplay scene, headless: wall time
# and peak resident memory of each run, for builds side by side, their runs
# interleaved so that all see the same machine.
#
#   bench/startup/first_frame.sh [-n REPS] NEW [OLD[:OLD_ROOT] ...]   (5 reps by default)
#
# NEW and each OLD are pomplet binaries. An OLD without --frames (an older
# build) is given --seconds 0.0166, one fixed step, instead. OLD_ROOT is its
# scenes and assets (POMPLET_ROOT) when the binary does not find its own.
# Prints one line per run and the medians.
set -eu
reps=5
if [ "${1:-}" = -n ]; then reps=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-n REPS] NEW [OLD[:OLD_ROOT] ...]" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# One run: "LABEL MILLISECONDS KILOBYTES" (wall time from the clock around it,
# peak resident memory from time(1)). A fresh data folder each time, as a
# first start.
run() {
  label=$1 bin=$2 root=$3
  if "$bin" --help | grep -q -- --frames; then steps="--frames 1"; else steps="--seconds 0.0166"; fi
  rm -rf "$data/d" && mkdir "$data/d"
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  env ${root:+POMPLET_ROOT=$root} /usr/bin/time -f "%e %M" -o "$data/t" "$bin" --headless --scene 2.0.Gameplay \
    $steps --data-dir "$data/d" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$label $(( (end - start) / 1000000 )) $(cut -d' ' -f2 "$data/t")" | tee -a "$data/all"
}

median() {  # label column
  grep "^$1 " "$data/all" | awk "{print \$$2}" | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'
}

i=0
while [ $i -lt "$reps" ]; do
  n=0
  for build in "$@"; do
    bin=${build%%:*} root=
    case "$build" in *:*) root=${build#*:} ;; esac
    run "build$n" "$bin" "$root"
    n=$((n + 1))
  done
  i=$((i + 1))
done
n=0
for build in "$@"; do
  echo "median build$n ($build): $(median "build$n" 2) ms, $(median "build$n" 3) kB"
  n=$((n + 1))
done
