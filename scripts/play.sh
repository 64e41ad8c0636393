#!/bin/sh
# Sets up a fresh machine, builds the game and starts it in a window.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOMPLET_TESTS=OFF -DPOMPLET_BENCH=OFF -DPOMPLET_TOOLS=OFF
cmake --build build --target pomplet
# A plain start opens the splash (build index 0); options are passed on as they are.
exec ./build/pomplet "$@"
