#!/usr/bin/env bash
# Builds Kestrelmark and runs every test: unit tests, whole-program tests on
# the scripted back end, and real-terminal tests in a private tmux server.
#   ./test.sh            everything
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
