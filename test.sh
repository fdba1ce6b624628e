#!/usr/bin/env bash
# Builds everything and runs every test (core, widgets offscreen, the tool).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=${ZR_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
