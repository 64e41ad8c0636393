#!/bin/sh
# Sets up a fresh machine, builds everything with the address and
# undefined-behaviour sanitizers and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOMPLET_SANITIZE=ON
cmake --build build-test
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export SDL_AUDIODRIVER=dummy
# One entry per suite (tests/CMakeLists.txt): as many at once as there are cores.
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
