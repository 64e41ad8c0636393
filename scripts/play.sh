#!/bin/sh
# Sets up a fresh machine, builds the game and starts it in a window.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOMPLET_TESTS=OFF -DPOMPLET_BENCH=OFF -DPOMPLET_TOOLS=OFF
cmake --build build --target pomplet
# The splash does not lead on to the menu yet, so a plain start opens the
# dressing room; any options given are passed on as they are.
if [ "$#" -eq 0 ]; then
  set -- --scene 2.0.Gameplay
fi
exec ./build/pomplet "$@"
