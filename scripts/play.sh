#!/usr/bin/env bash
# Builds the game (Release) in build/ and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARKSMAN_TESTS=OFF -DMARKSMAN_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target marksman
exec build/marksman "$@"
