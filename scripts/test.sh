#!/usr/bin/env bash
# Builds the test configuration (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/test and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARKSMAN_SANITIZE=ON >/dev/null
cmake --build build/test -j "$jobs"
cd build/test
ctest --output-on-failure -j "$jobs" --timeout 600
