#!/bin/sh
# Plays tests/scripts/menu_promo.txt headless twice with the same seed on a
# fresh data folder: once on a core of its own, once on a core a busy loop
# shares. A headless run is a function of its inputs, so the logs and the
# screenshots must be the same byte for byte, and both must have the
# promoted games' pictures, which come in on the web service's thread.
# Exits 77 (skipped) without taskset or with a single processor.
#
#   tests/busy_core_play_test.sh POMPLET OUT
set -eu
[ $# -eq 2 ] || { echo "usage: $0 POMPLET OUT" >&2; exit 2; }
command -v taskset >/dev/null 2>&1 || { echo "skipped: no taskset"; exit 77; }
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$1
out=$2
case "$bin" in /*) ;; *) bin="$(pwd)/$bin" ;; esac
case "$out" in /*) ;; *) out="$(pwd)/$out" ;; esac

# The processors this process may use, one a line ("0-3,8" becomes 0 1 2 3 8).
cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ last = NF > 1 ? $2 : $1; for (c = $1; c <= last; c++) print c }')
[ "$(echo "$cpus" | wc -l)" -ge 2 ] || { echo "skipped: a single processor"; exit 77; }
idle=$(echo "$cpus" | head -n 1)
busy=$(echo "$cpus" | tail -n 1)

loop=
trap '[ -z "$loop" ] || kill "$loop" 2>/dev/null || :' EXIT INT TERM

play() {  # folder cpu
  rm -rf "$out/$1"
  mkdir -p "$out/$1/data"
  # The screenshots land in the folder the game runs in.
  (cd "$out/$1" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} taskset -c "$2" "$bin" --headless --seed 7 \
    --script "$root/tests/scripts/menu_promo.txt" --log log.txt --data-dir data >stdout.txt 2>&1) || {
    echo "the play on processor $2 failed; see $out/$1/stdout.txt" >&2
    exit 1
  }
}

play idle "$idle"
taskset -c "$busy" sh -c 'while :; do :; done' &
loop=$!
play busy "$busy"
kill "$loop"
loop=

status=0
cd "$out/idle"
for f in *.png log.txt; do
  cmp -s "$f" "../busy/$f" || { echo "differs on the busy processor: $out/busy/$f" >&2; status=1; }
done
[ "$(cd "$out/busy" && ls -- *.png)" = "$(ls -- *.png)" ] || { echo "the runs took other screenshots" >&2; status=1; }
for run in idle busy; do
  grep -qF "CrossPromotion: All Banner AD Images Loaded From Server!" "$out/$run/log.txt" ||
    { echo "the $run run's log lacks the promoted games' pictures: $out/$run/log.txt" >&2; status=1; }
done
[ "$status" = 0 ] && echo "the plays on processors $idle and $busy are the same"
exit $status
