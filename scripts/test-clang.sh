#!/bin/sh
# The second sanitizer build: clang, whose undefined-behaviour checks also
# catch float-to-integer overflow, runs the whole test suite and each fuzz
# harness for a few seconds. Skipped (with a line) where clang-14 is missing.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh test
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "test-clang: clang++-14 not found, skipping the clang build"
  exit 0
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOMPLET_SANITIZE=ON \
  -DPOMPLET_FUZZ=ON -DPOMPLET_BENCH=OFF -DPOMPLET_TOOLS=OFF
cmake --build build-clang
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export SDL_AUDIODRIVER=dummy
ctest --test-dir build-clang --output-on-failure -j"$(nproc)"
